// The direct receipt of the device library: a receipt of 200 lines laid out on the shipped
// 80 mm model and written into a file port. Every code and caption is read from its INI file
// at each use, as the receipt printer does; unchanged files come from the INI layer's cache.

#include <CApplication.h>
#include <CPrinter.h>
#include <content/CArtikel.h>
#include <content/CSteuer.h>
#include <content/Kassenbon.h>

#include <Currency.h>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void DirectReceipt200Lines(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString config = folder.filePath(QStringLiteral("OposConfig.ini"));
    const QString port = folder.filePath(QStringLiteral("bon.prn"));
    QFile file(config);
    file.open(QIODevice::WriteOnly);
    file.write("[BonDrucker]\r\nType=Thermodrucker 80 mm (48 Zeichen)\r\nPort=" + port.toUtf8() + "\r\n");
    file.close();

    VyxOposDllExt::CApplication app;
    app.setConfigFileName(config);
    app.LoadConfig();
    app.setTSE_Active(true);
    const std::shared_ptr<VyxOposDllExt::CPrinter> printer = app.Printer();
    const std::shared_ptr<VyxOposDllExt::Kassenbon> bon = printer->Kassenbon();
    bon->setFirma1(QStringLiteral("Feinkost Sonnenschein"));
    bon->setTitle(QStringLiteral("Kassenbeleg"));
    bon->setKD_Nummer(4711);
    bon->setZahlArt(QStringLiteral("BAR"));
    for (int i = 1; i <= 200; ++i) {
        auto line = bon->ArtikelAdd(QString::number(i));
        line->setAnzahl(i % 3 + 1);
        line->setArtikelname(QStringLiteral("Artikel Nummer %1 mit einem längeren Namen").arg(i));
        line->setSteuerSatz(i % 2 ? 7 : 19);
        line->setGesamtPreisBrutto(Currency::fromRaw(12345 * i));
        line->setEinzelPreis(Currency::fromRaw(1000));
        line->setGesamtPreis(Currency::fromRaw(2000));
        line->setSerienNummer(i % 10 ? QString() : QStringLiteral("SN-%1").arg(i));
    }
    auto steuer = bon->SteuerSatzAdd(QStringLiteral("7"));
    steuer->setSteuerText(QStringLiteral("7,0% auf"));
    printer->setPrintEinzelPreis(true);

    for (auto _ : state) {
        if (!printer->PrintKassenBon())
            state.SkipWithError("the receipt did not print");
    }
    state.counters["bytes"] = double(QFile(port).size());
}

} // namespace

BENCHMARK(DirectReceipt200Lines)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
