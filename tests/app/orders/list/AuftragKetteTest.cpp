// Stock along the carry-forward chain: an article with stock 100 taken through the real order
// editor and the order list's commands (new documents for a customer found in the search, carry
// forward, copy, collective invoice, cancel, delete, book the payment); at the end of each path
// its stock, the notes' marks, the serial number and the lines left.
#include "AuftragListeFixture.h"

#include "GoBDLauf.h"
#include "ModalDriver.h"

#include "common/Globals.h"
#include "common/frmInputBox.h"
#include "orders/AuftragEditorRoutinen.h"
#include "orders/AuftragRoutinen.h"
#include "common/BelegNummern.h"
#include "orders/editor/frmAuftragDetail.h"
#include "orders/list/AuftragStornoRoutinen.h"
#include "orders/list/frmAuftragSammelRechnung.h"
#include "partners/rights/Rechte.h"
#include "reports/frmDatevExport.h"
#include "shell/frmMDIMain.h"
#include "common/LagerBewegung.h"

#include <CaptionEdit.h>
#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <ExportTable.h>
#include <Field.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <QApplication>
#include <QFile>
#include <QScopeGuard>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>

namespace auftraglistetest {
namespace {

class KetteTest : public AuftragListeTest
{
protected:
    void SetUp() override
    {
        AuftragListeTest::SetUp();
        gRechte[Rechte::BelegStorno] = true;
        AuftragEditor::Install(&routinen);
        gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=100, VEMenge=1;"));
        gSearchWildCard = QStringLiteral("%");
    }
    void TearDown() override
    {
        gSearchWildCard.clear();
        AuftragEditor::Install(nullptr);
        AuftragListeTest::TearDown();
    }

public:
    using AuftragListeTest::bestand;
    using AuftragListeTest::click;
    using AuftragListeTest::currentID;
    using AuftragListeTest::gotoBeleg;

    // The next editor: its first working line set to menge (one line of A1 when it has none),
    // then finished.
    static void editor(std::optional<double> menge)
    {
        vyxtest::whenModalOpens([menge](QWidget *dialog) {
            auto *e = qobject_cast<frmAuftragDetail *>(dialog);
            ASSERT_NE(e, nullptr);
            ado::Recordset &rs = *e->WorkingLines();
            if (rs.RecordCount() == 0)
                neueZeile(*e, QStringLiteral("A1"), menge.value_or(1), 10);
            else if (menge) {
                rs.MoveFirst();
                rs.Fields(QStringLiteral("Menge")).setValue(*menge);
                rs.Fields(QStringLiteral("GesamtPreis")).setValue(*menge * 10);
                rs.Update();
            }
            zurLetztenSeite(*e);
            e->mainWizard_FinishClick();
        });
    }
    // Customer 17 found by name in the customer search and taken.
    static void kern(QWidget *search)
    {
        EXPECT_EQ(search->objectName(), QStringLiteral("frmKundenSearch"));
        vyxtest::control<platform::ui::CaptionEdit>(search, QStringLiteral("sevSuchBegriff"))->setText(QStringLiteral("Kern"));
        vyxtest::click(search, QStringLiteral("cmdSearch"));
        vyxtest::click(search, QStringLiteral("cmdOK"));
    }
    // A document of the kind made as a user makes it: its tool in the list, customer 17 found by
    // name in the customer search, the lines set in the editor and finished; the list then
    // stands on it.
    qint32 neu(qint32 kind, const std::function<void(frmAuftragDetail &)> &zeilen)
    {
        vyxtest::whenModalOpens([zeilen](QWidget *search) {
            kern(search);
            vyxtest::whenModalOpens([zeilen](QWidget *dialog) {
                auto *e = qobject_cast<frmAuftragDetail *>(dialog);
                ASSERT_NE(e, nullptr);
                zeilen(*e);
                zurLetztenSeite(*e);
                e->mainWizard_FinishClick();
            });
        });
        const QString code = mdlDezuzorurodu50::GetBelegTypCode(kind);
        click(qPrintable(QStringLiteral("AuftragNew") + code));
        const qint32 id = currentID();
        EXPECT_EQ(value(QStringLiteral("SELECT BelegTyp || KundenNr FROM tbBuchung WHERE BuchungID=?;"), {id}).toString(),
                  code + QStringLiteral("17"));
        window->LoadOPListe();
        return id;
    }
    qint32 neu(qint32 kind, double menge)
    {
        return neu(kind, [menge](frmAuftragDetail &e) { neueZeile(e, QStringLiteral("A1"), menge, 10); });
    }
    // The document carried forward by the tool, its first line's quantity changed or not.
    qint32 weiter(qint32 von, const char *tool, std::optional<double> menge = std::nullopt)
    {
        gotoBeleg(von);
        editor(menge);
        click(tool);
        return value(QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung;")).toInt();
    }
    void storno(qint32 id)
    {
        gotoBeleg(id);
        click("EditStorno");
        EXPECT_TRUE(value(QStringLiteral("SELECT IsStorniert FROM tbBuchung WHERE BuchungID=?;"), {id}).toBool()) << id;
    }
    void loesche(qint32 id)
    {
        gotoBeleg(id);
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("wirklich löschen?"), platform::ui::vbYes);
        click("EditDelete");
        EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE BuchungID=?;"), {id}), 0);
        EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail WHERE BuchungID=?;"), {id}), 0);
    }
    // The payment booked through the open items.
    void bezahle(qint32 id)
    {
        const int row = window->sevOPListe()->FindRow(QStringLiteral("BuchungID"), QString::number(id));
        ASSERT_GT(row, 0);
        window->sevOPListe()->setRow(row);
        vyxtest::whenModalOpens([](QWidget *dialog) {
            auto *box = qobject_cast<frmInputBox *>(dialog);
            ASSERT_NE(box, nullptr);
            box->cmdOK_Click();
        });
        clickOP("FileVerbuchen");
        EXPECT_TRUE(value(QStringLiteral("SELECT IsVerbucht FROM tbBuchung WHERE BuchungID=?;"), {id}).toBool());
    }
    double a1() { return bestand(QStringLiteral("A1")); }
    QString inBeleg(qint32 id)
    {
        return value(QStringLiteral("SELECT IsInBeleg FROM tbBuchung WHERE BuchungID=?;"), {id}).toString();
    }

