// The cash journal window and the GoBD view of posted documents over what the program posts
// itself: a cash and a card sale at the register, a sale cancelled from the register's journal,
// a deposit, an invoice and a credit note finished in the order editor, the invoice paid at the
// register; and a receipt a second station process posts while the GoBD view is open.
#include "AuftragFixture.h"
#include "ExportZeitraum.h"
#include "JornalFixture.h"
#include "KillFixture.h"
#include "ModalAnswers.h"
#include "SaleFixture.h"
#include "StationProcess.h"

#include "ModalDriver.h"
#include "RecordingEngine.h"
#include "ScriptedDialogs.h"

#include "common/BelegNummern.h"
#include "common/Globals.h"
#include "orders/AuftragRoutinen.h"
#include "reports/frmGoBDBuchung.h"
#include "reports/frmKassenJornal.h"
#include "shell/frmMDIMain.h"

#include <CApplication.h>
#include <CaptionEdit.h>
#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Recordset.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QColor>
#include <QDate>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

namespace {

using platform::ui::CaptionEdit;

// The second station: the register loaded as the program loads it sells one "Semmel" in cash
// and says "POSTED <BuchungID>".
const bool stationModeAdded = firmatest::AddStationMode(QStringLiteral("gobd-verkauf"), [](int) {
    registertest::RunKilledCommand(0, [](registertest::KasseDouble &kasse) {
        gOrderConnection->Execute(QStringLiteral("INSERT INTO tbBestellung (EAN, Bezeichnung, SerienNummer, BasisMenge, "
                                                 "Menge, Einheit, SteuerSatz, EinzelPreis, EinzelPreisBrutto, GesamtPreis, "
                                                 "GesamtPreisBrutto, IsLager, KundenNr) VALUES ('4002', 'Semmel', '', 1, 1, "
                                                 "'Stück', 19, 1, 1.19, 1, 1.19, 0, 0);"));
        kasse.LoadBestellungen();
        registertest::BarZahlen(kasse);
        const auto id = gConnection->Execute(QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung;"));
        firmatest::StationSay("POSTED " + QByteArray::number(id->Fields(0).Value().toInt()));
    });
});

class JornalBuchungTest : public registertest::JornalTest
{
protected:
    void SetUp() override
    {
        JornalTest::SetUp();
        gTSEActive = false;
        gAskPLZ = false;
        gShowTotalDialog = false;
        gAskForGutschein = false;
        gMaxBetragValue = 9999;
        gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET DatevActive=-1, DatevKonto='1000';"));
        gFirmenDaten->Requery();
        gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, WarenGruppe, Bezeichnung, Einheit, VEMenge, Menge, "
                                            "SteuerSatz, VKPreis1, IsLager, IsRabatt, IstBestand) VALUES ('4001', 'Waren', "
                                            "'Brot', 'Stück', 1, 1, 19, 10, 0, -1, 100);"));
        // The customer of the order editor's documents, paying in cash.
        gConnection->Execute(QStringLiteral("INSERT INTO tbKunden (KundenNr, Name, Strasse, PLZ, Ort, IsGesperrt, IsSteuerBar, "
                                            "ZahlArt, ZahlZiel, Rabatt, PreisGruppe) VALUES (17, 'Kern', 'Am Markt 2', "
                                            "'30159', 'Hannover', 0, -1, 'BAR', 0, 0, 1);"));
        // The devices without configuration: the card terminal is not logged on, so its manual
        // dialog takes the card; no receipt is printed.
        savedOpos = gOpos;
        gOpos = std::make_shared<VyxOposDllExt::CApplication>();
        modals.set(QStringLiteral("frmKartenZahlung"), [](QWidget *dialog) {
            QTest::keyPress(dialog, Qt::Key_F2);
            QTest::keyRelease(dialog, Qt::Key_F2);
        });
        modals.set(QStringLiteral("frmPrintDialog"), [](QWidget *dialog) { vyxtest::click(dialog, QStringLiteral("cmdCancel")); });
        heute = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    }
    void TearDown() override
    {
        gOpos = savedOpos;
        // Whatever was posted, the company database stays sound.
        EXPECT_EQ(value(QStringLiteral("PRAGMA integrity_check;")).toString(), QStringLiteral("ok"));
        JornalTest::TearDown();
    }

