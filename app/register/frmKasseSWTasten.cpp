// The shortcut keys: ten group buttons, twenty key buttons of the shown group, their two
// context menus and the commands that name groups and fill, colour and delete keys.
#include "frmKasse.h"

#include "KasseMenus_p.h"
#include "frmKasseAddSWBericht.h"
#include "frmKasseAddSWPLU.h"

#include "articles/frmArtikelSearch.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "common/ShellRoutines.h"
#include "common/frmInputBox.h"
#include "partners/rights/frmRechteTemp.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <Button.h>
#include <CColor.h>
#include <CommandBar.h>
#include <CommonDialog.h>
#include <Connection.h>
#include <Controls.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <Twips.h>

#include <QApplication>
#include <QLineEdit>
#include <QScopeGuard>

#include <iterator>

namespace KasseMenus {

namespace {

// One row per context menu command: its band, tool name, caption and action. The tool name doubles
// as the lookup key in FindSWTool and in the main toolbar's Tools(), so a renamed tool must be
// changed in step with the toolbar. A new key command that needs a filled key must also be added
// to the needsValue test in cmdArtikel_MouseDown.
constexpr SWTool SWToolRows[] = {
    {Bands::SWGroup, "SWGroupEdit", "Guppenbeschreibung ändern", SWAction::GroupEdit},
    {Bands::SWGroup, "SWGroupDelete", "Gruppe löschen", SWAction::GroupDelete},
    {Bands::SWTasten, "SWAddArtikel", "Artikel hinterlegen", SWAction::AddArtikel},
    {Bands::SWTasten, "SWAddPLU", "Set / Buchungs Nummer hinterlegen", SWAction::AddPLU},
    {Bands::SWTasten, "SWBackColor", "Hintergrundfarbe ändern / festlegen", SWAction::BackColor},
    {Bands::SWTasten, "SWBackColorReset", "Hintergrundfarbe auf Standard setzen", SWAction::BackColorReset},
    {Bands::SWTasten, "SWAddBericht", "Bericht hinterlegen", SWAction::AddBericht},
    {Bands::SWTasten, "SWFunction", "Funktion hinterlegen", SWAction::Function},
    {Bands::SWTasten, "SWDelete", "Eintrag löschen", SWAction::Delete},
};

} // namespace

// The span points into a static table, so callers may keep it and the row pointers for as long as
// the program runs.
std::span<const SWTool> SWTools()
{
    return SWToolRows;
}

// Compares the exact name, including case, and gives nullptr for a tool that is no shortcut
// command; callers have to test for that.
const SWTool *FindSWTool(const QString &name)
{
    for (const SWTool &row : SWToolRows) {
        if (name == QLatin1String(row.tool))
            return &row;
    }
    return nullptr;
}

} // namespace KasseMenus

namespace {

using mdlDezuzorurodu50::Internal::PassOver;

// These two counts bound the IndexID values that loading accepts: 0 to 9 for groups and 0 to 19
// for keys.
constexpr int GroupCount = 10;
constexpr int KeyCount = 20;
// Longest texts the edit commands store: AddSWGroup cuts a group name to 20 characters,
// AddSWArtikel an article name to 50.
constexpr int GroupNameLength = 20;
constexpr int KeyCaptionLength = 50;
constexpr int RightMouseButton = 2;

QString textOf(const ado::Field &field)
{
    return mdlDezuzorurodu50::TextOf(field.Value());
}

// Opens rows that can be edited in place. The cursor settings come before Open, and the optimistic
// lock means a change is written when the caller calls Update(). If nothing matches, the recordset
// is at Eof, which storeOnKey and AddSWGroup take as the sign to add a row.
std::shared_ptr<ado::Recordset> openForUpdate(const QString &sql, const ado::ParameterList &params)
{
    auto rs = std::make_shared<ado::Recordset>();
    rs->setCursorLocation(ado::adUseClient);
    rs->Open(sql, gConnection, ado::adOpenDynamic, ado::adLockOptimistic, params);
    return rs;
}

} // namespace

