-- The search structure of the customer table on the embedded database: part of every new
-- company's database and added by the start-up to every company that lacks it (in one
-- transaction, after the schema upgrade; SPVersion keeps its meaning). Each statement ends
-- with ';' (a trigger's after its END).
--
-- vyx_KundenSuche holds the ten texts the customer search looks into, each lower-cased as the
-- database's LIKE compares, under the customer row's rowid; its trigram index finds the rows
-- that contain every piece of three characters of a search term, which the search then checks
-- with its own LIKE conditions. The triggers keep it in step with tbKunden for every writer of
-- the database. The name begins with vyx_ so that no table list of the program takes it for a
-- table of its data.

CREATE VIRTUAL TABLE vyx_KundenSuche USING fts5(Name, Vorname, Firma, Zusatz, AnsprechPartner, Strasse, PLZ, Ort,
    Land, EMail, tokenize = 'trigram case_sensitive 1', detail = none);

INSERT INTO vyx_KundenSuche (rowid, Name, Vorname, Firma, Zusatz, AnsprechPartner, Strasse, PLZ, Ort, Land, EMail)
    SELECT rowid, LCASE(Name), LCASE(Vorname), LCASE(Firma), LCASE(Zusatz), LCASE(AnsprechPartner), LCASE(Strasse),
        LCASE(PLZ), LCASE(Ort), LCASE(Land), LCASE(EMail) FROM tbKunden;

CREATE TRIGGER vyx_KundenSuche_Insert AFTER INSERT ON tbKunden BEGIN
    INSERT OR REPLACE INTO vyx_KundenSuche (rowid, Name, Vorname, Firma, Zusatz, AnsprechPartner, Strasse, PLZ, Ort,
        Land, EMail) VALUES (new.rowid, jet_case(new.Name, 0), jet_case(new.Vorname, 0), jet_case(new.Firma, 0),
        jet_case(new.Zusatz, 0), jet_case(new.AnsprechPartner, 0), jet_case(new.Strasse, 0), jet_case(new.PLZ, 0),
        jet_case(new.Ort, 0), jet_case(new.Land, 0), jet_case(new.EMail, 0));
END;

CREATE TRIGGER vyx_KundenSuche_Delete AFTER DELETE ON tbKunden BEGIN
    DELETE FROM vyx_KundenSuche WHERE rowid = old.rowid;
END;

CREATE TRIGGER vyx_KundenSuche_Update AFTER UPDATE OF Name, Vorname, Firma, Zusatz, AnsprechPartner, Strasse, PLZ, Ort,
    Land, EMail ON tbKunden BEGIN
    UPDATE vyx_KundenSuche SET Name = jet_case(new.Name, 0), Vorname = jet_case(new.Vorname, 0),
        Firma = jet_case(new.Firma, 0), Zusatz = jet_case(new.Zusatz, 0),
        AnsprechPartner = jet_case(new.AnsprechPartner, 0), Strasse = jet_case(new.Strasse, 0),
        PLZ = jet_case(new.PLZ, 0), Ort = jet_case(new.Ort, 0), Land = jet_case(new.Land, 0),
        EMail = jet_case(new.EMail, 0) WHERE rowid = new.rowid;
END;

-- The texts above are lower-cased a whole character (code point) at a time, as LIKE folds them,
-- also beyond U+FFFF. A structure built while the lower-casing went one UTF-16 unit at a time
-- lacks this view, so the start-up builds it again, once.
CREATE VIEW vyx_KundenSuche_Faltung AS SELECT 'Codepunkt' AS Kleinschreibung;