    // One Brot sold at the register and paid in cash or by card; the receipt's BuchungID.
    qint32 verkauf(bool karte = false)
    {
        kasse->input()->setText(QStringLiteral("4001"));
        kasse->cmdEnter_Click();
        if (karte)
            kasse->cmdKarte_Click();
        else
            registertest::BarZahlen(*kasse);
        return neueste();
    }
    // Cancelled from the register's journal with its reason; an invoice paid here: its payment.
    void imJornalStornieren(qint32 buchungID)
    {
        reload();
        waehle(buchungID);
        modals.set(QStringLiteral("frmSetBelegStorno"), [](QWidget *dialog) {
            vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevStornoText"))->setText(QStringLiteral("Falsch gebucht"));
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
        kasse->cmdJornalStorno_Click();
    }
    void stornieren(qint32 buchungID)
    {
        imJornalStornieren(buchungID);
        ASSERT_TRUE(value(QStringLiteral("SELECT IsStorniert FROM tbBuchung WHERE BuchungID=?;"), {buchungID}).toBool());
    }
    // A deposit of 12,50 through its dialog.
    qint32 einlage()
    {
        vyxtest::whenModalOpens([](QWidget *dialog) {
            vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevBezeichnung"))->setText(QStringLiteral("Wechselgeld"));
            vyxtest::control<CaptionEdit>(dialog, QStringLiteral("sevBetrag"))->setText(QStringLiteral("12,50"));
            vyxtest::click(dialog, QStringLiteral("cmdOK"));
        });
        kasse->KassenEinlage();
        return neueste();
    }
    // A document of the kind for customer 17 with two Brot at 10,00 net, finished in the editor.
    qint32 dokument(qint32 kind)
    {
        vyxtest::whenModalOpens([](QWidget *dialog) {
            auto *editor = qobject_cast<frmAuftragDetail *>(dialog);
            ASSERT_NE(editor, nullptr);
            editor->mainWizard_NextClick(0);
            auftragtest::AuftragDokumentTest::neueZeile(*editor, QStringLiteral("4001"), 2, 10);
            editor->mainWizard_NextClick(1);
            editor->mainWizard_FinishClick();
        });
        EXPECT_NE(mdlDezuzorurodu50::AddNewAuftrag(kind, 17), 0) << kind;
        return neueste();
    }
    // The invoice paid in cash (or by card) at the register; it counts as printed, as the
    // editor's print leaves it.
    void bezahlen(qint32 rechnungID, bool karte = false)
    {
        gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET IsGedruckt=-1 WHERE BuchungID=?;"), {rechnungID});
        const QString belegNr = value(QStringLiteral("SELECT BelegNr FROM tbBuchung WHERE BuchungID=?;"), {rechnungID}).toString();
        vyxtest::whenModalOpens([belegNr, karte](QWidget *input) {
            vyxtest::whenModalOpens([karte](QWidget *zahlung) {
                vyxtest::click(zahlung, karte ? QStringLiteral("cmdKarte") : QStringLiteral("cmdBar"));
            });
            vyxtest::control<CaptionEdit>(input, QStringLiteral("sevEingabe"))->setText(belegNr);
            vyxtest::click(input, QStringLiteral("cmdOK"));
        });
        kasse->RechnungToKasse();
        ASSERT_EQ(value(QStringLiteral("SELECT ZahlArt FROM tbBuchung WHERE BuchungID=?;"), {rechnungID}).toString(),
                  karte ? QStringLiteral("KARTE") : QStringLiteral("BAR"));
    }
    qint32 neueste() { return value(QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung;")).toInt(); }

    template<class Window>
    Window *open()
    {
        auto *window = new Window(*main);
        window->setParent(main.get());
        window->hide();
        window->Form_Load();
        main->ShowModule(window);
        return window;
    }

    // The GoBD view on today's documents.
    frmGoBDBuchung *gobd()
    {
        auto *window = open<frmGoBDBuchung>();
        window->m_szDatumVon = heute;
        window->m_szDatumBis = heute;
        window->LoadBuchungen();
        return window;
    }

    // The cash journal of the period, each listed row: every cell's text, red or not, and the
    // fields its printout declares.
    static QStringList jornal(frmKassenJornal &window, const QDate &von, const QDate &bis)
    {
        window.szDatumVon = von.toString(QStringLiteral("dd.MM.yyyy"));
        window.szDatumBis = bis.toString(QStringLiteral("dd.MM.yyyy"));
        window.LoadBuchungen();
        platform::ui::DataGrid *grid = window.sevBuchung();
        auto *view = qobject_cast<QAbstractItemView *>(grid->view());
        QStringList rows;
        for (int row = 1; row <= grid->rowCount(); ++row) {
            QStringList cells;
            for (int col = 1; col <= grid->columnCount(); ++col)
                cells << grid->Column(col)->key() + u'=' + grid->CellText(row, grid->Column(col)->key());
            cells << (view->model()->index(row - 1, 0).data(Qt::ForegroundRole).value<QColor>() == QColor(Qt::red)
                          ? QStringLiteral("rot")
                          : QStringLiteral("schwarz"));
            grid->setRow(row);
            vyxtest::RecordingEngine engine;
            window.DeclareJornalFields(engine, *window.RS_Jornal);
            rows << (cells + engine.declarations()).join(QLatin1Char('\n'));
        }
        return rows;
    }
    // The one listed row declares that field with that text.
    static bool has(const QStringList &rows, const char *field, const QString &wert)
    {
        const QString zahl = QStringLiteral("declareField(%1, %2, 0x08000000)").arg(QLatin1String(field), wert);
        const QString text = QStringLiteral("declareField(%1, %2, 0x10000000)").arg(QLatin1String(field), wert);
        return rows.size() == 1 && (rows[0].split(u'\n').contains(zahl) || rows[0].split(u'\n').contains(text));
    }

    std::shared_ptr<VyxOposDllExt::CApplication> savedOpos;
    registertest::ModalAnswers modals;
    QString heute;
};

// The journal lists the register's receipts and the invoice paid there in cash, not the credit
// note: each with its payment and amount, the cancelled one red, the lines following the
// receipt; the export and the printout carry the same rows.
TEST_F(JornalBuchungTest, TheJournalShowsWhatThePostingsLeft)
{
    const qint32 bar = verkauf();
    const qint32 karte = verkauf(true);
    const qint32 storno = verkauf();
    stornieren(storno);
    const qint32 einzahlung = einlage();
    const qint32 rechnung = dokument(mdlDezuzorurodu50::BelegTyp::RG);
    bezahlen(rechnung);
    dokument(mdlDezuzorurodu50::BelegTyp::GS);
    ASSERT_EQ(dialogs.pending(), 0u);

    auto *window = open<frmKassenJornal>();
    window->szDatumVon = heute;
    window->szDatumBis = heute;
    window->LoadBuchungen();
    platform::ui::DataGrid *grid = window->sevBuchung();
    const struct
    {
        const char *name;
        qint32 id;
        const char *zahlArt;
        const char *brutto;
        bool red;
        const char *zeile;
    } rows[] = {
        {"cash", bar, "BAR", "11,90 €", false, "Brot"},
        {"card", karte, "KARTE", "11,90 €", false, "Brot"},
        {"cancelled", storno, "BAR", "11,90 €", true, "Brot"},
        {"deposit", einzahlung, "EINLAGE", "12,50 €", false, "Wechselgeld"},
        {"invoice", rechnung, "BAR", "23,80 €", false, "Artikel 4001"},
    };
    ASSERT_EQ(grid->rowCount(), int(std::size(rows)));
    auto *view = qobject_cast<QAbstractItemView *>(grid->view());
    ASSERT_NE(view, nullptr);
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        const int row = grid->FindRow(QStringLiteral("BuchungID"), QString::number(r.id));
        ASSERT_GT(row, 0);
        EXPECT_EQ(grid->CellValue(row, QStringLiteral("ZahlArt")).toString(), QString::fromLatin1(r.zahlArt));
        EXPECT_EQ(grid->CellText(row, QStringLiteral("Brutto")), QString::fromUtf8(r.brutto));
        EXPECT_EQ(view->model()->index(row - 1, 0).data(Qt::ForegroundRole).value<QColor>() == QColor(Qt::red), r.red);
        grid->setRow(row);
        ASSERT_EQ(window->sevDetail()->rowCount(), 1);
        EXPECT_EQ(window->sevDetail()->CellValue(1, QStringLiteral("Bezeichnung")).toString(), QString::fromUtf8(r.zeile));
    }

    // The CSV export: one record per listed receipt, their gross amounts as stored.
    QTemporaryDir work;
    const QString path = work.filePath(QStringLiteral("jornal.csv"));
    dialogs.expectSaveFile(path, 4);
    window->mainToolBar()->ClickTool(QStringLiteral("FileSaveAs"));
    ASSERT_TRUE(QFileInfo::exists(path));
    const QString bruttoAlias =
        value(*gSettingsConnection, QStringLiteral("SELECT Alias FROM tbFieldsJornal WHERE FieldName='Brutto';")).toString();
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, sys\n"
                                 "rows = list(csv.reader(open(sys.argv[1], encoding='cp1252', newline=''), delimiter=';'))\n"
                                 "i = rows[0].index(sys.argv[2])\n"
                                 "print('|'.join(r[i] for r in rows[1:]))\n"),
                  path, bruttoAlias});
    ASSERT_TRUE(python.waitForFinished(60000));
    QList<double> listed;
    for (int row = 1; row <= grid->rowCount(); ++row)
        listed << grid->CellValue(row, QStringLiteral("Brutto")).toDouble();
    QList<double> exported;
    for (const QString &e : QString::fromUtf8(python.readAllStandardOutput()).trimmed().split(u'|'))
        exported << QLocale(QLocale::German).toDouble(e);
    EXPECT_EQ(exported, listed) << python.readAllStandardError().toStdString();

