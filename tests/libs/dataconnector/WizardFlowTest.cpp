#include "ImportFixture.h"

#include "common/Globals.h"

#include <CImport.h>
#include <CaptionEdit.h>
#include <CheckBox.h>
#include <Connection.h>
#include <DataGrid.h>
#include <ModalDriver.h>
#include <ScriptedDialogs.h>
#include <WholeWidgets.h>
#include <WizardCtl.h>
#include <WizardPane.h>
#include <frmImportArtikelCSV.h>
#include <frmImportKundenCSV.h>
#include <frmImportLieferantenCSV.h>
#include <frmImportPersonalCSV.h>
#include <frmLieferantenDetail.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <tuple>

namespace importtest {

namespace {

VyxWizardControls::WizardCtl *wizardOf(const QWidget *form)
{
    return vyxtest::control<VyxWizardControls::WizardCtl>(form, QStringLiteral("mainWizard"));
}

VyxWizardControls::WizardPane *page(const QWidget *form, int number)
{
    return qobject_cast<VyxWizardControls::WizardPane *>(wizardOf(form)->pane(number));
}

bool enabled(const QWidget *form, const char *button)
{
    return vyxtest::control<QWidget>(wizardOf(form), QString::fromLatin1(button))->isEnabled();
}

void next(frmImportCSV &form)
{
    form.mainWizard_NextClick(wizardOf(&form)->PaneNumber());
}

// Opens the file in the wizard and goes on to the preview page; its grid.
platform::ui::DataGrid *toPreview(frmImportCSV &form, const QString &path)
{
    vyxtest::control<platform::ui::CaptionEdit>(&form, QStringLiteral("sevFileName"))->setText(path);
    for (int i = 0; i < 3; ++i)
        next(form);
    EXPECT_EQ(wizardOf(&form)->PaneNumber(), 3);
    return vyxtest::control<platform::ui::DataGrid>(&form, QStringLiteral("sevResult"));
}

// The closing page's text after a run over `total` records of which `failed` were not imported.
QString closingText(int total, int failed)
{
    return QString::fromUtf8("Der Assistent hat den Vorgang erfolgreich abgeschlossen. Von insgesamt %1 Datensätzen "
                             "konnten %2 nicht importiert werden.\r\n\r\nVielen Dank für die Benutzung des Vyx Group® "
                             "Import Assistent!")
        .arg(total)
        .arg(failed);
}

// Finish on page 4: the closing text and the list of the records not imported.
std::pair<QString, QString> finish(frmImportCSV &wizard)
{
    EXPECT_EQ(wizardOf(&wizard)->PaneNumber(), 4);
    wizard.mainWizard_FinishClick();
    return {page(&wizard, 4)->HeaderDescription(),
            vyxtest::control<QPlainTextEdit>(&wizard, QStringLiteral("txtFehler"))->toPlainText()};
}

} // namespace

class WizardFlowTest : public ImportTest
{
};

// Every page of every import wizard shows each label and button whole, at the wizard's size
// and at the least size it can be given.
TEST_F(WizardFlowTest, EveryPageShowsItsTextsWholeAtItsSizeAndAtItsLeast)
{
    std::shared_ptr<CImport> object = importObject();
    const std::vector<std::pair<const char *, std::function<std::unique_ptr<frmImportCSV>()>>> wizards{
        {"Artikel", [] { return std::make_unique<frmImportArtikelCSV>(); }},
        {"Kunden", [] { return std::make_unique<frmImportKundenCSV>(); }},
        {"Lieferanten", [] { return std::make_unique<frmImportLieferantenCSV>(); }},
        {"Personal", [] { return std::make_unique<frmImportPersonalCSV>(); }},
    };
    for (const auto &[name, make] : wizards) {
        const std::unique_ptr<frmImportCSV> wizard = make();
        wizard->setImportObject(object.get());
        wizard->show();
        VyxWizardControls::WizardCtl *control = wizardOf(wizard.get());
        const QSize initial = wizard->size();
        for (int pane = 0; pane < control->Panes(); ++pane) {
            control->setPaneNumber(static_cast<qint16>(pane));
            vyxtest::ExpectTextsWholeAtSizeAndLeast(wizard.get(), initial, std::string(name) + " page " + std::to_string(pane));
        }
    }
}

TEST_F(WizardFlowTest, ArticleWizardPagesChecksAndSummary)
{
    std::shared_ptr<CImport> object = importObject();
    frmImportArtikelCSV wizard;
    wizard.setImportObject(object.get());
    VyxWizardControls::WizardCtl *control = wizardOf(&wizard);
    EXPECT_EQ(control->PaneNumber(), 0);
    EXPECT_FALSE(enabled(&wizard, "cmdBack"));
    EXPECT_TRUE(enabled(&wizard, "cmdNext"));
    EXPECT_FALSE(enabled(&wizard, "cmdFinish"));
    auto *file = vyxtest::control<platform::ui::CaptionEdit>(&wizard, QStringLiteral("sevFileName"));
    auto *separator = vyxtest::control<platform::ui::CaptionEdit>(&wizard, QStringLiteral("sevTrennZeichen"));
    EXPECT_EQ(separator->text(), ";");

    // Page 0: its checks in order.
    file->setText(QStringLiteral("   "));
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Sie müssen eine gültige CSV Datei auswählen."),
                          platform::ui::vbOK);
    next(wizard);
    file->setText(env.path(QStringLiteral("fehlt.csv")));
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Das System konnte die angegebene Datei nicht finden."),
                          platform::ui::vbOK);
    next(wizard);
    // The empty rows a spreadsheet writes below its data are no records.
    file->setText(csv(QStringLiteral("artikel.csv"), {"EAN;Bezeichnung;VKPreis1", "1;Brot;2,50", "2;Milch;x;zu viel",
                                                      ";ohne EAN;1", "3;Saft;zwölf", ";;", ";;"}));
    auto *supplier = vyxtest::control<platform::ui::CheckBox>(&wizard, QStringLiteral("chkLieferantUpdate"));
    supplier->click();
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Sie müssen einen Lieferanten auswählen."),
                          platform::ui::vbOK);
    next(wizard);
    supplier->click();
    next(wizard);
    ASSERT_EQ(control->PaneNumber(), 1);
    EXPECT_EQ(vyxtest::control<QLabel>(&wizard, QStringLiteral("lblUebergangen"))->text(),
              QString::fromUtf8("1 Zeilen wurden übergangen (falsche Anzahl Felder)."));

    // Page 2: the empty entry clears an assignment, and the check names it.
    next(wizard);
    ASSERT_EQ(control->PaneNumber(), 2);
    auto *fields = vyxtest::control<platform::ui::DataGrid>(&wizard, QStringLiteral("sevFields"));
    fields->setRow(fields->Row(QStringLiteral("EAN"))->index());
    wizard.sevFields_ListClick(0, QString());
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Sie müssen eine Artikel-Nr. / EAN zuweisen."),
                          platform::ui::vbOK);
    next(wizard);
    wizard.sevFields_ListClick(0, QStringLiteral("EAN"));
    next(wizard);
    ASSERT_EQ(control->PaneNumber(), 3);
    EXPECT_EQ(vyxtest::control<platform::ui::DataGrid>(&wizard, QStringLiteral("sevResult"))->rowCount(), 2);

    // Back to page 2 and on again rebuilds nothing of the mapping; page 4 then Finish.
    next(wizard);
    ASSERT_EQ(control->PaneNumber(), 4);
    EXPECT_TRUE(enabled(&wizard, "cmdFinish"));
    EXPECT_FALSE(enabled(&wizard, "cmdNext"));
    EXPECT_TRUE(page(&wizard, 4)->HeaderDescription().startsWith(
        QStringLiteral("Der Assistent hat jetzt alle benötigten Informationen um Ihre Daten zu Importieren.\r\n\r\n")));
    wizard.mainWizard_FinishClick();
    EXPECT_EQ(page(&wizard, 4)->HeaderTitle(), "Vorgang abgeschlossen...");
    EXPECT_EQ(page(&wizard, 4)->HeaderDescription(), closingText(4, 3));
    EXPECT_EQ(vyxtest::control<QPlainTextEdit>(&wizard, QStringLiteral("txtFehler"))->toPlainText(),
              QString::fromUtf8("Zeile 3: 4 statt 3 Felder\nZeile 4: EAN Code fehlt\nZeile 5: 'zwölf' ist keine Zahl "
                                "(VK Preis 1)"));
    EXPECT_FALSE(enabled(&wizard, "cmdBack"));
    EXPECT_FALSE(enabled(&wizard, "cmdNext"));
    EXPECT_FALSE(enabled(&wizard, "cmdFinish"));
    EXPECT_TRUE(enabled(&wizard, "cmdCancel"));
    EXPECT_TRUE(vyxtest::control<platform::ui::CheckBox>(&wizard, QStringLiteral("chkEKBrutto"))->isHidden());
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN, VKPreis1 FROM tbArtikel;")), QStringList{"1|2.5"});
    expectArtikelSucheAsItsTriggersKeepIt();
}

