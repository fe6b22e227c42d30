-- Main database dbVyxKasse50.mdb of a new company, at the table layout of schema version 8.
-- The company row is not shipped: the company data form writes it with SPVersion 8 at the
-- first start, and the upgrade steps 9 to 14 then add their columns. Columns of those steps
-- must therefore not be here. Booleans hold -1 and 0; money columns are DOUBLE.

CREATE TABLE tbFirmenDaten (
    Firma1 VARCHAR(100),
    Firma2 VARCHAR(100),
    Strasse VARCHAR(100),
    PLZ VARCHAR(10),
    Ort VARCHAR(100),
    Land VARCHAR(100),
    Telefon VARCHAR(50),
    Telefax VARCHAR(50),
    Internet VARCHAR(255),
    EMail VARCHAR(255),
    EMailSignatur MEMO,
    UstID VARCHAR(20),
    Bank VARCHAR(100),
    BLZ VARCHAR(20),
    KontoNr VARCHAR(20),
    IBAN VARCHAR(50),
    BIC VARCHAR(30),
    SPVersion LONG NULL,
    VKBrutto LONG NULL,
    EnabledBestand LONG NULL,
    RSVKActive INT NULL
);

CREATE TABLE tbArtikel (
    EAN VARCHAR(30) NOT NULL PRIMARY KEY,
    PLU VARCHAR(30),
    WarenGruppe VARCHAR(50),
    Bezeichnung VARCHAR(100),
    LangText MEMO,
    Zusatz1 VARCHAR(50),
    Zusatz2 VARCHAR(50),
    Zusatz3 VARCHAR(50),
    Menge DOUBLE,
    Einheit VARCHAR(20),
    VEMenge DOUBLE,
    VEEinheit VARCHAR(20),
    FileName VARCHAR(255),
    SteuerSatz DOUBLE,
    VKPreis1 DOUBLE NULL,
    VKPreis2 DOUBLE NULL,
    VKPreis3 DOUBLE NULL,
    EKPreis DOUBLE NULL,
    Konto VARCHAR(30),
    SollBestand DOUBLE,
    IstBestand DOUBLE,
    IsPfand BIT DEFAULT 0,
    PfandBezeichnung VARCHAR(30),
    PfandSteuerSatz DOUBLE,
    PfandVKPreis DOUBLE NULL,
    PfandKonto VARCHAR(30),
    IsLager BIT DEFAULT 0,
    IsRabatt BIT DEFAULT 0,
    IsNegativBuchung BIT DEFAULT 0,
    IsPreisAngabe BIT DEFAULT 0,
    IsSNAngabe BIT DEFAULT 0,
    IsWiegeWare BIT DEFAULT 0
);
CREATE INDEX ixArtikelPLU ON tbArtikel (PLU);
CREATE INDEX ixArtikelWarenGruppe ON tbArtikel (WarenGruppe);

CREATE TABLE tbArtikelLieferanten (
    ID AUTOINCREMENT(1, 1) PRIMARY KEY,
    LieferantNr LONG,
    EAN VARCHAR(30),
    BestellNr VARCHAR(50),
    EKPreis DOUBLE NULL,
    LieferZeit LONG
);
CREATE INDEX ixArtikelLieferantenEAN ON tbArtikelLieferanten (EAN);
CREATE INDEX ixArtikelLieferantenLieferantNr ON tbArtikelLieferanten (LieferantNr);

CREATE TABLE tbArtikelSerienNummern (
    ID AUTOINCREMENT(1, 1) PRIMARY KEY,
    EAN VARCHAR(30),
    ArtikelSN VARCHAR(100),
    ErfDatum DATETIME,
    VKDatum DATETIME NULL,
    BelegTyp VARCHAR(2),
    BelegNr LONG DEFAULT 0
);
CREATE INDEX ixArtikelSerienNummernEAN ON tbArtikelSerienNummern (EAN, ArtikelSN);