    // The printout: one printed row per listed receipt.
    auto recording = std::make_unique<vyxtest::RecordingEngine>();
    vyxtest::RecordingEngine *engine = recording.get();
    main->replaceMainLabel(std::move(recording));
    window->mainToolBar()->ClickTool(QStringLiteral("FilePreview"));
    EXPECT_EQ(engine->jobCalls().filter(QStringLiteral("printLine(")).size(), int(std::size(rows)));
    for (const char *zahlArt : {"KARTE", "EINLAGE"})
        EXPECT_EQ(engine->declarations().filter(QStringLiteral("declareField(Buchung.Zahlart, %1").arg(QString::fromLatin1(zahlArt))).size(), 1)
            << zahlArt;
    EXPECT_EQ(dialogs.pending(), 0u);
}

// The GoBD view over the same postings: every kind's numbers run without gap, every document's
// lines add up to what the posting stored, the cancelled receipt shows its reason.
TEST_F(JornalBuchungTest, TheGoBDViewFindsThePostedDocumentsConsistent)
{
    verkauf();
    verkauf(true);
    const qint32 storno = verkauf();
    stornieren(storno);
    einlage();
    dokument(mdlDezuzorurodu50::BelegTyp::RG);
    dokument(mdlDezuzorurodu50::BelegTyp::GS);
    ASSERT_EQ(dialogs.pending(), 0u);

    auto *window = gobd();
    const auto text = [window](const char *label) { return window->label(QString::fromLatin1(label))->text(); };
    const auto red = [window](const char *label) {
        return window->label(QString::fromLatin1(label))->palette().color(QPalette::WindowText) == QColor(255, 0, 0);
    };
    const struct
    {
        const char *tool;
        int documents;
    } kinds[] = {{"FileBN", 4}, {"FileRG", 1}, {"FileGS", 1}};
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.tool);
        window->mainToolBar()->ClickTool(QString::fromLatin1(k.tool));
        platform::ui::DataGrid *grid = window->sevBuchung();
        ASSERT_EQ(grid->rowCount(), k.documents);
        EXPECT_EQ(window->nummernKreis(), QStringLiteral("SecOK"));
        for (int row = 1; row <= grid->rowCount(); ++row) {
            grid->setRow(row);
            SCOPED_TRACE(grid->CellValue(row, QStringLiteral("BuchungID")).toString().toStdString());
            EXPECT_EQ(window->sevBuchungDetail()->rowCount(), 1);
            EXPECT_FALSE(text("lblSollBrutto").isEmpty());
            EXPECT_EQ(text("lblIstNetto"), text("lblSollNetto"));
            EXPECT_EQ(text("lblIstBrutto"), text("lblSollBrutto"));
            EXPECT_FALSE(red("lblIstNetto"));
            EXPECT_FALSE(red("lblIstBrutto"));
            const bool cancelled = grid->CellValue(row, QStringLiteral("BuchungID")).toInt() == storno;
            EXPECT_EQ(text("lblStornoGrund"), cancelled ? QStringLiteral("Falsch gebucht") : QString());
        }
    }
    EXPECT_EQ(dialogs.pending(), 0u);
}

