// The staff window: its module line and picture setting, the picture texts and commands, the
// login-name protocol of an in-place edit, an edit typed and ended with Return, the
// administrator guard of the delete, the export without the PIN, the queue and the catalogue
// with the login barcode.
#include "FirmaFixture.h"
#include "RecordingSystem.h"
#include "ScriptedDialogs.h"

#include "common/Anmeldung.h"
#include "common/Globals.h"
#include "reports/frmPrint.h"
#include "partners/staff/frmPersonal.h"
#include "startup/SecretHash.h"
#include "shell/ModuleDispatch.h"
#include "shell/frmMDIMain.h"

#include <CSystem.h>
#include <CaptionEdit.h>
#include <CommandBar.h>
#include <Connection.h>
#include <DataGrid.h>
#include <ModalDriver.h>
#include <PrintConstants.h>
#include <PrintTestSupport.h>
#include <ScriptedEngineDialogs.h>
#include <TemplateFiles.h>
#include <Field.h>
#include <Panel.h>
#include <RecordingEngine.h>
#include <Recordset.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Runs the staff window against the test firm's database inside a real main window. A test inserts
// its rows with personal() and then calls openWindow(), which sets the borrowed pointer the other
// window helpers dereference without a check. From there it clicks toolbar tools and reads the
// result back from the grid, the tables or Config.ini. Questions and messages are announced to the
// dialog script before the click that raises them.
class PersonalWindowTest : public firmatest::FirmaTest
{
protected:
    void SetUp() override
    {
        FirmaTest::SetUp();
        // The rights are a global array, so they are all cleared and entry 1 alone is granted
        // before the main window is built. TearDown clears them again so that no later test
        // inherits the grant.
        gRechte.fill(false);
        gRechte[1] = true;
        gSuche = SucheRecord{};
        gStartLabelEdit = false;
        gPicturePersonalPath = env.path(QStringLiteral("Bilder/Personal/"));
        // QImage::save creates no directories, so the folder has to exist before a test stores a
        // picture in it.
        QDir().mkpath(gPicturePersonalPath);
        for (const char *table : {"tbPersonal", "tbPersonalPrintContainer", "tbProtokoll"})
            gConnection->Execute(QStringLiteral("DELETE FROM %1;").arg(QString::fromLatin1(table)));
        main = std::make_unique<frmMDIMain>();
    }
    void TearDown() override
    {
        // The main window and its children go first, while the base fixture still stands. Qt does
        // not reliably run deleteLater() from processEvents() outside an event loop, so the
        // deferred deletes are sent explicitly before the base class tears down.
        main.reset();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gRechte.fill(false);
        FirmaTest::TearDown();
    }

    void personal(qint32 nr, const QString &name, bool admin = false, const ado::Variant &pin = QStringLiteral("0815"),
                  const QString &fileName = QString())
    {
        gConnection->Execute(QStringLiteral("INSERT INTO tbPersonal (PersonalNr, Anrede, Name, Vorname, Ort, Geburtstag, "
                                            "EMail, FileName, IsGesperrt, UserGruppe, LoginName, PIN, IsAdmin) "
                                            "VALUES (?, 'Frau', ?, 'Vor', 'Kassel', NULL, ?, ?, 0, 'Kasse', ?, ?, ?);"),
                             {nr, name, name.toLower() + QStringLiteral("@laden.de"), fileName,
                              QStringLiteral("login%1").arg(nr), pin, admin ? -1 : 0});
    }

    // Goes through the module dispatcher as the program does, then looks the window up in the main
    // window. A failed opening is only an EXPECT, so the result can be null and the caller carries
    // on.
    frmPersonal *openWindow()
    {
        EXPECT_TRUE(ModuleDispatch::Open(QStringLiteral("PERSONAL"), *main));
        window = frmPersonal::Loaded(*main);
        return window;
    }

