// The import wizard of both formats, driven through its controls offscreen, with the entry
// objects as the article window sets them up.
#include "ArticleFilesFixture.h"
#include "RecordFixtures.h"

#include "common/Globals.h"

#include <BNNImportEntry.h>
#include <BNNRecord.h>
#include <BuschDataImportEntry.h>
#include <CColor.h>
#include <CSystem.h>
#include <CaptionEdit.h>
#include <CheckBox.h>
#include <ComRegistry.h>
#include <Connection.h>
#include <DataGrid.h>
#include <ModalDriver.h>
#include <WizardCtl.h>
#include <WizardPane.h>
#include <frmImport.h>
#include <frmLieferantenDetail.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace articlefilestest {
namespace {

using articlefiles::FileKind;
using articlefiles::frmImport;

const char *kindName(FileKind kind)
{
    return kind == FileKind::BNN ? "BNN" : "Busch Data";
}

class WizardTest : public ArticleFilesTest
{
protected:
    // The entry object and its wizard, as the article window prepares them.
    struct Run
    {
        std::shared_ptr<articlefiles::ArticleFileImport> entry;
        std::unique_ptr<frmImport> form;
    };
    Run open(FileKind kind, bool enabledLieferant = true) const
    {
        Run run;
        articlefiles::StepMaker maker;
        if (kind == FileKind::BNN) {
            auto entry = std::make_shared<VyxBNN::BNNImportEntry>();
            entry->setSteuerSatz(7);
            maker = entry->stepMaker(QStringLiteral("/nonexistent/BNNWG.ini"));
            run.entry = entry;
        } else {
            auto entry = std::make_shared<VyxBuschData::BuschDataImportEntry>();
            entry->setFullSteuerSatz(19);
            entry->setHalfSteuerSatz(7);
            maker = entry->stepMaker();
            run.entry = entry;
        }
        auto color = std::make_shared<VyxUtils::CColor>();
        color->setFullSteuerSatz(19);
        color->setHalfSteuerSatz(7);
        run.entry->setColor(color);
        run.entry->setADOConnection(gConnection);
        run.entry->setEnabledLieferant(enabledLieferant);
        run.entry->setPersonalNr(qint32(firmatest::PersonalNr));
        run.entry->setPersonalName(QString::fromLatin1(firmatest::LoginName));
        run.form = std::make_unique<frmImport>(kind, maker);
        run.form->setImportObject(run.entry.get());
        return run;
    }
    // A file of the given lines joined by CR LF.
    QString file(const QString &name, const QList<QByteArray> &lines) const
    {
        return writeFile(name, lines.isEmpty() ? QByteArray() : lines.join("\r\n") + "\r\n");
    }
    // A record of the format with the EAN and sale price (in the format's own form).
    static QByteArray record(FileKind kind, const QByteArray &ean, const QByteArray &vk = QByteArray())
    {
        if (kind == FileKind::BNN)
            return bnnArticle(ean, "1", vk.isEmpty() ? "2,99" : vk);
        return buschArticle(ean, "1", "0000100", vk.isEmpty() ? "0000299" : vk);
    }

    static void next(frmImport &form) { form.mainWizard_NextClick(form.mainWizard()->PaneNumber()); }
    static void back(frmImport &form) { form.mainWizard_PreviousClick(form.mainWizard()->PaneNumber()); }
    // Back, Next, Finish, Cancel: which are enabled, as "1010".
    static std::string buttons(const frmImport &form)
    {
        std::string state;
        for (const char *name : {"cmdBack", "cmdNext", "cmdFinish", "cmdCancel"})
            state += vyxtest::control<QWidget>(form.mainWizard(), QString::fromLatin1(name))->isEnabled() ? '1' : '0';
        return state;
    }
    template<class T = QWidget>
    static T *control(const frmImport &form, const char *name)
    {
        return vyxtest::control<T>(&form, QString::fromLatin1(name));
    }
};

TEST_F(WizardTest, PageOneChecksInTheirOrder)
{
    for (const FileKind kind : {FileKind::BuschData, FileKind::BNN}) {
        SCOPED_TRACE(kindName(kind));
        Run run = open(kind);
        frmImport &form = *run.form;
        const QString name = QString::fromLatin1(kindName(kind));
        EXPECT_EQ(buttons(form), "0101");
        auto *fileName = control<platform::ui::CaptionEdit>(form, "sevFileName");

        fileName->setText(QStringLiteral("  "));
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                              QStringLiteral("Sie müssen eine gültige %1 Datei auswählen.").arg(name), platform::ui::vbOK);
        next(form);
        // A missing file is reported before a bad rate.
        platform::ui::CaptionEdit *rate = kind == FileKind::BNN ? control<platform::ui::CaptionEdit>(form, "sevSteuerSatz")
                                                                 : nullptr;
        if (rate) {
            EXPECT_EQ(rate->text(), "7,0");
            rate->setText(QStringLiteral("0"));
        }
        fileName->setText(env.path(QStringLiteral("fehlt.txt")));
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                              QStringLiteral("Das System konnte die angegebene Datei nicht finden."), platform::ui::vbOK);
        next(form);
        fileName->setText(file(QStringLiteral("leer.bnn"), {}));
        if (rate) {
            dialogs.expectMessage(QStringLiteral("Systemmeldung"),
                                  QStringLiteral("Sie müssen einen gültigen Landwirtschaftlichen Steuersatz eingeben."),
                                  platform::ui::vbOK);
            next(form);
            rate->setText(QStringLiteral("7,0"));
        }
        // The supplier option with an empty list: box and button show, nothing is chosen.
        control<platform::ui::CheckBox>(form, "chkLieferantUpdate")->click();
        EXPECT_FALSE(control(form, "sevLieferant")->isHidden());
        EXPECT_FALSE(control(form, "cmdNewLieferant")->isHidden());
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Sie müssen einen Lieferanten auswählen."),
                              platform::ui::vbOK);
        next(form);
        control<platform::ui::CheckBox>(form, "chkLieferantUpdate")->click();
        EXPECT_TRUE(control(form, "sevLieferant")->isHidden());

        // A file without lines; then one whose lines are all rejected reaches an empty preview.
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                              QStringLiteral("In dieser Datei sind keine Daten zum Importieren vorhanden."),
                              platform::ui::vbOK);
        next(form);
        EXPECT_EQ(form.mainWizard()->PaneNumber(), 0);
        EXPECT_EQ(buttons(form), "0101");
        fileName->setText(file(QStringLiteral("kopf.bnn"), {"BNN;3;0;20260101", QByteArray(127, ' ')}));
        next(form);
        ASSERT_EQ(form.mainWizard()->PaneNumber(), 1);
        EXPECT_EQ(buttons(form), "1101");
        EXPECT_EQ(form.grid()->rowCount(), 0);
        dialogs.expectMessage(QStringLiteral("Systemmeldung"),
                              QStringLiteral("Es stehen keine Daten für den Import zur Verfügung."), platform::ui::vbOK);
        next(form);
        EXPECT_EQ(form.mainWizard()->PaneNumber(), 1);
    }
}