-- The print queue of a station: a snapshot of article rows, without a key of its own.
CREATE TABLE tbArtikelPrintContainer (
    Maschine VARCHAR(50),
    Anzahl LONG,
    EAN VARCHAR(30),
    PLU VARCHAR(30),
    WarenGruppe VARCHAR(50),
    Bezeichnung VARCHAR(100),
    LangText MEMO,
    Zusatz1 VARCHAR(50),
    Zusatz2 VARCHAR(50),
    Zusatz3 VARCHAR(50),
    Menge DOUBLE,
    Einheit VARCHAR(20),
    VEMenge DOUBLE,
    VEEinheit VARCHAR(20),
    FileName VARCHAR(255),
    SteuerSatz DOUBLE,
    VKPreis1 DOUBLE NULL,
    VKPreis2 DOUBLE NULL,
    VKPreis3 DOUBLE NULL,
    EKPreis DOUBLE NULL,
    Konto VARCHAR(30),
    SollBestand DOUBLE,
    IstBestand DOUBLE,
    IsPfand BIT DEFAULT 0,
    PfandBezeichnung VARCHAR(30),
    PfandSteuerSatz DOUBLE,
    PfandVKPreis DOUBLE NULL,
    PfandKonto VARCHAR(30),
    IsLager BIT DEFAULT 0,
    IsRabatt BIT DEFAULT 0,
    IsNegativBuchung BIT DEFAULT 0,
    IsPreisAngabe BIT DEFAULT 0,
    IsSNAngabe BIT DEFAULT 0
);
CREATE INDEX ixArtikelPrintContainerMaschine ON tbArtikelPrintContainer (Maschine);

CREATE TABLE tbArtikelLagerProtokoll (
    ID AUTOINCREMENT(1, 1) PRIMARY KEY,
    Datum DATETIME DEFAULT NOW(),
    Maschine VARCHAR(50) NOT NULL,
    Modul VARCHAR(50) NOT NULL,
    PersonalNr LONG NOT NULL DEFAULT 0,
    PersonalName VARCHAR(50) NOT NULL,
    EAN VARCHAR(30) NOT NULL,
    Aktion VARCHAR(50) NOT NULL,
    Menge DOUBLE NOT NULL DEFAULT 0,
    Einheit VARCHAR(20) NOT NULL,
    OldBestand DOUBLE NOT NULL DEFAULT 0,
    NewBestand DOUBLE NOT NULL DEFAULT 0
);
CREATE INDEX ixArtikelLagerProtokollDatum ON tbArtikelLagerProtokoll (Datum);
CREATE INDEX ixArtikelLagerProtokollEAN ON tbArtikelLagerProtokoll (EAN);

CREATE TABLE tbArtikelPreisProtokoll (
    ID AUTOINCREMENT(1, 1) PRIMARY KEY,
    Datum DATETIME DEFAULT NOW(),
    Maschine VARCHAR(50) NOT NULL,
    Modul VARCHAR(50) NOT NULL,
    PersonalNr LONG NOT NULL DEFAULT 0,
    PersonalName VARCHAR(50) NOT NULL,
    EAN VARCHAR(30) NOT NULL,
    EKPreis_Old DOUBLE NOT NULL DEFAULT 0,
    EKPreis DOUBLE NOT NULL DEFAULT 0,
    VKPreis1_Old DOUBLE NOT NULL DEFAULT 0,
    VKPreis1 DOUBLE NOT NULL DEFAULT 0,
    VKPreis2_Old DOUBLE NOT NULL DEFAULT 0,
    VKPreis2 DOUBLE NOT NULL DEFAULT 0,
    VKPreis3_Old DOUBLE NOT NULL DEFAULT 0,
    VKPreis3 DOUBLE NOT NULL DEFAULT 0,
    SteuerSatz DOUBLE NOT NULL DEFAULT 0
);
CREATE INDEX ixArtikelPreisProtokollDatum ON tbArtikelPreisProtokoll (Datum);
CREATE INDEX ixArtikelPreisProtokollEAN ON tbArtikelPreisProtokoll (EAN);

CREATE TABLE tbArtikelReference (
    EAN VARCHAR(30),
    DestEAN VARCHAR(30)
);
CREATE INDEX ixArtikelReferenceEAN ON tbArtikelReference (EAN);

CREATE TABLE tbArtikelBestellung (
    BestellID AUTOINCREMENT(1, 1) PRIMARY KEY,
    LieferantNr LONG,
    Maschine VARCHAR(50),
    PersonalNr LONG,
    PersonalName VARCHAR(100),
    Datum DATETIME NULL,
    Beschreibung VARCHAR(200),
    IsOrdered BIT DEFAULT 0
);
CREATE INDEX ixArtikelBestellungLieferantNr ON tbArtikelBestellung (LieferantNr);