    // "<kind>:<number>" of the serial number's sale, ":0" once released.
    QString serie(const QString &sn)
    {
        return value(QStringLiteral("SELECT COALESCE(BelegTyp, '') || ':' || BelegNr || (CASE WHEN VKDatum IS NULL THEN '' "
                                    "ELSE ' verkauft' END) FROM tbArtikelSerienNummern WHERE ArtikelSN=?;"),
                     {sn})
            .toString();
    }
    // The customer's open delivery notes billed in one collective invoice through its dialog and
    // the editor, nothing printed; the invoice's BuchungID, listed.
    qint32 sammelRechnung()
    {
        frmAuftragSammelRechnung dialog;
        vyxtest::whenModalOpens([](QWidget *dialog) {
            auto *e = qobject_cast<frmAuftragDetail *>(dialog);
            ASSERT_NE(e, nullptr);
            vyxtest::whenModalOpens([](QWidget *choice) { vyxtest::click(choice, QStringLiteral("cmdCancel")); });
            zurLetztenSeite(*e);
            e->mainWizard_FinishClick();
        });
        dialog.cmdOK_Click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        window->LoadAuftraege();
        window->LoadOPListe();
        return value(QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung WHERE SourceBelegTyp='SR';")).toInt();
    }

    // The other station: the program's own routines run on a second connection to the company.
    void andereStationTut(const std::function<void()> &work)
    {
        const auto eigene = gConnection;
        const auto andere = andereStation();
        gConnection = andere;
        const auto zurueck = qScopeGuard([&] {
            gConnection = eigene;
            andere->Close();
        });
        work();
    }
    // The other station cancels the document as the order list does.
    void storniertAndereStation(qint32 id)
    {
        andereStationTut([id] { AuftragStornoRoutinen::StorniereAuftrag(id, 1, QStringLiteral("Chef"), QStringLiteral("Irrtum")); });
    }
    // The next editor: its first working line set to menge and the last page reached; then
    // meanwhile runs, Finish is refused with meldung and the editor cancelled.
    void editorAbgelehnt(double menge, const std::function<void()> &meanwhile, const QString &meldung)
    {
        vyxtest::whenModalOpens([this, menge, meanwhile, meldung](QWidget *dialog) {
            auto *e = qobject_cast<frmAuftragDetail *>(dialog);
            ASSERT_NE(e, nullptr);
            ado::Recordset &rs = *e->WorkingLines();
            rs.MoveFirst();
            rs.Fields(QStringLiteral("Menge")).setValue(menge);
            rs.Fields(QStringLiteral("GesamtPreis")).setValue(menge * 10);
            rs.Update();
            zurLetztenSeite(*e);
            meanwhile();
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                                  meldung + QStringLiteral("\r\n\r\nIhre Änderungen wurden nicht übernommen."),
                                  platform::ui::vbOK);
            e->mainWizard_FinishClick();
            EXPECT_FALSE(gAuftragDetail.bOK);
            e->mainWizard_CloseClick();
        });
    }
    // An editor must not open: one that does is cancelled and fails the test. Give the number
    // of such drivers still waiting (1: none opened).
    static void keinEditor()
    {
        vyxtest::whenModalOpens([](QWidget *dialog) {
            ADD_FAILURE() << "opened: " << dialog->objectName().toStdString();
            if (auto *e = qobject_cast<frmAuftragDetail *>(dialog))
                e->mainWizard_CloseClick();
        }, 100000);
    }
    QString name(qint32 id)
    {
        return value(QStringLiteral("SELECT IIF(BelegTyp='RG', 'Rechnung', 'Lieferschein') || ' Nr. ' || BelegNr FROM tbBuchung "
                                    "WHERE BuchungID=?;"),
                     {id})
            .toString();
    }
    // The document's lines as "<quantity>:<DATEV revenue>".
    QStringList zeilen(qint32 id)
    {
        QStringList out;
        ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT Menge, Datev_Umsatz FROM tbBuchungDetail WHERE BuchungID=? ORDER BY Pos;"), gConnection,
                ado::adOpenStatic, ado::adLockReadOnly, {id});
        for (; !rs.Eof(); rs.MoveNext())
            out << rs.Fields(0).Value().toString() + u':' + rs.Fields(1).Value().toString();
        return out;
    }
    // The stock protocol of A1 as "<action> <quantity>".
    QStringList protokoll()
    {
        QStringList out;
        ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT Aktion, Menge FROM tbArtikelLagerProtokoll WHERE EAN='A1' ORDER BY ID;"), gConnection,
                ado::adOpenStatic, ado::adLockReadOnly);
        for (; !rs.Eof(); rs.MoveNext())
            out << rs.Fields(0).Value().toString() + u' ' + rs.Fields(1).Value().toString();
        return out;
    }

    // A new document of the kind for customer 17 through its tool and the customer search, A1 ×
    // menge entered; with the last page reached, meanwhile runs (gets the new BuchungID) and
    // Finish is refused with abgelehnt; then Cancel, which says verworfen when not empty.
    void neuAbgebrochen(qint32 kind, double menge, const std::function<void(qint32)> &meanwhile,
                        const std::function<QString(qint32)> &abgelehnt, const std::function<QString(qint32)> &verworfen)
    {
        vyxtest::whenModalOpens([=, this](QWidget *search) {
            kern(search);
            vyxtest::whenModalOpens([=, this](QWidget *dialog) {
                auto *e = qobject_cast<frmAuftragDetail *>(dialog);
                ASSERT_NE(e, nullptr);
                neueZeile(*e, QStringLiteral("A1"), menge, 10);
                zurLetztenSeite(*e);
                const qint32 id = e->BuchungID();
                meanwhile(id);
                dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                                      abgelehnt(id) + QStringLiteral("\r\n\r\nIhre Änderungen wurden nicht übernommen."),
                                      platform::ui::vbOK);
                e->mainWizard_FinishClick();
                EXPECT_FALSE(gAuftragDetail.bOK);
                if (const QString text = verworfen(id); !text.isEmpty())
                    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                                          text + QStringLiteral("\r\n\r\nDer Auftrag wurde nicht gelöscht."), platform::ui::vbOK);
                e->mainWizard_CloseClick();
            });
        });
        click(qPrintable(QStringLiteral("AuftragNew") + mdlDezuzorurodu50::GetBelegTypCode(kind)));
    }
    // The other station saves the delivery note or invoice id with its one A1 line at menge, as
    // the editor's save writes it: the line in place, the head's totals, the stock moved by the
    // difference.
    void gespeichertAndereStation(qint32 id, double menge)
    {
        andereStationTut([&] {
            ado::TransactionGuard transaction(*gConnection);
            const double vorher = value(QStringLiteral("SELECT Menge FROM tbBuchungDetail WHERE BuchungID=?;"), {id}).toDouble();
            gConnection->Execute(QStringLiteral("UPDATE tbBuchungDetail SET Menge=?, GesamtPreis=?, GesamtPreisBrutto=?, "
                                                "Datev_Umsatz=? WHERE BuchungID=?;"),
                                 {menge, menge * 10, menge * 11.9, menge * 11.9, id});
            gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET Netto=?, Ust=?, Brutto=? WHERE BuchungID=?;"),
                                 {menge * 10, menge * 1.9, menge * 11.9, id});
            mdlDezuzorurodu50::UpdateLagerBestand(QStringLiteral("Auftrag"), QStringLiteral("A1"), std::abs(menge - vorher),
                                                  menge < vorher, false, QString());
            transaction.commit();
        });
    }
    // The lines of the period the DATEV export lists, as "<BelegNr>:<Buchungstext>", and the
    // lines of invoices the GoBD export writes for it, as "<BelegNr>:<EAN>".
    QStringList datev(const QDate &von, const QDate &bis,
                      std::initializer_list<const char *> keys = {"BelegNr", "Buchungstext"}, QChar separator = u':')
    {
        frmDatevExport export_(*main);
        export_.Form_Load();
        export_.szDatumVon = von.toString(QStringLiteral("dd.MM.yyyy"));
        export_.szDatumBis = bis.toString(QStringLiteral("dd.MM.yyyy"));
        export_.LoadDatevBuchungen();
        QStringList out;
        for (int row = 1; row <= export_.sevDatev()->rowCount(); ++row) {
            QStringList cells;
            for (const char *key : keys)
                cells << export_.sevDatev()->CellText(row, QString::fromLatin1(key));
            out << cells.join(separator);
        }
        export_.Form_QueryUnload();
        return out;
    }
    // A line of the article ean added to the document in the editor, as the list opens it.
    void zeileDazu(qint32 id, const QString &ean, double menge, double preis)
    {
        gotoBeleg(id);
        vyxtest::whenModalOpens([ean, menge, preis](QWidget *dialog) {
            auto *e = qobject_cast<frmAuftragDetail *>(dialog);
            ASSERT_NE(e, nullptr);
            neueZeile(*e, ean, menge, preis);
            zurLetztenSeite(*e);
            e->mainWizard_FinishClick();
        });
        click("FileOpen");
    }
    QStringList gobd(const QDate &von, const QDate &bis)
    {
        const VyxGoBDExport::ExportTable table(VyxGoBDExport::TableId::RechnungDetail);
        QStringList out;
        const auto rs = gConnection->Execute(table.Query(), table.Parameters(von, bis));
        for (; !rs->Eof(); rs->MoveNext())
            out << rs->Fields(QStringLiteral("BelegNr")).Value().toString() + u':' + rs->Fields(QStringLiteral("EAN")).Value().toString();
        return out;
    }

    // The tax-audit export of the period through its wizard, without the articles: the data
    // lines of each of its document files, by file name.
    std::map<QString, QStringList> gobdSatz(const QDate &von, const QDate &bis)
    {
        const QString folder = firmatest::GoBDExportDesZeitraums(env.path(QStringLiteral("GoBD")), von, bis);
        std::map<QString, QStringList> files;
        for (const char *name : {"Rechnung", "RechnungDetail", "Gutschrift", "GutschriftDetail", "Kunden"}) {
            QFile file(folder + QLatin1String(name) + QStringLiteral(".csv"));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
            QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            if (!lines.isEmpty())
                lines.removeFirst();
            files[QLatin1String(name)] = lines;
        }
        return files;
    }

    AuftragEditorRoutinen routinen;
};

