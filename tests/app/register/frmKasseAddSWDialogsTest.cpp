/*
 * Runs two modal dialogs that exchange data with their caller through a global record. A test
 * fills gKasseAddSWPLU or gKasseAddSWBericht, builds the dialog on the main window, operates it
 * inside vyxtest::execDriven and then reads bOK and the other fields back from the record. The
 * record has to be filled before the dialog is constructed, because the fields already show its
 * values before the dialog runs. The report tests also take their list from tbBerichte, so its
 * rows go in first.
 */
#include "RegisterFixture.h"

#include "ModalDriver.h"

#include "common/Globals.h"
#include "register/frmKasseAddSWBericht.h"
#include "register/frmKasseAddSWPLU.h"
#include "shell/frmMDIMain.h"

#include <CaptionEdit.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <WizardPane.h>

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using platform::ui::CaptionEdit;
using registertest::RegisterTest;

CaptionEdit *field(QWidget *dialog, const char *name)
{
    return vyxtest::control<CaptionEdit>(dialog, QString::fromLatin1(name));
}

TEST_F(RegisterTest, SetNumberDialogRefusesBlanksAndTrims)
{
    struct Case
    {
        const char *caption;
        const char *number;
        const char *refusal; // nullptr: accepted
    };
    const Case cases[] = {
        {"   ", "123", "Sie müssen eine Bezeichnung für diesen Eintrag eingeben."},
        {"Brötchen", "  ", "Sie müssen eine Set / Buchungsnummer für diesen Eintrag eingeben."},
        {"  Brötchen 6er ", " 4711 ", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        // A fresh record for each case: bOK starts false, so a true left by an earlier case cannot
        // pass for a new confirmation, and "Alt" and "1" show that the dialog loads what the
        // caller set.
        gKasseAddSWPLU = KasseAddSWPLURecord{false, QStringLiteral("Alt"), QStringLiteral("1")};
        frmKasseAddSWPLU dialog(main.get());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Set / Buchungsnummer"));
        EXPECT_EQ(field(&dialog, "sevBezeichnung")->text(), QStringLiteral("Alt"));
        EXPECT_EQ(field(&dialog, "sevPLU")->text(), QStringLiteral("1"));
        EXPECT_EQ(field(&dialog, "sevBezeichnung")->maxLength(), 50);
        EXPECT_EQ(field(&dialog, "sevPLU")->maxLength(), 20);
        // The expected message is queued before the dialog runs, because the refusal comes up
        // inside the Enter key press below.
        if (c.refusal)
            dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QString::fromUtf8(c.refusal), platform::ui::vbOK);
        vyxtest::execDriven(dialog, [&c](QDialog &d) {
            field(&d, "sevBezeichnung")->setText(QString::fromUtf8(c.caption));
            field(&d, "sevPLU")->setText(QString::fromUtf8(c.number));
            // Enter confirms, as OK does.
            QTest::keyClick(field(&d, "sevPLU")->editorWidget(), Qt::Key_Return);
            // A refused entry leaves the dialog open, so the driver itself has to end it through
            // cmdCancel. An accepted one has already closed on Enter.
            if (c.refusal) {
                EXPECT_TRUE(d.isVisible());
                // Neither Esc nor the window's close ends it: only the two buttons do.
                QTest::keyClick(&d, Qt::Key_Escape);
                d.close();
                EXPECT_TRUE(d.isVisible());
                vyxtest::click(&d, QStringLiteral("cmdCancel"));
            }
        });
        EXPECT_EQ(gKasseAddSWPLU.bOK, !c.refusal);
        if (!c.refusal) {
            EXPECT_EQ(gKasseAddSWPLU.Bezeichnung, QStringLiteral("Brötchen 6er"));
            EXPECT_EQ(gKasseAddSWPLU.Value, QStringLiteral("4711"));
        }
    }
    // Index 0 is the message of the first case. It is answered with vbOK although the box offers
    // OK and Cancel.
    EXPECT_EQ(dialogs.requests()[0].style, platform::ui::vbOKCancel | platform::ui::vbInformation);
}

class BerichtDialogTest : public RegisterTest
{
protected:
    void addBericht(const QString &name, const QString &beschreibung)
    {
        gConnection->Execute(QStringLiteral("INSERT INTO tbBerichte (Name, Beschreibung) VALUES (?, ?);"),
                             {name, beschreibung});
    }
    // The database assigns BerichtID, so tests look the id up by the unique name they inserted
    // instead of assuming a number.
    qint32 idOf(const QString &name) { return value(QStringLiteral("SELECT BerichtID FROM tbBerichte WHERE Name=?;"), {name}).toInt(); }
};