CREATE TABLE tbArtikelBestellungDetail (
    ID AUTOINCREMENT(1, 1) PRIMARY KEY,
    BestellID LONG,
    LieferantNr LONG,
    Maschine VARCHAR(50),
    EAN VARCHAR(30),
    BestellNr VARCHAR(50),
    Bezeichnung VARCHAR(100),
    LangText MEMO,
    Zusatz1 VARCHAR(50),
    Zusatz2 VARCHAR(50),
    Zusatz3 VARCHAR(50),
    Menge DOUBLE,
    Einheit VARCHAR(20),
    EKPreis CURRENCY
);
CREATE INDEX ixArtikelBestellungDetailBestellID ON tbArtikelBestellungDetail (BestellID);

CREATE TABLE tbArtikelWarenEingang (
    EingangID AUTOINCREMENT(1, 1) PRIMARY KEY,
    Maschine VARCHAR(50),
    EAN VARCHAR(30),
    Bezeichnung VARCHAR(100),
    Menge DOUBLE,
    Einheit VARCHAR(20),
    IstBestand DOUBLE,
    IsVerbucht BIT DEFAULT 0,
    EingangDatum DATETIME,
    BuchungsDatum DATETIME NULL,
    -- The purchase order the line was taken from ("Aus Bestellung"); NULL or 0: none.
    BestellID LONG NULL
);
CREATE INDEX ixArtikelWarenEingangMaschine ON tbArtikelWarenEingang (Maschine);
CREATE INDEX ixArtikelWarenEingangEAN ON tbArtikelWarenEingang (EAN);

CREATE TABLE tbArtikelWarenEingangSerienNummern (
    ID AUTOINCREMENT(1, 1) PRIMARY KEY,
    EingangID LONG,
    EAN VARCHAR(30),
    SerienNummer VARCHAR(100)
);
CREATE INDEX ixArtikelWarenEingangSNEingangID ON tbArtikelWarenEingangSerienNummern (EingangID);

-- Document heads of register receipts and order documents.
CREATE TABLE tbBuchung (
    BuchungID AUTOINCREMENT(1, 1) PRIMARY KEY,
    BelegNr LONG,
    BelegTyp VARCHAR(2),
    Datum DATETIME,
    Zeit DATETIME,
    LieferDatum DATETIME NULL,
    PersonalNr LONG,
    PersonalName VARCHAR(50),
    Maschine VARCHAR(50),
    KundenNr LONG DEFAULT 0,
    Anrede VARCHAR(30),
    Name VARCHAR(50),
    Vorname VARCHAR(50),
    Firma VARCHAR(100),
    Zusatz VARCHAR(100),
    AnsprechPartner VARCHAR(100),
    Strasse VARCHAR(100),
    PLZ VARCHAR(10),
    Ort VARCHAR(100),
    Land VARCHAR(100),
    EMail VARCHAR(255),
    KundenRabatt DOUBLE,
    BankName VARCHAR(100),
    BLZ VARCHAR(20),
    KontoNr VARCHAR(20),
    IBAN VARCHAR(50),
    BIC VARCHAR(30),
    UstID VARCHAR(30),
    ZahlungsZiel LONG,
    IsSteuerBar BIT DEFAULT 0,
    PreisGruppe LONG,
    Beschreibung MEMO,
    ProjektNr VARCHAR(50),
    Brutto DOUBLE NULL,
    Netto DOUBLE NULL,
    Ust DOUBLE NULL,
    Gegeben DOUBLE NULL,
    RueckGeld DOUBLE NULL,
    ZahlArt VARCHAR(50),
    ZahlungsBedingung MEMO,
    SchlussText MEMO,
    LieferArt VARCHAR(50),
    KartenTyp VARCHAR(50),
    ZahlungBis DATETIME NULL,
    ZahlungEingang DATETIME NULL,
    IsVerbucht BIT DEFAULT 0,
    MahnStufe LONG DEFAULT 0,
    MahnDatum DATETIME NULL,
    AbschlussID LONG DEFAULT 0,
    IsStorniert BIT DEFAULT 0,
    StornoGrund MEMO,
    IsGedruckt BIT DEFAULT 0,
    IsInBeleg VARCHAR(20),
    SourceBelegTyp VARCHAR(2),
    SourceBelegNr LONG DEFAULT 0,
    MD5Hash VARCHAR(50)
);
CREATE INDEX ixBuchungBeleg ON tbBuchung (BelegTyp, BelegNr);
CREATE INDEX ixBuchungDatum ON tbBuchung (Datum);
CREATE INDEX ixBuchungKundenNr ON tbBuchung (KundenNr);
CREATE INDEX ixBuchungAbschluss ON tbBuchung (AbschlussID, Maschine);
CREATE INDEX ixBuchungTypDatum ON tbBuchung (BelegTyp, Datum);