// German spreadsheets' article exports (Windows-1252): currency cells in the price columns (a
// non-breaking space before "€"), "12,-", percent signs in the VAT column, a stock column
// without decimals read as the file's prices write theirs, and a content column that writes
// its decimals with points. Where the file writes both decimal signs, a stock of "1.234" may
// mean either and refuses its record; so does a price of "-" alone, never taken for no price.
TEST_F(WizardFlowTest, ArticleNumbersAreReadAsTheirColumnsAndTheirFileWriteThem)
{
    std::shared_ptr<CImport> object = importObject();
    // Runs the wizard over the file; the closing text and the list of records not imported.
    auto run = [&](const QString &name, const QByteArray &bytes) {
        frmImportArtikelCSV wizard;
        wizard.setImportObject(object.get());
        vyxtest::control<platform::ui::CaptionEdit>(&wizard, QStringLiteral("sevFileName"))->setText(writeFile(name, bytes));
        for (int i = 0; i < 4; ++i)
            next(wizard);
        return finish(wizard);
    };
    const auto [closing, failures] = run(QStringLiteral("artikel_excel.csv"),
                                         "EAN;Bezeichnung;EKPreis;VKPreis1;SteuerSatz;IstBestand\r\n"
                                         "1;K\xE4se;2,00 \x80;\x80 3,49;7%;100\r\n"
                                         "2;Brot;800,00\xA0\x80;EUR 3,49;19 %;1.234\r\n"
                                         "3;Milch;0,99;12,-;7 %;12\r\n"
                                         "4;Saft;1.234,50;1.234,50 \x80;7;5\r\n"
                                         "5;Tee;-;1,00;7;1\r\n");
    EXPECT_EQ(closing, closingText(5, 1));
    EXPECT_EQ(failures, QStringLiteral("Zeile 6: '-' ist keine Zahl (EK Preis)")) << "not read as no price";
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN, EKPreis, VKPreis1, SteuerSatz, IstBestand FROM tbArtikel ORDER BY EAN;")),
              (QStringList{"1|2.0|3.49|7.0|100.0", "2|800.0|3.49|19.0|1234.0", "3|0.99|12.0|7.0|12.0",
                           "4|1234.5|1234.5|7.0|5.0"}));

    const auto [closingBoth, failuresBoth] = run(QStringLiteral("gewichte.csv"),
                                                 "EAN;Bezeichnung;VKPreis1;Menge;IstBestand\r\n"
                                                 "11;Mehl;1,99;0.750;100\r\n"
                                                 "12;Zucker;2,49;1.500;1.234\r\n"
                                                 "13;Salz;0,89;2.250;12\r\n"
                                                 "14;Reis;3,29;12.99;5\r\n");
    EXPECT_EQ(closingBoth, closingText(4, 1));
    EXPECT_EQ(failuresBoth, QStringLiteral("Zeile 3: '1.234' ist keine eindeutige Zahl (Ist Bestand)"));
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN, VKPreis1, Menge, IstBestand FROM tbArtikel WHERE length(EAN) = 2 ORDER BY EAN;")),
              (QStringList{"11|1.99|0.75|100.0", "13|0.89|2.25|12.0", "14|3.29|12.99|5.0"}));
}

