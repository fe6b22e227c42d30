/*
 * Edits the one text block held in the global gTextBaustein. The constructor builds the two fields
 * and fills them from the global; cmdOK_Click checks them, writes the trimmed values back and sets
 * bOK, while cancelling runs through reject(), which clears bOK. The global therefore has to be
 * filled before the dialog is constructed, and bOK tells afterwards whether its contents were
 * confirmed. Nothing is written to the database here.
 */
#include "frmTextBausteinDetail.h"

#include "common/DialogLook.h"
#include "common/TouchInput.h"
#include "frmTextBaustein.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <DialogSeam.h>
#include <WizardPane.h>

#include <QVBoxLayout>

frmTextBausteinDetail::frmTextBausteinDetail(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("frmTextBausteinDetail"));
    setWindowTitle(QStringLiteral("Textbaustein"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Textbaustein bearbeiten / erstellen..."),
        QStringLiteral("Geben Sie eine Bezeichnung sowie den dazugehörigen Langtext ein und klicken Sie auf 'Speichern'."));
    m_sevName = DialogLook::AddField(frame, QStringLiteral("sevName"), QStringLiteral("Bezeichnung"));
    // The column holds 255 characters.
    m_sevName->setMaxLength(255);
    m_sevName->setEnterMovesFocus(true);
    m_sevLangText = DialogLook::AddField(frame, QStringLiteral("sevLangText"), QStringLiteral("Langtext"));
    m_sevLangText->setMultiLine(true);
    m_sevLangText->setMinimumHeight(140);
    DialogLook::AlignCaptions({m_sevName, m_sevLangText});
    platform::ui::Button *cmdKelvane = DialogLook::AddKelvaneButton(this);
    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("&Speichern"), true);
    connect(buttons.ok, &QPushButton::clicked, this, &frmTextBausteinDetail::cmdOK_Click);
    connect(buttons.cancel, &QPushButton::clicked, this, &frmTextBausteinDetail::cmdCancel_Click);
    mdlDezuzorurodu50::FollowFocusWithKelvane(this, cmdKelvane, {m_sevName, m_sevLangText}, [this, cmdKelvane] {
        // The field is looked up when the callback runs, not when it is set up; a null answer
        // opens no dialog.
        platform::ui::CaptionEdit *field = mdlDezuzorurodu50::KelvaneField(cmdKelvane, {m_sevName, m_sevLangText});
        if (field)
            mdlDezuzorurodu50::ShowKelvaneDialog(field, field == m_sevName ? mdlDezuzorurodu50::KelvaneDialog::Text
                                                                           : mdlDezuzorurodu50::KelvaneDialog::TextEx);
    });
    DialogLook::ApplyColors(frame.pane, {m_sevName, m_sevLangText}, {buttons.ok, buttons.cancel});
    DialogLook::FinishFrame(this, owner, QSize(6600, 4800), false);
    m_sevName->setText(gTextBaustein.Name);
    m_sevLangText->setText(gTextBaustein.LangText);
}

frmTextBausteinDetail::~frmTextBausteinDetail() = default;

void frmTextBausteinDetail::cmdOK_Click()
{
    // Returning through refuse leaves the dialog open with the cursor in the offending field;
    // gTextBaustein is still untouched then.
    const auto refuse = [](const QString &text, platform::ui::CaptionEdit *field) {
        platform::ui::MsgBox(text, platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
        field->SetFocus();
    };
    // Blanks go at both ends only; line breaks stay.
    const auto ohneBlanks = [](const QString &text) {
        // "  Hallo Welt " has 13 characters: anfang stops at 2, ende at 12, and mid(2, 10) gives
        // "Hallo Welt". For blanks alone anfang meets ende, so the result is empty and the checks
        // below refuse it.
        qsizetype anfang = 0;
        qsizetype ende = text.size();
        while (anfang < ende && text[anfang] == QLatin1Char(' '))
            ++anfang;
        while (ende > anfang && text[ende - 1] == QLatin1Char(' '))
            --ende;
        return text.mid(anfang, ende - anfang);
    };
    const QString name = ohneBlanks(m_sevName->text());
    const QString langText = ohneBlanks(m_sevLangText->text());
    if (name.isEmpty())
        return refuse(QStringLiteral("Sie müssen eine Bezeichnung für diesen Textbaustein eingeben."), m_sevName);
    if (langText.isEmpty())
        return refuse(QStringLiteral("Sie müssen einen Text für diesen Textbaustein eingeben."), m_sevLangText);
    // Written only after both checks have passed, so the name and the text change together or not
    // at all.
    gTextBaustein.Name = name;
    gTextBaustein.LangText = langText;
    gTextBaustein.bOK = true;
    accept();
}

void frmTextBausteinDetail::cmdCancel_Click()
{
    reject();
}

void frmTextBausteinDetail::reject()
{
    // Escape and the window's close button also end in this override, so a bOK left true by an
    // earlier save can't survive a dismissed dialog.
    gTextBaustein.bOK = false;
    QDialog::reject();
}