CREATE TABLE tbBuchungDetail (
    ID AUTOINCREMENT(1, 1) PRIMARY KEY,
    BuchungID LONG,
    Datum DATETIME,
    Zeit DATETIME,
    Pos LONG,
    EAN VARCHAR(30),
    WarenGruppe VARCHAR(50),
    Bezeichnung VARCHAR(100),
    LangText MEMO,
    Zusatz1 VARCHAR(50),
    Zusatz2 VARCHAR(50),
    Zusatz3 VARCHAR(50),
    SerienNummer VARCHAR(100),
    Konto VARCHAR(50),
    BasisMenge DOUBLE,
    Menge DOUBLE,
    Einheit VARCHAR(20),
    SteuerSatz DOUBLE,
    EKPreis DOUBLE NULL,
    EinzelPreis DOUBLE NULL,
    EinzelPreisBrutto DOUBLE NULL,
    GesamtPreis DOUBLE NULL,
    GesamtPreisBrutto DOUBLE NULL,
    IsLager BIT DEFAULT 0,
    IsPreisAktion BIT DEFAULT 0,
    IsRabatt BIT DEFAULT 0,
    IsSNAngabe BIT DEFAULT 0,
    IsNegativBuchung BIT DEFAULT 0,
    Rabatt DOUBLE NULL,
    OriginalPreis DOUBLE NULL,
    AktionID LONG DEFAULT 0,
    Datev_IsActiv BIT DEFAULT 0,
    Datev_IsExported BIT DEFAULT 0,
    Datev_Umsatz DOUBLE,
    Datev_SH VARCHAR(1),
    Datev_BelegNr VARCHAR(15),
    Datev_BelegTyp VARCHAR(2),
    Datev_KontoNr VARCHAR(10),
    Datev_DebitorNr VARCHAR(15),
    Datev_ErloesKonto VARCHAR(10),
    Datev_GegenKonto VARCHAR(10),
    Datev_SachKonto VARCHAR(10),
    Datev_KostenStelle VARCHAR(10)
);
CREATE INDEX ixBuchungDetailBuchungID ON tbBuchungDetail (BuchungID);
CREATE INDEX ixBuchungDetailDatum ON tbBuchungDetail (Datum);
CREATE INDEX ixBuchungDetailEAN ON tbBuchungDetail (EAN);

-- Till periods: one open row (IsAbschluss = 0) per station.
CREATE TABLE tbKassenAbschluss (
    AbschlussID AUTOINCREMENT(1, 1) PRIMARY KEY,
    IsAbschluss BIT DEFAULT 0,
    Maschine VARCHAR(50),
    PersonalNr LONG DEFAULT 0,
    PersonalName VARCHAR(50),
    StartDatum DATETIME,
    StartZeit DATETIME,
    EndDatum DATETIME NULL,
    EndZeit DATETIME NULL,
    WechselGeld DOUBLE NULL,
    KarteAnzahl LONG DEFAULT 0,
    KarteBrutto DOUBLE NULL,
    KarteNetto DOUBLE NULL,
    BARAnzahl LONG DEFAULT 0,
    BARBrutto DOUBLE NULL,
    BARNetto DOUBLE NULL,
    EntnahmenAnzahl LONG DEFAULT 0,
    Entnahmen DOUBLE NULL,
    EinlagenAnzahl LONG DEFAULT 0,
    Einlagen DOUBLE NULL,
    StornosAnzahl LONG DEFAULT 0,
    Stornos DOUBLE NULL,
    SollBestand DOUBLE NULL,
    IstBestand DOUBLE NULL,
    Differenz DOUBLE NULL,
    KassenOeffnungen LONG DEFAULT 0,
    KundenAnzahl LONG DEFAULT 0,
    Kunden DOUBLE NULL
);
CREATE INDEX ixKassenAbschlussMaschine ON tbKassenAbschluss (Maschine, IsAbschluss);