// An article list's flags as a German spreadsheet writes them (Windows-1252): yes and no as
// words in any case, with blanks around, "x", 1 and 0 are read as meant, for a new article and
// an article there before; an empty field keeps the default (or the stored flag); any other
// word refuses its record with its line, field and value and leaves the stored article as it was.
TEST_F(WizardFlowTest, ArticleFlagsAreReadAsTheSpreadsheetMeansThemOrRefused)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, Bezeichnung, IsPfand, IsLager, IsRabatt, "
                                        "IsNegativBuchung, IsPreisAngabe, IsSNAngabe, IsWiegeWare) VALUES "
                                        "('6', 'Tee', 0, -1, -1, 0, 0, 0, 0), ('7', 'Kaffee', 0, -1, -1, 0, 0, 0, 0);"));
    gSettingsConnection->Execute(QStringLiteral(
        "INSERT INTO tbFieldsArtikel (FieldName, Alias, Pos, Align) VALUES ('IsWiegeWare', 'Wiegeware', -1, 0);"));
    std::shared_ptr<CImport> object = importObject();
    frmImportArtikelCSV wizard;
    wizard.setImportObject(object.get());
    const QString path = writeFile(QStringLiteral("artikel_excel.csv"),
                                   "EAN;Bezeichnung;Pfand;Lager;Rabattf\xE4hig;Negativbuchung;Preisangabe;SN Angabe;Wiegeware\r\n"
                                   "1;K\xE4se;ja;nein;JA;n;x;wahr;WAHR\r\n"                 // 2
                                   "2;Brot; Nein ;j;falsch;1;0;FALSCH;-1\r\n"                 // 3
                                   "3;Milch;;;;;;;\r\n"                                       // 4
                                   "4;Saft;vielleicht;;;;;;\r\n"                              // 5
                                   "5;Wasser;;jein;;;;;\r\n"                                  // 6
                                   "6;Tee neu;Ja;nein;;J;;;x\r\n"                             // 7
                                   "7;Kaffee neu;;;ok;;;;\r\n"                                // 8
                                   "8;Wein;-;;;;;;\r\n");                                    // 9
    platform::ui::DataGrid *preview = toPreview(wizard, path);
    ASSERT_EQ(preview->rowCount(), 7);
    EXPECT_EQ(preview->Row(1)->cell(QStringLiteral("IsLager")), "0");
    EXPECT_EQ(preview->Row(1)->cell(QStringLiteral("IsRabatt")), "1") << "not \"-\"";
    EXPECT_EQ(preview->Row(4)->cell(QStringLiteral("IsPfand")), "vielleicht") << "shown as written";
    next(wizard);
    wizard.mainWizard_FinishClick();
    // The new articles give no sale price: each has it asked at the register. The existing
    // "Tee" keeps the flags its row leaves empty, and says so.
    EXPECT_EQ(page(&wizard, 4)->HeaderDescription(), SummaryText(8, 4, QStringLiteral("Import Assistent"), 0, 3, 1));
    EXPECT_EQ(vyxtest::control<QPlainTextEdit>(&wizard, QStringLiteral("txtFehler"))->toPlainText(),
              QString::fromUtf8("Zeile 2: ohne Verkaufspreis in der Datei angelegt: der Preis wird an der Kasse abgefragt\n"
                                "Zeile 3: ohne Verkaufspreis in der Datei angelegt: der Preis wird an der Kasse abgefragt\n"
                                "Zeile 4: ohne Verkaufspreis in der Datei angelegt: der Preis wird an der Kasse abgefragt\n"
                                "Zeile 5: 'vielleicht' ist als Pfand nicht zulässig\n"
                                "Zeile 6: 'jein' ist als Lager nicht zulässig\n"
                                "Zeile 7: ohne Wert in der Datei, der gespeicherte Wert bleibt: Rabattfähig, "
                                "Preisangabe, SN Angabe\n"
                                "Zeile 8: 'ok' ist als Rabattfähig nicht zulässig\n"
                                "Zeile 9: '-' ist als Pfand nicht zulässig"));
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN, Bezeichnung, IsPfand, IsLager, IsRabatt, IsNegativBuchung, IsPreisAngabe, "
                                   "IsSNAngabe, IsWiegeWare FROM tbArtikel ORDER BY EAN;")),
              (QStringList{QString::fromUtf8("1|Käse|-1|0|-1|0|-1|-1|-1"), "2|Brot|0|-1|0|-1|-1|0|-1",
                           "3|Milch|0|-1|-1|0|-1|0|0", "6|Tee neu|-1|0|-1|-1|0|0|-1", "7|Kaffee|0|-1|-1|0|0|0|0"}));
}

TEST_F(WizardFlowTest, ARunThatFailsUnderwayIsRolledBackAndSaysWhy)
{
    std::shared_ptr<CImport> object = importObject();
    frmImportKundenCSV wizard;
    wizard.setImportObject(object.get());
    vyxtest::control<platform::ui::CaptionEdit>(&wizard, QStringLiteral("sevFileName"))
        ->setText(csv(QStringLiteral("kunden.csv"), {"KundenNr;Name", "1;a", "2;b", "3;c"}));
    next(wizard);
    next(wizard);
    next(wizard);
    next(wizard);
    ASSERT_EQ(wizardOf(&wizard)->PaneNumber(), 4);
    wizard.setRunHook([](int index) {
        if (index == 2)
            throw std::runtime_error("Die Verbindung zur Datenbank ist unterbrochen.");
    });
    wizard.mainWizard_FinishClick();
    EXPECT_EQ(page(&wizard, 4)->HeaderTitle(), "Vorgang abgebrochen...");
    EXPECT_EQ(page(&wizard, 4)->HeaderDescription(),
              QString::fromUtf8("Der Import wurde abgebrochen, es wurden keine Daten übernommen.\r\n\r\nDie Verbindung "
                                "zur Datenbank ist unterbrochen."));
    EXPECT_TRUE(enabled(&wizard, "cmdCancel"));
    EXPECT_FALSE(enabled(&wizard, "cmdBack"));
    EXPECT_EQ(shell(QStringLiteral("SELECT COUNT(*) FROM tbKunden;")), QStringList{"0"});
}

TEST_F(WizardFlowTest, AnEmptyPreviewRunsWithAnEmptyProgressRange)
{
    std::shared_ptr<CImport> object = importObject();
    frmImportKundenCSV wizard;
    wizard.setImportObject(object.get());
    vyxtest::control<platform::ui::CaptionEdit>(&wizard, QStringLiteral("sevFileName"))
        ->setText(csv(QStringLiteral("kunden.csv"), {"KundenNr;Name", ";a", ";b"}));
    for (int i = 0; i < 4; ++i)
        next(wizard);
    ASSERT_EQ(wizardOf(&wizard)->PaneNumber(), 4);
    wizard.mainWizard_FinishClick();
    EXPECT_EQ(page(&wizard, 4)->HeaderDescription(), closingText(2, 2));
    EXPECT_EQ(vyxtest::control<QPlainTextEdit>(&wizard, QStringLiteral("txtFehler"))->toPlainText(),
              QStringLiteral("Zeile 2: Kunden-Nr fehlt\nZeile 3: Kunden-Nr fehlt"));
}

