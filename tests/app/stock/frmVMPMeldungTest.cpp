// The press sales report: which sale lines it loads, the records it writes, and the EHASTRA
// number it keeps.
#include "FirmaFixture.h"

#include "ScriptedDialogs.h"

#include "common/Globals.h"
#include "stock/press/frmVMPMeldung.h"

#include <Button.h>
#include <CSystem.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Field.h>
#include <Recordset.h>

#include <QDate>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

class VMPMeldungTest : public firmatest::FirmaTest
{
protected:
    // The base SetUp runs first, then the globals the form reads are given fixed values. Code 41
    // with the tax digits 4 and 9 yields the prefixes 414 and 419, which decide the EANs that
    // count as press: 41412345 and 4190000000019 are listed, 4000000000017 is not.
    void SetUp() override
    {
        FirmaTest::SetUp();
        gKelvane.reset();
        gPresseCode = QStringLiteral("41");
        gPresseFullSteuer = 4;
        gPresseHalfSteuer = 9;
        gSearchWildCard = QStringLiteral("%");
        gEHASTRA = QStringLiteral("4711");
    }
    void TearDown() override
    {
        // The form goes first, while everything the base fixture set up still stands.
        window.reset();
        FirmaTest::TearDown();
    }

    // A receipt with one line.
    void sale(const QString &belegTyp, qint64 belegNr, const QDateTime &when, const QString &ean, double menge,
              const ado::Variant &storniert = false)
    {
        // The optional last argument becomes IsStorniert. It is a Variant so that a test can store
        // NULL as well as true or false.
        gConnection->Execute(QStringLiteral("INSERT INTO tbBuchung (BelegNr, BelegTyp, Datum, Zeit, IsStorniert) VALUES "
                                            "(?, ?, ?, ?, ?);"),
                             {belegNr, belegTyp, when, when.time().toString(QStringLiteral("HH:mm:ss")), storniert});
        // The detail line needs the key of the receipt just inserted. The highest BuchungID is
        // that key because nothing else writes between the two statements.
        const qint64 id = value(QStringLiteral("SELECT MAX(BuchungID) FROM tbBuchung;")).toLongLong();
        gConnection->Execute(QStringLiteral("INSERT INTO tbBuchungDetail (BuchungID, EAN, Bezeichnung, Menge) VALUES "
                                            "(?, ?, 'Zeitung', ?);"),
                             {id, ean, menge});
    }
    // Finds a control by its object name in the current form. Callers use the result at once, so a
    // window must exist and the name must match exactly.
    platform::ui::CaptionEdit *field(const char *name) const
    {
        return window->findChild<platform::ui::CaptionEdit *>(QString::fromLatin1(name));
    }
    platform::ui::DataGrid *list() const { return window->findChild<platform::ui::DataGrid *>(QStringLiteral("sevVMP")); }
    void load(const QDate &von, const QDate &bis)
    {
        // Types the period as a user would, in dd.MM.yyyy, then calls the click handler directly.
        // Both ends of the period are passed through unchanged, even when they are reversed.
        field("sevVon")->setText(von.toString(QStringLiteral("dd.MM.yyyy")));
        field("sevBis")->setText(bis.toString(QStringLiteral("dd.MM.yyyy")));
        window->cmdLoad_Click();
    }
    QByteArray save(vyxtest::ScriptedDialogs &dialogs, const QString &name)
    {
        const QString path = env.path(name);
        // The answer has to be queued before the click, since the file dialog is asked for while
        // cmdOK_Click runs. If no file can be opened afterwards, the result is empty and the
        // caller's comparison fails.
        dialogs.expectSaveFile(path);
        window->cmdOK_Click();
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Each test creates the form itself, after its rows and globals are in place, because the
    // EHASTRA field is filled from gEHASTRA when the form is built.
    std::unique_ptr<frmVMPMeldung> window;
};

// The golden file: an 8-character 414 EAN right-aligned, a 13-character 419 EAN, EHASTRA
// 4711, receipt 123, the day and time, quantity 2, CR LF. Left out: an invoice, a 12-character
// EAN, a cancelled receipt, a receipt outside the period, and anything else.
TEST_F(VMPMeldungTest, ThePeriodsPressLinesBecomeRecordsOf51Characters)
{
    const QDate von(2026, 3, 1);
    const QDate bis(2026, 3, 31);
    sale(QStringLiteral("BN"), 123, QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3)), QStringLiteral("41412345"), 2);
    // Two edges in one row: 23:59:58 on the last day still belongs to the period, and a NULL in
    // IsStorniert counts as not cancelled.
    sale(QStringLiteral("BN"), 124, QDateTime(bis, QTime(23, 59, 58)), QStringLiteral("4190000000019"), 1, ado::Variant::null());
    sale(QStringLiteral("RG"), 125, QDateTime(QDate(2026, 3, 6), QTime(10, 0)), QStringLiteral("41412345"), 1);
    sale(QStringLiteral("BN"), 126, QDateTime(QDate(2026, 3, 6), QTime(10, 0)), QStringLiteral("414123456789"), 1);
    sale(QStringLiteral("BN"), 127, QDateTime(QDate(2026, 3, 6), QTime(10, 0)), QStringLiteral("41412345"), 1, true);
    // Midnight of 1 April is the first moment after the period, so this row would slip in if the
    // end were taken as "up to and including the next day".
    sale(QStringLiteral("BN"), 128, QDateTime(QDate(2026, 4, 1), QTime(0, 0)), QStringLiteral("41412345"), 1);
    sale(QStringLiteral("BN"), 129, QDateTime(QDate(2026, 3, 6), QTime(10, 0)), QStringLiteral("4000000000017"), 1);
    window = std::make_unique<frmVMPMeldung>();
    EXPECT_EQ(field("sevEHASTRA")->text(), QStringLiteral("4711"));
    load(von, bis);
    ASSERT_EQ(list()->rowCount(), 2);
    EXPECT_TRUE(window->findChild<platform::ui::Button *>(QStringLiteral("cmdOK"))->isEnabled());

    vyxtest::ScriptedDialogs dialogs;
    const QByteArray file = save(dialogs, QStringLiteral("VMPMeldung"));
    // Widths of a record: EAN 13, blanks 5, EHASTRA 10, receipt 6, date 8, time 6, quantity 3,
    // together 51. The first line thus splits into 41412345 behind five blanks, five more blanks,
    // 0000004711, 000123, 05032026, 090703 and 002.
    EXPECT_EQ(file.toStdString(), std::string("     41412345     000000471100012305032026090703002\r\n"
                               "4190000000019     000000471100012431032026235958001\r\n"));
    ASSERT_FALSE(dialogs.requests().empty());
    // The suggested name carries today's date, not the period's. The scripted answer replaces it,
    // which is why the file read back is plain VMPMeldung.
    EXPECT_EQ(dialogs.requests()[0].defaultText,
              QStringLiteral("VMPMeldung_") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    EXPECT_EQ(window->findChild<platform::ui::Button *>(QStringLiteral("cmdCancel"))->text(), QStringLiteral("Schließen"));

    // Python reads 51 characters per record.
    QProcess python;
    // Every record ends in CR LF, so the split leaves an empty piece after the last one, and [:-1]
    // drops it. The doubled backslashes let Python, not C++, interpret the line end.
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys\ndata = open(sys.argv[1], 'rb').read()\n"
                                 "print(all(len(r) == 51 for r in data.split(b'\\r\\n')[:-1]))"),
                  env.path(QStringLiteral("VMPMeldung"))});
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.readAllStandardOutput().trimmed(), QByteArray("True"));

    // A period whose start lies after its end loads nothing.
    load(bis, von);
    // The two rows of the earlier load are gone and saving is disabled again, so a load replaces
    // the list and sets the button both ways.
    EXPECT_EQ(list()->rowCount(), 0);
    EXPECT_FALSE(window->findChild<platform::ui::Button *>(QStringLiteral("cmdOK"))->isEnabled());
}

