// The order proposal: 200,000 articles; one supplier with 20,000 article rows, of which the
// first N are short; an open order of 1,000 lines. The time per candidate at 5,000 candidates
// beside the time per candidate at 500 (ten proposals of 500 each), in the same run: the ratio
// shows whether a step walks the order once per candidate.
#include "common/Globals.h"
#include "partners/customerdialogs/frmKontaktAuswahl.h"
#include "shell/frmMDIMain.h"
#include "stock/purchasing/frmArtikelBestellung.h"

#include <CColor.h>
#include <CSystem.h>
#include <Connection.h>
#include <Recordset.h>

#include <QByteArray>
#include <QTemporaryDir>

#include "support/CompanyFiles.h"
#include "support/PairedBenchmark.h"
#include "support/RegisterBench.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using benchsupport::exec;

constexpr qint32 Lieferant = 5;

// Supplier row i (1..20,000) belongs to article i*10; the order's lines are those of supplier
// rows 10,001..11,000, none of them short.
struct Company
{
    Company()
    {
        const QString folder = dir.path() + QLatin1Char('/');
        main = folder + QStringLiteral("dbVyxKasse50.mdb");
        benchsupport::CreateCompanyDatabases(folder);
        exec(main, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
                   "INSERT INTO tbArtikel (EAN, WarenGruppe, Bezeichnung, Einheit, VEEinheit, VEMenge, IstBestand, "
                   "SollBestand, IsLager, VKPreis1, SteuerSatz) SELECT printf('%013d', i), 'Gruppe ' || (i % 50), "
                   "'Artikel ' || i, 'Stück', 'Karton', 6, 10, 10, -1, 1.99, 19 FROM n;"
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                   "INSERT INTO tbArtikelLieferanten (LieferantNr, EAN, BestellNr, EKPreis) SELECT 5, "
                   "printf('%013d', i * 10), 'B' || i, 1.5 FROM n;"
                   "INSERT INTO tbLieferanten (LieferantNr, Firma) VALUES (5, 'Bench');"
                   "INSERT INTO tbArtikelBestellung (BestellID, LieferantNr, Maschine, Beschreibung, IsOrdered) VALUES "
                   "(1, 5, 'KASSE1', 'Bench', 0);"
                   "WITH RECURSIVE n(i) AS (SELECT 10001 UNION ALL SELECT i + 1 FROM n WHERE i < 11000) "
                   "INSERT INTO tbArtikelBestellungDetail (BestellID, LieferantNr, Maschine, EAN, BestellNr, "
                   "Bezeichnung, Menge, Einheit, EKPreis) SELECT 1, 5, 'KASSE1', printf('%013d', i * 10), 'B' || i, "
                   "'Artikel', 3, 'Karton', 1.5 FROM n;"
                   "INSERT INTO tbFirmenDaten (Firma1, VKBrutto) VALUES ('Bench', 1);"
                   "INSERT INTO tbPersonal (PersonalNr, Name, LoginName) VALUES (1, 'Bench', 'bench');");

        benchsupport::OpenCompanyGlobals(folder);
        window = std::make_unique<frmMDIMain>();
    }

    // The order back to its 1,000 lines; supplier rows from..to short by 10.
    void shortOf(int from, int to) const
    {
        const QByteArray sql = QByteArray("DELETE FROM tbArtikelBestellungDetail WHERE ID>1000;"
                              "UPDATE tbArtikel SET IstBestand=10 WHERE IstBestand<>10;"
                              "WITH RECURSIVE n(i) AS (SELECT ")
                       + QByteArray::number(from) + " UNION ALL SELECT i + 1 FROM n WHERE i < " + QByteArray::number(to)
                       + ") UPDATE tbArtikel SET IstBestand=0 WHERE EAN IN (SELECT printf('%013d', i * 10) FROM n);";
        exec(main, sql.constData());
    }

    QTemporaryDir dir;
    QString main;
    std::unique_ptr<frmMDIMain> window;
};

Company &company()
{
    return benchsupport::SharedCompany<Company>();
}

// Ours: one proposal of 5,000 candidates. Baseline: ten proposals of 500 candidates each, the
// order reset between them outside the measurement. Equal per-candidate cost gives ratio 1.
void BM_Proposal(benchmark::State &state)
{
    Company &c = company();
    gKontaktAuswahl.Nr = Lieferant;
    c.shortOf(0, 0);
    frmArtikelBestellung window(c.window.get());
    long lines = 0;
    benchsupport::Paired(
        state,
        [&] {
            c.shortOf(1, 5000);
            const double seconds = benchsupport::Seconds([&] { window.BestellVorschlag(); });
            lines = long(window.RS_BestellungDetail()->RecordCount());
            return seconds;
        },
        [&] {
            double seconds = 0;
            for (int run = 0; run < 10; ++run) {
                c.shortOf(run * 500 + 1, run * 500 + 500);
                seconds += benchsupport::Seconds([&] { window.BestellVorschlag(); });
            }
            return seconds;
        });
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_Proposal)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

} // namespace