// ---- Loading ---------------------------------------------------------------------------------

void frmKasse::LoadSWGroups()
{
    // All captions are blanked first because the query returns only groups that have a row; a
    // group just deleted would otherwise keep its old name.
    for (platform::ui::Button *key : m_cmdGruppe)
        key->setCaption(QString());
    try {
        const auto rows = gConnection->Execute(QStringLiteral("SELECT IndexID, Bezeichnung FROM tbShortCutGroup;"));
        for (; rows && !rows->Eof(); rows->MoveNext()) {
            const int index = mdlDezuzorurodu50::GetFieldValue(rows->Fields(QStringLiteral("IndexID"))).toInt();
            // A row without a button of its own is left out; the others still load.
            if (index < 0 || index >= GroupCount)
                continue;
            m_cmdGruppe[std::size_t(index)]->setCaption(platform::ui::AsTyped(textOf(rows->Fields(QStringLiteral("Bezeichnung")))));
        }
    } catch (const platform::Error &) {
        // The captions set so far stay, the rest stay empty.
    }
}

// Shows one group on the twenty keys. Every key is first emptied and given the panel colour, then
// the rows found fill their own key, so keys without a row end up blank. The tag holds the value
// that cmdArtikel_Click later enters; the caption is display only.
void frmKasse::LoadSWTasten(int GroupID)
{
    const platform::ui::OleColor panelColor = gColor ? gColor->PanelBackColor() : platform::ui::OleColor(0x8000000Fu);
    for (platform::ui::Button *key : m_cmdArtikel) {
        key->setCaption(QString());
        key->setTag(QString());
        key->setBackColor(panelColor);
    }
    try {
        const auto rows = gConnection->Execute(
            QStringLiteral("SELECT IndexID, Bezeichnung, [Value], IsDefaultColor, BackColor FROM tbShortCut "
                           "WHERE GroupID=?;"),
            {GroupID});
        for (; rows && !rows->Eof(); rows->MoveNext()) {
            const int index = mdlDezuzorurodu50::GetFieldValue(rows->Fields(QStringLiteral("IndexID"))).toInt();
            // A row with IndexID 20 or -1 has no button and is skipped before it can index the
            // array.
            if (index < 0 || index >= KeyCount)
                continue;
            platform::ui::Button *key = m_cmdArtikel[std::size_t(index)];
            key->setCaption(platform::ui::AsTyped(textOf(rows->Fields(QStringLiteral("Bezeichnung")))));
            key->setTag(textOf(rows->Fields(QStringLiteral("Value"))));
            const ado::Variant isDefault = rows->Fields(QStringLiteral("IsDefaultColor")).Value();
            // Only an explicit false selects the stored colour. NULL counts as default, so a row
            // whose flag was never set follows the panel colour.
            if (!isDefault.isNull() && !isDefault.toBool()) {
                // Colours are stored as signed 32-bit numbers, so one with the top bit set is
                // negative in the table: 0x8000000F is saved as -2147483633. Reading it as 64 bits
                // and narrowing to quint32 gives 0x8000000F back.
                const qint64 back = mdlDezuzorurodu50::GetFieldValue(rows->Fields(QStringLiteral("BackColor"))).toLongLong();
                key->setBackColor(platform::ui::OleColor(quint32(back)));
            } else {
                key->setBackColor(panelColor);
            }
        }
    } catch (const platform::Error &e) {
        // Keys filled before the error keep their content, and the remaining ones stay blank from
        // the reset above.
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.LoadSWTasten"));
    }
}

// ---- Pressing ---------------------------------------------------------------------------------

void frmKasse::cmdGruppe_Click(int Index)
{
    // Remembered before loading, because the edit commands take their GroupID from this member and
    // not from a parameter. They also call this method after a change, to read the group again
    // from the database.
    m_nAktSWGroup = qint16(Index);
    PassOver([this, Index] { LoadSWTasten(Index); });
    FocusInput();
}