TEST_F(WizardTest, ReadOnceEditAndImportWithClosingText)
{
    struct Case
    {
        FileKind kind;
        int bad;   // records whose sale price is no number (Busch Data refuses them as it reads them)
        const char *closing;
    };
    const Case cases[] = {
        {FileKind::BNN, 0,
         "Der Assistent hat den Vorgang erfolgreich abgeschlossen.\r\n\r\nVielen Dank für die Benutzung des Vyx "
         "Group® BNN Import Assistent!"},
        {FileKind::BuschData, 2,
         "Der Assistent hat den Vorgang erfolgreich abgeschlossen. Von insgesamt 10 Datensätzen konnten 2 nicht "
         "importiert werden.\r\n\r\nVielen Dank für die Benutzung des Vyx Group® Busch Data Import Assistent!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(kindName(c.kind));
        gConnection->Execute(QStringLiteral("DELETE FROM tbArtikel;"));
        QList<QByteArray> lines;
        for (int i = 1; i <= 10; ++i)
            lines << record(c.kind, QByteArray::number(1000 + i), i <= c.bad ? QByteArray("abcdefg") : QByteArray());
        Run run = open(c.kind);
        frmImport &form = *run.form;
        control<platform::ui::CaptionEdit>(form, "sevFileName")->setText(file(QStringLiteral("artikel.txt"), lines));
        next(form);
        ASSERT_EQ(form.mainWizard()->PaneNumber(), 1);
        back(form);
        EXPECT_EQ(buttons(form), "0101");
        next(form);
        const int shown = c.kind == FileKind::BuschData ? 10 - c.bad : 10;
        ASSERT_EQ(form.grid()->rowCount(), shown) << "read once, not appended";
        form.grid()->Row(shown)->setCell(QStringLiteral("Bezeichnung"), QStringLiteral("Von Hand"));
        next(form);
        ASSERT_EQ(form.mainWizard()->PaneNumber(), 2);
        EXPECT_EQ(buttons(form), "1011");
        form.mainWizard_FinishClick();
        EXPECT_EQ(form.wizPane(2)->HeaderTitle(), "Vorgang abgeschlossen...");
        EXPECT_EQ(form.wizPane(2)->HeaderDescription().toStdString(), c.closing);
        EXPECT_EQ(buttons(form), "0001");
        if (c.kind == FileKind::BuschData) {
            EXPECT_TRUE(control(form, "chkBrutto")->isHidden());
        }
        EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM tbArtikel;")), QString::number(10 - c.bad));
        EXPECT_EQ(one(QStringLiteral("SELECT Bezeichnung FROM tbArtikel WHERE EAN='1010';")), "Von Hand");
        expectArtikelSucheAsItsTriggersKeepIt();
    }
}

TEST_F(WizardTest, SupplierOptionAndQuickSupplierDialog)
{
    // Without the option the box stays hidden and the run writes no supplier rows.
    gConnection->Execute(QStringLiteral("INSERT INTO tbLieferanten (LieferantNr, Firma) VALUES (4, 'Zeta'), (5, 'Alpha');"));
    const QString path = file(QStringLiteral("a.bnn"), {record(FileKind::BNN, "2001")});
    {
        Run run = open(FileKind::BNN, false);
        EXPECT_TRUE(control(*run.form, "chkLieferantUpdate")->isHidden());
        control<platform::ui::CaptionEdit>(*run.form, "sevFileName")->setText(path);
        next(*run.form);
        next(*run.form);
        run.form->mainWizard_FinishClick();
        EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM tbArtikelLieferanten;")), "0");
    }
    Run run = open(FileKind::BNN);
    frmImport &form = *run.form;
    auto *box = control<platform::ui::CaptionEdit>(form, "sevLieferant");
    EXPECT_FALSE(control(form, "chkLieferantUpdate")->isHidden());
    control<platform::ui::CheckBox>(form, "chkLieferantUpdate")->click();
    EXPECT_EQ(box->value().toInt(), 5) << "the first by company name";
    // Cancelling the quick dialog keeps the choice; saving chooses the new supplier.
    vyxtest::whenModalOpens([](QWidget *dialog) {
        ASSERT_TRUE(qobject_cast<VyxDataConnector::frmLieferantenDetail *>(dialog));
        qobject_cast<VyxDataConnector::frmLieferantenDetail *>(dialog)->cmdCancel_Click();
    });
    vyxtest::click(&form, QStringLiteral("cmdNewLieferant"));
    EXPECT_EQ(box->value().toInt(), 5);
    vyxtest::whenModalOpens([](QWidget *dialog) {
        auto *detail = qobject_cast<VyxDataConnector::frmLieferantenDetail *>(dialog);
        ASSERT_TRUE(detail);
        detail->sevLieferantNr_ButtonClick();
        detail->box(QStringLiteral("Firma"))->setText(QStringLiteral("Mitte"));
        detail->cmdOK_Click();
    });
    vyxtest::click(&form, QStringLiteral("cmdNewLieferant"));
    EXPECT_EQ(box->value().toInt(), 6);
    control<platform::ui::CaptionEdit>(form, "sevFileName")->setText(path);
    next(form);
    next(form);
    form.mainWizard_FinishClick();
    EXPECT_EQ(shell(QStringLiteral("SELECT LieferantNr, EAN FROM tbArtikelLieferanten;")), QStringList{"6|2001"});
}

TEST_F(WizardTest, AFailureOutsideTheRowsLeavesNothingAndSaysWhy)
{
    Run run = open(FileKind::BuschData);
    frmImport &form = *run.form;
    control<platform::ui::CaptionEdit>(form, "sevFileName")
        ->setText(file(QStringLiteral("b.txt"), {record(FileKind::BuschData, "3001"), record(FileKind::BuschData, "3002")}));
    next(form);
    next(form);
    form.setRunHook([](int index) {
        if (index == 1)
            throw std::runtime_error("Die Verbindung zur Datenbank ist unterbrochen.");
    });
    form.mainWizard_FinishClick();
    EXPECT_EQ(form.wizPane(2)->HeaderTitle(), "Vorgang abgebrochen...");
    EXPECT_EQ(form.wizPane(2)->HeaderDescription(),
              QString::fromUtf8("Der Import wurde abgebrochen, es wurden keine Daten übernommen.\r\n\r\nDie Verbindung "
                                "zur Datenbank ist unterbrochen."));
    EXPECT_EQ(buttons(form), "0001");
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM tbArtikel;")), "0");
}

TEST_F(WizardTest, ARecordWithoutEanIsShownAndImportedOnceTyped)
{
    const QString path = file(QStringLiteral("ohne.txt"), {record(FileKind::BuschData, "             "),
                                                            record(FileKind::BuschData, "4001")});
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "typed" : "left empty");
        Run run = open(FileKind::BuschData);
        frmImport &form = *run.form;
        control<platform::ui::CaptionEdit>(form, "sevFileName")->setText(path);
        next(form);
        ASSERT_EQ(form.grid()->rowCount(), 2);
        EXPECT_EQ(form.grid()->Row(1)->cell(QStringLiteral("EAN")), "");
        if (typed)
            form.grid()->Row(1)->setCell(QStringLiteral("EAN"), QStringLiteral("4000"));
        next(form);
        form.mainWizard_FinishClick();
        EXPECT_EQ(form.wizPane(2)->HeaderDescription().contains(QStringLiteral("konnten 1 nicht importiert")), !typed);
    }
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN FROM tbArtikel ORDER BY EAN;")), (QStringList{"4000", "4001"}));
}

