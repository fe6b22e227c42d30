-- Data capture protocol of one Austrian register, copied into the company folder as
-- dbDEP_<station>.mdb. Rows are only ever added.

CREATE TABLE tbDEP (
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
CREATE INDEX ixDEPKasse ON tbDEP (RSVK_KassenID, RSVK_BelegNr);
CREATE INDEX ixDEPBelegNr ON tbDEP (BelegNr);
CREATE UNIQUE INDEX ixDEPKassenBelegNr ON tbDEP (RSVK_KassenID, RSVK_BelegNr);

-- The signing certificates the register's records were signed with, by hexadecimal serial.
CREATE TABLE tbDEPZertifikat (
    Seriennummer VARCHAR(64) PRIMARY KEY,
    Zertifikat MEMO,
    Ausstellerzertifikat MEMO
);