// A customer list as a German spreadsheet writes it (Windows-1252): discounts with a percent
// sign, flags as words, payment terms in days. What is plain is read as meant, an empty field
// takes the default, and a value that cannot be read refuses its record with its line, field
// and value, never stored as a default.
TEST_F(WizardFlowTest, CustomerValuesAreReadAsTheSpreadsheetMeansThemOrRefused)
{
    std::shared_ptr<CImport> object = importObject();
    frmImportKundenCSV wizard;
    wizard.setImportObject(object.get());
    const QString path = writeFile(QStringLiteral("kunden_excel.csv"),
                                   "Kunden-Nr;Name;Strasse;Geburtstag;Rabatt;Zahlungsziel;Gesperrt;Steuerbar;Preisgruppe\r\n"
                                   "1;M\xFCller;Hauptstra\xDF" "e 5;01.02.1970;10%;30 Tage;ja;ja;2\r\n"   // 2
                                   "2;Sch\xE4" "fer;;;10 %;14;nein;n;\r\n"                                 // 3
                                   "3;Wei\xDF;;15.03.1985;12,50 %;30 Tag;x;;1\r\n"                          // 4
                                   "4;Gro\xDF;;;;;;;\r\n"                                                   // 5
                                   "5;B\xE4r;;32.13.1999;;;;;\r\n"                                          // 6
                                   "6;Igel;;;zehn;;;;\r\n"                                                  // 7
                                   "7;Fuchs;;;;drei\xDFig Tage;;;\r\n"                                      // 8
                                   "8;Wolf;;;;;vielleicht;;\r\n"                                            // 9
                                   "9;Hahn;;;;;WAHR;FALSCH;\r\n"                                            // 10
                                   "10;Dachs;;;5,5;;1;0;\r\n");                                              // 11
    platform::ui::DataGrid *preview = toPreview(wizard, path);
    ASSERT_EQ(preview->rowCount(), 10);
    EXPECT_EQ(preview->Row(1)->cell(QStringLiteral("Rabatt")), "10");
    EXPECT_EQ(preview->Row(1)->cell(QStringLiteral("ZahlZiel")), "30");
    EXPECT_EQ(preview->Row(1)->cell(QStringLiteral("IsGesperrt")), "1");
    EXPECT_EQ(preview->Row(5)->cell(QStringLiteral("Geburtstag")), "32.13.1999") << "shown as written, not emptied";
    next(wizard);
    wizard.mainWizard_FinishClick();
    EXPECT_EQ(page(&wizard, 4)->HeaderDescription(), closingText(10, 4));
    EXPECT_EQ(vyxtest::control<QPlainTextEdit>(&wizard, QStringLiteral("txtFehler"))->toPlainText(),
              QString::fromUtf8("Zeile 6: '32.13.1999' ist kein Datum (Geburtstag)\n"
                                "Zeile 7: 'zehn' ist keine Zahl (Rabatt)\n"
                                "Zeile 8: 'dreißig Tage' ist keine Zahl (Zahlungsziel)\n"
                                "Zeile 9: 'vielleicht' ist als Gesperrt nicht zulässig"));
    EXPECT_EQ(shell(QStringLiteral("SELECT KundenNr, Name, Strasse, ifnull(date(Geburtstag), '-'), Rabatt, ZahlZiel, "
                                   "IsGesperrt, IsSteuerBar, PreisGruppe FROM tbKunden ORDER BY KundenNr;")),
              (QStringList{QString::fromUtf8("1|Müller|Hauptstraße 5|1970-02-01|10.0|30|-1|-1|2"),
                           QString::fromUtf8("2|Schäfer||-|10.0|14|0|0|1"),
                           QString::fromUtf8("3|Weiß||1985-03-15|12.5|30|-1|-1|1"),
                           QString::fromUtf8("4|Groß||-|0.0|14|0|-1|1"),
                           "9|Hahn||-|0.0|14|-1|0|1", "10|Dachs||-|5.5|14|-1|0|1"}));
}

// The closing page lists the records that landed with a shortened name beside the records
// refused, and says how many there are; a phone number that does not fit refuses its record, one
// with trunk prefix and extension as the customer sheet keeps it lands whole.
TEST_F(WizardFlowTest, ShortenedNamesAndCodesThatDoNotFitAreListedOnTheClosingPage)
{
    std::shared_ptr<CImport> object = importObject();
    frmImportKundenCSV wizard;
    wizard.setImportObject(object.get());
    const QByteArray longName(60, 'N');
    const QString path = writeFile(QStringLiteral("crm.csv"), "Kunden-Nr;Name;Telefon 1\r\n"
                                                              "1;" + longName + ";089 1234\r\n"                // 2
                                                              "2;Igel;+49 (0) 89 / 1234 5678-90 Zentrale, Frau Dr. "
                                                              "Oberhuber\r\n"                                   // 3
                                                              "3;Dachs;089 5678\r\n"                           // 4
                                                              "4;Rossi;+49 (0) 89 / 1234 5678-90\r\n");        // 5
    platform::ui::DataGrid *preview = toPreview(wizard, path);
    ASSERT_EQ(preview->rowCount(), 4);
    next(wizard);
    wizard.mainWizard_FinishClick();
    EXPECT_EQ(page(&wizard, 4)->HeaderDescription(),
              QString::fromUtf8("Der Assistent hat den Vorgang erfolgreich abgeschlossen. Von insgesamt 4 Datensätzen "
                                "konnten 1 nicht importiert werden. Mit gekürzten Texten importiert (siehe Liste): 1."
                                "\r\n\r\nVielen Dank für die Benutzung des Vyx Group® Import Assistent!"));
    EXPECT_EQ(vyxtest::control<QPlainTextEdit>(&wizard, QStringLiteral("txtFehler"))->toPlainText(),
              QString::fromUtf8("Zeile 2: Name auf 50 Zeichen gekürzt\n"
                                "Zeile 3: '+49 (0) 89 / 1234 5678-90 Zentrale, Frau Dr. Oberhuber' ist länger als 50 "
                                "Zeichen (Telefon 1)"));
    EXPECT_EQ(shell(QStringLiteral("SELECT KundenNr, length(Name), Telefon1 FROM tbKunden ORDER BY KundenNr;")),
              (QStringList{"1|50|089 1234", "3|5|089 5678", "4|5|+49 (0) 89 / 1234 5678-90"}));
}

TEST_F(WizardFlowTest, ContactWizardRequiredAssignmentsAndTheHostCall)
{
    std::shared_ptr<CImport> object = importObject();
    bool opened = false;
    vyxtest::whenModalOpens([&](QWidget *dialog) {
        opened = true;
        EXPECT_EQ(dialog->windowTitle(), "Kundenimport...");
        EXPECT_FALSE(dialog->windowFlags() & Qt::WindowCloseButtonHint);
        auto *form = qobject_cast<frmImportCSV *>(dialog);
        ASSERT_TRUE(form);
        vyxtest::control<platform::ui::CaptionEdit>(form, QStringLiteral("sevFileName"))
            ->setText(csv(QStringLiteral("k.csv"), {"Nr;Name", "1;a"}));
        next(*form);
        next(*form);
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Sie müssen eine Kunden-Nr. zuweisen."),
                              platform::ui::vbOK);
        next(*form);
        EXPECT_EQ(wizardOf(form)->PaneNumber(), 2);
        vyxtest::control<QPushButton>(wizardOf(form), QStringLiteral("cmdCancel"))->click();
    });
    object->ImportKundenCSV();
    EXPECT_TRUE(opened);
}

TEST_F(WizardFlowTest, TheWizardSelectsANewSupplier)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbLieferanten (LieferantNr, Firma) VALUES (1, 'Zeta'), (2, 'Alpha');"));
    std::shared_ptr<CImport> object = importObject();
    frmImportArtikelCSV wizard;
    wizard.setImportObject(object.get());
    auto *box = vyxtest::control<platform::ui::CaptionEdit>(&wizard, QStringLiteral("sevLieferant"));
    ASSERT_EQ(box->ListCount(), 2);
    EXPECT_EQ(box->List(0), "Alpha");
    vyxtest::control<platform::ui::CheckBox>(&wizard, QStringLiteral("chkLieferantUpdate"))->click();
    EXPECT_EQ(box->value().toInt(), 2) << "the first supplier by name";
    vyxtest::whenModalOpens([](QWidget *dialog) {
        auto *detail = qobject_cast<frmLieferantenDetail *>(dialog);
        ASSERT_TRUE(detail);
        detail->sevLieferantNr_ButtonClick();
        detail->box(QStringLiteral("Firma"))->setText(QStringLiteral("Mitte"));
        detail->cmdOK_Click();
    });
    wizard.cmdNewLieferant_Click();
    EXPECT_EQ(box->ListCount(), 3);
    EXPECT_EQ(box->value().toInt(), 3);
    EXPECT_EQ(wizard.options().lieferantNr, 3);
}