// A BNN 3 file as a food co-op's supplier writes it (LF line ends, code page 850): prices with a
// decimal point beside prices with a decimal comma, four records sharing one EAN, lines of 68
// and 71 fields, a record without EAN and one whose EAN is too long, a sale price that may be
// either, an empty line, a line of separators and the closing line. Every record is counted,
// each one not imported is listed with its line, and the first record of the shared EAN is the
// article.
TEST_F(WizardTest, ABnn3FileIsReadAsItMeansAndEveryRecordIsAccountedFor)
{
    const QString path = QStringLiteral(VYX_ARTICLEFILES_CASES "/bnn3-gemischte-dezimalzeichen/artikel.bnn");
    Run run = open(FileKind::BNN);
    frmImport &form = *run.form;
    control<platform::ui::CaptionEdit>(form, "sevFileName")->setText(path);
    next(form);
    ASSERT_EQ(form.mainWizard()->PaneNumber(), 1);
    platform::ui::DataGrid *grid = form.grid();
    ASSERT_EQ(grid->rowCount(), 7);
    auto cell = [&](int row, const char *key) { return grid->Row(row)->cell(QString::fromLatin1(key)); };
    EXPECT_EQ(cell(1, "VKPreis"), "2,89") << "\"2.89\", not 289";
    EXPECT_EQ(cell(1, "Bezeichnung"), QString::fromUtf8("Apfelsaft naturtrüb"));
    EXPECT_EQ(cell(2, "VKPreis"), "2,34");
    EXPECT_EQ(cell(2, "EKPreis"), "1,20");
    EXPECT_EQ(cell(3, "VKPreis"), "12,90");
    EXPECT_EQ(cell(3, "Menge"), "1000,00") << "\"1.000\" among decimal commas";
    next(form);
    form.mainWizard_FinishClick();
    EXPECT_EQ(form.wizPane(2)->HeaderDescription(),
              QString::fromUtf8("Der Assistent hat den Vorgang erfolgreich abgeschlossen. Von insgesamt 12 Datensätzen "
                                "konnten 8 nicht importiert werden.\r\n\r\nVielen Dank für die Benutzung des Vyx Group® "
                                "BNN Import Assistent!"));
    auto *list = control<QPlainTextEdit>(form, "txtFehler");
    EXPECT_FALSE(list->isHidden());
    EXPECT_EQ(list->toPlainText(),
              QStringLiteral("Zeile 6: EAN 4000001000042 steht schon in Zeile 5\n"
                             "Zeile 7: EAN 4000001000042 steht schon in Zeile 5\n"
                             "Zeile 8: EAN 4000001000042 steht schon in Zeile 5\n"
                             "Zeile 9: 68 statt 69 oder 70 Felder\n"
                             "Zeile 10: 71 statt 69 oder 70 Felder\n"
                             "Zeile 11: EAN fehlt\n"
                             "Zeile 12: '4000001000073400000100007340000' ist als EAN nicht zulässig\n"
                             "Zeile 13: '1.290' ist keine eindeutige Zahl (VK Preis)"));
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN, Bezeichnung, round(VKPreis1 * 1.07, 4), EKPreis FROM tbArtikel ORDER BY EAN;")),
              (QStringList{QString::fromUtf8("4000001000011|Apfelsaft naturtrüb|2.89|1.6"),
                           "4000001000028|Dinkelbrot|2.34|1.2", QString::fromUtf8("4000001000035|Olivenöl nativ|12.9|8.1"),
                           "4000001000042|Tomaten rund|4.2|2.5"}));
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM tbArtikelPreisProtokoll WHERE EAN='4000001000042';")), "1");

    // The same file again: its articles exist unchanged, so the counts and the list stay.
    Run again = open(FileKind::BNN);
    control<platform::ui::CaptionEdit>(*again.form, "sevFileName")->setText(path);
    next(*again.form);
    next(*again.form);
    again.form->mainWizard_FinishClick();
    EXPECT_EQ(control<QPlainTextEdit>(*again.form, "txtFehler")->toPlainText(), list->toPlainText());
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM tbArtikelPreisProtokoll WHERE EAN='4000001000042';")), "1");
    EXPECT_EQ(one(QStringLiteral("SELECT Bezeichnung FROM tbArtikel WHERE EAN='4000001000042';")), "Tomaten rund");
}

