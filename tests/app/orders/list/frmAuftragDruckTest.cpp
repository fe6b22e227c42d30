// The invoice book and the open-items list: which documents, the field values (names, address,
// rounding, cancellation, dunning level) on the recording engine, and both shipped templates
// printed to PDF and read back.
#include "AuftragListeFixture.h"

#include "ModalDriver.h"
#include "PrintTestSupport.h"
#include "RecordingEngine.h"
#include "ScriptedEngineDialogs.h"

#include "common/Globals.h"
#include "common/frmDatumBetween.h"
#include "partners/rights/Rechte.h"

#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <PrintConstants.h>
#include <Recordset.h>
#include <TemplateFiles.h>

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace auftraglistetest {
namespace {

class DruckTest : public AuftragListeTest
{
protected:
    // The period dialog answered with von and bis; what it was preset with lands in preset.
    void zeitraum(const QDate &von, const QDate &bis)
    {
        vyxtest::whenModalOpens([this, von, bis](QWidget *dialog) {
            preset = {gDatumBetween.DatumVon, gDatumBetween.DatumBis};
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevVon"))
                ->setText(von.toString(QStringLiteral("dd.MM.yyyy")));
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevBis"))
                ->setText(bis.toString(QStringLiteral("dd.MM.yyyy")));
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
    }
    vyxtest::RecordingEngine *recording()
    {
        auto engine = std::make_unique<vyxtest::RecordingEngine>();
        vyxtest::RecordingEngine *raw = engine.get();
        main->replaceMainLabel(std::move(engine));
        return raw;
    }
    // The values declared for one field, in the order of the lines printed.
    static QStringList feld(const vyxtest::RecordingEngine &engine, const QString &name)
    {
        QStringList values;
        for (const QString &d : engine.declarations().filter(QStringLiteral("declareField(") + name + u','))
            values << d.section(u',', 1, -2).mid(1);
        return values;
    }
    void shipped()
    {
        print::CopyMissingTemplates(gAppPath + QStringLiteral("Formulare/"), gFormularPath);
    }

    std::pair<QDate, QDate> preset;
};

TEST_F(DruckTest, TheInvoiceBookListsTheInvoicesAndCreditNotesOfThePeriod)
{
    const QDate von(2026, 11, 1);
    const QDate bis(2026, 11, 30);
    const qint32 letzter = dokument(QStringLiteral("RG"), 101, bis);
    const qint32 storno = dokument(QStringLiteral("GS"), 102, von, false, true);
    for (const char *typ : {"AG", "LS", "BN", "BS"})
        dokument(QString::fromLatin1(typ), 200, von);
    dokument(QStringLiteral("RG"), 300, bis.addDays(1));
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET StornoGrund='Irrtum', Brutto=0.125, Ust=-0.125, Netto=10.124, "
                                        "Vorname='Otto', Firma='', Land='DE', IsSteuerBar=0 WHERE BuchungID=?;"),
                         {storno});
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET Brutto=NULL, Vorname=NULL, Name=NULL, Firma='Kern AG', "
                                        "ZahlungEingang=?, ZahlArt='BAR' WHERE BuchungID=?;"),
                         {ado::Variant(QDate(2026, 12, 3)), letzter});
    openWindow();
    vyxtest::RecordingEngine *engine = recording();
    zeitraum(von, bis);
    click("FilePrintRGBuch");
    const QDate today = QDate::currentDate();
    EXPECT_EQ(preset.first, QDate(today.year(), today.month(), 1));
    EXPECT_EQ(preset.second, today);
    EXPECT_TRUE(engine->declarations().contains(
        QStringLiteral("declareVariable(Formulartitel, Rechnungsausgangsbuch - 01.11.2026 bis 30.11.2026, 0x10000000)")));
    EXPECT_EQ(feld(*engine, QStringLiteral("BelegNummer")), (QStringList{"12345", "12345", "102", "101"}));
    const auto gedruckt = [&](const char *name) { return feld(*engine, QString::fromLatin1(name)).mid(2); };
    EXPECT_EQ(gedruckt("Storniert"), (QStringList{"1", "0"}));
    EXPECT_EQ(gedruckt("StornoGrund"), (QStringList{"Irrtum", ""}));
    EXPECT_EQ(gedruckt("Firma"), (QStringList{"Otto Kern  ", "   Kern AG"}));
    EXPECT_EQ(gedruckt("Adresse"), (QStringList{"Am Markt 2,  30159 Hannover DE", "Am Markt 2,  30159 Hannover "}));
    EXPECT_EQ(gedruckt("Steuerfrei"), (QStringList{"X", ""}));
    EXPECT_EQ(gedruckt("Brutto"), (QStringList{"0,13", "0"}));
    EXPECT_EQ(gedruckt("USt"), (QStringList{"-0,12", "1,9"}));
    EXPECT_EQ(gedruckt("Netto"), (QStringList{"10,12", "10"}));
    EXPECT_EQ(gedruckt("ZahlungsEingang"), (QStringList{"", "03.12.2026"}));
    EXPECT_EQ(engine->jobCalls().filter(QStringLiteral("endJob")).size(), 1);

    // A cancelled period prints nothing.
    engine->calls.clear();
    vyxtest::whenModalOpens([](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); });
    click("FilePrintRGBuch");
    EXPECT_TRUE(engine->jobCalls().filter(QStringLiteral("startJob")).isEmpty());
}