// Three articles of 0,10 gross at 19 % sold at the register: the lines' nets add up to 0,24,
// the posting stores the net of the rate's gross sum, 0,25; the view finds that consistent.
TEST_F(JornalBuchungTest, TheGoBDViewKnowsTheRoundingOfThePostedNet)
{
    for (const char *ean : {"4101", "4102", "4103"}) {
        gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, WarenGruppe, Bezeichnung, Einheit, VEMenge, Menge, "
                                            "SteuerSatz, VKPreis1, IsLager, IsRabatt) VALUES (?, 'Waren', 'Bonbon', "
                                            "'Stück', 1, 1, 19, 0.084034, 0, -1);"),
                             {QString::fromLatin1(ean)});
        kasse->input()->setText(QString::fromLatin1(ean));
        kasse->cmdEnter_Click();
    }
    registertest::BarZahlen(*kasse);
    const qint32 id = neueste();
    ASSERT_NE(id, 0);
    EXPECT_NEAR(value(QStringLiteral("SELECT SUM(GesamtPreis) FROM tbBuchungDetail WHERE BuchungID=?;"), {id}).toDouble(),
                0.24, 1e-9);

    auto *window = gobd();
    ASSERT_EQ(window->sevBuchung()->rowCount(), 1);
    EXPECT_EQ(window->sevBuchungDetail()->rowCount(), 3);
    for (const char *label : {"lblSollNetto", "lblIstNetto"})
        EXPECT_EQ(window->label(QString::fromLatin1(label))->text(), QStringLiteral("0,25 €")) << label;
    for (const char *label : {"lblSollBrutto", "lblIstBrutto"})
        EXPECT_EQ(window->label(QString::fromLatin1(label))->text(), QStringLiteral("0,30 €")) << label;
    for (const char *label : {"lblIstNetto", "lblIstBrutto"})
        EXPECT_NE(window->label(QString::fromLatin1(label))->palette().color(QPalette::WindowText), QColor(255, 0, 0))
            << label;
    EXPECT_EQ(dialogs.pending(), 0u);
}