// BNN files as suppliers write their numbers: a file with decimal commas, its packing quantity
// without decimals ("1.000" is 1000), a price "12,-" and prices with their currency; a file
// with decimal points throughout, whose quantities before three digits ("1.500") are decimals;
// and a file whose packing quantities all have three decimals ("8,000") beside one price
// written with a point.
TEST_F(WizardTest, BnnNumbersAreReadAsTheirFieldsAndTheirFileWriteThem)
{
    // Runs the wizard over the lines; the preview's packing quantity, quantity, purchase and
    // sale price of each record, and the closing text.
    auto run = [&](const QString &name, const QList<QByteArray> &lines) {
        Run r = open(FileKind::BNN);
        frmImport &form = *r.form;
        control<platform::ui::CaptionEdit>(form, "sevFileName")->setText(file(name, lines));
        next(form);
        EXPECT_EQ(form.mainWizard()->PaneNumber(), 1);
        QStringList cells;
        for (int row = 1; row <= form.grid()->rowCount(); ++row) {
            QStringList values;
            for (const char *key : {"VEMenge", "Menge", "EKPreis", "VKPreis"})
                values << form.grid()->Row(row)->cell(QString::fromLatin1(key));
            cells << values.join(u'|');
        }
        next(form);
        form.mainWizard_FinishClick();
        return std::pair{cells, form.wizPane(2)->HeaderDescription()};
    };
    const QString closing = QString::fromUtf8("Der Assistent hat den Vorgang erfolgreich abgeschlossen.\r\n\r\nVielen "
                                              "Dank für die Benutzung des Vyx Group® BNN Import Assistent!");
    auto line = [](const char *ean, const char *ve, const char *menge, const char *vk, const char *ek) {
        return bnnRecord({{5, ean}, {7, "Hafer"}, {23, ve}, {24, "kg"}, {25, menge}, {34, "1"}, {36, vk}, {38, ek}});
    };
    struct File
    {
        const char *name;
        QList<QByteArray> lines;
        QStringList cells;
    };
    const File files[] = {
        {"kommas.bnn",
         {line("4100000000011", "1", "1", "2,49 EUR", "EUR 1,20"), line("4100000000028", "1.000", "0,5", "12,-", "8,10"),
          line("4100000000035", "6", "1", "3,49", "1,99")},
         {"1,00|1,00|1,20|2,49", "1000,00|0,50|8,10|12,00", "6,00|1,00|1,99|3,49"}},
        {"punkte.bnn",
         {line("4100000000042", "1", "0.750", "2.49", "1.20"), line("4100000000059", "1.000", "1.500", "12.90", "8.10"),
          line("4100000000066", "6", "2.250", "3.49", "1.99")},
         {"1,00|0,75|1,20|2,49", "1,00|1,50|8,10|12,90", "6,00|2,25|1,99|3,49"}},
        // The packing quantity with three decimals, as BNN writes it, beside one price with a
        // decimal point: the field's own form decides before the file's.
        {"dreistellig.bnn",
         {line("4100000000073", "8,000", "1", "2,49", "1,20"), line("4100000000080", "8,000", "1", "2.49", "1,20"),
          line("4100000000097", "12,500", "1", "3,49", "1,99")},
         {"8,00|1,00|1,20|2,49", "8,00|1,00|1,20|2,49", "12,50|1,00|1,99|3,49"}},
    };
    for (const File &f : files) {
        SCOPED_TRACE(f.name);
        const auto [cells, closingText] = run(QString::fromLatin1(f.name), f.lines);
        EXPECT_EQ(cells, f.cells);
        EXPECT_EQ(closingText, closing);
    }
    EXPECT_EQ(one(QStringLiteral("SELECT EAN, Menge, VEMenge, EKPreis, round(VKPreis1 * 1.07, 4) FROM tbArtikel "
                                 "ORDER BY EAN;")),
              QStringLiteral("4100000000011|1.0|1.0|1.2|2.49\n4100000000028|0.5|1000.0|8.1|12.0\n"
                             "4100000000035|1.0|6.0|1.99|3.49\n4100000000042|0.75|1.0|1.2|2.49\n"
                             "4100000000059|1.5|1.0|8.1|12.9\n4100000000066|2.25|6.0|1.99|3.49\n"
                             "4100000000073|1.0|8.0|1.2|2.49\n4100000000080|1.0|8.0|1.2|2.49\n"
                             "4100000000097|1.0|12.5|1.99|3.49"));
}