    // Clears every row before marking the wanted ones, so the selection is exactly the given
    // numbers. Rows count from 1. A missing number fails an ASSERT, which leaves only this helper;
    // the calling test continues with a partial selection.
    void selectRows(const QList<qint32> &numbers)
    {
        platform::ui::DataGrid *grid = window->sevPersonal();
        for (int row = 1; row <= grid->rowCount(); ++row)
            grid->setRowSelected(row, false);
        for (qint32 nr : numbers) {
            const int row = grid->FindRow(QStringLiteral("PersonalNr"), QString::number(nr));
            ASSERT_GT(row, 0) << nr;
            grid->setRowSelected(row, true);
        }
    }
    // Moves the current row, which the picture follows, and leaves the selection of selectRows()
    // alone.
    void gotoPersonal(qint32 nr)
    {
        const int row = window->sevPersonal()->FindRow(QStringLiteral("PersonalNr"), QString::number(nr));
        ASSERT_GT(row, 0) << nr;
        window->sevPersonal()->setRow(row);
    }
    void clickMain(const char *tool) { window->mainToolBar()->ClickTool(QString::fromLatin1(tool)); }
    int count(const QString &sql) { return value(sql).toInt(); }
    // The numbers come in display order, so a comparison with a list checks the sorting as well as
    // the content.
    QStringList numbers() const
    {
        QStringList texts;
        for (int row = 1; row <= window->sevPersonal()->rowCount(); ++row)
            texts << window->sevPersonal()->CellText(row, QStringLiteral("PersonalNr"));
        return texts;
    }
    // Reads the stored setting and not the state of the tool, so a test sees what the next opening
    // of the window would find.
    static QString config(const QString &key)
    {
        return gSystem->ReadProfileString(QStringLiteral("PERSONAL"), key, gFirmenPath + QStringLiteral("Config.ini"));
    }

    // Members are destroyed in reverse order, which would take the recorder and the dialog script
    // away before the main window. TearDown therefore resets this pointer by hand while both are
    // still alive.
    std::unique_ptr<frmMDIMain> main;
    vyxtest::RecordingSystem system;
    vyxtest::ScriptedDialogs dialogs;
    frmPersonal *window = nullptr;
};

TEST_F(PersonalWindowTest, AMissingPictureSettingIsWrittenAndTheToggleGoesTwice)
{
    // Writing nullopt takes the key away, so the opening below meets a missing setting and has to
    // supply the default "1" itself.
    gSystem->WriteProfileString(QStringLiteral("PERSONAL"), QStringLiteral("AutosizePicture"), std::nullopt,
                                gFirmenPath + QStringLiteral("Config.ini"));
    personal(1, QStringLiteral("Adler"));
    openWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Mitarbeiterverwaltung"));
    EXPECT_EQ(config(QStringLiteral("AutosizePicture")), QStringLiteral("1"));
    platform::ui::CommandTool *tool = window->mainToolBar()->Tools(QStringLiteral("ViewPictureResize"));
    EXPECT_TRUE(tool->checked());
    // Each click must change three things together: the check mark, the value in Config.ini and
    // the fit of the picture. The setting runs 1, 0, 1, so the second click proves that the toggle
    // also finds its way back.
    clickMain("ViewPictureResize");
    EXPECT_FALSE(tool->checked());
    EXPECT_EQ(config(QStringLiteral("AutosizePicture")), QStringLiteral("0"));
    EXPECT_EQ(window->sspPicture()->pictureFit(), 0);
    clickMain("ViewPictureResize");
    EXPECT_TRUE(tool->checked());
    EXPECT_EQ(config(QStringLiteral("AutosizePicture")), QStringLiteral("1"));
    EXPECT_EQ(window->sspPicture()->pictureFit(), 1);
    // The line only brings the open window to the front.
    EXPECT_TRUE(ModuleDispatch::Open(QStringLiteral("PERSONAL"), *main));
    // The same pointer as before shows that the second Open built no second window.
    EXPECT_EQ(frmPersonal::Loaded(*main), window);
}