// Receipt 2000000, quantity -1 and quantity 1000 do not fit: nothing is written. A removed
// row leaves the database as it was, and the file is written without it.
TEST_F(VMPMeldungTest, RowsThatDoNotFitAreRefusedAndRemovedRowsStayInTheDatabase)
{
    const QDateTime when(QDate(2026, 3, 5), QTime(9, 0));
    sale(QStringLiteral("BN"), 1, when, QStringLiteral("41412345"), 1);
    sale(QStringLiteral("BN"), 2000000, when, QStringLiteral("41412345"), 1);
    sale(QStringLiteral("BN"), 3, when, QStringLiteral("41412345"), -1);
    sale(QStringLiteral("BN"), 4, when, QStringLiteral("41412345"), 1000);
    window = std::make_unique<frmVMPMeldung>();
    // Start and end are the same day, and sales at 09:00 are still found: a one-day period covers
    // the whole day.
    load(when.date(), when.date());
    // Loading takes all four rows. Whether a row fits the record is checked only on saving.
    ASSERT_EQ(list()->rowCount(), 4);
    {
        vyxtest::ScriptedDialogs dialogs;
        // This is only the head of the message. The refused rows follow in the same text, which is
        // examined as a whole below.
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                              QStringLiteral("Folgende Zeilen passen nicht in das Format der VMP Meldung. Entfernen Sie "
                                             "diese aus der Liste und speichern Sie erneut:"),
                              platform::ui::vbOK);
        window->cmdOK_Click();
        // One request means that the message was all: no file dialog followed it.
        ASSERT_EQ(dialogs.requests().size(), 1u);
        const QString text = dialogs.requests()[0].text;
        // Receipt 2000000 has seven digits for six places, 1000 has four for three, and -1 has no
        // place for its sign.
        for (const char *part : {"2000000", "Menge -1", "Menge 1000"})
            EXPECT_TRUE(text.contains(QString::fromLatin1(part))) << part << text.toStdString();
        // The comma closes the number, so the check means receipt 1 itself and not one that merely
        // begins with 1.
        EXPECT_FALSE(text.contains(QStringLiteral("Beleg 1,"))) << text.toStdString();
    }
    const qint64 lines = value(QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail;")).toLongLong();
    // Grid rows count from 1, so rows 4 to 2 are selected. Row 1 has to be the fitting receipt 1,
    // or the save at the end would be refused again.
    for (int row = list()->rowCount(); row >= 2; --row)
        list()->setRowSelected(row, true);
    // Row 1 is cleared explicitly, so that DeleteSelected spares it whatever selection was left
    // before.
    list()->setRowSelected(1, false);
    list()->DeleteSelected();
    ASSERT_EQ(list()->rowCount(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbBuchungDetail;")).toLongLong(), lines);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tbBuchung;")).toLongLong(), 4);
    vyxtest::ScriptedDialogs dialogs;
    // Each record ends in one CR LF, so counting them counts the records.
    EXPECT_EQ(save(dialogs, QStringLiteral("eins")).count("\r\n"), 1);
}