// A BNN list that writes a purchase price below 0 or a quantity of 0 or below: each such record
// is refused with its line and field, as one with a sale price below 0 is, and only the sound
// record is stored. A supplier's record without a purchase price gives its new supplier row
// none, and the article keeps the price its other supplier gave.
TEST_F(WizardTest, APurchasePriceBelowZeroAndNoQuantityAreRefusedWithTheirField)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbLieferanten (LieferantNr, Firma) VALUES (3, 'Alpha'), (4, 'Beta');"));
    auto line = [](const char *ean, const char *ve, const char *menge, const char *ek) {
        return bnnRecord({{1, "H-77"}, {5, ean}, {7, "Oliven\x94l"}, {23, ve}, {24, "St"}, {25, menge}, {34, "1"},
                          {36, "9,99"}, {38, ek}});
    };
    auto run = [&](int supplier, const QList<QByteArray> &lines) {
        Run r = open(FileKind::BNN);
        frmImport &form = *r.form;
        control<platform::ui::CheckBox>(form, "chkLieferantUpdate")->click();
        control<platform::ui::CaptionEdit>(form, "sevLieferant")->setValue(supplier);
        control<platform::ui::CaptionEdit>(form, "sevFileName")->setText(file(QStringLiteral("oel.bnn"), lines));
        next(form);
        next(form);
        form.mainWizard_FinishClick();
        return control<QPlainTextEdit>(form, "txtFehler")->toPlainText();
    };
    EXPECT_EQ(run(3, {line("4271849000186", "6", "1", "5,20"), line("4271849000193", "6", "1", "-1,00"),
                      line("4271849000209", "6", "1", "1,00-"), line("4271849000216", "6", "1", "12-"),
                      line("4271849000223", "6", "1", "-0,01"), line("4271849000230", "0", "1", "1,00"),
                      line("4271849000247", "6", "-1", "1,00"), line("4271849000254", "-1", "1", "1,00")}),
              QString::fromUtf8("Zeile 2: '-1,00' ist kleiner als 0 (EK Preis, Feld 38)\n"
                                "Zeile 3: '1,00-' ist kleiner als 0 (EK Preis, Feld 38)\n"
                                "Zeile 4: '12-' ist kleiner als 0 (EK Preis, Feld 38)\n"
                                "Zeile 5: '-0,01' ist kleiner als 0 (EK Preis, Feld 38)\n"
                                "Zeile 6: '0' ist nicht größer als 0 (VE Menge, Feld 23)\n"
                                "Zeile 7: '-1' ist nicht größer als 0 (Menge, Feld 25)\n"
                                "Zeile 8: '-1' ist nicht größer als 0 (VE Menge, Feld 23)"));
    EXPECT_EQ(run(4, {line("4271849000186", "6", "1", "")}),
              QString::fromUtf8("Zeile 1: ohne Wert in der Datei, der gespeicherte Wert bleibt: EKPreis"));
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN, Menge, VEMenge, EKPreis FROM tbArtikel;")),
              QStringList{"4271849000186|1.0|6.0|5.2"});
    EXPECT_EQ(shell(QStringLiteral("SELECT LieferantNr, BestellNr, EKPreis FROM tbArtikelLieferanten ORDER BY LieferantNr;")),
              (QStringList{"3|H-77|5.2", "4|H-77|"}));
    EXPECT_EQ(shell(QStringLiteral("SELECT EKPreis_Old, EKPreis FROM tbArtikelPreisProtokoll;")), QStringList{"0.0|5.2"});
}

// A wholesaler's list in code page 850, and the same list saved again as Windows-1252 over the
// articles the first made: the names stay as the file writes them ("Möhren", never "M÷hren"),
// and the last page names each file's encoding.
TEST_F(WizardTest, ABnnListSavedAsWindows1252IsReadAsWindows1252)
{
    auto line = [](const char *ean, const QByteArray &name) {
        return bnnRecord({{5, ean}, {7, name}, {23, "8,000"}, {24, "St"}, {25, "1"}, {34, "1"}, {36, "2,99"}});
    };
    const struct
    {
        const char *name;
        QList<QByteArray> lines;
        QString encoding;
        QString list;
    } files[] = {
        {"cp850.bnn",
         {"BNN;3;0;20260101", line("4271849000308", "M\x94hren im 1kg-Beutel"), line("4271849000315", "Wei\xE1kohl"),
          line("4271849000322", "Sch\x84lchen Heidelbeeren"), ";;99"},
         QStringLiteral("Codepage 850"), QString()},
        {"ansi.bnn",
         {"BNN;3;0;20260101", line("4271849000308", "M\xF6hren im 1kg-Beutel"), line("4271849000315", "Wei\xDFkohl"),
          line("4271849000322", "Sch\xE4lchen Heidelbeeren"), ";;99"},
         QStringLiteral("Windows-1252"),
         QString::fromUtf8("Zeile 2: ohne Wert in der Datei, der gespeicherte Wert bleibt: EKPreis\n"
                           "Zeile 3: ohne Wert in der Datei, der gespeicherte Wert bleibt: EKPreis\n"
                           "Zeile 4: ohne Wert in der Datei, der gespeicherte Wert bleibt: EKPreis")},
    };
    for (const auto &f : files) {
        SCOPED_TRACE(f.name);
        Run run = open(FileKind::BNN);
        frmImport &form = *run.form;
        control<platform::ui::CaptionEdit>(form, "sevFileName")->setText(file(QString::fromLatin1(f.name), f.lines));
        next(form);
        next(form);
        form.mainWizard_FinishClick();
        EXPECT_EQ(control<QPlainTextEdit>(form, "txtFehler")->toPlainText(), f.list);
        EXPECT_EQ(control<QLabel>(form, "lblKodierung")->text(), QStringLiteral("Die Datei wurde als %1 gelesen.").arg(f.encoding));
        EXPECT_EQ(shell(QStringLiteral("SELECT EAN, Bezeichnung FROM tbArtikel ORDER BY EAN;")),
                  (QStringList{QString::fromUtf8("4271849000308|Möhren im 1kg-Beutel"),
                               QString::fromUtf8("4271849000315|Weißkohl"),
                               QString::fromUtf8("4271849000322|Schälchen Heidelbeeren")}));
    }
}