// An article a list made without a sale price is asked at the register until a later list gives
// it one: then the mark goes and the last page says so. A mark the shop set beside a price stays.
TEST_F(WizardFlowTest, ALaterPriceEndsTheAskingAtTheRegister)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, Bezeichnung, SteuerSatz, VKPreis1, VKPreis2, VKPreis3, "
                                        "IsPreisAngabe) VALUES ('4006040000307', 'Wiegebrot', 7, 2, 2, 2, -1);"));
    std::shared_ptr<CImport> object = importObject();
    const QStringList lists[] = {{"EAN;Bezeichnung;VKPreis1", "4006040000314;Tee;"},
                                 {"EAN;Bezeichnung;VKPreis1", "4006040000314;Tee;3,99", "4006040000307;Wiegebrot;2,50"}};
    QString closing;
    QString failures;
    for (const QStringList &lines : lists) {
        frmImportArtikelCSV wizard;
        wizard.setImportObject(object.get());
        toPreview(wizard, csv(QStringLiteral("tee.csv"), lines));
        next(wizard);
        std::tie(closing, failures) = finish(wizard);
    }
    EXPECT_EQ(closing, SummaryText(2, 0, QStringLiteral("Import Assistent"), 0, 0, 0, 1));
    EXPECT_EQ(failures, QString::fromUtf8("Zeile 2: Verkaufspreis aus der Datei: der Preis wird an der Kasse nicht mehr "
                                          "abgefragt"));
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN, VKPreis1, IsPreisAngabe FROM tbArtikel ORDER BY EAN;")),
              (QStringList{"4006040000307|2.5|-1", "4006040000314|3.99|0"}));
}

// A supplier's list that leaves the purchase price empty gives no price: the new supplier row
// has none, the article keeps the purchase price of its other supplier, no price change is
// protocolled, and the last page lists the price as kept, which is what was stored.
TEST_F(WizardFlowTest, ASupplierListWithoutPurchasePriceChangesNoStoredPrice)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbLieferanten (LieferantNr, Firma) VALUES (3, 'Alpha'), (4, 'Beta');"));
    std::shared_ptr<CImport> object = importObject();
    const std::pair<int, QStringList> lists[] = {
        {3, {"EAN;Bezeichnung;BestellNr;EKPreis;VKPreis1", QString::fromUtf8("4271849000186;Olivenöl extra vergine;A-12;5,20;9,99")}},
        {4, {"EAN;Bezeichnung;BestellNr;EKPreis;VKPreis1", QString::fromUtf8("4271849000186;Olivenöl extra vergine;H-77;;")}},
    };
    QString closing;
    QString failures;
    for (const auto &[supplier, lines] : lists) {
        frmImportArtikelCSV wizard;
        wizard.setImportObject(object.get());
        vyxtest::control<platform::ui::CheckBox>(&wizard, QStringLiteral("chkLieferantUpdate"))->click();
        vyxtest::control<platform::ui::CaptionEdit>(&wizard, QStringLiteral("sevLieferant"))->setValue(supplier);
        toPreview(wizard, csv(QStringLiteral("oel.csv"), lines));
        next(wizard);
        std::tie(closing, failures) = finish(wizard);
    }
    EXPECT_EQ(failures, QString::fromUtf8("Zeile 2: ohne Wert in der Datei, der gespeicherte Wert bleibt: EK Preis, "
                                          "VK Preis 1"));
    EXPECT_EQ(shell(QStringLiteral("SELECT LieferantNr, BestellNr, EKPreis FROM tbArtikelLieferanten ORDER BY LieferantNr;")),
              (QStringList{"3|A-12|5.2", "4|H-77|"}));
    EXPECT_EQ(shell(QStringLiteral("SELECT EKPreis, VKPreis1 FROM tbArtikel;")), QStringList{"5.2|9.99"});
    EXPECT_EQ(shell(QStringLiteral("SELECT EKPreis_Old, EKPreis FROM tbArtikelPreisProtokoll ORDER BY ID;")),
              QStringList{"0.0|5.2"});
}

// A record whose key an earlier record of the file used is listed and not imported: the stored
// article keeps the first record's values, an article there before is updated by its first
// record alone, and the closing text counts the repeats as not imported.
TEST_F(WizardFlowTest, ARepeatedEanIsListedAndTheFirstRecordStays)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, Bezeichnung, VKPreis1) VALUES ('4000000000035', "
                                        "'Vorher', 1);"));
    gSettingsConnection->Execute(QStringLiteral(
        "INSERT INTO tbFieldsArtikel (FieldName, Alias, Pos, Align) VALUES ('ScanCodes', 'Scan Codes', -1, 0);"));
    std::shared_ptr<CImport> object = importObject();
    frmImportArtikelCSV wizard;
    wizard.setImportObject(object.get());
    vyxtest::control<platform::ui::CaptionEdit>(&wizard, QStringLiteral("sevFileName"))
        ->setText(csv(QStringLiteral("artikel.csv"),
                      {"EAN;Bezeichnung;VKPreis1;ScanCodes", "5000000000017;Haferflocken;1,49;4000000000011#4000000000028",
                       "4000000000035;Vorhanden neu;2,00;", " 5000000000017 ;Doppelt;9,99;", "4000000000035;Wieder;3,00;",
                       "abc1;Klein;1,00;", "ABC1;Gross;2,00;"}));
    for (int i = 0; i < 4; ++i)
        next(wizard);
    ASSERT_EQ(wizardOf(&wizard)->PaneNumber(), 4);
    wizard.mainWizard_FinishClick();
    EXPECT_EQ(page(&wizard, 4)->HeaderDescription(), SummaryText(6, 3, QStringLiteral("Import Assistent"), 0, 0, 1));
    EXPECT_EQ(vyxtest::control<QPlainTextEdit>(&wizard, QStringLiteral("txtFehler"))->toPlainText(),
              QStringLiteral("Zeile 3: ohne Wert in der Datei, der gespeicherte Wert bleibt: Scan Codes\n"
                             "Zeile 4: EAN 5000000000017 steht schon in Zeile 2\n"
                             "Zeile 5: EAN 4000000000035 steht schon in Zeile 3\n"
                             "Zeile 7: EAN ABC1 steht schon in Zeile 6"));
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN, Bezeichnung, VKPreis1, ScanCodes FROM tbArtikel ORDER BY EAN;")),
              (QStringList{"4000000000035|Vorhanden neu|2.0|", "5000000000017|Haferflocken|1.49|4000000000011#4000000000028",
                           "abc1|Klein|1.0|"}));
    expectArtikelSucheAsItsTriggersKeepIt();
}