CREATE TABLE tbStornos (
    ID AUTOINCREMENT(1, 1) PRIMARY KEY,
    Datum DATETIME DEFAULT NOW(),
    Maschine VARCHAR(50) NOT NULL,
    PersonalNr LONG NOT NULL DEFAULT 0,
    PersonalName VARCHAR(50) NOT NULL,
    EAN VARCHAR(30) NOT NULL,
    WarenGruppe VARCHAR(50) NOT NULL,
    ArtikelName VARCHAR(50) NOT NULL,
    BasisMenge DOUBLE NOT NULL DEFAULT 0,
    Menge DOUBLE NOT NULL DEFAULT 0,
    Einheit VARCHAR(20) NOT NULL,
    SteuerSatz DOUBLE NOT NULL DEFAULT 0,
    EKPreis DOUBLE NOT NULL DEFAULT 0,
    EinzelPreis DOUBLE NOT NULL DEFAULT 0,
    EinzelPreisBrutto DOUBLE NOT NULL DEFAULT 0,
    GesamtPreis DOUBLE NOT NULL DEFAULT 0,
    GesamtPreisBrutto DOUBLE NOT NULL DEFAULT 0
);
CREATE INDEX ixStornosDatum ON tbStornos (Datum);

-- The seventeen fixed account rows are added at every start with the company's VAT rates.
CREATE TABLE tbDatevKonten (
    KontoID LONG NOT NULL DEFAULT 0 PRIMARY KEY,
    Bezeichnung VARCHAR(100) NOT NULL,
    ErtragKonto VARCHAR(10),
    SachKonto VARCHAR(10),
    GegenKonto VARCHAR(10),
    KostenStelle VARCHAR(10)
);

CREATE TABLE tbProtokoll (
    ID AUTOINCREMENT(1, 1) PRIMARY KEY,
    Datum DATETIME DEFAULT NOW(),
    Maschine VARCHAR(50) NOT NULL,
    PersonalNr LONG NOT NULL DEFAULT 0,
    PersonalName VARCHAR(50) NOT NULL,
    Modul VARCHAR(100) NOT NULL,
    Aktion VARCHAR(255) NOT NULL,
    Description VARCHAR(255) NOT NULL
);
CREATE INDEX ixProtokollDatum ON tbProtokoll (Datum);

-- SteuerSatz comes with the upgrade step to version 10.
CREATE TABLE tbGutscheine (
    GutscheinID LONG NOT NULL PRIMARY KEY,
    PersonalNr LONG,
    PersonalName VARCHAR(50),
    Bezeichnung VARCHAR(100),
    LangText MEMO,
    Datum DATETIME,
    RetoureDatum DATETIME NULL,
    Betrag DOUBLE NULL,
    IsGesperrt BIT DEFAULT 0
);

CREATE TABLE tbPreisAktion (
    AktionID LONG NOT NULL PRIMARY KEY,
    Name VARCHAR(100),
    Beginn DATETIME,
    Ende DATETIME
);

CREATE TABLE tbPreisAktionDetail (
    ID AUTOINCREMENT(1, 1) PRIMARY KEY,
    AktionID LONG,
    EAN VARCHAR(30),
    AktionsPreis DOUBLE NULL,
    Erloes DOUBLE NULL,
    Menge DOUBLE NULL
);
CREATE INDEX ixPreisAktionDetailAktionID ON tbPreisAktionDetail (AktionID);
CREATE INDEX ixPreisAktionDetailEAN ON tbPreisAktionDetail (EAN);

CREATE TABLE tbZahlArten (
    ZahlArt VARCHAR(50) NOT NULL PRIMARY KEY,
    ZahlungsBedingung MEMO
);

CREATE TABLE tbShortCutGroup (
    IndexID LONG NOT NULL PRIMARY KEY,
    Bezeichnung VARCHAR(50),
    IsDefaultColor BIT DEFAULT 0,
    BackColor LONG DEFAULT 16777215,
    ForeColor LONG DEFAULT 0
);

CREATE TABLE tbShortCut (
    ID AUTOINCREMENT(1, 1) PRIMARY KEY,
    GroupID LONG,
    IndexID LONG,
    Bezeichnung VARCHAR(50),
    Value VARCHAR(50),
    IsDefaultColor BIT DEFAULT 0,
    BackColor LONG DEFAULT 16777215,
    ForeColor LONG DEFAULT 0
);
CREATE INDEX ixShortCutGroup ON tbShortCut (GroupID, IndexID);