// Pressing a key acts like typing its stored value and confirming it: a key whose tag is 4711 puts
// 4711 into the input field and runs the Enter command. The key is remembered as current even when
// it turns out to be empty.
void frmKasse::cmdArtikel_Click(int Index)
{
    m_nAktSWTaste = qint16(Index);
    // The pointer is moved to the middle of the screen before the tag is tested, so this happens
    // for empty keys too.
    PassOver([] {
        const QSize screen = platform::ui::ScreenSizeTwips();
        mdlDezuzorurodu50::SetMousePos(0, screen.width() / 2, screen.height() / 2);
    });
    // An index outside 0 to 19 yields an empty text and is then treated like an empty key.
    const QString tag = Index >= 0 && Index < KeyCount ? m_cmdArtikel[std::size_t(Index)]->tag() : QString();
    if (tag.trimmed().isEmpty()) {
        FocusInput();
        return;
    }
    // The text has to be in the input field before cmdEnter_Click runs, since that call is given
    // no value.
    PassOver([this, &tag] { m_txtInput->setText(tag); });
    FocusInput();
    PassOver([this] { cmdEnter_Click(); });
}

void frmKasse::cmdGruppe_MouseDown(int Index, int Button, int, int, int)
{
    if (Button != RightMouseButton)
        return;
    // Selects the group first, so that the menu's rename and delete act on the group under the
    // pointer and not on the one shown before.
    cmdGruppe_Click(Index);
    PassOver([this] { m_mainToolBar->PopupMenu(KasseMenus::Bands::SWGroup); });
}

void frmKasse::cmdArtikel_MouseDown(int Index, int Button, int, int, int)
{
    if (Button != RightMouseButton)
        return;
    // Only the current key changes here. The key's click handler is not called, so opening the
    // menu enters nothing into the sale.
    m_nAktSWTaste = qint16(Index);
    PassOver([this, Index] {
        // Blanks count as a value here: such a key can still be deleted and coloured.
        const bool filled = !m_cmdArtikel[std::size_t(Index)]->tag().isEmpty();
        for (const KasseMenus::SWTool &row : KasseMenus::SWTools()) {
            using KasseMenus::SWAction;
            // These three work on an entry that already exists, so an empty key gets them
            // disabled. The commands that put something on a key stay enabled: on an empty key
            // SWDelete is grey while SWAddArtikel can be chosen.
            const bool needsValue = row.action == SWAction::Delete || row.action == SWAction::BackColor
                                    || row.action == SWAction::BackColorReset;
            m_mainToolBar->Tools(row.tool)->setEnabled(!needsValue || filled);
        }
    });
    PassOver([this] { m_mainToolBar->PopupMenu(KasseMenus::Bands::SWTasten); });
}

// ---- Editing ----------------------------------------------------------------------------------

bool frmKasse::checkSWTasten()
{
    if (CheckRecht(Rechte::SWTasten, QStringLiteral("Schnellwahltasten bearbeiten..."), &m_main))
        return true;
    FocusInput();
    return false;
}