// Works the popup menus that open from now on as a user's keys do: in each menu the entry named
// next is selected and Enter pressed, which opens its sub-menu or, for the last one, runs it.
// done turns true once the last entry ran.
void imMenue(QStringList pfad, bool *done)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, pfad, done]() mutable {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction *entry = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->objectName() == pfad.front() && action->isVisible())
                entry = action;
        }
        if (!entry)
            return; // the sub-menu is still opening
        EXPECT_TRUE(entry->isEnabled()) << pfad.front().toStdString();
        pfad.removeFirst();
        if (pfad.isEmpty()) {
            timer->stop();
            timer->deleteLater();
        }
        menu->setActiveAction(entry);
        QTest::keyClick(menu, Qt::Key_Return);
        if (pfad.isEmpty())
            *done = true;
    });
    timer->start();
}

// "Weiterführen" opens its sub-menu from the toolbar button, from Bearbeiten in the menu bar and
// from the list's context menu; an offer goes through it to an order, a delivery note and an
// invoice, and the stock moves once, with the delivery note.
TEST_F(KetteTest, AnOfferIsCarriedToAnInvoiceThroughTheMenus)
{
    openWindow();
    platform::ui::CommandBar *bar = window->mainToolBar();
    bar->RecalcLayout();
    const qint32 ag = neu(2, 5);
    ASSERT_EQ(a1(), 100);

    // The toolbar's "Weiterführen" drops its sub-menu down: "Kunden Bestellung".
    auto *toolbar = bar->findChild<QToolBar *>(QStringLiteral("tbDefault"));
    ASSERT_NE(toolbar, nullptr);
    auto *button = toolbar->findChild<QToolButton *>(QStringLiteral("EditAuftragTo"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Weiterführen"));
    ASSERT_NE(button->defaultAction()->menu(), nullptr);
    gotoBeleg(ag);
    editor(std::nullopt);
    bool done = false;
    imMenue({QStringLiteral("AddToBS")}, &done);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(done);
    const qint32 bs = value(QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung;")).toInt();
    EXPECT_EQ(value(QStringLiteral("SELECT BelegTyp FROM tbBuchung WHERE BuchungID=?;"), {bs}).toString(),
              QStringLiteral("BS"));
    EXPECT_TRUE(inBeleg(ag).startsWith(QStringLiteral("BS")));
    EXPECT_EQ(a1(), 100);

    // Bearbeiten › "Auftrag weiterführen" › "Lieferschein".
    auto *menuBar = bar->findChild<QMenuBar *>(QStringLiteral("menuBar"));
    ASSERT_NE(menuBar, nullptr);
    QAction *bearbeiten = nullptr;
    for (QAction *action : menuBar->actions()) {
        if (action->objectName() == QLatin1String("mnuEdit"))
            bearbeiten = action;
    }
    ASSERT_NE(bearbeiten, nullptr);
    gotoBeleg(bs);
    editor(std::nullopt);
    done = false;
    imMenue({QStringLiteral("EditAuftragTo"), QStringLiteral("AddToLS")}, &done);
    menuBar->setActiveAction(bearbeiten);
    ASSERT_TRUE(QTest::qWaitFor([&done] { return done; }, 30000));
    const qint32 ls = value(QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung;")).toInt();
    EXPECT_EQ(value(QStringLiteral("SELECT BelegTyp FROM tbBuchung WHERE BuchungID=?;"), {ls}).toString(),
              QStringLiteral("LS"));
    EXPECT_TRUE(inBeleg(bs).startsWith(QStringLiteral("LS")));
    EXPECT_EQ(a1(), 95);

    // A right click on the delivery note › "Auftrag weiterführen" › "Rechnung".
    gotoBeleg(ls);
    auto *view = qobject_cast<QTableView *>(window->sevAuftrag()->view());
    ASSERT_NE(view, nullptr);
    int spalte = 0;
    while (view->isColumnHidden(spalte))
        ++spalte;
    const QRect zeile = view->visualRect(view->model()->index(window->sevAuftrag()->row() - 1, spalte));
    ASSERT_FALSE(zeile.isEmpty());
    editor(std::nullopt);
    done = false;
    imMenue({QStringLiteral("EditAuftragTo"), QStringLiteral("AddToRG")}, &done);
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, zeile.center());
    ASSERT_TRUE(done);
    const qint32 rg = value(QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung;")).toInt();
    EXPECT_EQ(value(QStringLiteral("SELECT BelegTyp FROM tbBuchung WHERE BuchungID=?;"), {rg}).toString(),
              QStringLiteral("RG"));
    EXPECT_TRUE(inBeleg(ls).startsWith(QStringLiteral("RG")));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail WHERE BuchungID=?;"), {rg}), 1);
    EXPECT_EQ(a1(), 95);
    EXPECT_EQ(dialogs.pending(), 0u);
}

TEST_F(KetteTest, StockFollowsEveryPathAlongTheChain)
{
    struct Pfad
    {
        const char *name;
        std::function<void(KetteTest &)> run;
        double bestand;
    };
    const Pfad pfade[] = {
        {"LS 5", [](KetteTest &t) { t.neu(3, 5); }, 95},
        {"LS 5 storniert", [](KetteTest &t) { t.storno(t.neu(3, 5)); }, 100},
        {"LS 5 -> RG", [](KetteTest &t) {
             const qint32 ls = t.neu(3, 5);
             t.weiter(ls, "AddToRG");
             EXPECT_TRUE(t.inBeleg(ls).startsWith(QStringLiteral("RG")));
         }, 95},
        {"LS 5 -> RG storniert, LS erneut berechnet", [](KetteTest &t) {
             const qint32 ls = t.neu(3, 5);
             t.storno(t.weiter(ls, "AddToRG"));
             EXPECT_EQ(t.inBeleg(ls), QString());
             EXPECT_EQ(t.a1(), 95);
             t.weiter(ls, "AddToRG");
         }, 95},
        {"LS 5 -> RG storniert, LS storniert", [](KetteTest &t) {
             const qint32 ls = t.neu(3, 5);
             t.storno(t.weiter(ls, "AddToRG"));
             t.storno(ls);
         }, 100},
        {"LS 5 -> RG 7 storniert", [](KetteTest &t) {
             const qint32 ls = t.neu(3, 5);
             const qint32 rg = t.weiter(ls, "AddToRG", 7);
             EXPECT_EQ(t.a1(), 93);
             t.storno(rg);
         }, 95},
        {"LS 5 gelöscht", [](KetteTest &t) { t.loesche(t.neu(3, 5)); }, 100},
        {"LS storniert, gelöscht", [](KetteTest &t) {
             const qint32 ls = t.neu(3, 5);
             t.storno(ls);
             t.loesche(ls);
         }, 100},
        {"AG -> RG 2 bezahlt -> GS storniert", [](KetteTest &t) {
             const qint32 rg = t.weiter(t.neu(2, 2), "AddToRG");
             EXPECT_EQ(t.a1(), 98);
             t.bezahle(rg);
             const qint32 gs = t.weiter(rg, "AddToGS");
             EXPECT_EQ(t.a1(), 100);
             t.storno(gs);
         }, 98},
        {"AG 4 -> LS", [](KetteTest &t) {
             const qint32 ag = t.neu(2, 4);
             EXPECT_EQ(t.a1(), 100);
             t.weiter(ag, "AddToLS");
             EXPECT_TRUE(t.inBeleg(ag).startsWith(QStringLiteral("LS")));
         }, 96},
        {"LS 5 kopiert, Kopie storniert", [](KetteTest &t) {
             const qint32 ls = t.neu(3, 5);
             t.gotoBeleg(ls);
             editor(std::nullopt);
             t.click("EditCopy");
             const qint32 kopie = t.currentID();
             EXPECT_NE(kopie, ls);
             EXPECT_EQ(t.a1(), 90);
             t.storno(kopie);
         }, 95},
        {"LS 5 und LS 3 -> Sammelrechnung storniert", [](KetteTest &t) {
             const qint32 ls5 = t.neu(3, 5);
             const qint32 ls3 = t.neu(3, 3);
             const qint32 rg = t.sammelRechnung();
             EXPECT_EQ(t.a1(), 92);
             EXPECT_EQ(t.inBeleg(ls5), t.inBeleg(ls3));
             EXPECT_TRUE(t.inBeleg(ls5).startsWith(QStringLiteral("RG")));
             t.storno(rg);
             EXPECT_EQ(t.inBeleg(ls5), QString());
             EXPECT_EQ(t.inBeleg(ls3), QString());
         }, 92},
        {"RG mit 2, -1 und 0 storniert", [](KetteTest &t) {
             t.storno(t.neu(1, [](frmAuftragDetail &e) {
                 neueZeile(e, QStringLiteral("A1"), 2, 10);
                 neueZeile(e, QStringLiteral("A2"), -1, 10);
                 neueZeile(e, QStringLiteral("A3"), 0, 10);
             }));
             EXPECT_EQ(t.bestand(QStringLiteral("A2")), 100);
             EXPECT_EQ(t.bestand(QStringLiteral("A3")), 100);
         }, 100},
        {"Seriennummer: LS -> RG storniert, LS storniert", [](KetteTest &t) {
             const qint32 ls = t.neu(3, [](frmAuftragDetail &e) {
                 neueZeile(e, QStringLiteral("A1"), 1, 10);
                 e.WorkingLines()->Fields(QStringLiteral("SerienNummer")).setValue(QStringLiteral("SN-7"));
                 e.WorkingLines()->Update();
             });
             EXPECT_TRUE(t.serie(QStringLiteral("SN-7")).endsWith(QStringLiteral(" verkauft")));
             const qint32 rg = t.weiter(ls, "AddToRG");
             EXPECT_TRUE(t.serie(QStringLiteral("SN-7")).startsWith(QStringLiteral("RG:"))) << t.serie(QStringLiteral("SN-7")).toStdString();
             t.storno(rg);
             EXPECT_TRUE(t.serie(QStringLiteral("SN-7")).endsWith(QStringLiteral(" verkauft")));
             EXPECT_EQ(t.a1(), 99);
             t.storno(ls);
             EXPECT_EQ(t.serie(QStringLiteral("SN-7")), QStringLiteral(":0"));
         }, 100},
    };
    for (const Pfad &p : pfade) {
        SCOPED_TRACE(p.name);
        gConnection->Execute(QStringLiteral("DELETE FROM tbBuchung;"));
        gConnection->Execute(QStringLiteral("DELETE FROM tbBuchungDetail;"));
        gConnection->Execute(QStringLiteral("DELETE FROM tbArtikelSerienNummern;"));
        gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=100;"));
        openWindow();
        p.run(*this);
        EXPECT_EQ(bestand(QStringLiteral("A1")), p.bestand);
        EXPECT_EQ(dialogs.pending(), 0u);
        main->UnloadForm(window);
    }
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail d WHERE NOT EXISTS "
                                    "(SELECT 1 FROM tbBuchung b WHERE b.BuchungID=d.BuchungID);")),
              0);
}


// An invoice the other station cancelled (with the program's own cancellation, or writing only
// its state, its DATEV columns and the stock) or paid: "Öffnen" on the list not read again
// refuses it naming it; one changed so while its editor is open is refused at Finish. Its
// lines, their DATEV revenue and the stock stay as the other station left them.
TEST_F(KetteTest, AnInvoiceCancelledOrPaidElsewhereIsNeitherOpenedNorSaved)
{
    openWindow();
    const qint32 rg1 = neu(1, 2);
    ASSERT_EQ(a1(), 98);
    storniertAndereStation(rg1);
    ASSERT_EQ(a1(), 100);
    gotoBeleg(rg1);
    keinEditor();
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), name(rg1) + QStringLiteral(" wurde inzwischen storniert."),
                          platform::ui::vbOK);
    click("FileOpen");
    EXPECT_EQ(vyxtest::dropWaitingModalDrivers(), 1);
    EXPECT_EQ(a1(), 100);
    // Its line keeps the DATEV turnover it was booked with; the cancellation's day books it back.
    EXPECT_EQ(zeilen(rg1), QStringList{QStringLiteral("2:23,8")});

    const auto other = andereStation();
    struct Fall
    {
        const char *name;
        const char *meldung;
        std::function<void(qint32)> run;
        double bestand;
        bool verbucht;
        // The lines' DATEV turnover as before: paid, or cancelled by the program, which books
        // the reversal in the period of the cancellation.
        bool datevWieVorher;
    };
    const Fall faelle[] = {
        {"cancelled, state and DATEV only", " wurde inzwischen storniert.",
         [&](qint32 id) {
             other->Execute(QStringLiteral("UPDATE tbBuchung SET IsStorniert=-1 WHERE BuchungID=?;"), {id});
             other->Execute(QStringLiteral("UPDATE tbBuchungDetail SET Datev_Umsatz=0 WHERE BuchungID=?;"), {id});
             other->Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=IstBestand+2 WHERE EAN='A1';"));
         },
         100, false, false},
        {"cancelled by the program", " wurde inzwischen storniert.",
         [&](qint32 id) { storniertAndereStation(id); },
         100, false, true},
        {"paid", " wurde inzwischen bezahlt.",
         [&](qint32 id) {
             other->Execute(QStringLiteral("UPDATE tbBuchung SET IsVerbucht=-1, ZahlungEingang=? WHERE BuchungID=?;"),
                            {ado::Variant(QDate::currentDate()), id});
         },
         98, true, true},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=100;"));
        const qint32 rg = neu(1, 2);
        ASSERT_EQ(a1(), 98);
        gotoBeleg(rg);
        const QString beleg = name(rg);
        const QStringList vorher = zeilen(rg);
        editorAbgelehnt(3, [&] { f.run(rg); }, beleg + QString::fromUtf8(f.meldung));
        click("FileOpen");
        EXPECT_EQ(a1(), f.bestand);
        EXPECT_EQ(zeilen(rg), f.datevWieVorher ? vorher : QStringList{QStringLiteral("2:0")});
        EXPECT_EQ(value(QStringLiteral("SELECT IsVerbucht FROM tbBuchung WHERE BuchungID=?;"), {rg}).toBool(), f.verbucht);
        EXPECT_EQ(value(QStringLiteral("SELECT IsStorniert FROM tbBuchung WHERE BuchungID=?;"), {rg}).toBool(), !f.verbucht);
    }
    other->Close();
    EXPECT_EQ(dialogs.pending(), 0u);
}

