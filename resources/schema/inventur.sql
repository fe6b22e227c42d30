-- Stock-taking database, copied into a company's stock-taking folder as dbVyxInventur.mdb.

CREATE TABLE tbInventur (
    InventurID AUTOINCREMENT(1, 1) PRIMARY KEY,
    Bezeichnung VARCHAR(100),
    Datum DATETIME,
    IsFinish BIT DEFAULT 0
);

-- Copies of article rows per stock-taking; the columns taken from the main article table
-- keep its types and widths.
CREATE TABLE tbArtikel (
    ID AUTOINCREMENT(1, 1) PRIMARY KEY,
    InventurID LONG,
    EAN VARCHAR(30),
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
    SteuerSatz DOUBLE,
    EKPreis DOUBLE NULL,
    VKPreis1 DOUBLE NULL,
    VKPreis2 DOUBLE NULL,
    VKPreis3 DOUBLE NULL,
    SollBestand DOUBLE,
    IstBestand DOUBLE,
    IsGezaehlt BIT DEFAULT 0,
    Datum DATETIME NULL,
    Zeit DATETIME NULL
);
CREATE INDEX ixArtikelInventur ON tbArtikel (InventurID, EAN);

CREATE TABLE tbReadData (
    ID AUTOINCREMENT(1, 1) PRIMARY KEY,
    InventurID LONG,
    EAN VARCHAR(30),
    Anzahl DOUBLE,
    Datum DATETIME,
    Zeit DATETIME
);
CREATE INDEX ixReadDataInventur ON tbReadData (InventurID, EAN);
