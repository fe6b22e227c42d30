// The BNN article-file import on a file of 100,000 records (code page 850, umlauts, every VAT
// code, half of the records existing articles with one or two supplier rows) into a company of
// 200,000 articles with the article search structures, with the supplier option ticked, through
// the offscreen wizard: Finish to the commit, beside a raw run of the same look-ups, upserts,
// averages and protocol inserts as prepared SQLite statements in one transaction into such a
// company, whose search triggers it pays row by row (ratio), and into one without the search
// structures (plain_ratio, processor time). Reading the file into the preview (Next on page 0)
// is reported beside a plain decode-and-split of it.
#include <BNNImportEntry.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <CheckBox.h>
#include <Connection.h>
#include <Cp850.h>
#include <SuchStrukturPflege.h>
#include <SuchStrukturSql.h>
#include <WizardCtl.h>
#include <frmImport.h>

#include <QFile>
#include <QTemporaryDir>

#include "support/CompanyFiles.h"
#include "support/ImportCompany.h"
#include "support/PairedBenchmark.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <stdexcept>

namespace {

using benchsupport::Company;
using benchsupport::exec;

constexpr int Articles = 200000;
constexpr int Records = 100000;

// Record i names article K<2i>: the even ones of the first 100,000 exist, the rest are new.
void writeBnnFile(const QString &path)
{
    QByteArray out = "BNN;3;0;20261217;Artikelliste\r\n";
    out.reserve(Records * 200);
    for (int i = 0; i < Records; ++i) {
        QList<QByteArray> fields(70);
        const QByteArray n = QByteArray::number(2 * i);
        fields[0] = "B" + n;
        fields[4] = "K" + n;
        fields[6] = "\"M\x81sli K\x84se Gr\x94\xe1" "e " + n + "\"";
        fields[7] = "Bio-Qualit\x84t, 500 g";
        fields[16] = QByteArray::number(100 + i % 2000);
        fields[22] = "6";
        fields[23] = "St";
        fields[24] = "1";
        fields[33] = QByteArray::number(i % 4);
        fields[35] = QByteArray::number(1 + i % 37) + "," + QByteArray::number(10 + i % 90);
        fields[37] = QByteArray::number(1 + i % 23) + ",45";
        out += fields.join(';') + "\r\n";
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size())
        throw std::runtime_error("cannot write the BNN file");
}

// The company: 200,000 articles, suppliers 1 and 2, supplier rows on the existing articles
// the file names (supplier 2 on all, supplier 1 on every other one).
void fillCompany(const Company &company)
{
    exec(company.main,
         "BEGIN;"
         "INSERT INTO tbLieferanten (LieferantNr, Firma) VALUES (1, 'Naturkost Nord'), (2, 'Bio Süd');"
         "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 199999) "
         "INSERT INTO tbArtikel (EAN, Bezeichnung, WarenGruppe, Einheit, Menge, VEMenge, SteuerSatz, EKPreis, VKPreis1, "
         "VKPreis2, VKPreis3, IstBestand) SELECT 'K' || (CASE WHEN i < 100000 THEN 2 * i ELSE 2 * i + 1 END), "
         "'Artikel ' || i, 'Alt', 'St', 1, 1, 7, 1, 2, 2, 2, 5 FROM n;"
         "INSERT INTO tbArtikelLieferanten (LieferantNr, EAN, BestellNr, EKPreis, LieferZeit) "
         "SELECT 2, EAN, 'X', 1.5, 5 FROM tbArtikel WHERE rowid <= 50000;"
         "INSERT INTO tbArtikelLieferanten (LieferantNr, EAN, BestellNr, EKPreis, LieferZeit) "
         "SELECT 1, EAN, 'Y', 1.25, 3 FROM tbArtikel WHERE rowid <= 50000 AND rowid % 2 = 0;"
         "COMMIT;");
}

// The company filled, with the article search structures built once after its rows.
void fillCompanyWithSearch(const Company &company)
{
    fillCompany(company);
    VyxRegeln::SuchStruktur::Einrichten(*company.connection, ArtikelSucheSql);
}

std::shared_ptr<VyxBNN::BNNImportEntry> entryFor(const Company &company)
{
    auto entry = std::make_shared<VyxBNN::BNNImportEntry>();
    auto color = std::make_shared<VyxUtils::CColor>();
    color->setFullSteuerSatz(19);
    color->setHalfSteuerSatz(7);
    entry->setColor(color);
    entry->setADOConnection(company.connection);
    entry->setEnabledLieferant(true);
    // The agricultural rate is one of the company's rates.
    entry->setSteuerSatz(7);
    entry->setPersonalNr(7);
    entry->setPersonalName(QStringLiteral("kasse7"));
    return entry;
}

// The wizard on its preview page, with supplier 1 chosen when asked; the seconds of Next on
// page 0.
double openAndRead(articlefiles::frmImport &form, const QString &file, bool supplier)
{
    form.findChild<platform::ui::CaptionEdit *>(QStringLiteral("sevFileName"))->setText(file);
    if (supplier) {
        form.findChild<platform::ui::CheckBox *>(QStringLiteral("chkLieferantUpdate"))->click();
        form.findChild<platform::ui::CaptionEdit *>(QStringLiteral("sevLieferant"))->setValue(1);
    }
    const double seconds = benchsupport::Seconds([&] { form.mainWizard_NextClick(0); });
    if (form.mainWizard()->PaneNumber() != 1)
        throw std::runtime_error("the wizard did not read the file");
    return seconds;
}

// The same work as the writer, row by row, as prepared statements in one transaction.
double rawImport(const Company &company, const QString &file)
{
    sqlite3 *db = nullptr;
    sqlite3_open(company.main.toUtf8().constData(), &db);
    ado::jet::InstallSqliteExtensions(db);
    auto prepare = [&](const char *sql) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
        return statement;
    };
    QFile in(file);
    in.open(QIODevice::ReadOnly);
    const QByteArray bytes = in.readAll();
    const double seconds = benchsupport::Seconds([&] {
        sqlite3_stmt *find = prepare("SELECT EKPreis, VKPreis1, VKPreis2, VKPreis3 FROM tbArtikel WHERE EAN=?;");
        sqlite3_stmt *insert = prepare(
            "INSERT INTO tbArtikel (EAN, PLU, WarenGruppe, Bezeichnung, LangText, Menge, Einheit, VEMenge, VEEinheit, "
            "SteuerSatz, EKPreis, VKPreis1, VKPreis2, VKPreis3, IsLager, IsRabatt, IsWiegeWare) VALUES "
            "(?, '', ?, ?, ?, 1, ?, 6, ?, ?, 0, ?, ?, ?, -1, -1, 0);");
        sqlite3_stmt *update = prepare("UPDATE tbArtikel SET WarenGruppe=?, Bezeichnung=?, LangText=?, Menge=1, "
                                       "Einheit=?, VEMenge=6, VEEinheit=?, SteuerSatz=?, EKPreis=0, VKPreis1=?, "
                                       "VKPreis2=?, VKPreis3=?, IsWiegeWare=0 WHERE EAN=?;");
        sqlite3_stmt *link = prepare("SELECT ID, LieferantNr FROM tbArtikelLieferanten WHERE EAN=?;");
        sqlite3_stmt *linkInsert = prepare("INSERT INTO tbArtikelLieferanten (LieferantNr, EAN, LieferZeit, BestellNr, "
                                           "EKPreis) VALUES (1, ?, 2, ?, ?);");
        sqlite3_stmt *linkUpdate = prepare("UPDATE tbArtikelLieferanten SET BestellNr=?, EKPreis=? WHERE ID=?;");
        sqlite3_stmt *average = prepare("SELECT Avg(EKPreis) FROM tbArtikelLieferanten WHERE EAN=?;");
        sqlite3_stmt *price = prepare("UPDATE tbArtikel SET EKPreis=? WHERE EAN=?;");
        sqlite3_stmt *protocol = prepare(
            "INSERT INTO tbArtikelPreisProtokoll (Maschine, Modul, PersonalNr, PersonalName, EAN, EKPreis_Old, EKPreis, "
            "VKPreis1_Old, VKPreis1, VKPreis2_Old, VKPreis2, VKPreis3_Old, VKPreis3, SteuerSatz) VALUES "
            "('KASSE1', 'Artikelimportassistent', 7, 'kasse7', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);");
        auto text = [](sqlite3_stmt *s, int i, const QByteArray &v) {
            sqlite3_bind_text(s, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        };
        auto step = [&](sqlite3_stmt *s) {
            const int rc = sqlite3_step(s);
            if (rc != SQLITE_DONE && rc != SQLITE_ROW)
                throw std::runtime_error(sqlite3_errmsg(db));
            return rc == SQLITE_ROW;
        };
        const double rates[4] = {0, 7, 19, 7};
        sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
        qsizetype start = 0;
        while (start < bytes.size()) {
            qsizetype end = bytes.indexOf('\n', start);
            if (end < 0)
                end = bytes.size();
            QByteArray line = bytes.mid(start, end - start);
            start = end + 1;
            line.replace("\r", "").replace("\"", "").replace("'", "");
            const QList<QByteArray> f = line.split(';');
            if (f.size() != 70)
                continue;
            const QByteArray ean = f[4].trimmed();
            const QByteArray name = Cp850::Decode(f[6]).toUtf8();
            const QByteArray lang = Cp850::Decode(f[7]).toUtf8();
            const double rate = rates[f[33].toInt() & 3];
            const double vk = QByteArray(f[35]).replace(',', '.').toDouble();
            const double ek = QByteArray(f[37]).replace(',', '.').toDouble();
            const double net = vk / (1 + rate / 100);
            sqlite3_reset(find);
            text(find, 1, ean);
            double old[4] = {0, 0, 0, 0};
            const bool exists = step(find);
            if (exists) {
                for (int i = 0; i < 4; ++i)
                    old[i] = sqlite3_column_double(find, i);
                sqlite3_reset(update);
                text(update, 1, "Gruppe");
                text(update, 2, name);
                text(update, 3, lang);
                text(update, 4, f[23]);
                text(update, 5, f[23]);
                sqlite3_bind_double(update, 6, rate);
                for (int i = 7; i <= 9; ++i)
                    sqlite3_bind_double(update, i, net);
                text(update, 10, ean);
                step(update);
            } else {
                sqlite3_reset(insert);
                text(insert, 1, ean);
                text(insert, 2, "Gruppe");
                text(insert, 3, name);
                text(insert, 4, lang);
                text(insert, 5, f[23]);
                text(insert, 6, f[23]);
                sqlite3_bind_double(insert, 7, rate);
                for (int i = 8; i <= 10; ++i)
                    sqlite3_bind_double(insert, i, net);
                step(insert);
            }
            sqlite3_reset(link);
            text(link, 1, ean);
            sqlite3_int64 id = 0;
            while (id == 0 && step(link)) {
                if (sqlite3_column_int64(link, 1) == 1)
                    id = sqlite3_column_int64(link, 0);
            }
            if (id != 0) {
                sqlite3_reset(linkUpdate);
                text(linkUpdate, 1, f[0]);
                sqlite3_bind_double(linkUpdate, 2, ek);
                sqlite3_bind_int64(linkUpdate, 3, id);
                step(linkUpdate);
            } else {
                sqlite3_reset(linkInsert);
                text(linkInsert, 1, ean);
                text(linkInsert, 2, f[0]);
                sqlite3_bind_double(linkInsert, 3, ek);
                step(linkInsert);
            }
            sqlite3_reset(average);
            text(average, 1, ean);
            step(average);
            const double avg = sqlite3_column_double(average, 0);
            sqlite3_reset(price);
            sqlite3_bind_double(price, 1, avg);
            text(price, 2, ean);
            step(price);
            if (avg != old[0] || net != old[1]) {
                sqlite3_reset(protocol);
                text(protocol, 1, ean);
                const double values[9] = {old[0], avg, old[1], net, old[2], net, old[3], net, rate};
                for (int i = 0; i < 9; ++i)
                    sqlite3_bind_double(protocol, i + 2, values[i]);
                step(protocol);
            }
        }
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        for (sqlite3_stmt *s : {find, insert, update, link, linkInsert, linkUpdate, average, price, protocol})
            sqlite3_finalize(s);
    });
    sqlite3_close(db);
    return seconds;
}

void BM_BnnImport(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QString file = folder + QStringLiteral("artikel.bnn");
    writeBnnFile(file);
    int run = 0;
    double read = 0;
    // The processor seconds of every run of ours; the first is Paired's untimed one.
    std::vector<double> oursCpu;
    const benchsupport::TimedRun ours = [&] {
        // A new company for every run, made outside the measurement.
        Company company(folder + QStringLiteral("Firma%1/").arg(++run));
        fillCompanyWithSearch(company);
        auto entry = entryFor(company);
        articlefiles::frmImport form(articlefiles::FileKind::BNN, entry->stepMaker(QStringLiteral("/nonexistent")));
        form.setImportObject(entry.get());
        read = openAndRead(form, file, true);
        form.mainWizard_NextClick(1);
        const double cpu = benchsupport::Internal::measuredCpu;
        const double seconds = benchsupport::Seconds([&] { form.mainWizard_FinishClick(); });
        oursCpu.push_back(benchsupport::Internal::measuredCpu - cpu);
        return seconds;
    };
    // The processor seconds of every raw run into the company without the search structures,
    // made in the same turn as the raw run into the company with them, its time kept apart.
    std::vector<double> plainCpu;
    const benchsupport::TimedRun raw = [&] {
        {
            const double before = benchsupport::Internal::measuredCpu;
            Company plain(folder + QStringLiteral("Firma%1/").arg(++run));
            fillCompany(plain);
            rawImport(plain, file);
            plainCpu.push_back(benchsupport::Internal::measuredCpu - before);
            benchsupport::Internal::measuredCpu = before;
        }
        Company company(folder + QStringLiteral("Firma%1/").arg(++run));
        fillCompanyWithSearch(company);
        return rawImport(company, file);
    };
    benchsupport::Paired(state, ours, raw);
    state.counters["plain_ratio"] = benchsupport::MeasuredRatio(oursCpu, plainCpu);
    state.counters["read_ms"] = read * 1000;
}
BENCHMARK(BM_BnnImport)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

// Reading the file into the preview, beside decoding and splitting its lines.
void BM_BnnRead(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QString file = folder + QStringLiteral("artikel.bnn");
    writeBnnFile(file);
    Company company(folder + QStringLiteral("Firma/"));
    const benchsupport::TimedRun ours = [&] {
        auto entry = entryFor(company);
        articlefiles::frmImport form(articlefiles::FileKind::BNN, entry->stepMaker(QStringLiteral("/nonexistent")));
        form.setImportObject(entry.get());
        return openAndRead(form, file, false);
    };
    const benchsupport::TimedRun raw = [&] {
        return benchsupport::Seconds([&] {
            QFile in(file);
            in.open(QIODevice::ReadOnly);
            qsizetype fields = 0;
            for (const QByteArray &line : in.readAll().split('\n'))
                fields += Cp850::Decode(line).split(u';').size();
            benchmark::DoNotOptimize(fields);
        });
    };
    benchsupport::Paired(state, ours, raw);
}
BENCHMARK(BM_BnnRead)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();

} // namespace