// The EHASTRA number is required to save, and every close stores it, also when empty.
TEST_F(VMPMeldungTest, TheEhastraNumberIsRequiredAndStoredAtEveryClose)
{
    sale(QStringLiteral("BN"), 1, QDateTime(QDate::currentDate(), QTime(9, 0)), QStringLiteral("41412345"), 1);
    const QString config = gFirmenPath + QStringLiteral("Config.ini");
    window = std::make_unique<frmVMPMeldung>();
    // No dates are entered here: the period the form opens with must include today, the day of the
    // sale.
    window->cmdLoad_Click();
    ASSERT_EQ(list()->rowCount(), 1);
    // Blanks alone count as no number. On closing they are stored as an empty string, not as two
    // spaces.
    field("sevEHASTRA")->setText(QStringLiteral("  "));
    {
        vyxtest::ScriptedDialogs dialogs;
        dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Sie müssen Ihre EHASTRA Nummer eingeben."),
                              platform::ui::vbOK);
        window->cmdOK_Click();
    }
    window->cmdCancel_Click();
    // SetUp put 4711 here, so an empty value shows that closing overwrote it.
    EXPECT_EQ(gEHASTRA, QString());
    EXPECT_EQ(gSystem->ReadProfileString(QStringLiteral("PRESSE"), QStringLiteral("EHASTRA"), config), QString());

    window = std::make_unique<frmVMPMeldung>();
    field("sevEHASTRA")->setText(QStringLiteral("0815"));
    // Leaves through the dialog's reject instead of the button, so storing must not hang on
    // cmdCancel alone. The leading zero of 0815 survives because the number is handled as text.
    window->reject();
    EXPECT_EQ(gEHASTRA, QStringLiteral("0815"));
    EXPECT_EQ(gSystem->ReadProfileString(QStringLiteral("PRESSE"), QStringLiteral("EHASTRA"), config), QStringLiteral("0815"));
}

} // namespace