// A BNN file written in UTF-8 is read as UTF-8 (a byte-order mark before the heading too); a
// file with a byte that is no UTF-8 stays code page 850, as the format says, and a line of it
// that is UTF-8 and reads as text so ("Großblatt", never "Gro├ƒblatt") is read as UTF-8.
TEST_F(WizardTest, ABnnFileInUtf8IsReadAsUtf8)
{
    struct Case
    {
        const char *what;
        QByteArray start;
        QByteArray name;
        QByteArray other;
        QString expected;
        QString otherExpected;
        QString judged;   // the encoding the closing page names, if any
    };
    const Case cases[] = {
        {"UTF-8", "BNN;3;0;20260101", "Haferflocken Gro\xC3\x9F" "blatt", "M\xC3\xBCsli",
         QString::fromUtf8("Haferflocken Großblatt"), QString::fromUtf8("Müsli"), QString()},
        {"UTF-8 with a byte-order mark", "\xEF\xBB\xBF" "BNN;3;0;20260101", "Haferflocken Gro\xC3\x9F" "blatt",
         "M\xC3\xBCsli", QString::fromUtf8("Haferflocken Großblatt"), QString::fromUtf8("Müsli"), QString()},
        {"code page 850", "BNN;3;0;20260101", "Haferflocken Gro\xE1" "blatt", "M\x81sli",
         QString::fromUtf8("Haferflocken Großblatt"), QString::fromUtf8("Müsli"), QStringLiteral("Codepage 850")},
        {"code page 850 beside a line of UTF-8", "BNN;3;0;20260101", "Haferflocken Gro\xC3\x9F" "blatt",
         "M\x81sli", QString::fromUtf8("Haferflocken Großblatt"), QString::fromUtf8("Müsli"), QStringLiteral("Codepage 850")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        gConnection->Execute(QStringLiteral("DELETE FROM tbArtikel;"));
        Run run = open(FileKind::BNN);
        frmImport &form = *run.form;
        control<platform::ui::CaptionEdit>(form, "sevFileName")
            ->setText(file(QStringLiteral("utf8.bnn"),
                           {c.start, bnnRecord({{5, "4012345000016"}, {7, c.name}, {34, "1"}, {36, "2,99"}}),
                            bnnRecord({{5, "4012345000023"}, {7, c.other}, {34, "1"}, {36, "1,99"}}), ";;99"}));
        next(form);
        ASSERT_EQ(form.mainWizard()->PaneNumber(), 1);
        platform::ui::DataGrid *grid = form.grid();
        ASSERT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(grid->Row(1)->cell(QStringLiteral("Bezeichnung")), c.expected);
        EXPECT_EQ(grid->Row(2)->cell(QStringLiteral("Bezeichnung")), c.otherExpected);
        next(form);
        form.mainWizard_FinishClick();
        EXPECT_TRUE(control<QPlainTextEdit>(form, "txtFehler")->isHidden()) << "the heading is no record";
        // Where a line outside ASCII is no UTF-8, the closing page says how the file was read.
        EXPECT_EQ(control<QLabel>(form, "lblKodierung")->isHidden(), c.judged.isEmpty());
        EXPECT_EQ(control<QLabel>(form, "lblKodierung")->text(),
                  c.judged.isEmpty() ? QString() : QStringLiteral("Die Datei wurde als %1 gelesen.").arg(c.judged));
        EXPECT_EQ(one(QStringLiteral("SELECT Bezeichnung FROM tbArtikel WHERE EAN='4012345000016';")), c.expected);
    }
}

// A Busch Data file as it arrives cut and padded: every line is counted, the records of another
// length than 128 are named with their line and length, and a price that is no number is
// named with its text.
TEST_F(WizardTest, BuschDataRecordsOfAnotherLengthAreCountedAndNamed)
{
    const QByteArray cut = buschArticle("4000000000104").left(100);
    Run run = open(FileKind::BuschData);
    frmImport &form = *run.form;
    control<platform::ui::CaptionEdit>(form, "sevFileName")
        ->setText(writeFile(QStringLiteral("busch.txt"),
                            buschArticle("4000000000011") + "\r\n" + cut + "\r\n" + buschArticle("4000000000028") +
                                " \r\n" + buschArticle("4000000000035", "1", "00007x0") + "\r\n" +
                                buschArticle("4000000000042") + "\r\n\r\n" + buschArticle("4000000000059") + "\r\n" +
                                buschArticle("4000000000066") + "\r\n" + buschArticle("4000000000073").left(60)));
    next(form);
    ASSERT_EQ(form.mainWizard()->PaneNumber(), 1);
    ASSERT_EQ(form.grid()->rowCount(), 4);
    next(form);
    form.mainWizard_FinishClick();
    EXPECT_EQ(form.wizPane(2)->HeaderDescription(),
              QString::fromUtf8("Der Assistent hat den Vorgang erfolgreich abgeschlossen. Von insgesamt 8 Datensätzen "
                                "konnten 4 nicht importiert werden.\r\n\r\nVielen Dank für die Benutzung des Vyx Group® "
                                "Busch Data Import Assistent!"));
    EXPECT_EQ(control<QPlainTextEdit>(form, "txtFehler")->toPlainText(),
              QStringLiteral("Zeile 2: 100 statt 128 Zeichen\n"
                             "Zeile 3: 129 statt 128 Zeichen\n"
                             "Zeile 4: '00007x0' ist keine Zahl (EK Preis, Stelle 70-76)\n"
                             "Zeile 9: 60 statt 128 Zeichen"));
    EXPECT_EQ(one(QStringLiteral("SELECT COUNT(*) FROM tbArtikel;")), "4");
}

// Supplier files as they come: a VAT code is taken as the format defines it (or as one of the
// company's rates written in its place), a TAB inside a text stays in its cell, and a record
// whose code, price, unit or EAN cannot be taken as the file means is listed with its reason;
// a name longer than its field is shortened and its record listed as shortened.
TEST_F(WizardTest, SupplierRecordsAreTakenAsTheyMeanOrListedWithTheirReason)
{
    const QByteArray longName(120, 'N');
    const QByteArray longUnit(25, 'U');
    auto bnn = [](const QByteArray &ean, QList<Field> extra) {
        QList<Field> fields{{5, ean}, {7, "Kerze"}, {23, "1"}, {24, "St"}, {25, "1"}, {34, "2"}, {36, "4,20"}, {38, "2,10"}};
        fields += extra;
        return bnnRecord(fields);
    };
    Run run = open(FileKind::BNN);
    frmImport &form = *run.form;
    control<platform::ui::CaptionEdit>(form, "sevFileName")
        ->setText(file(QStringLiteral("lieferant.bnn"),
                       {bnn("4200000000011", {{8, "Bienenwachs\t20 cm"}}), bnn("4200000000028", {{34, "7%"}}),
                        bnn("4200000000035", {{34, "0"}}), bnn("4200000000042", {{36, "99999999999999999999,00"}}),
                        bnn("4200000000059", {{7, longName}}), bnn("4200000000066", {{24, longUnit}}),
                        bnn("4,00601E+12", {})}));
    next(form);
    ASSERT_EQ(form.mainWizard()->PaneNumber(), 1);
    platform::ui::DataGrid *grid = form.grid();
    ASSERT_EQ(grid->rowCount(), 4);
    auto cell = [&](int row, const char *key) { return grid->Row(row)->cell(QString::fromLatin1(key)); };
    EXPECT_EQ(cell(1, "LangText"), "Bienenwachs\t20 cm");
    EXPECT_EQ(cell(1, "SteuerSatz"), "19,0") << "the cells after the TAB stay where they are";
    EXPECT_EQ(cell(1, "EKPreis"), "2,10");
    EXPECT_EQ(cell(1, "VKPreis"), "4,20");
    EXPECT_EQ(cell(2, "SteuerSatz"), "7,0");
    next(form);
    form.mainWizard_FinishClick();
    EXPECT_EQ(form.wizPane(2)->HeaderDescription(),
              QString::fromUtf8("Der Assistent hat den Vorgang erfolgreich abgeschlossen. Von insgesamt 7 Datensätzen "
                                "konnten 4 nicht importiert werden. Mit gekürzten Texten importiert (siehe Liste): 1."
                                "\r\n\r\nVielen Dank für die Benutzung des Vyx Group® BNN Import Assistent!"));
    EXPECT_EQ(control<QPlainTextEdit>(form, "txtFehler")->toPlainText(),
              QString::fromUtf8("Zeile 3: '0' ist kein MwSt-Kennzeichen und kein Steuersatz der Firma (Feld 34)\n"
                                "Zeile 4: '99999999999999999999,00' ist zu groß (VK Preis)\n"
                                "Zeile 5: Bezeichnung auf 100 Zeichen gekürzt\n"
                                "Zeile 6: '%1' ist länger als 20 Zeichen (Einheit)\n"
                                "Zeile 7: EAN '4,00601E+12' ist als Zahl gespeichert: die Spalte als Text exportieren")
                  .arg(QString::fromLatin1(longUnit)));
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN, SteuerSatz, LangText, length(Bezeichnung), "
                                   "round(VKPreis1 * (1 + SteuerSatz / 100), 2) FROM tbArtikel ORDER BY EAN;")),
              (QStringList{"4200000000011|19.0|Bienenwachs\t20 cm|5|4.2", "4200000000028|7.0||5|4.2",
                           "4200000000059|19.0||100|4.2"}));

    // Busch Data: a TAB inside the name, and a record without a VAT code of the format.
    Run busch = open(FileKind::BuschData);
    control<platform::ui::CaptionEdit>(*busch.form, "sevFileName")
        ->setText(file(QStringLiteral("busch.txt"),
                       {buschRecord({{8, "A1"}, {19, "Kerze\t12 Stk"}, {48, "4200000000080"}, {62, "85"}, {64, "0012"},
                                     {69, "1"}, {70, "0000199"}, {77, "0000399"}}),
                        buschArticle("4200000000097", "0"), buschArticle("4200000000103", " ")}));
    next(*busch.form);
    ASSERT_EQ(busch.form->grid()->rowCount(), 1);
    const platform::ui::GridRow *row = busch.form->grid()->Row(1);
    EXPECT_EQ(row->cell(QStringLiteral("Bezeichnung")), "Kerze\t12 Stk");
    EXPECT_EQ(row->cell(QStringLiteral("SteuerSatz")), "19,0");
    EXPECT_EQ(row->cell(QStringLiteral("EKPreis")), "1,99");
    EXPECT_EQ(row->cell(QStringLiteral("VKPreis")), "3,99");
    next(*busch.form);
    busch.form->mainWizard_FinishClick();
    EXPECT_EQ(control<QPlainTextEdit>(*busch.form, "txtFehler")->toPlainText(),
              QString::fromUtf8("Zeile 2: '0' ist kein MwSt-Kennzeichen und kein Steuersatz der Firma (Stelle 69)\n"
                                "Zeile 3: MwSt-Kennzeichen fehlt (Stelle 69)"));
    EXPECT_EQ(one(QStringLiteral("SELECT Bezeichnung, SteuerSatz FROM tbArtikel WHERE EAN='4200000000080';")),
              "Kerze\t12 Stk|19.0");
}

