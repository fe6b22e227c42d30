-- Stock-taking database, copied into a company's stock-taking folder as dbVyxInventur.mdb.

CREATE TABLE tbInventur (
    InventurID AUTOINCREMENT(1, 1) PRIMARY KEY,
    Bezeichnung VARCHAR(100),
    Datum DATETIME,
    IsFinish BIT DEFAULT 0,
    -- The option of a finish once begun; Null while no finish has begun.
    AbgleichOption LONG NULL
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
    Zeit DATETIME NULL,
    -- Applied to the article master by a finish.
    IsAbgeglichen BIT DEFAULT 0,
    -- 2: text, unit, quantity, rate or price edited in the stock-taking; 1: only the purchase
    -- price set by the price check; 0: nothing.
    Geaendert SHORT DEFAULT 0,
    -- The stock movements carried into the count (IstBestand, counted unit) since it was last
    -- counted: a further part counted later already sees them and takes them back out.
    Bewegung DOUBLE DEFAULT 0
);
CREATE INDEX ixArtikelInventur ON tbArtikel (InventurID, EAN);
CREATE INDEX ixArtikelInventurGruppe ON tbArtikel (InventurID, WarenGruppe);

CREATE TABLE tbReadData (
    ID AUTOINCREMENT(1, 1) PRIMARY KEY,
    InventurID LONG,
    EAN VARCHAR(30),
    Anzahl DOUBLE,
    Datum DATETIME,
    Zeit DATETIME
);
CREATE INDEX ixReadDataInventur ON tbReadData (InventurID, EAN);
