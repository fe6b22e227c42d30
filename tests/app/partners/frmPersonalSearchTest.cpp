/*
 * Drives the staff search dialog against a small staff table and checks what a term finds and what
 * OK hands back. The fixture fills the table and the shared search globals before a dialog opens.
 * The helpers then set the term, call the click handler directly and read the result grid row by
 * row. The chosen row comes back through the global gSuche, not through the dialog.
 */
#include "PartnersFixture.h"

#include "common/Globals.h"
#include "partners/staff/frmPersonalSearch.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <ModalDriver.h>

#include <gtest/gtest.h>

#include <QApplication>

using platform::ui::CaptionEdit;

namespace {

class PersonalSearchTest : public partnerstest::PartnersTest
{
protected:
    PersonalSearchTest()
    {
        // These globals outlive a single test, so the wildcard is set and the last choice reset
        // here. The destructor empties the wildcard again.
        gSearchWildCard = QStringLiteral("%");
        gSuche = SucheRecord{};
        // The rows are built around the digits 12: they are Adler's key, part of the name Haus 12,
        // the start of Berg's postcode 12345, but the end of Tal's 34512, which must not be found.
        mitarbeiter(12, QStringLiteral("Adler"), QStringLiteral("Anna"), QStringLiteral("99999"));
        mitarbeiter(100, QStringLiteral("Haus 12"), QString(), QString());
        mitarbeiter(101, QStringLiteral("Berg"), QStringLiteral("Bert"), QStringLiteral("12345"));
        mitarbeiter(102, QStringLiteral("Tal"), QStringLiteral("Tom"), QStringLiteral("34512"));
        mitarbeiter(103, QStringLiteral("O'Brien"), QStringLiteral("Olga"), QString());
        mitarbeiter(104, QStringLiteral("Weg_1"), QStringLiteral("Wim"), QString());
        mitarbeiter(105, QStringLiteral("Weg-1"), QStringLiteral("Wanda"), QString());
        // Number 105 gets a street containing 12,5 and an address of 38 characters, longer than
        // the e-mail box lets anyone type.
        gConnection->Execute(QStringLiteral("UPDATE tbPersonal SET EMail='ein.sehr.langer.name@beispiel-laden.de', "
                                            "Strasse='Am Ring 12,5' WHERE PersonalNr=105;"));
    }

    ~PersonalSearchTest() override { gSearchWildCard.clear(); }

    static void mitarbeiter(int nr, const QString &name, const QString &vorname, const QString &plz)
    {
        gConnection->Execute(
            QStringLiteral("INSERT INTO tbPersonal (PersonalNr, Name, Vorname, PLZ) VALUES (?, ?, ?, ?);"),
            {nr, name, vorname, plz});
    }

    std::unique_ptr<frmPersonalSearch> open()
    {
        auto dialog = std::make_unique<frmPersonalSearch>();
        dialog->show();
        // In Qt hasFocus() is true only inside the active window, so the dialog is activated and
        // its events run before a test looks at the focus.
        QApplication::setActiveWindow(dialog.get());
        QApplication::processEvents();
        return dialog;
    }

    static CaptionEdit *field(const QWidget *dialog, const char *name)
    {
        return vyxtest::control<CaptionEdit>(dialog, QString::fromLatin1(name));
    }
    static platform::ui::DataGrid *grid(const QWidget *dialog)
    {
        return vyxtest::control<platform::ui::DataGrid>(dialog, QStringLiteral("sevResult"));
    }
    // The row texts of the result, in their order.
    static QStringList search(frmPersonalSearch &dialog, const QString &text)
    {
        field(&dialog, "sevSuchBegriff")->setText(text);
        dialog.cmdSearch_Click();
        QStringList rows;
        for (int row = 1; row <= grid(&dialog)->rowCount(); ++row)
            rows << grid(&dialog)->CellText(row, QStringLiteral("Name"));
        return rows;
    }
};

TEST_F(PersonalSearchTest, SearchTextsAsATable)
{
    struct Case
    {
        const char *text;
        QStringList found;
    };
    // In an SQL LIKE pattern _ matches one character of any kind, so Weg_1 finds Weg-1 too. With
    // 12,5 the leading 12 does not count as a key, so Adler stays out.
    const Case cases[] = {
        // The key, the texts anywhere, the postcode at its start; rows as "Name, Vorname".
        {"12", {"Adler, Anna", "Haus 12, ", "Berg, Bert", "Weg-1, Wanda"}},
        {"45", {}},
        {"12,5", {"Weg-1, Wanda"}},
        {"O'Brien", {"O'Brien, Olga"}},
        {"Weg_1", {"Weg_1, Wim", "Weg-1, Wanda"}},
        // The term keeps its blanks.
        {" Adler", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Each case gets a new dialog, so neither rows nor an enabled OK button carry over from
        // the case before.
        auto dialog = open();
        EXPECT_EQ(search(*dialog, QString::fromUtf8(c.text)), c.found);
        auto *ok = vyxtest::control<platform::ui::Button>(dialog.get(), QStringLiteral("cmdOK"));
        EXPECT_EQ(ok->isEnabled(), !c.found.isEmpty());
        if (c.found.isEmpty()) {
            EXPECT_TRUE(field(dialog.get(), "sevSuchBegriff")->editorWidget()->hasFocus());
        }
    }
}

TEST_F(PersonalSearchTest, BlanksOnlyKeepThePreviousResultAndTheMovedToRowIsTaken)
{
    auto dialog = open();
    EXPECT_EQ(search(*dialog, QStringLiteral("Weg")).size(), 2);
    dialogs.expectMessage(QStringLiteral("Systemmeldung..."), QStringLiteral("Sie müssen einen Suchbegriff eingeben."),
                          platform::ui::vbOK);
    // The 2 is the result for Weg left in place: no stored text holds two blanks in a row, so a
    // search really run would have emptied the grid.
    EXPECT_EQ(search(*dialog, QStringLiteral("  ")).size(), 2);
    // Row 2 is number 105, as 104 comes first. Moving there fills the detail boxes, and OK takes
    // the row current at that moment.
    grid(dialog.get())->setRow(2);
    QApplication::processEvents();
    // The e-mail box limits typing to 30 characters; the stored address shows whole.
    EXPECT_EQ(field(dialog.get(), "sevEMail")->text(), QStringLiteral("ein.sehr.langer.name@beispiel-laden.de"));
    dialog->cmdOK_Click();
    EXPECT_TRUE(gSuche.bOK);
    EXPECT_EQ(gSuche.szValue, QStringLiteral("PERSONAL|105"));
}

} // namespace