// A delivery note deleted, cancelled or billed by the other station while the invoice made from
// it is in the editor: Finish is refused naming the note, no invoice stays, the stock is what
// the other station left.
TEST_F(KetteTest, AnInvoiceFromANoteGoneMeanwhileIsRefusedNamingTheNote)
{
    const auto other = andereStation();
    struct Fall
    {
        const char *name;
        const char *meldung;
        std::function<void(qint32)> run;
        double bestand;
    };
    const Fall faelle[] = {
        {"deleted", " ist nicht mehr vorhanden.",
         [&](qint32 id) { andereStationTut([&] { AuftragStornoRoutinen::LoescheAuftrag(id); }); }, 100},
        {"cancelled", " wurde inzwischen storniert.",
         [&](qint32 id) { storniertAndereStation(id); },
         100},
        {"billed", " wurde inzwischen in Rechnung Nr. 77 weitergeführt.",
         [&](qint32 id) { other->Execute(QStringLiteral("UPDATE tbBuchung SET IsInBeleg='RG77' WHERE BuchungID=?;"), {id}); },
         98},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        gConnection->Execute(QStringLiteral("DELETE FROM tbBuchung;"));
        gConnection->Execute(QStringLiteral("DELETE FROM tbBuchungDetail;"));
        gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=100;"));
        openWindow();
        const qint32 ls = neu(3, 2);
        ASSERT_EQ(a1(), 98);
        const QString note = name(ls);
        gotoBeleg(ls);
        editorAbgelehnt(2, [&] { f.run(ls); }, note + QString::fromUtf8(f.meldung));
        click("AddToRG");
        EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE BelegTyp='RG';")), 0);
        EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail d WHERE NOT EXISTS "
                                        "(SELECT 1 FROM tbBuchung b WHERE b.BuchungID=d.BuchungID);")),
                  0);
        EXPECT_EQ(a1(), f.bestand);
        EXPECT_EQ(dialogs.pending(), 0u);
        main->UnloadForm(window);
    }
    other->Close();
}