TEST_F(PersonalWindowTest, TheRecordDialogFromTheListRefreshesIt)
{
    // The handler below picks the group "Kasse" by its text, so the group has to exist before the
    // dialog opens.
    gConnection->Execute(QStringLiteral("INSERT INTO tbRechte (Bezeichnung) VALUES ('Kasse');"));
    openWindow();
    EXPECT_FALSE(window->mainToolBar()->Tools(QStringLiteral("FileOpen"))->enabled());
    // "Speichern && Neu" into the empty list, then cancelled.
    vyxtest::whenModalOpens([](QWidget *dialog) {
        const auto set = [dialog](const char *name, const QString &text) {
            vyxtest::control<platform::ui::CaptionEdit>(dialog, QString::fromLatin1(name))->setText(text);
        };
        set("sevPersonalNr", QStringLiteral("5"));
        set("sevAnrede", QStringLiteral("Herr"));
        set("sevName", QStringLiteral("Brandt"));
        auto *gruppe = vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevUserGruppe"));
        gruppe->setListIndex(gruppe->FindItem(QStringLiteral("Kasse")));
        set("sevLoginName", QStringLiteral("bert"));
        set("sevPIN", QStringLiteral("5555"));
        vyxtest::click(dialog, QStringLiteral("cmdNew"));
        vyxtest::click(dialog, QStringLiteral("cmdCancel"));
    });
    // The click returns only after the modal dialog has closed, which is why its handler is
    // registered beforehand. The "cmdNew" button stores member 5 and leaves the dialog open for
    // another; "cmdCancel" drops that blank one, so exactly one row remains.
    clickMain("FileNew");
    EXPECT_EQ(numbers(), QStringList{QStringLiteral("5")});
    EXPECT_EQ(window->sevPersonal()->row(), 1);
    EXPECT_TRUE(window->mainToolBar()->Tools(QStringLiteral("FileOpen"))->enabled());

    // The administrator's row opens in the administrator's mode: no group choice.
    gConnection->Execute(QStringLiteral("UPDATE tbPersonal SET IsAdmin=-1 WHERE PersonalNr=5;"));
    // The flag was changed by SQL, past the window, so the list is reloaded before the row is
    // opened.
    clickMain("ViewRefresh");
    vyxtest::whenModalOpens([](QWidget *dialog) {
        EXPECT_FALSE(vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevUserGruppe"))->isEnabled());
        vyxtest::control<platform::ui::CaptionEdit>(dialog, QStringLiteral("sevName"))->setText(QStringLiteral("Brand"));
        vyxtest::click(dialog, QStringLiteral("cmdOK"));
    });
    clickMain("FileOpen");
    EXPECT_EQ(window->sevPersonal()->CellText(1, QStringLiteral("Name")), QStringLiteral("Brand"));
}

TEST_F(PersonalWindowTest, PictureTextsAndTheOpenCommandUseOnlyPicturesInTheFolder)
{
    // The same image is stored inside the picture folder and one level above it. Because
    // "aussen.png" really exists, the refusal of "../aussen.png" below can only come from its
    // location, not from a missing file.
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(gPicturePersonalPath + QStringLiteral("anna.png")));
    ASSERT_TRUE(image.save(env.path(QStringLiteral("Bilder/aussen.png"))));
    const struct
    {
        const char *fileName;
        const char *caption;  // "" : the picture shows
        const char *message;  // the open command's refusal, "" : opened
    } cases[] = {
        {"anna.png", "", ""},
        {"", "Kein Mitarbeiterbild vorhanden.", "Es ist kein Mitarbeiterbild hinterlegt."},
        {"fehlt.png", "Mitarbeiterbild kann nicht angezeigt werden.", "Mitarbeiterbild kann nicht angezeigt werden."},
        {"../aussen.png", "Mitarbeiterbild kann nicht angezeigt werden.", "Mitarbeiterbild kann nicht angezeigt werden."},
    };
    // The counter runs from 1 to 4 in step with the cases, here for inserting and again below for
    // finding the row. Both loops must keep the same order, or a row would be checked against
    // another case's texts.
    qint32 nr = 1;
    for (const auto &c : cases)
        personal(nr++, QStringLiteral("P"), false, QStringLiteral("1"), QString::fromLatin1(c.fileName));
    openWindow();
    nr = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fileName);
        gotoPersonal(nr++);
        EXPECT_EQ(window->sspPicture()->caption(), QString::fromUtf8(c.caption));
        // The recorder keeps its entries across the cases, so each one is measured against the
        // count before its click. The first case raises it from 0 to 1; the three with a message
        // must leave it at 1.
        const std::size_t before = system.opened().size();
        if (*c.message)
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(c.message), platform::ui::vbOK);
        clickMain("EditEditGrafik");
        EXPECT_EQ(system.opened().size(), before + (*c.message ? 0 : 1));
    }
}

