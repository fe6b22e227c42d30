/*
 * Edits the title, main text and closing text of three dunning levels, with one tab page per
 * level. The constructor builds the pages and then has LoadMahnTexte fill them from tbMahnTexte;
 * cmdOK_Click writes the three levels back and closes the dialog. Levels, row IDs and tab keys
 * count from 1, while the control arrays and object names count from 0, so each access shifts by
 * one.
 */
#include "frmMahnTexte.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"

#include <AdoConstants.h>
#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <TabStrip.h>
#include <WizardPane.h>

#include <QVBoxLayout>

using mdlDezuzorurodu50::Internal::PassOver;

frmMahnTexte::frmMahnTexte(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("frmMahnTexte"));
    setWindowTitle(QStringLiteral("Mahntexte"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Mahntexte verwalten..."),
        QStringLiteral("Geben Sie die gewünschten Informationen für Ihre Mahntexte ein und klicken Sie auf 'Speichern'. "
                       "Die Texte werden der entsprechenden Mahnstufe zugeordnet."));
    m_wizPane = frame.pane;
    m_sevRegister = new platform::ui::TabStrip(this);
    m_sevRegister->setObjectName(QStringLiteral("sevRegister"));
    frame.fields->addWidget(m_sevRegister, 1);
    // The first pass gives tab ID_1 with the caption "1. Mahnung" and the fields sevTitle0,
    // sevMahnText0 and sevMahnSchlussText0.
    for (int i = 0; i < 3; ++i) {
        platform::ui::TabStripTab *tab =
            m_sevRegister->AddTab(QStringLiteral("ID_%1").arg(i + 1), QStringLiteral("%1. Mahnung").arg(i + 1));
        auto *page = new QVBoxLayout(tab->page());
        auto field = [&](const char *name, const char *caption, int maxLength, bool multiLine) {
            auto *edit = new platform::ui::CaptionEdit(tab->page());
            edit->setObjectName(QString::fromLatin1(name) + QString::number(i));
            edit->setCaption(QString::fromLatin1(caption));
            edit->setMaxLength(maxLength);
            edit->setMultiLine(multiLine);
            // The stretch of 1 lets the two multi-line texts share the spare height of the page,
            // while the title keeps its own.
            page->addWidget(edit, multiLine ? 1 : 0);
            return edit;
        };
        m_sevTitle[i] = field("sevTitle", "Titel", 100, false);
        m_sevMahnText[i] = field("sevMahnText", "Mahntext", 500, true);
        m_sevMahnSchlussText[i] = field("sevMahnSchlussText", "Schlusstext", 500, true);
        DialogLook::AlignCaptions({m_sevTitle[i], m_sevMahnText[i], m_sevMahnSchlussText[i]});
    }
    // Tabs are selected by a number from 1, so this opens the page of the first level.
    m_sevRegister->setSelectedItem(1);
    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("&Speichern"), true);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;
    // No button answers Enter: it breaks the line in the texts.
    m_cmdOK->setDefault(false);
    m_cmdOK->setAutoDefault(false);
    m_cmdCancel->setAutoDefault(false);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmMahnTexte::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    InitGUI();
    DialogLook::FinishFrame(this, owner, QSize(8370, 5970), true);
    // Comes after the loop above because it writes straight into the fields of the three pages.
    LoadMahnTexte();
}

frmMahnTexte::~frmMahnTexte() = default;

// Names all nine fields, so it can run only once the pages and both buttons exist. Without gColor
// the tab strip keeps its own colours.
void frmMahnTexte::InitGUI()
{
    DialogLook::ApplyColors(m_wizPane,
                            {m_sevTitle[0], m_sevTitle[1], m_sevTitle[2], m_sevMahnText[0], m_sevMahnText[1], m_sevMahnText[2],
                             m_sevMahnSchlussText[0], m_sevMahnSchlussText[1], m_sevMahnSchlussText[2]},
                            {m_cmdOK, m_cmdCancel});
    if (gColor) {
        PassOver([this] { m_sevRegister->setBackColor(gColor->PanelBackColor()); });
        PassOver([this] { m_sevRegister->setBackColor2(gColor->BackColor()); });
        PassOver([this] { m_sevRegister->setForeColor(gColor->ButtonForeColor()); });
    }
}

// Puts each stored row on the page of its level. A level without a row leaves its fields empty,
// and the next save creates that row.
void frmMahnTexte::LoadMahnTexte()
{
    try {
        ado::Recordset rs;
        rs.Open(QStringLiteral("SELECT ID, Titel, MahnText, MahnSchlusstext FROM tbMahnTexte ORDER BY ID ASC;"), gConnection,
                ado::adOpenStatic, ado::adLockReadOnly);
        for (; !rs.Eof(); rs.MoveNext()) {
            const int id = mdlDezuzorurodu50::GetFieldValue(rs.Fields(QStringLiteral("ID"))).toInt();
            // The ID becomes an array index, 2 leading to index 1; a row outside 1 to 3 has no
            // page and would reach past the arrays.
            if (id < 1 || id > 3)
                continue;
            auto text = [&rs](const char *column) {
                return mdlDezuzorurodu50::TextOf(rs.Fields(QString::fromLatin1(column)).Value());
            };
            m_sevTitle[id - 1]->setText(text("Titel"));
            m_sevMahnText[id - 1]->setText(text("MahnText"));
            m_sevMahnSchlussText[id - 1]->setText(text("MahnSchlusstext"));
        }
    } catch (const platform::Error &) {
        // What was read stays; the dialog opens all the same.
    }
}

// Writes the three levels whether or not they were edited. An error ends the loop and is shown,
// and the dialog stays open with the texts as typed.
void frmMahnTexte::cmdOK_Click()
{
    try {
        for (int n = 1; n <= 3; ++n) {
            // The parameters are bound by position. ID comes last in both the UPDATE and the
            // INSERT, so one list serves either statement; changing the column order in one means
            // changing the other and this list.
            const ado::ParameterList texte = {ado::Variant(m_sevTitle[n - 1]->text()), ado::Variant(m_sevMahnText[n - 1]->text()),
                                              ado::Variant(m_sevMahnSchlussText[n - 1]->text()), ado::Variant(n)};
            // Decides between the two statements: a count of 0 for this ID leads to the INSERT,
            // since an UPDATE would match no row and the texts would be lost without an error.
            const bool vorhanden =
                gConnection->Execute(QStringLiteral("SELECT COUNT(*) FROM tbMahnTexte WHERE ID=?;"), {ado::Variant(n)})
                    ->Fields(0)
                    .Value()
                    .toInt()
                > 0;
            // A row of its own is stored under its level.
            gConnection->Execute(vorhanden ? QStringLiteral("UPDATE tbMahnTexte SET Titel=?, MahnText=?, MahnSchlusstext=? WHERE ID=?;")
                                           : QStringLiteral("INSERT INTO tbMahnTexte (Titel, MahnText, MahnSchlusstext, ID) "
                                                            "VALUES (?, ?, ?, ?);"),
                                 texte);
        }
        accept();
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmMahnTexte.cmdOK_Click"));
    }
}