// Carrying forward, billing notes together and saving a document again write protocol rows
// only for what moved: none for lines taken over as they were, one for a changed quantity.
TEST_F(KetteTest, TheStockProtocolShowsTheMovementsThatHappened)
{
    openWindow();
    const qint32 ls = neu(3, 5);
    const QStringList nachLieferschein = protokoll();
    ASSERT_EQ(nachLieferschein, QStringList{QStringLiteral("Lagerabgang 5")});
    weiter(ls, "AddToRG");
    EXPECT_EQ(protokoll(), nachLieferschein);
    EXPECT_EQ(a1(), 95);

    const qint32 ls3 = neu(3, 3);
    gotoBeleg(ls3);
    editor(std::nullopt);
    click("FileOpen");
    EXPECT_EQ(protokoll().size(), 2);
    gotoBeleg(ls3);
    editor(4);
    click("FileOpen");
    EXPECT_EQ(protokoll().mid(2), QStringList{QStringLiteral("Lagerabgang 1")});
    EXPECT_EQ(a1(), 91);
    gotoBeleg(ls3);
    editor(2);
    click("FileOpen");
    EXPECT_EQ(protokoll().mid(3), QStringList{QStringLiteral("Lagerzugang 2")});
    EXPECT_EQ(a1(), 93);

    neu(3, 1);
    const int vorher = protokoll().size();
    sammelRechnung();
    EXPECT_EQ(protokoll().size(), vorher);
    EXPECT_EQ(a1(), 92);
    EXPECT_EQ(dialogs.pending(), 0u);
}