CREATE TABLE tbBerichte (
    BerichtID AUTOINCREMENT(1, 1) PRIMARY KEY,
    Name VARCHAR(100),
    Beschreibung MEMO,
    SQLCode MEMO
);

CREATE TABLE tbMahnTexte (
    ID LONG NOT NULL PRIMARY KEY,
    Titel VARCHAR(100),
    MahnText MEMO,
    MahnSchlusstext MEMO
);

CREATE TABLE tbTextBausteine (
    ID AUTOINCREMENT(1, 1) PRIMARY KEY,
    Name VARCHAR(255),
    LangText MEMO
);

CREATE TABLE tbKunden (
    KundenNr LONG NOT NULL PRIMARY KEY,
    Anrede VARCHAR(30),
    Name VARCHAR(50),
    Vorname VARCHAR(50),
    Firma VARCHAR(100),
    Zusatz VARCHAR(100),
    AnsprechPartner VARCHAR(100),
    Strasse VARCHAR(100),
    PLZ VARCHAR(10),
    Ort VARCHAR(100),
    Land VARCHAR(100),
    Geburtstag DATETIME NULL,
    FreiFeld1 VARCHAR(50),
    FreiFeld2 VARCHAR(50),
    FreiFeld3 VARCHAR(50),
    FileName VARCHAR(255),
    IsGesperrt BIT DEFAULT 0,
    Telefon1 VARCHAR(50),
    Telefon2 VARCHAR(50),
    Telefon3 VARCHAR(50),
    Telefax VARCHAR(50),
    EMail VARCHAR(255),
    Internet VARCHAR(255),
    BankName VARCHAR(100),
    BLZ VARCHAR(20),
    KontoNr VARCHAR(20),
    IBAN VARCHAR(50),
    BIC VARCHAR(30),
    IsSteuerBar BIT DEFAULT 0,
    UstID VARCHAR(30),
    ZahlArt VARCHAR(50),
    ZahlZiel LONG,
    Rabatt DOUBLE,
    PreisGruppe LONG
);

CREATE TABLE tbKundenAnsprechPartner (
    ID AUTOINCREMENT(1, 1) PRIMARY KEY,
    KundenNr LONG,
    AnsprechPartner VARCHAR(100),
    Telefon VARCHAR(50),
    Telefax VARCHAR(50),
    Mobil VARCHAR(50),
    EMail VARCHAR(255),
    Internet VARCHAR(255)
);
CREATE INDEX ixKundenAnsprechPartnerKundenNr ON tbKundenAnsprechPartner (KundenNr);

CREATE TABLE tbKundenLieferAdressen (
    ID AUTOINCREMENT(1, 1) PRIMARY KEY,
    KundenNr LONG,
    Anrede VARCHAR(30),
    Vorname VARCHAR(50),
    Name VARCHAR(50),
    Firma VARCHAR(100),
    Zusatz VARCHAR(100),
    Strasse VARCHAR(100),
    PLZ VARCHAR(10),
    Ort VARCHAR(100),
    Land VARCHAR(100),
    EMail VARCHAR(255)
);
CREATE INDEX ixKundenLieferAdressenKundenNr ON tbKundenLieferAdressen (KundenNr);

CREATE TABLE tbKundenNotiz (
    NotizID AUTOINCREMENT(1, 1) PRIMARY KEY,
    KundenNr LONG,
    Datum DATETIME,
    Zeit DATETIME,
    PersonalNr LONG,
    PersonalName VARCHAR(50),
    Notiz MEMO
);
CREATE INDEX ixKundenNotizKundenNr ON tbKundenNotiz (KundenNr);

CREATE TABLE tbKundenPrintContainer (
    Maschine VARCHAR(50),
    Anzahl LONG,
    KundenNr LONG,
    Anrede VARCHAR(30),
    Name VARCHAR(50),
    Vorname VARCHAR(50),
    Firma VARCHAR(100),
    Zusatz VARCHAR(100),
    AnsprechPartner VARCHAR(100),
    Strasse VARCHAR(100),
    PLZ VARCHAR(10),
    Ort VARCHAR(100),
    Land VARCHAR(100),
    Geburtstag DATETIME NULL,
    FreiFeld1 VARCHAR(50),
    FreiFeld2 VARCHAR(50),
    FreiFeld3 VARCHAR(50),
    FileName VARCHAR(255),
    IsGesperrt BIT DEFAULT 0,
    Telefon1 VARCHAR(50),
    Telefon2 VARCHAR(50),
    Telefon3 VARCHAR(50),
    Telefax VARCHAR(50),
    EMail VARCHAR(255),
    Internet VARCHAR(255),
    BankName VARCHAR(100),
    BLZ VARCHAR(20),
    KontoNr VARCHAR(20),
    IBAN VARCHAR(50),
    BIC VARCHAR(30),
    IsSteuerBar BIT DEFAULT 0,
    UstID VARCHAR(30),
    ZahlArt VARCHAR(50),
    ZahlZiel LONG,
    Rabatt DOUBLE,
    PreisGruppe LONG
);
CREATE INDEX ixKundenPrintContainerMaschine ON tbKundenPrintContainer (Maschine);

