-- Order.mdb of a company folder: the register's current sale, its parked sales and the order
-- editor's working lines. The station's own file; nothing here is shared.

-- The open sale's lines. RetourDetailID: on a line booked back by the goods return, the
-- tbBuchungDetail.ID of the sold line it takes back (Null on every other line).
CREATE TABLE tbBestellung (
    BestellID AUTOINCREMENT(1, 1) PRIMARY KEY,
    Datum DATETIME,
    Zeit DATETIME,
    KundenNr LONG DEFAULT 0,
    EAN VARCHAR(30),
    WarenGruppe VARCHAR(50),
    Bezeichnung VARCHAR(100),
    LangText MEMO,
    Zusatz1 VARCHAR(50),
    Zusatz2 VARCHAR(50),
    Zusatz3 VARCHAR(50),
    SerienNummer VARCHAR(100),
    FileName VARCHAR(255),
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
    Rabatt DOUBLE NULL,
    OriginalPreis DOUBLE NULL,
    IsLager BIT DEFAULT 0,
    IsPreisAktion BIT DEFAULT 0,
    IsRabatt BIT DEFAULT 0,
    IsNegativBuchung BIT DEFAULT 0,
    IsSNAngabe BIT DEFAULT 0,
    AktionID LONG DEFAULT 0,
    RetourDetailID LONG NULL
);

-- Parked sales: the sale's lines copied value for value, grouped by GroupID. No key of its
-- own; rows come back in the order they were written.
CREATE TABLE tbBestellungTemp (
    Datum DATETIME,
    Zeit DATETIME,
    KundenNr LONG DEFAULT 0,
    EAN VARCHAR(30),
    WarenGruppe VARCHAR(50),
    Bezeichnung VARCHAR(100),
    LangText MEMO,
    Zusatz1 VARCHAR(50),
    Zusatz2 VARCHAR(50),
    Zusatz3 VARCHAR(50),
    SerienNummer VARCHAR(100),
    FileName VARCHAR(255),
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
    Rabatt DOUBLE NULL,
    OriginalPreis DOUBLE NULL,
    IsLager BIT DEFAULT 0,
    IsPreisAktion BIT DEFAULT 0,
    IsRabatt BIT DEFAULT 0,
    IsNegativBuchung BIT DEFAULT 0,
    IsSNAngabe BIT DEFAULT 0,
    AktionID LONG DEFAULT 0,
    GroupID LONG NOT NULL DEFAULT 0,
    PersonalName VARCHAR(50),
    RetourDetailID LONG NULL
);
CREATE INDEX ixBestellungTempGroupID ON tbBestellungTemp (GroupID);

-- The order editor's working copy of the lines of the one document open at this station.
CREATE TABLE tbBuchungDetail (
    ID AUTOINCREMENT(1, 1) PRIMARY KEY,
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
    IsNegativBuchung BIT DEFAULT 0,
    IsSNAngabe BIT DEFAULT 0,
    Rabatt DOUBLE NULL,
    OriginalPreis DOUBLE NULL,
    AktionID LONG DEFAULT 0,
    IsNew BIT DEFAULT 0
);

-- The receipt a payment is committing for the current sale: written before the main
-- database's commit, deleted with the sale lines right after it; a row found at register load
-- or at the next payment is settled against tbBuchung.
CREATE TABLE tbKassiervorgang (BuchungID LONG NOT NULL, BelegNr LONG NOT NULL, Maschine VARCHAR(50) NOT NULL);