// A receipt a second station posts while the view is open shows once the view becomes active
// again, with its line.
TEST_F(JornalBuchungTest, TheGoBDViewShowsAReceiptOfAnotherStationOnActivation)
{
    ASSERT_TRUE(stationModeAdded);
    verkauf();
    auto *window = gobd();
    ASSERT_EQ(window->sevBuchung()->rowCount(), 1);

    firmatest::StationProcess station;
    station.start(QStringLiteral("gobd-verkauf"));
    ASSERT_TRUE(station.waitFor("POSTED", 120000)) << station.output().toStdString();
    ASSERT_TRUE(station.finish()) << station.output().toStdString();
    qint32 neu = 0;
    for (const QByteArray &line : station.output().split('\n')) {
        if (line.startsWith("POSTED "))
            neu = line.mid(7).toInt();
    }
    ASSERT_NE(neu, 0);

    EXPECT_EQ(window->sevBuchung()->rowCount(), 1);
    window->Form_Activate();
    ASSERT_EQ(window->sevBuchung()->rowCount(), 2);
    platform::ui::DataGrid *grid = window->sevBuchung();
    grid->setRow(grid->FindRow(QStringLiteral("BuchungID"), QString::number(neu)));
    ASSERT_EQ(window->sevBuchungDetail()->rowCount(), 1);
    EXPECT_EQ(window->sevBuchungDetail()->CellValue(1, QStringLiteral("Artikelname")).toString(), QStringLiteral("Semmel"));
    EXPECT_EQ(window->nummernKreis(), QStringLiteral("SecOK"));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// A register receipt of an earlier month, on an ordinary day and at 23:55 on the month's last
// day, cancelled now through the register's journal: its month exported again gives the same
// DATEV rows and GoBD lines; this month holds its lines booked back at the cancellation's day
// and time, the head with its cancellation, in DATEV and GoBD alike.
TEST_F(JornalBuchungTest, AReceiptCancelledLaterIsBookedBackInThePeriodOfTheCancellation)
{
    using VyxGoBDExport::TableId;
    using namespace exporttest;
    const auto [jetzt, ersterTag, letzterTag, monat] = Monate{};
    const struct
    {
        QDate tag;
        QTime zeit;
    } faelle[] = {{ersterTag.addDays(4), QTime(10, 15)}, {letzterTag, QTime(23, 55)}};
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.tag.toString(Qt::ISODate).toStdString());
        gConnection->Execute(QStringLiteral("DELETE FROM tbBuchungDetail;"));
        gConnection->Execute(QStringLiteral("DELETE FROM tbBuchung;"));
        const qint32 bon = verkauf();
        for (const char *table : {"tbBuchung", "tbBuchungDetail"})
            gConnection->Execute(QStringLiteral("UPDATE %1 SET Datum=?, Zeit=? WHERE BuchungID=?;").arg(QLatin1String(table)),
                                 {f.tag, f.zeit, bon});
        const QStringList datevVorher = Datev(ersterTag, letzterTag);
        const Tabellen gobdVorher = GoBD(ersterTag, letzterTag);
        ASSERT_EQ(datevVorher.size(), 1);
        ASSERT_EQ(gobdVorher.at(TableId::KassenBuchungDetail).size(), 1);
        ExpectGleich(datevVorher, gobdVorher);

        stornieren(bon);
        EXPECT_EQ(Datev(ersterTag, letzterTag), datevVorher);
        EXPECT_EQ(GoBD(ersterTag, letzterTag), gobdVorher);

        const QStringList datevNachher = Datev(monat, jetzt);
        ASSERT_EQ(datevNachher.size(), 1);
        EXPECT_EQ(OhneZeit(datevNachher[0]), Zurueck(datevVorher[0]));
        const QDate stornoTag = value(QStringLiteral("SELECT StornoDatum FROM tbBuchung WHERE BuchungID=?;"), {bon}).toDate();
        EXPECT_EQ(stornoTag, jetzt);
        EXPECT_EQ(datevNachher[0].section(u'|', 0, 0), jetzt.toString(QStringLiteral("dd.MM.yyyy")));
        const Tabellen gobdNachher = GoBD(monat, jetzt);
        ExpectGleich(datevNachher, gobdNachher);
        EXPECT_EQ(DatevCent(datevNachher, QStringLiteral("BN")), -1190);
        ASSERT_EQ(gobdNachher.at(TableId::KassenBuchung).size(), 1);
        // The head of the cancellation's period is flagged cancelled, the earlier one is not.
        EXPECT_EQ(gobdNachher.at(TableId::KassenBuchung)[0].section(u';', 12), QStringLiteral("-1;Falsch gebucht"));
        EXPECT_EQ(gobdVorher.at(TableId::KassenBuchung)[0].section(u';', 12), QStringLiteral("0;"));
    }
    EXPECT_EQ(dialogs.pending(), 0u);
}

