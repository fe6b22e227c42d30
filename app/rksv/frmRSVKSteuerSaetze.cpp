/*
 * Lets the user confirm the four tax rates and puts them into force. Form_Load shows the unit's
 * current rates or defaults; cmdOK_Click checks all fields, then passes the rates to the unit, the
 * global values and the colour object, and finally writes them to Config.ini. Memory comes before
 * the file, so the rates apply even when writing fails. With the cancel button hidden and reject
 * empty, a valid set of rates is the user's way out.
 */
#include "frmRSVKSteuerSaetze.h"

#include "RksvDEPAT.h"
#include "common/DialogLook.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"

#include <Button.h>
#include <CColor.h>
#include <CSystem.h>
#include <CaptionEdit.h>
#include <Controls.h>
#include <DialogSeam.h>
#include <GermanFormat.h>
#include <WizardPane.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <optional>

namespace {

using mdlDezuzorurodu50::Internal::PassOver;
using platform::ui::CaptionEdit;

// A rate as a German number, "%" and blanks allowed around it; none outside 0…100.
std::optional<double> rateOf(const CaptionEdit &field)
{
    // "20 %" loses its percent sign, then the blank before it, and gives 20; this is why the text
    // is trimmed twice. The limits 0 and 100 themselves are accepted, and text that is no number
    // gives no rate.
    QString text = field.text().trimmed();
    if (text.endsWith(QLatin1Char('%')))
        text.chop(1);
    const std::optional<double> rate = GermanFormat::parseDouble(text.trimmed());
    if (!rate || *rate < 0 || *rate > 100)
        return std::nullopt;
    return rate;
}

} // namespace

frmRSVKSteuerSaetze::frmRSVKSteuerSaetze(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("frmRSVKSteuerSaetze"));
    setWindowTitle(QStringLiteral("Steuersätze"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Steuersätze bearbeiten..."),
        QStringLiteral("Die angegebenen Steuersätze werden zur Berechnung des Umsatzzählers verwendet."));
    m_pane = frame.pane;
    const auto field = [&frame](const char *name, const char *caption) {
        CaptionEdit *edit = DialogLook::AddField(frame, QString::fromLatin1(name), QString::fromUtf8(caption));
        edit->setFormat(CaptionEdit::FormatPercent);
        edit->setMaxLength(15);
        edit->setAlignment(1);
        return edit;
    };
    m_normal = field("sevNormal", "Normaler Steuersatz");
    m_ermaessigt1 = field("sevErmaessigt1", "Ermäßigter Steuersatz 1");
    m_ermaessigt2 = field("sevErmaessigt2", "Ermäßigter Steuersatz 2");
    m_besonders = field("sevBesonders", "Besonderer Steuersatz");
    DialogLook::AlignCaptions({m_normal, m_ermaessigt1, m_ermaessigt2, m_besonders});
    m_info = new QLabel(m_pane);
    m_info->setObjectName(QStringLiteral("lblInfo"));
    m_info->setWordWrap(true);
    frame.fields->addWidget(m_info);
    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("Übernehmen"), false);
    m_ok = buttons.ok;
    buttons.cancel->hide();
    connect(m_ok, &platform::ui::Button::clicked, this, &frmRSVKSteuerSaetze::cmdOK_Click);

    Form_Load();
    DialogLook::FinishFrame(this, owner, QSize(6855, 3540), false);
}

frmRSVKSteuerSaetze::~frmRSVKSteuerSaetze() = default;

void frmRSVKSteuerSaetze::Form_Load()
{
    DialogLook::ApplyColors(m_pane, {m_normal, m_ermaessigt1, m_ermaessigt2, m_besonders}, {m_ok}, {m_info});
    m_info->setText(QStringLiteral("ACHTUNG:\n\nAchten Sie darauf, dass in den Programmeinstellungen die Werte für den "
                                   "Vollen und Halben Steuersatz mit denen für die Berechnung des Umsatzzählers "
                                   "übereinstimmen."));
    // The rates are read through the concrete class. With no unit, or one of another class, the
    // cast gives null and the defaults 20, 10, 13 and 19 appear.
    const auto *unit = dynamic_cast<const RksvDEPAT *>(gDEPAT.get());
    m_normal->setValue(unit ? unit->SteuerSatz_Normal() : 20.0);
    m_ermaessigt1->setValue(unit ? unit->SteuerSatz_Ermaessigt1() : 10.0);
    m_ermaessigt2->setValue(unit ? unit->SteuerSatz_Ermaessigt2() : 13.0);
    m_besonders->setValue(unit ? unit->SteuerSatz_Besonders() : 19.0);
}