// Writes caption and value to the current key of the current group, adding the row if there is
// none. AddSWArtikel, AddSWPLU and AddSWBericht all end here and catch what it throws. Both
// current indexes must be set before the call.
void frmKasse::storeOnKey(const QString &caption, const QString &value)
{
    const auto row = openForUpdate(QStringLiteral("SELECT * FROM tbShortCut WHERE GroupID=? AND IndexID=?;"),
                                   {int(m_nAktSWGroup), int(m_nAktSWTaste)});
    try {
        if (row->Eof()) {
            // The two key columns are filled only for a new row; an existing one was found by
            // exactly these values.
            row->AddNew();
            row->Fields(QStringLiteral("GroupID")).setValue(int(m_nAktSWGroup));
            row->Fields(QStringLiteral("IndexID")).setValue(int(m_nAktSWTaste));
        }
        row->Fields(QStringLiteral("Bezeichnung")).setValue(caption);
        row->Fields(QStringLiteral("Value")).setValue(value);
        // Saves the colour the button shows now, so new content does not change it. IsDefaultColor
        // is not written here, and that flag decides at loading whether this number is used.
        row->Fields(QStringLiteral("BackColor")).setValue(qint32(m_cmdArtikel[std::size_t(m_nAktSWTaste)]->backColor()));
        row->Fields(QStringLiteral("ForeColor")).setValue(0);
        row->Update();
    } catch (const platform::Error &) {
        // Drops the half-finished edit before passing the error to the calling command; when no
        // edit is pending there is nothing to cancel.
        if (row->EditMode() != ado::adEditNone)
            row->CancelUpdate();
        throw;
    }
    // Reads the group again, so the key shows what was stored.
    cmdGruppe_Click(m_nAktSWGroup);
}

void frmKasse::AddSWGroup()
{
    try {
        if (!checkSWTasten())
            return;
        // gInputBox is shared, so bOK is cleared before the dialog opens; a true left from an
        // earlier use would otherwise pass for a confirmation.
        gInputBox.bOK = false;
        gInputBox.InputType = 0;
        // TypedOf undoes on reading what AsTyped did on setting a caption. The edit commands use
        // the pair so that the user edits the name itself and not its button form.
        gInputBox.Value = platform::ui::TypedOf(m_cmdGruppe[std::size_t(m_nAktSWGroup)]->caption());
        gInputBox.Caption = QStringLiteral("Gruppentaste");
        gInputBox.Title = QStringLiteral("Gruppenname eingeben...");
        gInputBox.Description = QStringLiteral("Geben Sie eine Beschreibung für diese Gruppentaste ein.");
        gInputBox.FieldCaption = QStringLiteral("Bezeichnung");
        gInputBox.MaxLength = GroupNameLength;
        {
            // Sets the limit back to 0 on leaving the block, even if the dialog throws, so that
            // the 20 characters do not carry over to the next user of gInputBox.
            const QScopeGuard noLimit([] { gInputBox.MaxLength = 0; });
            frmInputBox(&m_main).exec();
        }
        if (!gInputBox.bOK) {
            FocusInput();
            return;
        }
        // Cut here once more, so the stored name keeps to 20 characters whatever the dialog hands
        // back.
        const QString name = gInputBox.Value.toString().left(GroupNameLength);
        const auto row = openForUpdate(QStringLiteral("SELECT * FROM tbShortCutGroup WHERE IndexID=?;"),
                                       {int(m_nAktSWGroup)});
        if (row->Eof()) {
            row->AddNew();
            row->Fields(QStringLiteral("IndexID")).setValue(int(m_nAktSWGroup));
        }
        row->Fields(QStringLiteral("Bezeichnung")).setValue(name);
        row->Update();
        // Set by hand because cmdGruppe_Click reloads only the keys of the group, not the group
        // captions.
        m_cmdGruppe[std::size_t(m_nAktSWGroup)]->setCaption(platform::ui::AsTyped(name));
        cmdGruppe_Click(m_nAktSWGroup);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.AddSWGroup"));
    }
}