// The same for the customer, supplier and staff numbers: compared as the number they give.
TEST_F(WizardFlowTest, ARepeatedContactNumberIsListedAndTheFirstRecordStays)
{
    struct Case
    {
        const char *name;
        std::function<std::unique_ptr<frmImportCSV>()> make;
        QStringList lines;
        QString failures;
        QString sql;
        QStringList stored;
    };
    const std::vector<Case> cases = {
        {"Kunden", [] { return std::make_unique<frmImportKundenCSV>(); },
         {"KundenNr;Name", "901;Erster", "902;Zweiter", "0901;Zweimal", " 902 ;Dreimal"},
         QStringLiteral("Zeile 4: Kunden-Nr 0901 steht schon in Zeile 2\nZeile 5: Kunden-Nr 902 steht schon in Zeile 3"),
         QStringLiteral("SELECT KundenNr, Name FROM tbKunden ORDER BY KundenNr;"), {"901|Erster", "902|Zweiter"}},
        {"Lieferanten", [] { return std::make_unique<frmImportLieferantenCSV>(); },
         {"LieferantNr;Firma", "901;Erste", "902;Zweite", "901;Ersetzt", "x;Keine Zahl"},
         QStringLiteral("Zeile 4: Lieferant-Nr 901 steht schon in Zeile 2\nZeile 5: 'x' ist als Lieferant-Nr nicht "
                        "zulässig"),
         QStringLiteral("SELECT LieferantNr, Firma FROM tbLieferanten ORDER BY LieferantNr;"), {"901|Erste", "902|Zweite"}},
        {"Personal", [] { return std::make_unique<frmImportPersonalCSV>(); },
         {"PersonalNr;Name", "31;Erste", "31;Zweite"},
         QStringLiteral("Zeile 3: Mitarbeiter-Nr 31 steht schon in Zeile 2"),
         QStringLiteral("SELECT PersonalNr, Name FROM tbPersonal WHERE PersonalNr=31;"), {"31|Erste"}},
    };
    std::shared_ptr<CImport> object = importObject();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<frmImportCSV> wizard = c.make();
        wizard->setImportObject(object.get());
        vyxtest::control<platform::ui::CaptionEdit>(wizard.get(), QStringLiteral("sevFileName"))
            ->setText(csv(QStringLiteral("kontakte.csv"), c.lines));
        for (int i = 0; i < 4; ++i)
            next(*wizard);
        ASSERT_EQ(wizardOf(wizard.get())->PaneNumber(), 4);
        wizard->mainWizard_FinishClick();
        const int failed = int(c.failures.count(u'\n')) + 1;
        EXPECT_EQ(page(wizard.get(), 4)->HeaderDescription(),
                  QString::fromUtf8("Der Assistent hat den Vorgang erfolgreich abgeschlossen. Von insgesamt %1 "
                                    "Datensätzen konnten %2 nicht importiert werden.\r\n\r\nVielen Dank für die "
                                    "Benutzung des Vyx Group® Import Assistent!")
                      .arg(c.lines.size() - 1)
                      .arg(failed));
        EXPECT_EQ(vyxtest::control<QPlainTextEdit>(wizard.get(), QStringLiteral("txtFehler"))->toPlainText(), c.failures);
        EXPECT_EQ(shell(c.sql), c.stored);
    }
}

// A price list whose columns show no decimal sign at all: "1,234", "2,500" and "1.234" may each
// be grouping or decimals and refuse their record, never stored as 1,234 or 2,5; a price beyond
// the money type, a count of more whole digits than a number holds exactly, and a VAT rate the
// company does not have refuse theirs; every reason quotes the file's own text. The preview
// holds only what the writer stores.
TEST_F(WizardFlowTest, AnArticleValueTheWriterCouldReadOtherwiseIsRefusedWithTheFilesText)
{
    std::shared_ptr<CImport> object = importObject();
    frmImportArtikelCSV wizard;
    wizard.setImportObject(object.get());
    const QString path = writeFile(QStringLiteral("preise.csv"),
                                   "EAN;Bezeichnung;VKPreis1;SteuerSatz;IstBestand\r\n"
                                   "1;Kerze;1,234;19;1\r\n"                         // 2
                                   "2;Docht;2,500;7;1\r\n"                          // 3
                                   "3;Wachs;1.234;7;1\r\n"                          // 4
                                   "4;Schale;1000000000000000;19;1\r\n"             // 5
                                   "5;Halter;10000000000000000;19;1\r\n"            // 6
                                   "6;Leuchter;3 \x80;16 %;1\r\n"                   // 7
                                   "7;Staender;4;2;1\r\n"                           // 8
                                   "8;Docht 2;5;19;12345678901234567\r\n"           // 9
                                   "9;Tee;6;7 %;2\r\n"                              // 10
                                   "10;Saft;999999999999;19;3\r\n");                // 11
    platform::ui::DataGrid *preview = toPreview(wizard, path);
    EXPECT_EQ(preview->rowCount(), 2) << "only the records the writer stores as the file means them";
    next(wizard);
    const auto [closing, failures] = finish(wizard);
    EXPECT_EQ(closing, closingText(10, 8));
    EXPECT_EQ(failures,
              QString::fromUtf8("Zeile 2: '1,234' ist keine eindeutige Zahl (VK Preis 1)\n"
                                "Zeile 3: '2,500' ist keine eindeutige Zahl (VK Preis 1)\n"
                                "Zeile 4: '1.234' ist keine eindeutige Zahl (VK Preis 1)\n"
                                "Zeile 5: '1000000000000000' ist zu groß (VK Preis 1)\n"
                                "Zeile 6: '10000000000000000' ist zu groß (VK Preis 1)\n"
                                "Zeile 7: '16 %' ist kein Steuersatz der Firma (Steuersatz)\n"
                                "Zeile 8: '2' ist kein Steuersatz der Firma (Steuersatz)\n"
                                "Zeile 9: '12345678901234567' ist zu groß (Ist Bestand)"));
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN, VKPreis1, SteuerSatz, IstBestand FROM tbArtikel ORDER BY EAN;")),
              (QStringList{"10|999999999999.0|19.0|3.0", "9|6.0|7.0|2.0"}));
}

// The rates a host names beyond the full and the half one (an Austrian register's 13 %) are the
// company's as well.
TEST_F(WizardFlowTest, TheFurtherRatesOfTheHostAreTheCompanysToo)
{
    std::shared_ptr<CImport> object = importObject();
    object->setSteuerSaetze({13});
    frmImportArtikelCSV wizard;
    wizard.setImportObject(object.get());
    toPreview(wizard, csv(QStringLiteral("wein.csv"), {"EAN;Bezeichnung;SteuerSatz", "1;Wein;13", "2;Most;16"}));
    next(wizard);
    const auto [closing, failures] = finish(wizard);
    EXPECT_EQ(closing, SummaryText(2, 1, QStringLiteral("Import Assistent"), 0, 1));
    EXPECT_EQ(failures, QStringLiteral("Zeile 2: ohne Verkaufspreis in der Datei angelegt: der Preis wird an der Kasse "
                                       "abgefragt\nZeile 3: '16' ist kein Steuersatz der Firma (Steuersatz)"));
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN, SteuerSatz FROM tbArtikel;")), QStringList{"1|13.0"});
}