// Delivery note 2, A1 × 2 out of 15; while the invoice carried from it is in the editor the other
// station saves the note with 5. Finish is refused naming the note and the invoice goes; carried
// again, the invoice bills the 5, the note is marked, and cancelling both restores the 15. The
// same for a collective invoice whose second note is saved meanwhile.
TEST_F(KetteTest, AnInvoiceBillsItsNotesAsTheyStandOrIsRefusedNamingTheNote)
{
    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=15 WHERE EAN='A1';"));
    openWindow();
    const qint32 ls = neu(3, 2);
    ASSERT_EQ(a1(), 13);
    gotoBeleg(ls);
    editorAbgelehnt(2, [&] { gespeichertAndereStation(ls, 5); },
                    name(ls) + QStringLiteral(" wurde inzwischen an einem anderen Arbeitsplatz geändert."));
    click("AddToRG");
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE BelegTyp='RG';")), 0);
    EXPECT_EQ(inBeleg(ls), QString());
    EXPECT_EQ(a1(), 10);

    const qint32 rg = weiter(ls, "AddToRG");
    EXPECT_EQ(zeilen(rg).size(), 1);
    EXPECT_TRUE(zeilen(rg).value(0).startsWith(QStringLiteral("5:"))) << zeilen(rg).join(u' ').toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT Brutto FROM tbBuchung WHERE BuchungID=?;"), {rg}).toDouble(), 59.5);
    EXPECT_EQ(inBeleg(ls), QStringLiteral("RG") + value(QStringLiteral("SELECT BelegNr FROM tbBuchung WHERE BuchungID=?;"), {rg}).toString());
    EXPECT_EQ(a1(), 10);
    storno(rg);
    EXPECT_EQ(a1(), 10);
    storno(ls);
    EXPECT_EQ(a1(), 15);

    // The collective invoice: its notes are marked only by its save.
    const qint32 erste = neu(3, 1);
    const qint32 zweite = neu(3, 3);
    ASSERT_EQ(a1(), 11);
    {
        frmAuftragSammelRechnung dialog;
        editorAbgelehnt(1, [&] {
            EXPECT_EQ(inBeleg(erste), QString());
            gespeichertAndereStation(zweite, 4);
        }, name(zweite) + QStringLiteral(" wurde inzwischen an einem anderen Arbeitsplatz geändert."));
        dialog.cmdOK_Click();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(anzahl(QStringLiteral("SELECT COUNT(*) FROM tbBuchung WHERE BelegTyp='RG' AND IsStorniert=0;")), 0);
    EXPECT_EQ(inBeleg(erste), QString());
    EXPECT_EQ(inBeleg(zweite), QString());
    EXPECT_EQ(a1(), 10);
    const qint32 sammel = sammelRechnung();
    EXPECT_EQ(zeilen(sammel).size(), 2);
    EXPECT_TRUE(zeilen(sammel).value(1).startsWith(QStringLiteral("4:"))) << zeilen(sammel).join(u' ').toStdString();
    EXPECT_EQ(a1(), 10);
    storno(sammel);
    storno(erste);
    storno(zweite);
    EXPECT_EQ(a1(), 15);
    EXPECT_EQ(dialogs.pending(), 0u);
}

// A new invoice stored as its editor opens, then paid, cancelled, carried forward or saved by the
// other station: Finish is refused, and Cancel leaves it as the other station left it, naming it;
// the next invoice takes the next number. Left alone, Cancel removes it and its number is given
// again.
TEST_F(KetteTest, ANewDocumentAbandonedIsRemovedOnlyWhileItStandsAsTheEditorMadeIt)
{
    openWindow();
    const auto other = andereStation();
    const auto nummer = [this](qint32 id) {
        return value(QStringLiteral("SELECT BelegNr FROM tbBuchung WHERE BuchungID=?;"), {id}).toInt();
    };
    const auto letzteNummer = [this] { return value(QStringLiteral("SELECT COALESCE(MAX(BelegNr), 0) FROM tbBuchung WHERE BelegTyp='RG';")).toInt(); };
    struct Fall
    {
        const char *name;
        std::function<void(qint32)> run;
        const char *meldung;
        const char *spalten;   // what the other station left: IsVerbucht, IsStorniert, IsInBeleg
    };
    const Fall faelle[] = {
        {"paid",
         [&](qint32 id) {
             other->Execute(QStringLiteral("UPDATE tbBuchung SET IsVerbucht=-1, ZahlungEingang=? WHERE BuchungID=?;"),
                            {ado::Variant(QDate::currentDate()), id});
         },
         " wurde inzwischen bezahlt.", "-1:0:"},
        {"cancelled", [&](qint32 id) { storniertAndereStation(id); }, " wurde inzwischen storniert.", "0:-1:"},
        {"carried forward",
         [&](qint32 id) { other->Execute(QStringLiteral("UPDATE tbBuchung SET IsInBeleg='GS9' WHERE BuchungID=?;"), {id}); },
         " wurde inzwischen in Gutschrift Nr. 9 weitergeführt.", "0:0:GS9"},
        {"saved", [&](qint32 id) {
             other->Execute(QStringLiteral("UPDATE tbBuchung SET Beschreibung='Lieferung Lager' WHERE BuchungID=?;"), {id});
         },
         " wurde inzwischen an einem anderen Arbeitsplatz geändert.", "0:0:"},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        qint32 rg = 0;
        const qint32 vorher = letzteNummer();
        const auto meldung = [&](qint32 id) {
            rg = id;
            return QStringLiteral("Rechnung Nr. %1").arg(nummer(id)) + QString::fromUtf8(f.meldung);
        };
        neuAbgebrochen(1, 2, f.run, meldung, meldung);
        ASSERT_NE(rg, 0);
        EXPECT_EQ(nummer(rg), vorher + 1);
        EXPECT_EQ(value(QStringLiteral("SELECT IsVerbucht || ':' || IsStorniert || ':' || IsInBeleg FROM tbBuchung WHERE "
                                       "BuchungID=?;"),
                        {rg})
                      .toString(),
                  QString::fromUtf8(f.spalten));
        EXPECT_EQ(a1(), 100);
        EXPECT_EQ(nummer(neu(1, 1)), vorher + 2);
        storno(currentID());
    }

    // Nobody touched it: it goes, and its number is the next one's.
    const qint32 vorher = letzteNummer();
    vyxtest::whenModalOpens([](QWidget *search) {
        kern(search);
        vyxtest::whenModalOpens([](QWidget *dialog) {
            auto *e = qobject_cast<frmAuftragDetail *>(dialog);
            ASSERT_NE(e, nullptr);
            neueZeile(*e, QStringLiteral("A1"), 2, 10);
            zurLetztenSeite(*e);
            e->mainWizard_CloseClick();
        });
    });
    click("AuftragNewRG");
    EXPECT_EQ(letzteNummer(), vorher);
    EXPECT_EQ(nummer(neu(1, 1)), vorher + 1);
    EXPECT_EQ(dialogs.pending(), 0u);
    other->Close();
}

// An invoice whose head total, one of its lines or both the other station changed in place while
// its editor was open: Finish says so plainly, naming it, before anything is written; head,
// lines and stock stay as the other station left them.
TEST_F(KetteTest, ADocumentChangedInPlaceElsewhereIsRefusedBeforeAnythingIsWritten)
{
    openWindow();
    const auto other = andereStation();
    const struct
    {
        const char *name;
        bool kopf;
        bool zeile;
    } faelle[] = {{"head", true, false}, {"line", false, true}, {"head and line", true, true}};
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET IstBestand=100;"));
        const qint32 rg = neu(1, 2);
        ASSERT_EQ(a1(), 98);
        gotoBeleg(rg);
        editorAbgelehnt(3, [&] {
            if (f.kopf)
                other->Execute(QStringLiteral("UPDATE tbBuchung SET Brutto=99.99 WHERE BuchungID=?;"), {rg});
            if (f.zeile)
                other->Execute(QStringLiteral("UPDATE tbBuchungDetail SET Menge=4 WHERE BuchungID=?;"), {rg});
        }, name(rg) + QStringLiteral(" wurde inzwischen an einem anderen Arbeitsplatz geändert."));
        click("FileOpen");
        EXPECT_EQ(a1(), 98);
        EXPECT_EQ(value(QStringLiteral("SELECT Brutto FROM tbBuchung WHERE BuchungID=?;"), {rg}).toDouble(),
                  f.kopf ? 99.99 : 23.8);
        EXPECT_EQ(value(QStringLiteral("SELECT Menge FROM tbBuchungDetail WHERE BuchungID=?;"), {rg}).toDouble(), f.zeile ? 4 : 2);
        EXPECT_EQ(protokoll().size(), 1);
        gConnection->Execute(QStringLiteral("DELETE FROM tbArtikelLagerProtokoll;"));
    }
    EXPECT_EQ(dialogs.pending(), 0u);
    other->Close();
}