CREATE TABLE tbLieferanten (
    LieferantNr LONG NOT NULL PRIMARY KEY,
    KundenNr VARCHAR(50),
    Firma VARCHAR(100),
    Zusatz VARCHAR(100),
    AnsprechPartner VARCHAR(100),
    Strasse VARCHAR(100),
    PLZ VARCHAR(10),
    Ort VARCHAR(100),
    Land VARCHAR(100),
    FreiFeld1 VARCHAR(50),
    FreiFeld2 VARCHAR(50),
    FreiFeld3 VARCHAR(50),
    Telefon1 VARCHAR(50),
    Telefon2 VARCHAR(50),
    Telefon3 VARCHAR(50),
    Telefax VARCHAR(50),
    EMail VARCHAR(255),
    Internet VARCHAR(255),
    BankName VARCHAR(100),
    BLZ VARCHAR(20),
    KontoNr VARCHAR(20),
    IBAN VARCHAR(50),
    BIC VARCHAR(30),
    UstID VARCHAR(30)
);

CREATE TABLE tbLieferantenPrintContainer (
    Maschine VARCHAR(50),
    Anzahl LONG,
    LieferantNr LONG,
    KundenNr VARCHAR(50),
    Firma VARCHAR(100),
    Zusatz VARCHAR(100),
    AnsprechPartner VARCHAR(100),
    Strasse VARCHAR(100),
    PLZ VARCHAR(10),
    Ort VARCHAR(100),
    Land VARCHAR(100),
    FreiFeld1 VARCHAR(50),
    FreiFeld2 VARCHAR(50),
    FreiFeld3 VARCHAR(50),
    Telefon1 VARCHAR(50),
    Telefon2 VARCHAR(50),
    Telefon3 VARCHAR(50),
    Telefax VARCHAR(50),
    EMail VARCHAR(255),
    Internet VARCHAR(255),
    BankName VARCHAR(100),
    BLZ VARCHAR(20),
    KontoNr VARCHAR(20),
    IBAN VARCHAR(50),
    BIC VARCHAR(30)
);
CREATE INDEX ixLieferantenPrintContainerMaschine ON tbLieferantenPrintContainer (Maschine);

-- UserGruppe holds a group name, up to 50 characters like tbRechte.Bezeichnung; PIN the salted
-- hash of the PIN with its parameters, never the PIN itself.
CREATE TABLE tbPersonal (
    PersonalNr LONG NOT NULL PRIMARY KEY,
    Anrede VARCHAR(30),
    Name VARCHAR(50),
    Vorname VARCHAR(50),
    Strasse VARCHAR(100),
    PLZ VARCHAR(10),
    Ort VARCHAR(100),
    Land VARCHAR(100),
    Geburtstag DATETIME NULL,
    Telefon VARCHAR(50),
    Mobil VARCHAR(50),
    EMail VARCHAR(255),
    FileName VARCHAR(255),
    IsGesperrt BIT DEFAULT 0,
    UserGruppe VARCHAR(50),
    LoginName VARCHAR(50),
    PIN VARCHAR(100) NULL,
    IsAdmin BIT DEFAULT 0
);

CREATE TABLE tbPersonalPrintContainer (
    Maschine VARCHAR(50),
    Anzahl LONG,
    PersonalNr LONG,
    Anrede VARCHAR(30),
    Name VARCHAR(50),
    Vorname VARCHAR(50),
    Strasse VARCHAR(100),
    PLZ VARCHAR(10),
    Ort VARCHAR(100),
    Land VARCHAR(100),
    Geburtstag DATETIME NULL,
    Telefon VARCHAR(50),
    Mobil VARCHAR(50),
    EMail VARCHAR(255),
    FileName VARCHAR(255),
    IsGesperrt BIT DEFAULT 0,
    LoginName VARCHAR(50),
    PIN VARCHAR(10) NULL
);
CREATE INDEX ixPersonalPrintContainerMaschine ON tbPersonalPrintContainer (Maschine);