// A wholesaler's BNN list in code page 850 with CR LF that gives no sale prices ("0,00" in
// fields 36 and 37) and purchase prices in field 38: the article there keeps its three sale
// prices, the new one is made with its price to be entered at the register and named on the last
// page; a sale price below 0 refuses its record with its field. A later list with the prices ends
// the asking at the register for the article made without one.
TEST_F(WizardTest, AListWithoutSalePricesKeepsThePricesAndNamesTheNewArticles)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, Bezeichnung, SteuerSatz, VKPreis1, VKPreis2, VKPreis3, "
                                        "EKPreis, IstBestand) VALUES ('4006040000017', 'Hafer', 7, 2.6075, 2.5, 2.4, 0.9, 0);"));
    auto bnn = [](const QByteArray &ean, const QByteArray &vk36, const QByteArray &vk37) {
        return bnnRecord({{5, ean}, {7, "M\x81sli"}, {23, "1"}, {24, "St"}, {25, "1"}, {34, "1"}, {36, vk36}, {37, vk37},
                          {38, "1,10"}});
    };
    Run run = open(FileKind::BNN);
    frmImport &form = *run.form;
    control<platform::ui::CaptionEdit>(form, "sevFileName")
        ->setText(file(QStringLiteral("grosshandel.bnn"), {"BNN;3;0;20261201;Preisliste", bnn("4006040000017", "0,00", "0,00"),
                                                            bnn("4006040000086", "0,00", "0,00"),
                                                            bnn("4006040000093", "1,50-", "0,00"), ";;99"}));
    next(form);
    ASSERT_EQ(form.mainWizard()->PaneNumber(), 1);
    ASSERT_EQ(form.grid()->rowCount(), 2);
    EXPECT_EQ(form.grid()->Row(1)->cell(QStringLiteral("VKPreis")), QString()) << "no price, never 0,00";
    EXPECT_EQ(form.grid()->Row(1)->cell(QStringLiteral("Bezeichnung")), QString::fromUtf8("Müsli"));
    next(form);
    form.mainWizard_FinishClick();
    EXPECT_EQ(form.wizPane(2)->HeaderDescription(),
              QString::fromUtf8("Der Assistent hat den Vorgang erfolgreich abgeschlossen. Von insgesamt 3 Datensätzen "
                                "konnten 1 nicht importiert werden. Ohne Verkaufspreis neu angelegt, der Preis wird an der "
                                "Kasse abgefragt (siehe Liste): 1. Ohne Wert in der Datei, die gespeicherten Werte blieben "
                                "(siehe Liste): 1.\r\n\r\nVielen Dank für die Benutzung des Vyx Group® BNN "
                                "Import Assistent!"));
    EXPECT_EQ(control<QPlainTextEdit>(form, "txtFehler")->toPlainText(),
              QString::fromUtf8("Zeile 2: ohne Wert in der Datei, der gespeicherte Wert bleibt: VKPreis\n"
                                "Zeile 3: ohne Verkaufspreis in der Datei angelegt: der Preis wird an der Kasse abgefragt\n"
                                "Zeile 4: '1,50-' ist kleiner als 0 (VK Preis, Feld 36): ein Verkaufspreis ist nie "
                                "negativ, Leergut wird mit positivem Preis als negative Buchung angelegt"));
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN, VKPreis1, VKPreis2, VKPreis3, EKPreis, IsPreisAngabe FROM tbArtikel ORDER "
                                   "BY EAN;")),
              (QStringList{"4006040000017|2.6075|2.5|2.4|1.1|0", "4006040000086|0.0|0.0|0.0|1.1|-1"}));
    EXPECT_EQ(shell(QStringLiteral("SELECT VKPreis1_Old, VKPreis1, EKPreis_Old, EKPreis FROM tbArtikelPreisProtokoll WHERE "
                                   "EAN='4006040000017';")),
              QStringList{"2.6075|2.6075|0.9|1.1"});

    // The wholesaler's next list gives the prices: the article made without one is no longer
    // asked at the register, and the last page says so; a mark the shop set beside a price stays.
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IsPreisAngabe=-1 WHERE EAN='4006040000017';"));
    Run again = open(FileKind::BNN);
    control<platform::ui::CaptionEdit>(*again.form, "sevFileName")
        ->setText(file(QStringLiteral("preise.bnn"), {bnn("4006040000017", "2,99", ""), bnn("4006040000086", "3,99", "")}));
    next(*again.form);
    next(*again.form);
    again.form->mainWizard_FinishClick();
    EXPECT_EQ(again.form->wizPane(2)->HeaderDescription(),
              QString::fromUtf8("Der Assistent hat den Vorgang erfolgreich abgeschlossen. Mit Verkaufspreis aus der Datei, "
                                "der Preis wird an der Kasse nicht mehr abgefragt (siehe Liste): 1.\r\n\r\nVielen Dank "
                                "für die Benutzung des Vyx Group® BNN Import Assistent!"));
    EXPECT_EQ(control<QPlainTextEdit>(*again.form, "txtFehler")->toPlainText(),
              QString::fromUtf8("Zeile 2: Verkaufspreis aus der Datei: der Preis wird an der Kasse nicht mehr abgefragt"));
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN, round(VKPreis1 * 1.07, 2), IsPreisAngabe FROM tbArtikel ORDER BY EAN;")),
              (QStringList{"4006040000017|2.99|-1", "4006040000086|3.99|0"}));
}

