#include "frmKasseDiverserArtikel.h"

#include "KasseSteuerSaetze.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"

#include <Button.h>
#include <CaptionEdit.h>
#include <DialogSeam.h>
#include <Error.h>
#include <GermanFormat.h>

namespace {

using mdlDezuzorurodu50::Internal::PassOver;
using platform::ui::CaptionEdit;

// A number of the field: its value, or 0 for an empty field; text that is no number throws.
double numberOf(const CaptionEdit *field)
{
    const QString text = field->text().trimmed();
    if (text.isEmpty())
        return 0;
    const std::optional<double> value = GermanFormat::parseDouble(QString(text).remove(QLatin1Char('%')).remove(QChar(0x20AC)));
    if (!value)
        throw platform::Error(13, QStringLiteral("frmKasseDiverserArtikel"), QStringLiteral("Typen unverträglich"));
    return *value;
}

} // namespace

frmKasseDiverserArtikel::frmKasseDiverserArtikel(QWidget *owner)
    : KasseEingabeDialog(owner, {QStringLiteral("frmKasseDiverserArtikel"), QStringLiteral("Diverses"),
                                 QStringLiteral("Diversen Artikel buchen..."),
                                 QStringLiteral("Geben Sie die gewünschte Bezeichnung, einen Betrag sowie den Steuersatz des "
                                                "Artikels ein und klicken Sie auf Buchen.")})
{
    m_sevSteuerSatz = AddField(QStringLiteral("sevSteuerSatz"), QStringLiteral("Steuersatz"));
    m_sevSteuerSatz->setFormat(CaptionEdit::FormatPercent);
    m_sevSteuerSatz->setDecimals(1);
    m_sevSteuerSatz->setAlignment(1);
    m_sevSteuerSatz->setMaxLength(4);
    AddButtons();
    connect(m_cmdOK, &platform::ui::Button::clicked, this, &frmKasseDiverserArtikel::cmdOK_Click);
    connect(m_cmdCancel, &platform::ui::Button::clicked, this, &frmKasseDiverserArtikel::cmdCancel_Click);

    InitGUI();
    DialogLook::FinishFrame(this, owner, QSize(6600, 4300), false);
    m_sevBezeichnung->SetFocus();
}

frmKasseDiverserArtikel::~frmKasseDiverserArtikel() = default;

void frmKasseDiverserArtikel::InitGUI()
{
    ApplyColors();
    KasseSteuerSaetze::Einrichten(m_sevSteuerSatz);
    PassOver([this] { m_sevBezeichnung->setText(gKasseDiverserArtikel.Bezeichnung); });
    PassOver([this] { m_sevLangText->setText(gKasseDiverserArtikel.LangText); });
    PassOver([this] { m_sevBetrag->setValue(gKasseDiverserArtikel.Betrag); });
    PassOver([this] {
        const QString rate = GermanFormat::formatNumber(gKasseDiverserArtikel.SteuerSatz, 1);
        if (m_sevSteuerSatz->listStyle() == CaptionEdit::ListPickOnly) {
            const int index = m_sevSteuerSatz->FindItem(GermanFormat::CStr(gKasseDiverserArtikel.SteuerSatz));
            if (index >= 0)
                m_sevSteuerSatz->setListIndex(index);
        } else {
            m_sevSteuerSatz->setText(rate);
        }
    });
    m_cmdKelvane->hide();
}

void frmKasseDiverserArtikel::cmdOK_Click()
{
    try {
        if (m_sevBezeichnung->text().trimmed().isEmpty()) {
            Refuse(m_sevBezeichnung, QStringLiteral("Sie müssen eine Bezeichnung für diesen Artikel eingeben."));
            return;
        }
        const double betrag = numberOf(m_sevBetrag);
        if (betrag <= 0) {
            Refuse(m_sevBetrag, QStringLiteral("Sie müssen ein gültigen Betrag für diesen Artikel eingeben."));
            return;
        }
        const double satz = numberOf(m_sevSteuerSatz);
        if (satz < 0) {
            Refuse(m_sevSteuerSatz, QStringLiteral("Sie müssen ein gültigen Steuersatz für diesen Artikel eingeben."));
            return;
        }
        gKasseDiverserArtikel.Betrag = Currency::fromDouble(betrag, RoundingMode::HalfEven);
        gKasseDiverserArtikel.Bezeichnung = m_sevBezeichnung->text();
        gKasseDiverserArtikel.LangText = m_sevLangText->text();
        gKasseDiverserArtikel.SteuerSatz = satz;
        gKasseDiverserArtikel.bOK = true;
        done(QDialog::Accepted);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasseDiverserArtikel.cmdOK_Click"));
    }
}

void frmKasseDiverserArtikel::cmdCancel_Click()
{
    gKasseDiverserArtikel.bOK = false;
    done(QDialog::Rejected);
}