// An invoice dated a month ago, its lines booked then, saved again today unchanged and then with
// a line added: its lines keep their day, the new one is booked today. The DATEV export of last
// month gives the same bookings after the change as before it and this month's has the new
// line; the GoBD export, which writes documents by their date, has all of it in last month.
TEST_F(KetteTest, ADocumentSavedAgainKeepsEachBookingInThePeriodOfItsDay)
{
    openWindow();
    const QDate heute = QDate::currentDate();
    const QDate damals = heute.addMonths(-1);
    const QDate monat(heute.year(), heute.month(), 1);
    const QDate vormonat = monat.addMonths(-1);
    const qint32 rg = neu(1, 2);
    gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET Datum=? WHERE BuchungID=?;"), {damals, rg});
    gConnection->Execute(QStringLiteral("UPDATE tbBuchungDetail SET Datum=? WHERE BuchungID=?;"), {damals, rg});
    // The list shows last month as well.
    window->m_szDatumVon = vormonat.toString(QStringLiteral("dd.MM.yyyy"));
    window->LoadAuftraege();
    const QString nr = value(QStringLiteral("SELECT BelegNr FROM tbBuchung WHERE BuchungID=?;"), {rg}).toString();
    const QStringList eineZeile{nr + QStringLiteral(":A1")};
    ASSERT_EQ(gobd(vormonat, monat.addDays(-1)), eineZeile);
    const QStringList datevVorher = datev(vormonat, monat.addDays(-1));
    ASSERT_EQ(datevVorher.size(), 1);

    gotoBeleg(rg);
    editor(std::nullopt);
    click("FileOpen");
    EXPECT_EQ(value(QStringLiteral("SELECT Datum FROM tbBuchungDetail WHERE BuchungID=?;"), {rg}).toDate(), damals);
    EXPECT_EQ(datev(vormonat, monat.addDays(-1)), datevVorher);
    EXPECT_EQ(datev(monat, heute), QStringList());
    EXPECT_EQ(gobd(vormonat, monat.addDays(-1)), eineZeile);
    EXPECT_EQ(gobd(monat, heute), QStringList());

    zeileDazu(rg, QStringLiteral("A2"), 1, 10);
    EXPECT_EQ(value(QStringLiteral("SELECT GROUP_CONCAT(EAN || '@' || date(Datum), ' ') FROM (SELECT EAN, Datum FROM "
                                   "tbBuchungDetail WHERE BuchungID=? ORDER BY Pos);"),
                    {rg})
                  .toString(),
              QStringLiteral("A1@%1 A2@%2").arg(damals.toString(Qt::ISODate), heute.toString(Qt::ISODate)));
    // Last month's exports give what they gave before; the line is booked this month in both.
    EXPECT_EQ(datev(vormonat, monat.addDays(-1)), datevVorher);
    EXPECT_EQ(datev(monat, heute).size(), 1);
    EXPECT_EQ(gobd(vormonat, monat.addDays(-1)), eineZeile);
    EXPECT_EQ(gobd(monat, heute), QStringList{nr + QStringLiteral(":A2")});
    EXPECT_EQ(dialogs.pending(), 0u);
}