// A cash receipt of an earlier month (0,60 + 0,99) sold by Anna, cancelled now through the
// register's journal: the cash journal of its month made again equals the one made before the
// cancellation, on screen and in its printout, the amount counted as turnover; this month's
// holds its booking back on the cancellation's day at -1,59, red and counted as cancelled; a
// period of both months shows it cancelled once, as a receipt cancelled before the day of a
// cancellation was kept shows in its own month.
TEST_F(JornalBuchungTest, AReceiptCancelledLaterStandsInItsMonthsCashJournalAndIsBookedBackInTheCancellations)
{
    const auto [jetzt, ersterTag, letzterTag, monat] = exporttest::Monate{};
    for (const auto &[ean, netto] : {std::pair{"4011", 0.60 / 1.19}, std::pair{"4012", 0.99 / 1.19}})
        gConnection->Execute(QStringLiteral("INSERT INTO tbArtikel (EAN, WarenGruppe, Bezeichnung, Einheit, VEMenge, Menge, "
                                            "SteuerSatz, VKPreis1, IsLager, IsRabatt, IstBestand) VALUES (?, 'Waren', "
                                            "'Semmel', 'Stück', 1, 1, 19, ?, 0, -1, 100);"),
                             {QString::fromLatin1(ean), netto});
    for (const char *ean : {"4011", "4012"}) {
        kasse->input()->setText(QString::fromLatin1(ean));
        kasse->cmdEnter_Click();
    }
    registertest::BarZahlen(*kasse);
    const qint32 bon = neueste();
    ASSERT_EQ(value(QStringLiteral("SELECT Brutto FROM tbBuchung WHERE BuchungID=?;"), {bon}).toString(), QStringLiteral("1,59"));
    const QDate tag = ersterTag.addDays(4);
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET Datum=?, Zeit=?, PersonalName='Anna' WHERE BuchungID=?;"),
                         {tag, QTime(10, 15), bon});
    gConnection->Execute(QStringLiteral("UPDATE tbBuchungDetail SET Datum=?, Zeit=? WHERE BuchungID=?;"),
                         {tag, QTime(10, 15), bon});

    auto *window = open<frmKassenJornal>();
    const auto journal = [window](const QDate &von, const QDate &bis) { return jornal(*window, von, bis); };
    const QStringList vorher = journal(ersterTag, letzterTag);
    ASSERT_EQ(vorher.size(), 1);
    EXPECT_TRUE(has(vorher, "Buchung.Umsatz", QStringLiteral("1,59"))) << vorher[0].toStdString();
    EXPECT_TRUE(has(vorher, "Buchung.Bearbeiter", QStringLiteral("Anna")));

    stornieren(bon);
    ASSERT_NE(value(QStringLiteral("SELECT PersonalName FROM tbBuchung WHERE BuchungID=?;"), {bon}).toString(),
              QStringLiteral("Anna"));
    EXPECT_EQ(journal(ersterTag, letzterTag), vorher);

    const QStringList nachher = journal(monat, jetzt);
    ASSERT_EQ(nachher.size(), 1);
    const QString heuteText = jetzt.toString(QStringLiteral("dd.MM.yyyy"));
    const QString zeit = value(QStringLiteral("SELECT StornoZeit FROM tbBuchung WHERE BuchungID=?;"), {bon})
                             .toTime()
                             .toString(QStringLiteral("HH:mm:ss"));
    for (const QString &cell : {QStringLiteral("Datum=") + heuteText, QStringLiteral("Zeit=") + zeit,
                                QStringLiteral("Brutto=-1,59 €"), QStringLiteral("rot")})
        EXPECT_TRUE(nachher[0].split(u'\n').contains(cell)) << cell.toStdString() << "\n" << nachher[0].toStdString();
    const std::pair<const char *, QString> booked[] = {
        {"Buchung.Datum", heuteText},          {"Buchung.Zeit", zeit},
        {"Buchung.Brutto", QStringLiteral("-1,59")}, {"Buchung.Umsatz", QStringLiteral("-1,59")},
        {"Buchung.Stornos", QStringLiteral("1,59")}, {"Buchung.Storniert", QStringLiteral("Ja")},
        {"Buchung.Stornogrund", QStringLiteral("Falsch gebucht")}};
    for (const auto &[field, wert] : booked)
        EXPECT_TRUE(has(nachher, field, wert)) << field << "\n" << nachher[0].toStdString();

    // Both months: sold and cancelled in the period, as a receipt cancelled on its own day.
    const QStringList beide = journal(ersterTag, jetzt);
    for (const auto &[field, wert] : {std::pair{"Buchung.Datum", tag.toString(QStringLiteral("dd.MM.yyyy"))},
                                      std::pair{"Buchung.Brutto", QStringLiteral("1,59")},
                                      std::pair{"Buchung.Umsatz", QStringLiteral("0")},
                                      std::pair{"Buchung.Stornos", QStringLiteral("1,59")}})
        EXPECT_TRUE(has(beide, field, wert)) << field;

    // Cancelled before the day of a cancellation was kept: in its own month as cancelled.
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET StornoDatum=NULL, StornoZeit=NULL WHERE BuchungID=?;"), {bon});
    const QStringList ohneTag = journal(ersterTag, letzterTag);
    EXPECT_TRUE(has(ohneTag, "Buchung.Storniert", QStringLiteral("Ja")));
    EXPECT_TRUE(has(ohneTag, "Buchung.Umsatz", QStringLiteral("0")));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// An invoice of an earlier month, of an ordinary day and of the month's last day, paid in cash