TEST_F(DruckTest, TheOpenItemsListTakesTheListInTheOrderShown)
{
    const qint32 a = dokument(QStringLiteral("RG"), 1);
    const qint32 b = dokument(QStringLiteral("GS"), 2);
    dokument(QStringLiteral("RG"), 3, QDate::currentDate(), true);
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET MahnStufe=2, MahnDatum=? WHERE BuchungID=?;"),
                         {ado::Variant(QDate(2026, 12, 1)), a});
    openWindow();
    window->sevOPListe()->Sort(QStringLiteral("BelegNr"), platform::ui::Grid::SortDescending);
    window->sevOPListe()->setRow(2);
    vyxtest::RecordingEngine *engine = recording();
    clickOP("FilePrintOPListe");
    EXPECT_EQ(feld(*engine, QStringLiteral("BelegNummer")), (QStringList{"12345", "2", "1"}));
    EXPECT_EQ(feld(*engine, QStringLiteral("MahnStufe")), (QStringList{"-", "", "2. Mahnung"}));
    EXPECT_EQ(feld(*engine, QStringLiteral("MahnDatum")).mid(1), (QStringList{"", "01.12.2026"}));
    EXPECT_EQ(window->sevOPListe()->row(), 1);
    EXPECT_EQ(window->sevOPListe()->CellText(1, QStringLiteral("BuchungID")).toInt(), b);

    // A cancelled output dialog prints nothing and leaves the selection.
    window->sevOPListe()->setRow(2);
    engine->calls.clear();
    engine->script(QStringLiteral("chooseOutput"), {1});
    clickOP("FilePrintOPListe");
    EXPECT_TRUE(engine->jobCalls().filter(QStringLiteral("printLine")).isEmpty());
    EXPECT_EQ(window->sevOPListe()->row(), 2);
}

// Both shipped templates print without error; an empty open-items list prints its page.
TEST_F(DruckTest, TheShippedTemplatesPrintToPdf)
{
    shipped();
    for (const char *name : {"Rechnungsausgangsbuch.lst", "OPListe.lst"})
        ASSERT_TRUE(QFileInfo::exists(gFormularPath + QString::fromLatin1(name))) << name;
    openWindow();
    vyxtest::PrinterSink sink(env.path(QStringLiteral("Drucker")));
    vyxtest::ScriptedEngineDialogs windows;
    windows.expectOutput([](print::OutputChoice &choice) { choice.destination = print::Constants::DestinationPrinter; });
    // The tool is off for an empty list; the routine still prints the page.
    window->Print_OPListe();
    ASSERT_EQ(sink.jobs().size(), 1);
    QString text = vyxtest::PdfPages(sink.jobs().last().file).join(QString()).normalized(QString::NormalizationForm_KC);
    EXPECT_TRUE(text.contains(QStringLiteral("Offene Posten Liste - Stand ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))))
        << text.toStdString();

    dokument(QStringLiteral("RG"), 4711, QDate(2026, 11, 30));
    windows.expectOutput([](print::OutputChoice &choice) { choice.destination = print::Constants::DestinationPrinter; });
    zeitraum(QDate(2026, 11, 1), QDate(2026, 11, 30));
    click("FilePrintRGBuch");
    ASSERT_EQ(sink.jobs().size(), 2);
    text = vyxtest::PdfPages(sink.jobs().last().file).join(QString()).normalized(QString::NormalizationForm_KC);
    for (const char *part : {"Rechnungsausgangsbuch - 01.11.2026 bis 30.11.2026", "4711", "11,90"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
}

} // namespace
} // namespace auftraglistetest
