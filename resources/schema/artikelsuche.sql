-- The search structures of the article table on the embedded database, added by the start-up
-- to every company that lacks them (in one transaction, after the schema upgrade; SPVersion
-- keeps its meaning). Each statement ends with ';' (a trigger's after its END).
--
-- vyx_ArtikelSuche holds the texts the article searches look into, each lower-cased as the
-- database's LIKE compares, under the article row's rowid; its trigram index finds the rows that
-- contain a piece of a search term, which the searches then check with their own LIKE
-- conditions. The scan codes are not among its texts: a search looks for them in the pieces of
-- vyx_ArtikelScanCodes below, and where those cannot say, runs its plain statement. The
-- triggers keep it in step with tbArtikel for every writer of the database. The name begins with
-- vyx_ so that no table list of the program (company transfer, tax-audit export) takes it for a
-- table of its data. The searches only ask which rows match, never rank them, so the table keeps
-- neither term positions nor column sizes.

CREATE VIRTUAL TABLE vyx_ArtikelSuche USING fts5(WarenGruppe, Bezeichnung, LangText, Zusatz1, Zusatz2, Zusatz3,
    tokenize = 'trigram case_sensitive 1', detail = none, columnsize = 0);

INSERT INTO vyx_ArtikelSuche (rowid, WarenGruppe, Bezeichnung, LangText, Zusatz1, Zusatz2, Zusatz3)
    SELECT rowid, LCASE(WarenGruppe), LCASE(Bezeichnung), LCASE(LangText), LCASE(Zusatz1), LCASE(Zusatz2),
        LCASE(Zusatz3) FROM tbArtikel;

CREATE TRIGGER vyx_ArtikelSuche_Insert AFTER INSERT ON tbArtikel BEGIN
    INSERT OR REPLACE INTO vyx_ArtikelSuche (rowid, WarenGruppe, Bezeichnung, LangText, Zusatz1, Zusatz2, Zusatz3)
        VALUES (new.rowid, jet_case(new.WarenGruppe, 0), jet_case(new.Bezeichnung, 0), jet_case(new.LangText, 0),
        jet_case(new.Zusatz1, 0), jet_case(new.Zusatz2, 0), jet_case(new.Zusatz3, 0));
END;

CREATE TRIGGER vyx_ArtikelSuche_Delete AFTER DELETE ON tbArtikel BEGIN
    DELETE FROM vyx_ArtikelSuche WHERE rowid = old.rowid;
END;

CREATE TRIGGER vyx_ArtikelSuche_Update AFTER UPDATE OF WarenGruppe, Bezeichnung, LangText, Zusatz1, Zusatz2, Zusatz3
    ON tbArtikel BEGIN
    UPDATE vyx_ArtikelSuche SET WarenGruppe = jet_case(new.WarenGruppe, 0), Bezeichnung = jet_case(new.Bezeichnung, 0),
        LangText = jet_case(new.LangText, 0), Zusatz1 = jet_case(new.Zusatz1, 0), Zusatz2 = jet_case(new.Zusatz2, 0),
        Zusatz3 = jet_case(new.Zusatz3, 0) WHERE rowid = new.rowid;
END;

-- The booking account is compared for equality by the article search.
CREATE INDEX ixArtikelKonto ON tbArtikel (Konto);

-- vyx_ArtikelScanCodes holds, for every position of an article's lower-cased scan codes, the
-- piece from there up to the next "#" or sixteen characters, whichever ends first, where that
-- piece has at least eight characters, under the article row's rowid. A code of eight or more
-- characters lies inside the scan codes only where a piece begins with its first sixteen
-- characters, so one range of the key finds every article whose scan codes can hold it,
-- however large the catalogue; the lookup then checks them with the plain statement's LIKE.
-- The view derives the pieces from tbArtikel; the fill and the triggers all read it (the
-- program's bulk fills take the same pieces sorted by key from sorted_text_pieces). Rows
-- whose scan codes are shorter than a piece (most articles have none) pass the triggers by.
-- The pieces are stored lower-cased and the lookup lower-cases its key the same way, so the key
-- compares byte by byte: the table is its key alone (WITHOUT ROWID), which an import fills in
-- about two thirds of the time a table with its rows apart from a key in the program's text
-- collation took, and which any tool can read whole without that collation.
CREATE TABLE vyx_ArtikelScanCodes (Teil VARCHAR(16) COLLATE BINARY NOT NULL, Artikel LONG NOT NULL,
    PRIMARY KEY (Teil, Artikel)) WITHOUT ROWID;

-- The view cuts the lower-cased codes at "#" and takes every position of a code with eight
-- characters or more after it, one call of text_pieces per article, each piece once: lower-casing
-- keeps every character one character and "#" itself, so these are the pieces of the lower-cased
-- codes. (Its former forms, vyx_ArtikelScanCodeTeile and vyx_ArtikelScanCodeStuecke, did the same
-- with SQL string functions position by position; a company that still has one of them gets the
-- structure built again under the new name.)
DROP VIEW IF EXISTS vyx_ArtikelScanCodeTeile;
DROP VIEW IF EXISTS vyx_ArtikelScanCodeStuecke;
CREATE VIEW vyx_ArtikelScanCodeAbschnitte AS SELECT s.piece AS Teil, a.rowid AS Artikel
    FROM tbArtikel AS a, text_pieces(LCASE(a.ScanCodes), '#', 8, 16) AS s;

INSERT OR IGNORE INTO vyx_ArtikelScanCodes (Teil, Artikel) SELECT Teil, Artikel FROM vyx_ArtikelScanCodeAbschnitte;

CREATE TRIGGER vyx_ArtikelScanCodes_Insert AFTER INSERT ON tbArtikel WHEN length(new.ScanCodes) >= 8 BEGIN
    INSERT OR IGNORE INTO vyx_ArtikelScanCodes (Teil, Artikel)
        SELECT Teil, Artikel FROM vyx_ArtikelScanCodeAbschnitte WHERE Artikel = new.rowid;
END;

CREATE TRIGGER vyx_ArtikelScanCodes_Delete BEFORE DELETE ON tbArtikel WHEN length(old.ScanCodes) >= 8 BEGIN
    DELETE FROM vyx_ArtikelScanCodes WHERE Artikel = old.rowid
        AND Teil IN (SELECT Teil FROM vyx_ArtikelScanCodeAbschnitte WHERE Artikel = old.rowid);
END;

CREATE TRIGGER vyx_ArtikelScanCodes_BeforeUpdate BEFORE UPDATE OF ScanCodes ON tbArtikel
    WHEN length(old.ScanCodes) >= 8 BEGIN
    DELETE FROM vyx_ArtikelScanCodes WHERE Artikel = old.rowid
        AND Teil IN (SELECT Teil FROM vyx_ArtikelScanCodeAbschnitte WHERE Artikel = old.rowid);
END;

CREATE TRIGGER vyx_ArtikelScanCodes_AfterUpdate AFTER UPDATE OF ScanCodes ON tbArtikel
    WHEN length(new.ScanCodes) >= 8 BEGIN
    INSERT OR IGNORE INTO vyx_ArtikelScanCodes (Teil, Artikel)
        SELECT Teil, Artikel FROM vyx_ArtikelScanCodeAbschnitte WHERE Artikel = new.rowid;
END;

-- The texts and scan-code pieces above are lower-cased a whole character (code point) at a time,
-- as LIKE folds them, also beyond U+FFFF. A structure built while the lower-casing went one UTF-16
-- unit at a time lacks this view, so the start-up builds it again, once.
CREATE VIEW vyx_ArtikelSuche_Faltung AS SELECT 'Codepunkt' AS Kleinschreibung;

-- The scan-code pieces are keyed byte by byte in a table of its key alone, and the search texts
-- leave the scan codes to them. A structure built while the pieces were keyed in the program's
-- text collation, their rows apart, and the search texts held the scan codes too, lacks this
-- view, so the start-up builds it again, once.
CREATE VIEW vyx_ArtikelScanCodes_Binaer AS SELECT 'Schluessel' AS Vergleich;