void frmKasse::AddSWArtikel()
{
    try {
        if (!checkSWTasten())
            return;
        // Both fields of the shared search result are emptied first, so neither an old
        // confirmation nor an old key can be taken for the new choice.
        gSuche.bOK = false;
        gSuche.szValue.clear();
        ShowArtikelSearch();
        if (!gSuche.bOK) {
            FocusInput();
            return;
        }
        // The search returns a combined key. If it cannot be split, the command stops without
        // changing the shortcut; otherwise only its EAN part is used.
        const std::optional<frmArtikelSearch::Auswahl> auswahl = frmArtikelSearch::SplitKey(gSuche.szValue);
        if (!auswahl) {
            FocusInput();
            return;
        }
        const QString ean = auswahl->EAN;
        // The caption comes from the article table and not from the search result, which also
        // proves that the EAN still exists before it is put on a key.
        const auto article = gConnection->Execute(QStringLiteral("SELECT Bezeichnung FROM tbArtikel WHERE EAN=?;"), {ean});
        if (!article || article->Eof()) {
            ArtikelNotFound(QStringLiteral("Artikelinformationen konnten nicht geladen werden."));
            FocusInput();
            return;
        }
        const QString name = textOf(article->Fields(QStringLiteral("Bezeichnung")));
        // A name of 62 characters is stored with its first 50; the message about the cut follows
        // only after the key has been saved.
        storeOnKey(name.left(KeyCaptionLength), ean);
        if (name.size() > KeyCaptionLength)
            ArtikelNotFound(QStringLiteral("Die Taste nimmt höchstens %1 Zeichen der Artikelbezeichnung auf; weitere "
                                           "Zeichen wurden nicht übernommen.")
                                .arg(KeyCaptionLength));
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.AddSWArtikel"));
    }
}

void frmKasse::AddSWPLU()
{
    try {
        if (!checkSWTasten())
            return;
        const platform::ui::Button *key = m_cmdArtikel[std::size_t(m_nAktSWTaste)];
        // The dialog starts from the key's present caption and value, so an existing entry can be
        // corrected instead of typed again.
        gKasseAddSWPLU.bOK = false;
        gKasseAddSWPLU.Bezeichnung = platform::ui::TypedOf(key->caption());
        gKasseAddSWPLU.Value = key->tag();
        frmKasseAddSWPLU(&m_main).exec();
        if (!gKasseAddSWPLU.bOK) {
            FocusInput();
            return;
        }
        storeOnKey(gKasseAddSWPLU.Bezeichnung, gKasseAddSWPLU.Value);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.AddSWPLU"));
    }
}

// Puts a report on the key as the text "BR" plus its number: report 12 becomes "BR12". Opening the
// command again on that key strips the prefix and hands 12 to the dialog as the current choice.
// Any key without the prefix starts with 0.
void frmKasse::AddSWBericht()
{
    try {
        if (!checkSWTasten())
            return;
        const platform::ui::Button *key = m_cmdArtikel[std::size_t(m_nAktSWTaste)];
        gKasseAddSWBericht.bOK = false;
        gKasseAddSWBericht.Bezeichnung = platform::ui::TypedOf(key->caption());
        gKasseAddSWBericht.BerichtID = 0;
        const QString tag = key->tag();
        if (tag.startsWith(QLatin1String("BR"))) {
            // A set number that merely begins with "BR" ("BRAT1") holds no report.
            QString rest = tag;
            rest.remove(QStringLiteral("BR"));
            gKasseAddSWBericht.BerichtID = GermanFormat::CLng(rest).value_or(0);
        }
        frmKasseAddSWBericht(&m_main).exec();
        if (!gKasseAddSWBericht.bOK) {
            FocusInput();
            return;
        }
        storeOnKey(gKasseAddSWBericht.Bezeichnung, QStringLiteral("BR") + QString::number(gKasseAddSWBericht.BerichtID));
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.AddSWBericht"));
    }
}