-- One row per user group; every other column is one right.
CREATE TABLE tbRechte (
    Bezeichnung VARCHAR(50) NOT NULL PRIMARY KEY,
    Artikel BIT DEFAULT 0,
    Kunden BIT DEFAULT 0,
    Mitarbeiter BIT DEFAULT 0,
    Lieferanten BIT DEFAULT 0,
    FirmenDaten BIT DEFAULT 0,
    SystemRechte BIT DEFAULT 0,
    ProgrammSetup BIT DEFAULT 0,
    OPOSSetup BIT DEFAULT 0,
    VorlagenEdit BIT DEFAULT 0,
    Auftrag BIT DEFAULT 0,
    AuftragSimply BIT DEFAULT 0,
    KassenAbschluesse BIT DEFAULT 0,
    PreisAktionen BIT DEFAULT 0,
    Gutscheine BIT DEFAULT 0,
    Berichte BIT DEFAULT 0,
    WarenEingang BIT DEFAULT 0,
    KassenJornal BIT DEFAULT 0,
    XBON BIT DEFAULT 0,
    ZBON BIT DEFAULT 0,
    KasseOeffnen BIT DEFAULT 0,
    Rabatt BIT DEFAULT 0,
    PosEdit BIT DEFAULT 0,
    FehlBuchung BIT DEFAULT 0,
    BelegStorno BIT DEFAULT 0,
    Einlage BIT DEFAULT 0,
    Entnahme BIT DEFAULT 0,
    DivBuchung BIT DEFAULT 0,
    SWTasten BIT DEFAULT 0,
    VerkaufsGutschein BIT DEFAULT 0,
    ListenEinstellung BIT DEFAULT 0,
    ArtikelProtokoll BIT DEFAULT 0,
    GoBDBuchung BIT DEFAULT 0,
    GoBDExport BIT DEFAULT 0,
    Inventur BIT DEFAULT 0,
    InventurSecurity BIT DEFAULT 0,
    EigenBedarf BIT DEFAULT 0
);

-- The administrators' group: the administrator account created at the first start belongs
-- to it. Every right, except the one that restricts order handling to offers and orders.
INSERT INTO tbRechte (Bezeichnung, Artikel, Kunden, Mitarbeiter, Lieferanten, FirmenDaten,
    SystemRechte, ProgrammSetup, OPOSSetup, VorlagenEdit, Auftrag, AuftragSimply,
    KassenAbschluesse, PreisAktionen, Gutscheine, Berichte, WarenEingang, KassenJornal, XBON,
    ZBON, KasseOeffnen, Rabatt, PosEdit, FehlBuchung, BelegStorno, Einlage, Entnahme,
    DivBuchung, SWTasten, VerkaufsGutschein, ListenEinstellung, ArtikelProtokoll, GoBDBuchung,
    GoBDExport, Inventur, InventurSecurity, EigenBedarf)
VALUES ('Administratoren', -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, -1, -1, -1, -1, -1, -1,
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);

-- RKSV: the signed records of an Austrian register's bookings, written inside each booking's
-- transaction and moved into the register's DEP once committed.
CREATE TABLE tbDEPAusgang (
    ID AUTOINCREMENT(1, 1) PRIMARY KEY,
    Datum DATETIME,
    Zeit DATETIME,
    BelegNr LONG DEFAULT 0,
    BuchungID LONG DEFAULT 0,
    RSVK_BelegTyp VARCHAR(2),
    RSVK_BelegMonat LONG,
    RSVK_BelegJahr LONG,
    RSVK_KassenID VARCHAR(50),
    RSVK_BelegNr LONG,
    RSVK_DEPCode MEMO,
    RSVK_Betrag_Normal DOUBLE,
    RSVK_Betrag_Ermaessigt1 DOUBLE,
    RSVK_Betrag_Ermaessigt2 DOUBLE,
    RSVK_Betrag_Null DOUBLE,
    RSVK_Betrag_Besonders DOUBLE,
    RSVK_Umsatz DOUBLE
);
CREATE UNIQUE INDEX ixDEPAusgangKasse ON tbDEPAusgang (RSVK_KassenID, RSVK_BelegNr);