TEST_F(PersonalWindowTest, OnlyALoginNameEditWritesAProtocolRow)
{
    personal(12, QStringLiteral("Adler"));
    openWindow();
    // An in-place edit as the grid ends it: the value written through the list's recordset,
    // then the grid's notification with the column edited.
    const auto edit = [this](const char *column, const QString &typed) {
        platform::ui::DataGrid *grid = window->sevPersonal();
        window->RS_Personal->Fields(QString::fromLatin1(column)).setValue(typed);
        window->RS_Personal->Update();
        emit grid->AfterUpdate(grid->row(), grid->IndexOf(QString::fromLatin1(column)), typed);
    };
    edit("Ort", QStringLiteral("Fulda"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbProtokoll;")), 0);
    edit("LoginName", QStringLiteral("anna"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbProtokoll WHERE Modul='Mitarbeiterverwaltung' AND "
                                   "Aktion='Benutzerdatensatz wurde geändert' AND "
                                   "Description='Personal-Nr.: 12, Loginname: anna';")),
              1);
    // The total is counted as well as the exact text, so a protocol row with different wording, or
    // a second one for the same edit, would also fail the test.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbProtokoll;")), 1);
}

TEST_F(PersonalWindowTest, ReturnInACellEditorStoresTheEditAndOpensNoRecord)
{
    personal(12, QStringLiteral("Adler"));
    openWindow();
    main->show();
    platform::ui::DataGrid *grid = window->sevPersonal();
    // Into the list first, as a click would: that activates the window, which keeps its focus.
    grid->view()->setFocus();
    QCoreApplication::processEvents();
    grid->EditCell(1, QStringLiteral("Ort"));
    auto *editor = grid->view()->findChild<QLineEdit *>(QStringLiteral("txtCell"));
    ASSERT_NE(editor, nullptr);
    // Typed: the town is a plain column of the catalogue and takes letters.
    editor->selectAll();
    // The old town is selected first so that the typed letters replace it. Otherwise "Fulda" could
    // be joined to "Kassel" and the query for exactly "Fulda" would find nothing.
    QTest::keyClicks(editor, QStringLiteral("Fulda"));
    // Return ends the edit; as a key of the list it would open the staff dialog.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPersonal WHERE PersonalNr=12 AND Ort='Fulda';")), 1);
}

TEST_F(PersonalWindowTest, TheKeysAndRightsColumnsAreLockedWhateverTheCatalogueSays)
{
    personal(1, QStringLiteral("Adler"));
    // The catalogue unlocks every column before the window opens, so a lock found afterwards must
    // have been set by the window itself.
    gSettingsConnection->Execute(QStringLiteral("UPDATE tbFieldsPersonal SET LockEdit=0;"));
    openWindow();
    for (const char *column : {"PersonalNr", "UserGruppe", "IsAdmin", "IsGesperrt"})
        EXPECT_TRUE(window->sevPersonal()->Column(QString::fromLatin1(column))->locked()) << column;
    // The PIN's hash is not even read into the list.
    EXPECT_EQ(window->sevPersonal()->IndexOf(QStringLiteral("PIN")), -1);
    // The counter-check: the login name follows the catalogue and stays editable, so the window
    // does not simply lock everything.
    EXPECT_FALSE(window->sevPersonal()->Column(QStringLiteral("LoginName"))->locked());
}

TEST_F(PersonalWindowTest, AdministratorsAreNeverDeleted)
{
    const QString question = QStringLiteral("Möchten Sie diese Mitarbeiter wirklich löschen?");
    const QString adminMessage = QStringLiteral("Dieser Mitarbeiter ist Administrator und kann daher nicht gelöscht werden.");
    // One deletion: the rows selected, whether the question is expected, the reply to it and the
    // numbers left in the list. The reply is read only where the question is expected; the other
    // cases meet the administrator message instead.
    struct Case
    {
        const char *name;
        QList<qint32> selected;
        bool questionAsked;
        int answer;
        QStringList left;
    };
    // A selection made up of administrators is refused with the message and no question. In a
    // mixed one the administrator is passed over: from 1, 2 and 3 the reply Yes removes 1 and 3,
    // and 2 stays beside the unselected 4. The reply No removes nothing.
    const Case cases[] = {
        {"lone administrator", {2}, false, 0, {"1", "2", "3", "4"}},
        {"second of three an administrator", {1, 2, 3}, true, platform::ui::vbYes, {"2", "4"}},
        {"two administrators", {2, 4}, false, 0, {"1", "2", "3", "4"}},
        {"No", {1, 3}, true, platform::ui::vbNo, {"1", "2", "3", "4"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gConnection->Execute(QStringLiteral("DELETE FROM tbPersonal;"));
        personal(1, QStringLiteral("Eins"));
        personal(2, QStringLiteral("Admin"), true);
        personal(3, QStringLiteral("Drei"));
        personal(4, QStringLiteral("Admin2"), true);
        gConnection->Execute(QStringLiteral("INSERT INTO tbPersonalPrintContainer (Maschine, Anzahl, PersonalNr) "
                                            "VALUES ('ANDERE', 1, 1);"));
        // From the second case on, the window of the previous case is still open, and opening the
        // module again would only bring it forward with its old rows. It is unloaded, and the
        // deferred delete is carried out, before a new one is opened.
        if (window) {
            frmMDIMain::UnloadForm(window);
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        openWindow();
        selectRows(c.selected);
        if (c.questionAsked)
            dialogs.expectMessage(QStringLiteral("Mitarbeiter löschen..."), question, c.answer);
        else
            dialogs.expectMessage(QStringLiteral("Systemmeldung.."), adminMessage, platform::ui::vbOK);
        clickMain("EditDeletePersonal");
        // Nothing pending means that the announced question or message really appeared; a silent
        // refusal would otherwise pass where the list stays whole.
        EXPECT_EQ(dialogs.pending(), 0u);
        EXPECT_EQ(numbers(), c.left);
        // Queue rows are copies and stay.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPersonalPrintContainer;")), 1);
        // The next case inserts its own queue row and again expects a count of 1.
        gConnection->Execute(QStringLiteral("DELETE FROM tbPersonalPrintContainer;"));
    }
}

TEST_F(PersonalWindowTest, TheExportNeverCarriesThePin)
{
    // The PINs are digit strings that occur in no other inserted value, so finding one in the file
    // could only mean that the PIN column was exported.
    personal(1, QStringLiteral("Adler"), false, QStringLiteral("97531"));
    personal(2, QStringLiteral("Berg"), false, QStringLiteral("86420"));
    // Even shown, prefixed and in another case, the PIN stays out.
    gSettingsConnection->Execute(
        QStringLiteral("UPDATE tbFieldsPersonal SET FieldName='tbPersonal.pin', Visible=-1, Intern=0 WHERE FieldName='PIN';"));
    openWindow();
    ASSERT_EQ(window->sevPersonal()->rowCount(), 2);
    const QString path = gFirmenPath + QStringLiteral("personal.csv");
    dialogs.expectSaveFile(path, 4);
    clickMain("FileSaveAs");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    // The name and mail address are looked for first, since an empty file would pass the two
    // checks for absence below.
    EXPECT_TRUE(written.contains(QStringLiteral("Adler")));
    EXPECT_TRUE(written.contains(QStringLiteral("adler@laden.de")));
    EXPECT_FALSE(written.contains(QStringLiteral("97531"))) << written.toStdString();
    EXPECT_FALSE(written.contains(QStringLiteral("Kennwort"))) << written.toStdString();
}

TEST_F(PersonalWindowTest, QueuedRowsCopyTheirMemberAndTheCatalogueCarriesTheLoginBarcode)
{
    personal(12, QStringLiteral("Adler"), false, QStringLiteral("0815"), QStringLiteral("anna.png"));
    // This member carries the awkward values: a Null PIN and a picture name that leads out of the
    // folder, besides the missing birthday.
    personal(13, QStringLiteral("Berg"), false, ado::Variant::null(), QStringLiteral("../x.png"));
    gConnection->Execute(QStringLiteral("UPDATE tbPersonal SET Geburtstag=?, IsGesperrt=-1 WHERE PersonalNr=12;"),
                         {QDate(1980, 3, 5)});
    openWindow();
    auto engine = std::make_unique<vyxtest::RecordingEngine>();
    // The reference is taken before the engine is moved into the main window, which owns it from
    // then on. It stays usable for as long as the main window keeps this engine.
    vyxtest::RecordingEngine &recording = *engine;
    main->replaceMainLabel(std::move(engine));
    // The empty queue still declares every name, so the designer opens with samples.
    ASSERT_TRUE(window->DefineVarList());
    QStringList declared = recording.declarations().filter(QRegularExpression(QStringLiteral("^declare")));
    // Sixteen names come before the member's own, at positions 0 to 15, so the member's start at
    // 16. The offsets further down rely on this.
    ASSERT_EQ(declared.size(), 32);
    EXPECT_EQ(declared.at(16), QStringLiteral("declareVariable(MitarbeiterNr, 0, 0x08000000)"));
    EXPECT_EQ(declared.last(), QStringLiteral("declareVariable(AnmeldeBarcode, , 0x4000000c)"));

    // Queueing the same two members twice gives four rows with a count of 1 each: a repeated
    // member gets a new row and does not raise the count of the old one.
    for (int round = 0; round < 2; ++round) {
        selectRows({12, 13});
        clickMain("FilePrintToContainer");
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPersonalPrintContainer WHERE Anzahl=1;")), 4);
    QStringList same;
    // The columns are compared with IS because "=" yields Null for two Nulls. Member 13 has no
    // birthday, so with "=" its two rows would drop out and the count would be 2 instead of 4.
    for (const char *c : {"PersonalNr", "Anrede", "Name", "Vorname", "Strasse", "PLZ", "Ort", "Land", "Geburtstag",
                          "Telefon", "Mobil", "EMail", "FileName", "IsGesperrt", "LoginName"})
        same << QStringLiteral("q.%1 IS p.%1").arg(QString::fromLatin1(c));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPersonalPrintContainer q JOIN tbPersonal p "
                                   "ON q.PersonalNr=p.PersonalNr WHERE ")
                    + same.join(QStringLiteral(" AND "))),
              4);
    // The PIN's hash is no part of the list, so the queue never holds it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM tbPersonalPrintContainer WHERE PIN IS NULL;")), 4);
    EXPECT_EQ(window->sevPersonal()->IndexOf(QStringLiteral("PIN")), -1);

    // The queue is left on its last row on purpose. Declaring the variables must start from the
    // first one, as the row number 1 and member 12 show afterwards.
    window->sevDetail()->MoveLast();
    // Calls accumulate in the recorder; without this the declarations of the first run would be
    // counted again.
    recording.calls.clear();
    ASSERT_TRUE(window->DefineVarList());
    declared = recording.declarations().filter(QRegularExpression(QStringLiteral("^declare")));
    ASSERT_EQ(declared.size(), 32) << declared.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(window->sevDetail()->row(), 1);
    const QStringList member = declared.mid(16);
    EXPECT_EQ(member.at(0), QStringLiteral("declareVariable(MitarbeiterNr, 12, 0x08000000)"));
    EXPECT_EQ(member.at(8), QStringLiteral("declareVariable(Geburtstag, 05.03.1980, 0x10000000)"));
    EXPECT_EQ(member.at(12), QStringLiteral("declareVariable(Mitarbeiterbild, %1anna.png, 0x20000000)").arg(gPicturePersonalPath));
    EXPECT_EQ(member.at(13), QStringLiteral("declareVariable(Gesperrt, -1, 0x08000000)"));
    EXPECT_EQ(member.at(14), QStringLiteral("declareVariable(Anmeldename, login12, 0x10000000)"));
    // The login barcode would carry the PIN, which the program no longer knows.
    EXPECT_EQ(member.at(15), QStringLiteral("declareVariable(AnmeldeBarcode, , 0x4000000c)"));

    // The second member: no birthday, a PIN of Null, a picture name outside the folder.
    dialogs.expectMessage(QStringLiteral("Löschen..."), QStringLiteral("aktuelle Position"), platform::ui::vbYes);
    // The first row holds member 12, so deleting it brings a row of member 13 to the top, and the
    // field list below describes that one.
    window->sevDetail()->setRow(1);
    window->mainToolBarDetail()->ClickTool(QStringLiteral("PrintDeleteItem"));
    recording.calls.clear();
    ASSERT_TRUE(window->DefineFieldList());
    declared = recording.declarations().filter(QRegularExpression(QStringLiteral("^declare")));
    ASSERT_EQ(declared.size(), 32);
    EXPECT_EQ(declared.at(16 + 8), QStringLiteral("declareField(Geburtstag, , 0x10000000)"));
    // A picture name outside the folder is declared as empty, where "anna.png" above became a full
    // path.
    EXPECT_EQ(declared.at(16 + 12), QStringLiteral("declareField(Mitarbeiterbild, , 0x20000000)"));
    EXPECT_EQ(declared.at(16 + 15), QStringLiteral("declareField(AnmeldeBarcode, , 0x4000000c)"));
}

// Adds what real printing needs: a sink that collects the print jobs, the form templates in the
// firm's folder and scripted answers for the engine's own dialogs. The base SetUp runs first
// because the paths used here depend on it; in TearDown the sink goes last, after the windows.
class PersonalDruckTest : public PersonalWindowTest
{
protected:
    void SetUp() override
    {
        PersonalWindowTest::SetUp();
        sink = std::make_unique<vyxtest::PrinterSink>(env.path(QStringLiteral("Drucker")));
        gFormularPath = gFirmenPath + QStringLiteral("Formulare/");
        print::CopyMissingTemplates(gAppPath + QStringLiteral("Formulare/"), gFormularPath);
    }
    void TearDown() override
    {
        // The print record is global, so it is reset to keep the folder and choices of this job
        // out of the next test.
        gPrint = PrintRecord{};
        PersonalWindowTest::TearDown();
        sink.reset();
    }

    // The template chosen in the chooser and printed to the printer; the PDF the job wrote.
    QString print(const QString &templateName)
    {
        // Two dialogs follow from the one click, the template chooser and the engine's output
        // choice, so both answers are in place before it.
        vyxtest::whenModalOpens([templateName](QWidget *dialog) {
            EXPECT_EQ(gPrint.Folder, QStringLiteral("Personal/"));
            auto *grid = vyxtest::control<platform::ui::DataGrid>(dialog, QStringLiteral("sevVorlage"));
            const int row = grid->FindRow(QStringLiteral("Name"), templateName);
            EXPECT_GT(row, 0) << templateName.toStdString();
            grid->setRow(row);
            vyxtest::click(dialog, QStringLiteral("cmdPrint"));
        });
        windows.expectOutput([](print::OutputChoice &choice) { choice.destination = print::Constants::DestinationPrinter; });
        const int jobs = int(sink->jobs().size());
        window->mainToolBarDetail()->ClickTool(QStringLiteral("PrintPrint"));
        // Exactly one new job must have arrived. An ASSERT cannot be used in a function that
        // returns a value, so the failure is added by hand and an empty path is returned.
        if (int(sink->jobs().size()) != jobs + 1) {
            ADD_FAILURE() << "nothing printed";
            return {};
        }
        return sink->jobs().last().file;
    }

    std::unique_ptr<vyxtest::PrinterSink> sink;
    vyxtest::ScriptedEngineDialogs windows;
};

// The program keeps a PIN only as its hash, so the staff card prints no login barcode; a login
// barcode the shop made itself ("USR" + number + "-" + PIN) still signs its holder in.
TEST_F(PersonalDruckTest, TheStaffCardCarriesNoPinAndALoginBarcodeStillSignsIn)
{
    gConnection->Execute(QStringLiteral("INSERT INTO tbRechte (Bezeichnung) VALUES ('Kasse');"));
    // The PIN is stored as its hash here, because the sign-in check further down compares the
    // typed PIN with a hash.
    personal(12, QStringLiteral("Adler"), false, SecretHash::Hash(QStringLiteral("0815")));
    personal(13, QStringLiteral("Berg"), false, SecretHash::Hash(QStringLiteral("4711")));
    openWindow();
    selectRows({12});
    clickMain("FilePrintToContainer");
    const QString pdf = print(QStringLiteral("Mitarbeiterausweis.crd"));
    const QString text = vyxtest::PdfPages(pdf).join(QString());
    EXPECT_TRUE(text.contains(QStringLiteral("Adler")));
    EXPECT_FALSE(text.contains(QStringLiteral("0815")));
    EXPECT_EQ(vyxtest::DecodeBarcodes(pdf), QStringList());

    // The sign-in and the grant dialog check an entry by the same rules.
    ado::Recordset users;
    users.setCursorLocation(ado::adUseClient);
    users.Open(QStringLiteral("SELECT * FROM tbPersonal ORDER BY PersonalNr;"), gConnection, ado::adOpenStatic,
               ado::adLockReadOnly);
    // The callback receives a row counted from 0, while AbsolutePosition counts from 1, hence the
    // added one. After a successful check the recordset stands on the member found, which the next
    // lines read.
    const Anmeldung::Outcome outcome = Anmeldung::Check(users, QStringLiteral("USR12-0815"),
                                                        [&users](long row) { users.setAbsolutePosition(row + 1); });
    EXPECT_EQ(outcome.refusal, Anmeldung::Refusal::None);
    EXPECT_EQ(users.Fields(QStringLiteral("PersonalNr")).Value().toInt(), 12);
    // The PIN 4711 is valid, but for member 13. The refusal shows that a PIN counts only together
    // with the number in front of it.
    EXPECT_EQ(Anmeldung::Check(users, QStringLiteral("USR12-4711"), [&users](long row) { users.setAbsolutePosition(row + 1); })
                  .refusal,
              Anmeldung::Refusal::WrongPin);
}

TEST_F(PersonalDruckTest, TheListPrintsEachQueuedMemberAsOftenAsItsCount)
{
    gConnection->Execute(QStringLiteral("UPDATE tbFirmenDaten SET Firma1='Bioladen Sonne';"));
    personal(1, QStringLiteral("Albers"));
    personal(2, QStringLiteral("Berger"));
    personal(3, QStringLiteral("Conrad"));
    openWindow();
    selectRows({1, 2, 3});
    clickMain("FilePrintToContainer");
    // The counts become 1, 3 and 0. They are changed by SQL, so the queue has to be refreshed
    // before it is printed.
    gConnection->Execute(QStringLiteral("UPDATE tbPersonalPrintContainer SET Anzahl=3 WHERE PersonalNr=2;"));
    gConnection->Execute(QStringLiteral("UPDATE tbPersonalPrintContainer SET Anzahl=0 WHERE PersonalNr=3;"));
    window->mainToolBarDetail()->ClickTool(QStringLiteral("PrintRefresh"));
    // Text taken from a PDF can contain ligatures and special spaces. The KC form turns them into
    // plain letters and spaces, so the searches below can match.
    const QString text =
        vyxtest::PdfPages(print(QStringLiteral("Personalliste.lst"))).join(QString()).normalized(QString::NormalizationForm_KC);
    EXPECT_TRUE(text.contains(QStringLiteral("Bioladen Sonne"))) << text.toStdString();
    QStringList order;
    const QRegularExpression name(QStringLiteral("(Albers|Berger|Conrad), Vor"));
    for (auto it = name.globalMatch(text); it.hasNext();)
        order << it.next().captured(1);
    // One, three and no copies make four entries in the order of the queue; Conrad, with a count
    // of 0, is left out altogether.
    EXPECT_EQ(order, (QStringList{"Albers", "Berger", "Berger", "Berger"})) << text.toStdString();
}

} // namespace