// "Doppelte Datensätze nicht importieren": the customer there is left as it is and the record
// is counted and named as not imported. Customer numbers and codes as a spreadsheet leaves
// them ("'1006" with its text mark, "1.007" as a number cell shows it, a phone number "'0049")
// are read as meant.
TEST_F(WizardFlowTest, CustomersNotImportedAreNamedAndKeysLoseTheSpreadsheetsMarks)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbKunden (KundenNr, Name) VALUES (1005, 'Alt');"));
    std::shared_ptr<CImport> object = importObject();
    frmImportKundenCSV wizard;
    wizard.setImportObject(object.get());
    toPreview(wizard, csv(QStringLiteral("kunden.csv"),
                          {"KundenNr;Name;Telefon1", "1005;Neu;", "'1006;Zweiter;'0049 30 1234", "1.007;Dritter;",
                           "1.007;Nochmal;"}));
    next(wizard);
    vyxtest::control<QRadioButton>(&wizard, QStringLiteral("optDuplikat2"))->click();
    const auto [closing, failures] = finish(wizard);
    EXPECT_EQ(closing, closingText(4, 2));
    EXPECT_EQ(failures,
              QString::fromUtf8("Zeile 2: Kunden-Nr 1005 ist schon vorhanden (Doppelte Datensätze nicht importieren)\n"
                                "Zeile 5: Kunden-Nr 1.007 steht schon in Zeile 4"));
    EXPECT_EQ(shell(QStringLiteral("SELECT KundenNr, Name, ifnull(Telefon1, '') FROM tbKunden WHERE KundenNr >= 1005 "
                                   "ORDER BY KundenNr;")),
              (QStringList{"1005|Alt|", "1006|Zweiter|0049 30 1234", "1007|Dritter|"}));
}

// The "Tee" of a shop-system export, gross prices, "Ist Bestand aktualisieren" ticked: the same
// header again with the prices, the rate and the stock empty (the rate a no-break space alone, as a
// spreadsheet may leave it) shows those cells empty, keeps what the first list gave, and the last
// page names the cells left as they were.
TEST_F(WizardFlowTest, AListWithEmptyCellsKeepsTheStoredValuesAndSaysSo)
{
    std::shared_ptr<CImport> object = importObject();
    const QStringList lists[] = {{"EAN;Bezeichnung;VKPreis1;VKPreis2;SteuerSatz;IstBestand", "4006040000017;Tee;2,79;2,59;7;12"},
                                 {"EAN;Bezeichnung;VKPreis1;VKPreis2;SteuerSatz;IstBestand",
                                  QString::fromUtf8("4006040000017;Tee;;;\u00A0;")}};
    QString closing;
    QString failures;
    for (const QStringList &lines : lists) {
        frmImportArtikelCSV wizard;
        wizard.setImportObject(object.get());
        platform::ui::DataGrid *preview = toPreview(wizard, csv(QStringLiteral("tee.csv"), lines));
        if (&lines == &lists[1]) {
            for (const char *field : {"VKPreis1", "VKPreis2", "SteuerSatz", "IstBestand"})
                EXPECT_EQ(preview->Row(1)->cell(QString::fromLatin1(field)), QString()) << field << ": shown empty";
        }
        next(wizard);
        vyxtest::control<platform::ui::CheckBox>(&wizard, QStringLiteral("chkVKBrutto"))->setChecked(true);
        vyxtest::control<platform::ui::CheckBox>(&wizard, QStringLiteral("chkIstBestandUpdate"))->setChecked(true);
        std::tie(closing, failures) = finish(wizard);
    }
    EXPECT_EQ(closing, SummaryText(1, 0, QStringLiteral("Import Assistent"), 0, 0, 1));
    EXPECT_EQ(failures, QString::fromUtf8("Zeile 2: ohne Wert in der Datei, der gespeicherte Wert bleibt: Steuersatz, "
                                          "VK Preis 1, VK Preis 2, Ist Bestand"));
    EXPECT_EQ(shell(QStringLiteral("SELECT round(VKPreis1 * 1.07, 2), round(VKPreis2 * 1.07, 2), SteuerSatz, IstBestand "
                                   "FROM tbArtikel;")),
              QStringList{"2.79|2.59|7.0|12.0"});
    EXPECT_EQ(shell(QStringLiteral("SELECT COUNT(*) FROM tbArtikelPreisProtokoll;")), QStringList{"1"});
    EXPECT_EQ(shell(QStringLiteral("SELECT Aktion FROM tbArtikelLagerProtokoll;")),
              QStringList{"Lagerkorrektur Zugang"});
}

// Page 1 names why each record was passed over: its field count, or its encoding (a UTF-8
// file's one line of Windows-1252).
TEST_F(WizardFlowTest, PageOneNamesTheTrueReasonOfTheRecordsPassedOver)
{
    std::shared_ptr<CImport> object = importObject();
    const struct
    {
        QByteArray bytes;
        QString label;
    } cases[] = {
        {"EAN;Bezeichnung\r\n1;K\xC3\xA4se\r\n2;K\xE4se\r\n5;M\xC3\xBCsli\r\n", QString::fromUtf8("1 Zeilen wurden übergangen (nicht lesbar in der Kodierung der Datei).")},
        {"EAN;Bezeichnung\r\n1;K\xC3\xA4se\r\n2;K\xE4se\r\n3;a;b\r\n4;a;b\r\n5;M\xC3\xBCsli\r\n",
         QString::fromUtf8("3 Zeilen wurden übergangen (2 mit falscher Anzahl Felder, 1 nicht lesbar in der Kodierung der "
                           "Datei).")},
        {"EAN;Bezeichnung\r\n1;a\r\n3;a;b\r\n", QString::fromUtf8("1 Zeilen wurden übergangen (falsche Anzahl Felder).")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        frmImportArtikelCSV wizard;
        wizard.setImportObject(object.get());
        vyxtest::control<platform::ui::CaptionEdit>(&wizard, QStringLiteral("sevFileName"))
            ->setText(writeFile(QStringLiteral("artikel.csv"), c.bytes));
        next(wizard);
        ASSERT_EQ(wizardOf(&wizard)->PaneNumber(), 1);
        EXPECT_EQ(vyxtest::control<QLabel>(&wizard, QStringLiteral("lblUebergangen"))->text(), c.label);
    }
}

// A Windows-1252 article list with gross prices whose deposit refund is written as a price below
// 0: the record is refused with its line and field, never stored (net -1,26) or sold.
TEST_F(WizardFlowTest, ANegativeSalePriceIsRefusedWithItsLineAndField)
{
    std::shared_ptr<CImport> object = importObject();
    frmImportArtikelCSV wizard;
    wizard.setImportObject(object.get());
    const QString path = writeFile(QStringLiteral("pfand.csv"),
                                   "PLU;EAN;Bezeichnung;Zusatz1;VKPreis1;SteuerSatz;IstBestand;Einheit;\r\n"
                                   "1002;4006040000024;Wein;;1.234,50;19;0;St\xfc" "ck;\r\n"
                                   "1003;4006040000031;Pfand Leergut;;-1,50;19;0;St\xfc" "ck;\r\n");
    toPreview(wizard, path);
    next(wizard);
    vyxtest::control<platform::ui::CheckBox>(&wizard, QStringLiteral("chkVKBrutto"))->setChecked(true);
    const auto [closing, failures] = finish(wizard);
    EXPECT_EQ(closing, closingText(2, 1));
    EXPECT_EQ(failures, QString::fromUtf8("Zeile 3: '-1,50' ist kleiner als 0 (VK Preis 1): ein Verkaufspreis ist nie "
                                          "negativ, Leergut wird mit positivem Preis als negative Buchung angelegt"));
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN, round(VKPreis1 * 1.19, 2), Einheit FROM tbArtikel ORDER BY EAN;")),
              QStringList{QString::fromUtf8("4006040000024|1234.5|Stück")});
}