// at the register now: its month exported again still holds it, head and lines, as it stood
// unpaid; this month shows its payment, the head with the payment's day and kind, and no line;
// DATEV keeps it in its month, so both exports agree in either period.
TEST_F(JornalBuchungTest, AnInvoicePaidLaterStaysInItsPeriodAndItsPaymentShowsOnItsDay)
{
    using VyxGoBDExport::TableId;
    using namespace exporttest;
    const auto [jetzt, ersterTag, letzterTag, monat] = Monate{};
    for (const QDate &tag : {ersterTag.addDays(4), letzterTag}) {
        SCOPED_TRACE(tag.toString(Qt::ISODate).toStdString());
        for (const char *table : {"tbBuchungDetail", "tbBuchung", "tbBuchungAlt"})
            gConnection->Execute(QStringLiteral("DELETE FROM %1;").arg(QLatin1String(table)));
        const qint32 rg = dokument(mdlDezuzorurodu50::BelegTyp::RG);
        GebuchtAm(tag);
        const QStringList datevVorher = Datev(ersterTag, letzterTag);
        const Tabellen gobdVorher = GoBD(ersterTag, letzterTag);
        ASSERT_EQ(datevVorher.size(), 1);
        ASSERT_EQ(gobdVorher.at(TableId::Rechnung).size(), 1);
        ASSERT_EQ(gobdVorher.at(TableId::RechnungDetail).size(), 1);

        bezahlen(rg);
        EXPECT_EQ(Datev(ersterTag, letzterTag), datevVorher);
        EXPECT_EQ(GoBD(ersterTag, letzterTag), gobdVorher);
        ExpectGleich(datevVorher, gobdVorher);

        const QStringList datevNachher = Datev(monat, jetzt);
        const Tabellen gobdNachher = GoBD(monat, jetzt);
        EXPECT_TRUE(datevNachher.isEmpty()) << datevNachher.join(u'\n').toStdString();
        EXPECT_TRUE(gobdNachher.at(TableId::RechnungDetail).isEmpty());
        ExpectGleich(datevNachher, gobdNachher);
        // The payment: the head as it stands, paid in cash today.
        ASSERT_EQ(gobdNachher.at(TableId::Rechnung).size(), 1);
        const QStringList kopf = gobdNachher.at(TableId::Rechnung)[0].split(u';');
        EXPECT_EQ(kopf.mid(11, 3), (QStringList{QStringLiteral("BAR"), jetzt.toString(QStringLiteral("yyyyMMdd")),
                                                QStringLiteral("-1")}));
        const QStringList vorher = gobdVorher.at(TableId::Rechnung)[0].split(u';');
        EXPECT_EQ(vorher.mid(12, 2), (QStringList{QString(), QStringLiteral("0")}));
    }
    EXPECT_EQ(dialogs.pending(), 0u);
}