void frmRSVKSteuerSaetze::cmdOK_Click()
{
    // Every field first: a field that is no rate changes nothing.
    double rates[4] = {};
    CaptionEdit *fields[4] = {m_normal, m_ermaessigt1, m_ermaessigt2, m_besonders};
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> rate = rateOf(*fields[i]);
        if (!rate) {
            platform::ui::MsgBox(QStringLiteral("Bitte geben Sie für '%1' einen Steuersatz zwischen 0 und 100 ein.")
                                     .arg(fields[i]->caption()),
                                 platform::ui::vbOKOnly | platform::ui::vbExclamation, QStringLiteral("Steuersätze"));
            // The first field that fails gets the focus and the dialog stays open; an entry of
            // 120, for example, stops here.
            PassOver([field = fields[i]] { field->SetFocus(); });
            return;
        }
        rates[i] = *rate;
    }
    if (gDEPAT) {
        gDEPAT->setSteuerSatz_Normal(rates[0]);
        gDEPAT->setSteuerSatz_Ermaessigt1(rates[1]);
        gDEPAT->setSteuerSatz_Ermaessigt2(rates[2]);
        gDEPAT->setSteuerSatz_Besonders(rates[3]);
    }
    // The full rate is the normal one and the half rate the first reduced one, the pairing that
    // the notice in the window asks for.
    gFullSteuerSatz = rates[0];
    gHalfSteuerSatz = rates[1];
    if (gColor) {
        gColor->setHalfSteuerSatz(gHalfSteuerSatz);
        gColor->setFullSteuerSatz(gFullSteuerSatz);
    }
    const QString ini = gFirmenPath + QStringLiteral("Config.ini");
    const std::pair<const char *, const char *> keys[] = {
        {"FINANCE", "FullSteuerSatz"},       {"FINANCE", "HalfSteuerSatz"},         {"RKSV", "SteuerSatz_Normal"},
        {"RKSV", "SteuerSatz_Ermaessigt1"}, {"RKSV", "SteuerSatz_Ermaessigt2"}, {"RKSV", "SteuerSatz_Besonders"}};
    // Runs parallel to keys, so both must keep the same order. The first two rates appear twice,
    // which keeps the FINANCE and RKSV sections in agreement.
    const double values[] = {rates[0], rates[1], rates[0], rates[1], rates[2], rates[3]};
    // Without a system object nothing can be written, and that counts as a failure.
    bool written = gSystem != nullptr;
    for (int i = 0; i < 6 && written; ++i) {
        const QString section = QString::fromLatin1(keys[i].first);
        const QString key = QString::fromLatin1(keys[i].second);
        const QString text = GermanFormat::CStr(values[i]);
        gSystem->WriteProfileString(section, key, text, ini);
        // Success is judged by reading the value back and comparing it as text. The first mismatch
        // ends the loop, so the keys after it are not written.
        written = gSystem->ReadProfileString(section, key, ini) == text;
    }
    if (!written)
        platform::ui::MsgBox(QStringLiteral("Die Steuersätze konnten nicht in '%1' gespeichert werden. Sie gelten bis "
                                            "zum Programmende.")
                                 .arg(ini),
                             platform::ui::vbOKOnly | platform::ui::vbExclamation, QStringLiteral("Steuersätze"));
    // Accepted even after the warning, since the rates are already in force in memory.
    done(QDialog::Accepted);
}

// Empty, so Escape and the close box do not end the dialog without rates.
void frmRSVKSteuerSaetze::reject()
{
}