// A list as a spreadsheet saves it as "CSV (MS-DOS)", in code page 850: its names are stored as
// the file means them ("Müsli Früchte", "Weißwein Größe L"), never with replacement characters or
// the letters Windows-1252 gives the same bytes. A Windows-1252 list with a byte that code page
// does not define names that line as unreadable and imports the others. A list as German Excel
// saves it, in Windows-1252, with apostrophes and a dash between letters and one line pasted in
// as UTF-8, stores every name as the file writes it ("Kellogg’s", never "KelloggÆs"). The last
// page says how a file that could be read another way was read.
TEST_F(WizardFlowTest, ACodePage850FileIsReadAsCodePage850)
{
    std::shared_ptr<CImport> object = importObject();
    const struct
    {
        const char *name;
        QByteArray bytes;
        QString closing;
        QString failures;
        QString encoding;   // named on the last page; none for a file of UTF-8 throughout
    } files[] = {
        {"dos.csv",
         "EAN;Bezeichnung;VKPreis1\r\n4006040000109;M\x81sli Fr\x81" "chte;2,99\r\n"
         "4006040000116;Wei\xe1wein Gr\x94\xe1" "e L;5,49\r\n4006040000123;\x8e" "pfel \x99l;1,99\r\n",
         SummaryText(3, 0), QString(), QStringLiteral("Codepage 850")},
        {"ansi.csv",
         "EAN;Bezeichnung;VKPreis1\r\n4006040000130;K\xe4se W\xfcrfel gro\xdf;3,99\r\n"
         "4006040000147;Br\xf6tchen \x81;0,49\r\n4006040000154;M\xfchle;9,99\r\n",
         closingText(3, 1),
         QString::fromUtf8("Zeile 3: Die Zeile ist kein gültiger Text in der Kodierung der Datei (Windows-1252)"),
         QStringLiteral("Windows-1252")},
        {"excel.csv",
         "EAN;Bezeichnung;VKPreis1\r\n4006040000208;Kellogg\x92s Corn Flakes;3,49\r\n"
         "4006040000215;L\x92Or\xE9" "al Shampoo;4,99\r\n4006040000222;Bio\x96Tee;2,49\r\n"
         "4006040000239;M\xC3\xBCsli Fr\xC3\xBC" "chte;2,99\r\n",
         SummaryText(4, 0), QString(), QStringLiteral("Windows-1252")},
        {"utf8.csv", "EAN;Bezeichnung;VKPreis1\r\n4006040000161;Gr\xC3\xBCntee;1,99\r\n", SummaryText(1, 0), QString(),
         QString()},
    };
    for (const auto &f : files) {
        SCOPED_TRACE(f.name);
        frmImportArtikelCSV wizard;
        wizard.setImportObject(object.get());
        toPreview(wizard, writeFile(QString::fromLatin1(f.name), f.bytes));
        next(wizard);
        const auto [closing, failures] = finish(wizard);
        EXPECT_EQ(closing, f.closing);
        EXPECT_EQ(failures, f.failures);
        auto *label = vyxtest::control<QLabel>(&wizard, QStringLiteral("lblKodierung"));
        EXPECT_EQ(label->isHidden(), f.encoding.isEmpty());
        if (!f.encoding.isEmpty()) {
            EXPECT_EQ(label->text(), QStringLiteral("Die Datei wurde als %1 gelesen.").arg(f.encoding));
        }
    }
    EXPECT_EQ(shell(QStringLiteral("SELECT EAN, Bezeichnung FROM tbArtikel ORDER BY EAN;")),
              (QStringList{QString::fromUtf8("4006040000109|Müsli Früchte"),
                           QString::fromUtf8("4006040000116|Weißwein Größe L"),
                           QString::fromUtf8("4006040000123|Äpfel Öl"),
                           QString::fromUtf8("4006040000130|Käse Würfel groß"),
                           QString::fromUtf8("4006040000154|Mühle"), QString::fromUtf8("4006040000161|Grüntee"),
                           QString::fromUtf8("4006040000208|Kellogg’s Corn Flakes"),
                           QString::fromUtf8("4006040000215|L’Oréal Shampoo"), QString::fromUtf8("4006040000222|Bio–Tee"),
                           QString::fromUtf8("4006040000239|Müsli Früchte")}));
}

// A customer line with neither name nor company is refused naming its line ("Firma oder Name
// zwingend"), in a list that writes decimal commas a payment term "1.000" is the 1000 days it
// means, stored as the preparation read it.
TEST_F(WizardFlowTest, ACustomerWithoutNameOrCompanyIsRefusedAndGroupedDaysAreRead)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbKunden (KundenNr, Name, Ort) VALUES (1020, 'Alt', 'Bonn');"));
    std::shared_ptr<CImport> object = importObject();
    frmImportKundenCSV wizard;
    wizard.setImportObject(object.get());
    toPreview(wizard, writeFile(QStringLiteral("kunden.csv"),
                                "KundenNr;Name;Vorname;Firma;Strasse;PLZ;Ort;Telefon1;EMail;Rabatt;Zahlungsziel;"
                                "Preisgruppe;UstID;Gesperrt\r\n"
                                "1008;Berg;Anna;;;;;;;2,5;30;1;;\r\n"                    // 2
                                "1009;;;;;;;;;;;;;\r\n"                                  // 3
                                "1010;;;Holz GmbH;;;;;;;1.000;;;\r\n"                    // 4
                                "1020;;;;;;K\xf6ln;;;;;;;\r\n"));                         // 5: keeps its name
    next(wizard);
    const auto [closing, failures] = finish(wizard);
    EXPECT_EQ(closing, SummaryText(4, 1, QStringLiteral("Import Assistent"), 0, 0, 1));
    EXPECT_EQ(failures, QStringLiteral("Zeile 3: Firma oder Name fehlt\n"
                                       "Zeile 5: ohne Wert in der Datei, der gespeicherte Wert bleibt: Name, Gesperrt"));
    // 1020's empty cells leave its name and its (empty) payment term as they are.
    EXPECT_EQ(shell(QStringLiteral("SELECT KundenNr, Name, Firma, Ort, ZahlZiel FROM tbKunden WHERE KundenNr >= 1008 "
                                   "ORDER BY KundenNr;")),
              (QStringList{"1008|Berg|||30", "1010||Holz GmbH||1000", QString::fromUtf8("1020|Alt||Köln|")}));
}

} // namespace importtest