// An invoice paid at the register yesterday, that day exported; today its payment is cancelled
// in the register's journal and it is paid again in cash. Yesterday exported again is as it
// was; today's set holds the cancelled payment's receipt at the cancellation's day and time,
// booked in and back, and the invoice with today's payment.
TEST_F(JornalBuchungTest, APaymentCancelledTheNextDayLeavesThePaymentsDayAsItWas)
{
    using VyxGoBDExport::TableId;
    using namespace exporttest;
    const QDate jetzt = QDate::currentDate();
    const QDate gestern = jetzt.addDays(-1);
    const qint32 rg = dokument(mdlDezuzorurodu50::BelegTyp::RG);
    bezahlen(rg);
    GebuchtAm(gestern);
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET ZahlungEingang=? WHERE BuchungID=?;"),
                         {QDateTime(gestern, QTime(23, 50)), rg});
    const QStringList datevVorher = Datev(gestern, gestern);
    const Tabellen gobdVorher = GoBD(gestern, gestern);
    ASSERT_EQ(gobdVorher.at(TableId::Rechnung).size(), 1);

    const QDateTime vorStorno = QDateTime::currentDateTime();
    imJornalStornieren(rg);
    ASSERT_TRUE(value(QStringLiteral("SELECT ZahlungEingang FROM tbBuchung WHERE BuchungID=?;"), {rg}).isNull());
    bezahlen(rg);
    EXPECT_EQ(Datev(gestern, gestern), datevVorher);
    EXPECT_EQ(GoBD(gestern, gestern), gobdVorher);

    const Tabellen heute = GoBD(jetzt, jetzt);
    ASSERT_EQ(heute.at(TableId::KassenBuchung).size(), 1);
    const QStringList zahlung = heute.at(TableId::KassenBuchung)[0].split(u';');
    EXPECT_EQ(zahlung[2], jetzt.toString(QStringLiteral("yyyyMMdd")));
    EXPECT_GE(zahlung[3], vorStorno.time().toString(QStringLiteral("HHmmss")));
    EXPECT_EQ(zahlung[12], QStringLiteral("-1"));
    EXPECT_EQ(GoBDCent(heute.at(TableId::KassenBuchungDetail)), 0);
    EXPECT_EQ(heute.at(TableId::KassenBuchungDetail).size(), 2);
    ASSERT_EQ(heute.at(TableId::Rechnung).size(), 1);
    EXPECT_EQ(heute.at(TableId::Rechnung)[0].split(u';').mid(11, 2),
              (QStringList{QStringLiteral("BAR"), jetzt.toString(QStringLiteral("yyyyMMdd"))}));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// An invoice paid by card at the register yesterday, its cash journal made; today its payment
// is cancelled in the register's journal and it is paid again in cash. Yesterday's cash journal
// made again lists it as it was, row and printout; today's holds the cancelled payment's receipt,
// red and counted as cancelled, and the invoice with today's payment counted as turnover.
TEST_F(JornalBuchungTest, APaymentCancelledTheNextDayStaysInThePaymentsDayCashJournal)
{
    const QDate jetzt = QDate::currentDate();
    const QDate gestern = jetzt.addDays(-1);
    const qint32 rg = dokument(mdlDezuzorurodu50::BelegTyp::RG);
    bezahlen(rg, true);
    exporttest::GebuchtAm(gestern);
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET ZahlungEingang=? WHERE BuchungID=?;"),
                         {QDateTime(gestern, QTime(23, 50)), rg});
    auto *window = open<frmKassenJornal>();
    const QStringList vorher = jornal(*window, gestern, gestern);
    ASSERT_EQ(vorher.size(), 1);
    for (const auto &[field, wert] : {std::pair{"Buchung.Zahlart", QStringLiteral("KARTE")},
                                      std::pair{"Buchung.Zeit", QStringLiteral("23:50:00")},
                                      std::pair{"Buchung.Umsatz", QStringLiteral("23,8")},
                                      std::pair{"Buchung.Stornos", QStringLiteral("0")}})
        EXPECT_TRUE(has(vorher, field, wert)) << field << "\n" << vorher[0].toStdString();

    imJornalStornieren(rg);
    ASSERT_TRUE(value(QStringLiteral("SELECT ZahlungEingang FROM tbBuchung WHERE BuchungID=?;"), {rg}).isNull());
    bezahlen(rg);
    EXPECT_EQ(jornal(*window, gestern, gestern), vorher);

    // Today: the payment's receipt and the invoice, each with its own sums.
    const QStringList heute = jornal(*window, jetzt, jetzt);
    ASSERT_EQ(heute.size(), 2);
    const QString tag = jetzt.toString(QStringLiteral("dd.MM.yyyy"));
    const QStringList zahlungsBeleg{heute[0]};
    const QStringList rechnung{heute[1]};
    for (const auto &[field, wert] : {std::pair{"Buchung.Zahlart", QStringLiteral("KARTE")},
                                      std::pair{"Buchung.Datum", tag},
                                      std::pair{"Buchung.Umsatz", QStringLiteral("0")},
                                      std::pair{"Buchung.Stornos", QStringLiteral("23,8")}})
        EXPECT_TRUE(has(zahlungsBeleg, field, wert)) << field << "\n" << heute[0].toStdString();
    EXPECT_TRUE(heute[0].split(u'\n').contains(QStringLiteral("rot")));
    for (const auto &[field, wert] : {std::pair{"Buchung.Zahlart", QStringLiteral("BAR")},
                                      std::pair{"Buchung.Datum", tag},
                                      std::pair{"Buchung.Umsatz", QStringLiteral("23,8")},
                                      std::pair{"Buchung.Stornos", QStringLiteral("0")}})
        EXPECT_TRUE(has(rechnung, field, wert)) << field << "\n" << heute[1].toStdString();
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