TEST_F(BerichtDialogTest, PreselectsTheKeysReportOrTheFirstAndTakesTheNameAsCaption)
{
    // 70 characters long, so the cut to 50 is visible: the caption taken over ends in
    // "Warengruppen nac".
    const QString longName = QStringLiteral("Zusammenfassung der Umsätze aller Warengruppen nach Monaten und Jahren");
    addBericht(QStringLiteral("Umsatz"), QStringLiteral("Umsatz des Tages"));
    addBericht(longName, QStringLiteral("Lang"));
    addBericht(QStringLiteral("Artikelliste"), QStringLiteral("Alle Artikel"));

    struct Case
    {
        qint32 berichtId;
        int preselected;
        const char *caption;
        const char *info;
    };
    // The list is sorted by name, not by insertion: Artikelliste 0, Umsatz 1, the long name 2.
    // BerichtID 0 belongs to no report and falls back to entry 0. In both cases the report's name
    // displaces the caller's "Meine Taste".
    const Case cases[] = {
        {0, 0, "Artikelliste", "Alle Artikel"},
        {idOf(QStringLiteral("Umsatz")), 1, "Umsatz", "Umsatz des Tages"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        gKasseAddSWBericht = KasseAddSWBerichtRecord{false, QStringLiteral("Meine Taste"), c.berichtId};
        frmKasseAddSWBericht dialog(main.get());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Bericht hinterlegen"));
        EXPECT_EQ(field(&dialog, "sevBerichte")->ListCount(), 3);
        EXPECT_EQ(field(&dialog, "sevBerichte")->List(0), QStringLiteral("Artikelliste"));
        EXPECT_EQ(field(&dialog, "sevBerichte")->listIndex(), c.preselected);
        EXPECT_EQ(field(&dialog, "sevBezeichnung")->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(vyxtest::control<QLabel>(&dialog, QStringLiteral("lblInfo"))->text(), QString::fromUtf8(c.info));
    }

    // Another report: its name, cut to 50, replaces the caption; Enter confirms.
    gKasseAddSWBericht = KasseAddSWBerichtRecord{false, QStringLiteral("Meine Taste"), 0};
    frmKasseAddSWBericht dialog(main.get());
    vyxtest::execDriven(dialog, [](QDialog &d) {
        // Index 2 is the long name, last in the sorted list. Choosing it must refresh the
        // description as well as the caption.
        field(&d, "sevBerichte")->setListIndex(2);
        EXPECT_EQ(vyxtest::control<QLabel>(&d, QStringLiteral("lblInfo"))->text(), QStringLiteral("Lang"));
        QTest::keyClick(field(&d, "sevBezeichnung")->editorWidget(), Qt::Key_Return);
    });
    EXPECT_TRUE(gKasseAddSWBericht.bOK);
    EXPECT_EQ(gKasseAddSWBericht.Bezeichnung, longName.left(50).trimmed());
    EXPECT_EQ(gKasseAddSWBericht.BerichtID, idOf(longName));
}

TEST_F(BerichtDialogTest, RefusesABlankCaptionAndWithoutAReportReportsTheFailure)
{
    addBericht(QStringLiteral("Umsatz"), QStringLiteral("Umsatz des Tages"));
    gKasseAddSWBericht = KasseAddSWBerichtRecord{false, QString(), 0};
    frmKasseAddSWBericht single(main.get());
    // A single report is preselected and can be taken.
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."),
                          QStringLiteral("Sie müssen eine Bezeichnung für die Schnellwahltaste des Berichtes eingeben."),
                          platform::ui::vbOK);
    // One run covers both outcomes: the blank caption is refused and the dialog stays usable, then
    // " Umsatz heute " is accepted and stored without its outer blanks.
    vyxtest::execDriven(single, [](QDialog &d) {
        field(&d, "sevBezeichnung")->setText(QStringLiteral("   "));
        vyxtest::click(&d, QStringLiteral("cmdOK"));
        EXPECT_TRUE(d.isVisible());
        field(&d, "sevBezeichnung")->setText(QStringLiteral(" Umsatz heute "));
        vyxtest::click(&d, QStringLiteral("cmdOK"));
    });
    EXPECT_TRUE(gKasseAddSWBericht.bOK);
    EXPECT_EQ(gKasseAddSWBericht.Bezeichnung, QStringLiteral("Umsatz heute"));
    EXPECT_EQ(gKasseAddSWBericht.BerichtID, idOf(QStringLiteral("Umsatz")));

    // With no reports left there is nothing to select, so even a filled caption cannot be
    // confirmed: cmdOK ends in the error message that names its handler, and the dialog stays
    // open.
    gConnection->Execute(QStringLiteral("DELETE FROM tbBerichte;"));
    gKasseAddSWBericht = KasseAddSWBerichtRecord{false, QStringLiteral("Taste"), 0};
    frmKasseAddSWBericht none(main.get());
    dialogs.expectMessage(QStringLiteral("Modul:\t\tfrmKasseAddSWBericht.cmdOK_Click"));
    vyxtest::execDriven(none, [](QDialog &d) {
        vyxtest::click(&d, QStringLiteral("cmdOK"));
        EXPECT_TRUE(d.isVisible());
        d.close(); // the close box leaves the record as the caller set it
    });
    EXPECT_FALSE(gKasseAddSWBericht.bOK);
}

} // namespace