// Two invoices dated a month ago, last month's DATEV export made; this month one is cancelled
// through the order list and the other gains a line in the editor. Last month's export gives the
// same bookings as before; this month's holds the cancelled invoice's line booked back on the
// day of the cancellation, debit and credit swapped, and the new line, each once, to the cent.
TEST_F(KetteTest, ACorrectionIsBookedInThePeriodInWhichItIsMade)
{
    openWindow();
    const QDate heute = QDate::currentDate();
    const QDate damals = heute.addMonths(-1);
    const QDate monat(heute.year(), heute.month(), 1);
    const QDate vormonat = monat.addMonths(-1);
    const qint32 rg7 = neu(1, 1);
    const qint32 rg8 = neu(1, 2);
    for (const qint32 id : {rg7, rg8}) {
        gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET Datum=? WHERE BuchungID=?;"), {damals, id});
        gConnection->Execute(QStringLiteral("UPDATE tbBuchungDetail SET Datum=? WHERE BuchungID=?;"), {damals, id});
    }
    window->m_szDatumVon = vormonat.toString(QStringLiteral("dd.MM.yyyy"));
    window->LoadAuftraege();
    // The period's lines as "<day>|<BelegNr>|<text>|<turnover>|<S/H>".
    const auto buchungen = [this](const QDate &von, const QDate &bis) {
        return datev(von, bis, {"Datum", "BelegNr", "Buchungstext", "Umsatz", "SH"}, u'|');
    };
    const QStringList vorher = buchungen(vormonat, monat.addDays(-1));
    ASSERT_EQ(vorher.size(), 2);
    ASSERT_TRUE(buchungen(monat, heute).isEmpty());

    storno(rg7);
    zeileDazu(rg8, QStringLiteral("A2"), 1, 9.90);

    EXPECT_EQ(buchungen(vormonat, monat.addDays(-1)), vorher);
    const QString tag = heute.toString(QStringLiteral("dd.MM.yyyy"));
    QStringList storniert = vorher.first().split(u'|');
    storniert[0] = tag;
    storniert[4] = storniert[4] == QLatin1String("H") ? QStringLiteral("S") : QStringLiteral("H");
    const QStringList jetzt = buchungen(monat, heute);
    ASSERT_EQ(jetzt.size(), 2);
    EXPECT_TRUE(jetzt.first().startsWith(tag + u'|' + vorher.last().split(u'|').at(1) + u'|')) << jetzt.first().toStdString();
    EXPECT_TRUE(jetzt.first().endsWith(QStringLiteral("|11,78 €|") + vorher.last().split(u'|').at(4)))
        << jetzt.first().toStdString();
    EXPECT_EQ(jetzt.last(), storniert.join(u'|'));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// The tries of the issue: three invoices of a month ago (14,98, 3,79 and 4,29 at 7 %), last
// month's tax-audit (GoBD) and DATEV exports made; this month the second is cancelled through
// the order list, the third gains a line of 9,90 in the editor, the first is paid through the
// open items and carried into a credit note. Last month's GoBD lines are the same after the
// corrections; this month's hold the cancelled invoice's line booked back on the day of the
// cancellation, the new line with its day and the credit note, each head listed with them; in
// each period the GoBD lines come to the DATEV export's bookings, to the cent.
TEST_F(KetteTest, TheGoBDExportShowsEachCorrectionInItsPeriodAsTheDatevExportDoes)
{
    openWindow();
    const QDate heute = QDate::currentDate();
    const QDate damals = heute.addMonths(-1);
    const QDate monat(heute.year(), heute.month(), 1);
    const QDate vormonat = monat.addMonths(-1);
    const QDate ende = monat.addDays(-1);
    const auto rechnung = [this](double netto) {
        return neu(1, [netto](frmAuftragDetail &e) { neueZeile(e, QStringLiteral("A1"), 1, netto, 7); });
    };
    const qint32 rg6 = rechnung(14.00);
    const qint32 rg7 = rechnung(3.54);
    const qint32 rg8 = rechnung(4.01);
    for (const qint32 id : {rg6, rg7, rg8}) {
        gConnection->Execute(QStringLiteral("UPDATE tbBuchung SET Datum=? WHERE BuchungID=?;"), {damals, id});
        gConnection->Execute(QStringLiteral("UPDATE tbBuchungDetail SET Datum=? WHERE BuchungID=?;"), {damals, id});
    }
    window->m_szDatumVon = vormonat.toString(QStringLiteral("dd.MM.yyyy"));
    window->LoadAuftraege();
    window->LoadOPListe();
    const auto nr = [this](qint32 id) {
        return value(QStringLiteral("SELECT BelegNr FROM tbBuchung WHERE BuchungID=?;"), {id}).toString();
    };
    const auto feld = [](const QString &line, int n) { return line.split(u';').value(n); };
    const auto belege = [&feld](const QStringList &lines) {
        QStringList out;
        for (const QString &line : lines)
            out << feld(line, 0);
        return out;
    };
    // The GoBD lines of invoices and credit notes in cents (GPBrutto), and the DATEV bookings:
    // the turnover with credit (the revenue account's side of a sale) as plus.
    const auto gobdCent = [&feld](std::map<QString, QStringList> &files) {
        qint64 cent = 0;
        for (const char *name : {"RechnungDetail", "GutschriftDetail"})
            for (const QString &line : files[QLatin1String(name)])
                cent += std::llround(feld(line, 11).replace(u',', u'.').toDouble() * 100);
        return cent;
    };
    const auto datevCent = [this](const QDate &von, const QDate &bis) {
        qint64 cent = 0;
        for (const QString &line : datev(von, bis, {"Umsatz", "SH"}, u'|')) {
            const QString betrag = line.section(u'|', 0, 0).remove(QStringLiteral(" €")).remove(u'.').replace(u',', u'.');
            const qint64 wert = std::llround(betrag.toDouble() * 100);
            cent += line.section(u'|', 1, 1) == QLatin1String("H") ? wert : -wert;
        }
        return cent;
    };

    auto novemberVorher = gobdSatz(vormonat, ende);
    auto dezemberVorher = gobdSatz(monat, heute);
    EXPECT_EQ(belege(novemberVorher["Rechnung"]), (QStringList{nr(rg6), nr(rg7), nr(rg8)}));
    EXPECT_EQ(novemberVorher["RechnungDetail"].size(), 3);
    EXPECT_EQ(gobdCent(novemberVorher), 1498 + 379 + 429);
    EXPECT_EQ(datevCent(vormonat, ende), gobdCent(novemberVorher));
    for (const char *name : {"Rechnung", "RechnungDetail", "Gutschrift", "GutschriftDetail", "Kunden"})
        EXPECT_TRUE(dezemberVorher[QLatin1String(name)].isEmpty()) << name;
    EXPECT_EQ(datevCent(monat, heute), 0);

    storno(rg7);
    zeileDazu(rg8, QStringLiteral("A2"), 1, 9.90);
    window->LoadOPListe();
    bezahle(rg6);
    const qint32 gs1 = weiter(rg6, "AddToGS");
    ASSERT_EQ(value(QStringLiteral("SELECT BelegTyp FROM tbBuchung WHERE BuchungID=?;"), {gs1}).toString(), QStringLiteral("GS"));

    auto november = gobdSatz(vormonat, ende);
    auto dezember = gobdSatz(monat, heute);
    // Last month: the same lines, the same documents (as they stand now) and customers.
    EXPECT_EQ(november["RechnungDetail"], novemberVorher["RechnungDetail"]);
    EXPECT_EQ(belege(november["Rechnung"]), belege(novemberVorher["Rechnung"]));
    EXPECT_EQ(november["Kunden"], novemberVorher["Kunden"]);
    EXPECT_TRUE(november["Gutschrift"].isEmpty());
    EXPECT_EQ(datevCent(vormonat, ende), gobdCent(november));
    // This month: the cancellation and the new line with their own day, the credit note.
    const QString tag = heute.toString(u"yyyyMMdd");
    const QStringList zeilen = dezember["RechnungDetail"];
    ASSERT_EQ(zeilen.size(), 2) << zeilen.join(u'\n').toStdString();
    const QString zurueck = novemberVorher["RechnungDetail"].at(1);
    EXPECT_EQ(feld(zeilen.at(0), 0), nr(rg7));
    EXPECT_EQ(feld(zeilen.at(0), 1), tag);
    for (const int n : {3, 4, 5, 6, 7, 12, 13})
        EXPECT_EQ(feld(zeilen.at(0), n), feld(zurueck, n)) << n;
    for (const int n : {8, 9, 10, 11})
        EXPECT_EQ(feld(zeilen.at(0), n), u'-' + feld(zurueck, n)) << n;
    EXPECT_EQ(feld(zeilen.at(1), 0), nr(rg8));
    EXPECT_EQ(feld(zeilen.at(1), 1), tag);
    EXPECT_EQ(feld(zeilen.at(1), 3), QStringLiteral("A2"));
    EXPECT_EQ(feld(zeilen.at(1), 11), QStringLiteral("11,7810"));
    // Each head with lines here is listed here, the cancelled one with its mark and reason.
    EXPECT_EQ(belege(dezember["Rechnung"]), (QStringList{nr(rg7), nr(rg8)}));
    EXPECT_EQ(feld(dezember["Rechnung"].at(0), 14), QStringLiteral("-1"));
    EXPECT_EQ(belege(dezember["Gutschrift"]), QStringList{nr(gs1)});
    ASSERT_EQ(dezember["GutschriftDetail"].size(), 1);
    EXPECT_EQ(feld(dezember["GutschriftDetail"].at(0), 1), tag);
    EXPECT_EQ(belege(dezember["Kunden"]), QStringList{QStringLiteral("17")});
    EXPECT_EQ(gobdCent(dezember), -379 + 1178 - 1498);
    EXPECT_EQ(datevCent(monat, heute), gobdCent(dezember));
    EXPECT_EQ(dialogs.pending(), 0u);
}

// A new invoice whose first Finish fails (the database refuses its lines) is finished by the
// second once the database takes them: head, line and stock as one save leaves them.
TEST_F(KetteTest, ANewDocumentWhoseFinishFailedIsFinishedByTheNextTry)
{
    openWindow();
    vyxtest::whenModalOpens([this](QWidget *search) {
        kern(search);
        vyxtest::whenModalOpens([this](QWidget *dialog) {
            auto *e = qobject_cast<frmAuftragDetail *>(dialog);
            ASSERT_NE(e, nullptr);
            neueZeile(*e, QStringLiteral("A1"), 2, 10);
            zurLetztenSeite(*e);
            gConnection->Execute(QStringLiteral("CREATE TRIGGER keineZeilen BEFORE INSERT ON tbBuchungDetail "
                                                "BEGIN SELECT RAISE(ABORT, 'abgelehnt'); END;"));
            dialogs.expectMessage(QStringLiteral("frmAuftragDetail.mainWizard_FinishClick"));
            e->mainWizard_FinishClick();
            EXPECT_FALSE(gAuftragDetail.bOK);
            gConnection->Execute(QStringLiteral("DROP TRIGGER keineZeilen;"));
            e->mainWizard_FinishClick();
            EXPECT_TRUE(gAuftragDetail.bOK);
            if (!gAuftragDetail.bOK)
                e->mainWizard_CloseClick();
        });
    });
    click("AuftragNewRG");
    const qint32 rg = value(QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung WHERE BelegTyp='RG';")).toInt();
    EXPECT_EQ(zeilen(rg).size(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT Brutto FROM tbBuchung WHERE BuchungID=?;"), {rg}).toDouble(), 23.8);
    EXPECT_EQ(a1(), 98);
    EXPECT_EQ(protokoll(), QStringList{QStringLiteral("Lagerabgang 2")});
    EXPECT_EQ(dialogs.pending(), 0u);
}

} // namespace
} // namespace auftraglistetest