// Changes the colour of the current key, or with bReset returns it to the panel colour without
// asking for one.
void frmKasse::ChangeSWBackColor(bool bReset)
{
    try {
        if (!checkSWTasten())
            return;
        platform::ui::OleColor chosen = 0;
        if (!bReset) {
            platform::ui::CommonDialog &dialog = m_main.mainDlg();
            // Makes a cancelled colour dialog throw. That is how the catch below tells cancelling,
            // which ends quietly, from a real failure, which goes on to the outer handler and is
            // shown.
            dialog.setCancelError(true);
            dialog.setFlags(platform::ui::CommonDialog::ColorFullOpen | platform::ui::CommonDialog::ColorRgbInit);
            dialog.setColor(m_cmdArtikel[std::size_t(m_nAktSWTaste)]->backColor());
            try {
                dialog.ShowColor();
            } catch (const platform::Error &e) {
                if (e.number() == platform::ui::CommonDialog::CancelErrorNumber)
                    return;
                throw;
            }
            chosen = dialog.color();
        }
        const auto row = openForUpdate(QStringLiteral("SELECT * FROM tbShortCut WHERE GroupID=? AND IndexID=?;"),
                                       {int(m_nAktSWGroup), int(m_nAktSWTaste)});
        // A colour belongs to a stored entry; without a row for this key there is nothing to
        // change.
        if (row->Eof())
            return;
        if (bReset) {
            row->Fields(QStringLiteral("IsDefaultColor")).setValue(true);
            // Loading ignores BackColor while IsDefaultColor is true, so a reset key follows the
            // panel colour in force at that time and not this saved number.
            row->Fields(QStringLiteral("BackColor")).setValue(qint32(gColor ? gColor->PanelBackColor() : 0));
        } else {
            // Without clearing the flag, LoadSWTasten would pass over the chosen colour and paint
            // the panel colour.
            row->Fields(QStringLiteral("IsDefaultColor")).setValue(false);
            row->Fields(QStringLiteral("BackColor")).setValue(qint32(chosen));
        }
        row->Update();
        cmdGruppe_Click(m_nAktSWGroup);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.ChangeSWBackColor"));
    }
}

void frmKasse::DeleteSWGroup()
{
    try {
        if (!checkSWTasten())
            return;
        // vbDefaultButton2 preselects No, so a quick Enter does not delete the group.
        const int answer = platform::ui::MsgBox(
            QStringLiteral("Möchten Sie diese Gruppe und alle dazugehörigen Einträge der Schnellwahltasten wirklich "
                           "löschen?"),
            platform::ui::vbYesNo | platform::ui::vbQuestion | platform::ui::vbDefaultButton2,
            QStringLiteral("Gruppeneintrag löschen"));
        if (answer != platform::ui::vbYes) {
            FocusInput();
            return;
        }
        // The keys go before the group row. If this statement throws, the next one is not reached,
        // and the group keeps its name while it still has keys.
        gConnection->Execute(QStringLiteral("DELETE FROM tbShortCut WHERE GroupID=?;"), {int(m_nAktSWGroup)});
        gConnection->Execute(QStringLiteral("DELETE FROM tbShortCutGroup WHERE IndexID=?;"), {int(m_nAktSWGroup)});
        // The group's caption goes blank because its row is gone. The click after it then shows
        // twenty empty keys, with the group still the current one.
        LoadSWGroups();
        cmdGruppe_Click(m_nAktSWGroup);
        FocusInput();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.DeleteSWGroup"));
        FocusInput();
    }
}

void frmKasse::DeleteSWTaste()
{
    try {
        if (!checkSWTasten())
            return;
        const int answer = platform::ui::MsgBox(
            QStringLiteral("Möchten Sie den Eintrag der Schnellwahltaste wirklich löschen?"),
            platform::ui::vbYesNo | platform::ui::vbQuestion | platform::ui::vbDefaultButton2,
            QStringLiteral("Eintrag löschen"));
        if (answer != platform::ui::vbYes) {
            FocusInput();
            return;
        }
        // Needs both numbers, since IndexID repeats in every group. The group's own row is left
        // alone.
        gConnection->Execute(QStringLiteral("DELETE FROM tbShortCut WHERE GroupID=? AND IndexID=?;"),
                             {int(m_nAktSWGroup), int(m_nAktSWTaste)});
        // Reloading clears caption and value and also puts the key back to the panel colour.
        cmdGruppe_Click(m_nAktSWGroup);
        FocusInput();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasse.DeleteSWTaste"));
        FocusInput();
    }
}