// The rate of VAT code 3 is one of the company's: the box offers the company's rates, a preset
// the company does not have (the host's 10,7 beside 19 and 7) leaves it empty, and neither an
// empty box nor a typed other rate passes page 1. The host's further rates (an Austrian
// register's 13 %) are offered too. Code 3 records then take the rate picked.
TEST_F(WizardTest, TheAgriculturalRateIsOneOfTheCompanys)
{
    Run run = open(FileKind::BNN);
    std::dynamic_pointer_cast<VyxBNN::BNNImportEntry>(run.entry)->setSteuerSatz(10.7);
    std::dynamic_pointer_cast<VyxBNN::BNNImportEntry>(run.entry)->setSteuerSaetze({13});
    frmImport &form = *run.form;
    form.setImportObject(run.entry.get());
    auto *rate = control<platform::ui::CaptionEdit>(form, "sevSteuerSatz");
    EXPECT_EQ(rate->text(), QString());
    ASSERT_EQ(rate->ListCount(), 3);
    EXPECT_EQ(rate->List(0), "7,0");
    EXPECT_EQ(rate->List(1), "19,0");
    EXPECT_EQ(rate->List(2), "13,0");
    control<platform::ui::CaptionEdit>(form, "sevFileName")
        ->setText(file(QStringLiteral("apfel.bnn"), {bnnArticle("4012345000016", "3")}));
    for (const QString &typed : {QString(), QStringLiteral("10,7")}) {
        SCOPED_TRACE(typed.toStdString());
        rate->setText(typed);
        dialogs.expectMessage(QStringLiteral("Systemmeldung"),
                              QStringLiteral("Sie müssen einen gültigen Landwirtschaftlichen Steuersatz eingeben."),
                              platform::ui::vbOK);
        next(form);
        EXPECT_EQ(form.mainWizard()->PaneNumber(), 0);
    }
    rate->setListIndex(2);
    next(form);
    ASSERT_EQ(form.mainWizard()->PaneNumber(), 1);
    EXPECT_EQ(form.grid()->Row(1)->cell(QStringLiteral("SteuerSatz")), "13,0");
}

TEST_F(WizardTest, EntryObjectsByProgIdWithTheirDefaults)
{
    auto bnn = platform::com::CreateObject<VyxBNN::CBNNImport>(QStringLiteral("VyxBNN.CBNNImport"));
    ASSERT_TRUE(bnn);
    EXPECT_TRUE(bnn->Color());
    EXPECT_EQ(bnn->Color()->BackColor(), 14007474) << "the default blue scheme";
    EXPECT_TRUE(bnn->Sys());
    EXPECT_FALSE(bnn->EnabledLieferant());
    EXPECT_EQ(bnn->SteuerSatz(), 0);
    EXPECT_FALSE(bnn->ADOConnectionSettings());
    auto busch = platform::com::CreateObject<VyxBuschData::CBuschDataImport>(QStringLiteral("VyxBuschData.CBuschDataImport"));
    ASSERT_TRUE(busch);
    EXPECT_EQ(busch->FullSteuerSatz(), 0);
    EXPECT_EQ(busch->PersonalNr(), 0);
    EXPECT_FALSE(busch->ShowErrorDialog());
}

} // namespace
} // namespace articlefilestest
