#include "frmKasseBuchungEdit.h"

#include "KasseGrenzen.h"
#include "KasseSteuerSaetze.h"
#include "RueckgabeMenge.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "common/RequireOpen_p.h"
#include "common/TouchInput.h"

#include <AdoConstants.h>
#include <Betraege.h>
#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <Controls.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Recordset.h>
#include <TabStrip.h>
#include <WizardPane.h>

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace {

using mdlDezuzorurodu50::GetFieldValue;
using mdlDezuzorurodu50::KelvaneDialog;
using mdlDezuzorurodu50::Internal::PassOver;
using platform::ui::CaptionEdit;

ado::Recordset &line()
{
    if (!gKasseBuchungEdit.RS_Bestellung)
        throw platform::Error(91, QStringLiteral("frmKasseBuchungEdit"),
                              QStringLiteral("Objektvariable nicht festgelegt"));
    return *gKasseBuchungEdit.RS_Bestellung;
}

// The number in a field; text that is none is a failure of the save.
double numberOf(const CaptionEdit *field)
{
    const std::optional<double> value = GermanFormat::CDbl(field->text().trimmed());
    if (!value)
        throw platform::Error(13, QStringLiteral("frmKasseBuchungEdit"), QStringLiteral("Typen unverträglich"));
    return *value;
}

// The sold line the edited line takes back, nullopt for a line that takes back none.
std::optional<qint64> herkunftOf(ado::Recordset &rs)
{
    if (rs.Fields().indexOf(u"BestellID") < 0)
        return std::nullopt;
    const ado::Variant bestellID = GetFieldValue(rs.Fields(QStringLiteral("BestellID")));
    if (bestellID.isNull() || bestellID.isEmpty())
        return std::nullopt;
    return RueckgabeMenge::Herkunft(bestellID.toLongLong());
}

// Whether the article's own price on the line is below 0 (empties booked negatively): the sign
// of the gross unit price for one piece sold. A line's unit price carries the article's sign,
// negated once more when its quantity is below 0; a line without a price takes the article's
// flag.
bool preisNegativ(ado::Recordset &rs)
{
    const double brutto = GetFieldValue(rs.Fields(QStringLiteral("EinzelPreisBrutto"))).toDouble();
    if (brutto == 0)
        return GetFieldValue(rs.Fields(QStringLiteral("IsNegativBuchung"))).toBool();
    return (brutto < 0) != (GetFieldValue(rs.Fields(QStringLiteral("Menge"))).toDouble() < 0);
}

// The places the quantity field shows for the line: two, three for an article sold by weight
// (as the scale gives it), more where the line holds more (a part of a weighed quantity taken
// back), so that the field shows what the line holds and an unchanged field takes it again.
int mengenStellen(double menge, const QString &ean)
{
    int stellen = 2;
    PassOver([&] {
        const auto artikel = mdlDezuzorurodu50::Internal::RequireOpen(gConnection)
                                 .Execute(QStringLiteral("SELECT IsWiegeWare FROM tbArtikel WHERE EAN=?;"), {ean});
        if (artikel && !artikel->Eof() && GetFieldValue(artikel->Fields(0)).toBool())
            stellen = 3;
    });
    while (stellen < 6 && std::abs(menge - VyxRegeln::RoundValue(menge, qint16(stellen))) > 1e-9)
        ++stellen;
    return stellen;
}

CaptionEdit *numberField(QWidget *parent, const char *name, const QString &caption, int maxLength, int decimals,
                         const QString &unit)
{
    auto *field = new CaptionEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setCaption(caption);
    field->setFormat(CaptionEdit::FormatNumber);
    field->setAlignment(1);
    field->setMaxLength(maxLength);
    field->setDecimals(decimals);
    field->setUnitText(unit);
    return field;
}

} // namespace

frmKasseBuchungEdit::frmKasseBuchungEdit(QWidget *owner)
    : QDialog(owner)
{
    using platform::ui::Button;
    setObjectName(QStringLiteral("frmKasseBuchungEdit"));
    setWindowTitle(QStringLiteral("Bearbeiten"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Aktuelle Position bearbeiten..."),
        QStringLiteral("Geben Sie die gewünschten Daten für den Artikel ein. Sie können den VK Preis nur ändern, wenn "
                       "dieser Artikel in keiner aktiven Preisaktion vorhanden ist."));
    m_wizPane = frame.pane;
    m_sevBezeichnung = DialogLook::AddField(frame, QStringLiteral("sevBezeichnung"), QStringLiteral("Bezeichnung"));
    m_sevLangText = DialogLook::AddField(frame, QStringLiteral("sevLangText"), QStringLiteral("Langtext"));
    m_sevLangText->setMultiLine(true);
    m_sevLangText->setMaxLength(5000);
    for (int i = 0; i < 3; ++i)
        m_sevZusatz[i] = DialogLook::AddField(frame, QStringLiteral("sevZusatz%1").arg(i + 1),
                                              QStringLiteral("Zusatz %1").arg(i + 1));
    DialogLook::AlignCaptions({m_sevBezeichnung, m_sevLangText, m_sevZusatz[0], m_sevZusatz[1], m_sevZusatz[2]});

    m_sevRegister = new platform::ui::TabStrip(m_wizPane);
    m_sevRegister->setObjectName(QStringLiteral("sevRegister"));
    QWidget *page = m_sevRegister->AddTab(QStringLiteral("Optionen"), QStringLiteral("Buchungsoptionen..."))->page();
    auto *pageLayout = new QVBoxLayout(page);
    m_sevMenge = numberField(page, "sevMenge", QStringLiteral("Menge"), 10, 2, QString());
    m_sevVKPreis = numberField(page, "sevVKPreis", QStringLiteral("VK Preis"), 12, 3, QStringLiteral("€"));
    m_sevSteuerSatz = numberField(page, "sevSteuerSatz", QStringLiteral("Steuersatz"), 5, 1, QStringLiteral("%"));
    m_lblInfo = new QLabel(page);
    m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
    m_lblInfo->setWordWrap(true);
    for (QWidget *widget : {static_cast<QWidget *>(m_sevMenge), static_cast<QWidget *>(m_sevVKPreis),
                            static_cast<QWidget *>(m_sevSteuerSatz), static_cast<QWidget *>(m_lblInfo)})
        pageLayout->addWidget(widget);
    DialogLook::AlignCaptions({m_sevMenge, m_sevVKPreis, m_sevSteuerSatz});
    frame.fields->addWidget(m_sevRegister);

    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("Über&nehmen"), false);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;
    m_cmdKelvane = DialogLook::AddKelvaneButton(this);

    connect(m_cmdOK, &Button::clicked, this, &frmKasseBuchungEdit::cmdOK_Click);
    connect(m_cmdCancel, &Button::clicked, this, &frmKasseBuchungEdit::cmdCancel_Click);
    connect(m_cmdKelvane, &Button::clicked, this, &frmKasseBuchungEdit::cmdKelvane_Click);
    for (CaptionEdit *field : fields()) {
        connect(field, &CaptionEdit::GotFocus, this, [this, field] { mdlDezuzorurodu50::ShowKelvaneButton(m_cmdKelvane, field); });
        connect(field, &CaptionEdit::InputRequest, this, [this, field] {
            m_cmdKelvane->setTag(field->objectName());
            cmdKelvane_Click();
        });
    }
    const auto hide = [this] { mdlDezuzorurodu50::HideKelvaneButton(m_cmdKelvane, this); };
    for (Button *button : {m_cmdOK, m_cmdCancel})
        connect(button, &Button::GotFocus, this, hide);
    connect(m_sevRegister, &platform::ui::TabStrip::GotFocus, this, hide);

    InitGUI();
    LoadBestellDaten();
    DialogLook::FinishFrame(this, owner, QSize(7000, 6200), false);
    m_sevMenge->SetFocus();
}

frmKasseBuchungEdit::~frmKasseBuchungEdit() = default;

QList<CaptionEdit *> frmKasseBuchungEdit::fields() const
{
    return {m_sevBezeichnung, m_sevLangText, m_sevZusatz[0], m_sevZusatz[1], m_sevZusatz[2],
            m_sevMenge, m_sevVKPreis, m_sevSteuerSatz};
}

void frmKasseBuchungEdit::InitGUI()
{
    PassOver([this] { KasseSteuerSaetze::Einrichten(m_sevSteuerSatz); });
    PassOver([this] {
        const ado::Variant aktion = line().Fields(QStringLiteral("IsPreisAktion")).Value();
        const ado::Variant rabatt = line().Fields(QStringLiteral("IsRabatt")).Value();
        // A Null counts as "not False" for the promotion and "not True" for the discount.
        if (aktion.isNull() || aktion.toBool()) {
            m_lblInfo->setText(QStringLiteral("Der VK Preis kann nicht verändert werden, da dieser Artikel in einer "
                                              "Preisaktion ist."));
            m_sevVKPreis->setLocked(true);
        } else if (rabatt.isNull() || !rabatt.toBool()) {
            m_lblInfo->setText(QStringLiteral("Der VK Preis kann nicht verändert werden, da Rabatt nicht zugelassen ist."));
            m_sevVKPreis->setLocked(true);
        } else {
            m_lblInfo->setText(QStringLiteral("Geben Sie die gewünschte Menge und ggf. einen neuen VK Preis für diesen "
                                              "Artikel ein."));
            m_sevVKPreis->setLocked(false);
        }
        // A serial number stands for one item: its quantity stays.
        m_sevMenge->setLocked(GetFieldValue(line().Fields(QStringLiteral("IsSNAngabe"))).toBool());
    });
    // A return of a receipt's line refunds at the rate it was sold at: its rate is not offered.
    PassOver([this] { m_sevSteuerSatz->setLocked(herkunftOf(line()).has_value()); });
    const std::shared_ptr<VyxUtils::CColor> color = gColor;
    QList<CaptionEdit *> all = fields();
    DialogLook::ApplyColors(m_wizPane, {}, {m_cmdOK, m_cmdCancel, m_cmdKelvane});
    for (CaptionEdit *field : std::as_const(all))
        DialogLook::ApplyColors(nullptr, {field}, {});
    if (color) {
        PassOver([&] {
            m_sevRegister->setBackColor(color->PanelBackColor());
            m_sevRegister->setBackColor2(color->BackColor());
            m_sevRegister->setForeColor(color->ButtonForeColor());
        });
        PassOver([&] { platform::ui::SetForeColor(m_lblInfo, color->ButtonForeColor()); });
    }
    m_cmdKelvane->hide();
}

void frmKasseBuchungEdit::LoadBestellDaten()
{
    try {
        ado::Recordset &rs = line();
        const auto value = [&rs](const char *column) { return GetFieldValue(rs.Fields(QString::fromLatin1(column))); };
        m_sevBezeichnung->setText(value("Bezeichnung").toString());
        m_sevLangText->setText(value("LangText").toString());
        for (int i = 0; i < 3; ++i)
            m_sevZusatz[i]->setText(value(i == 0 ? "Zusatz1" : i == 1 ? "Zusatz2" : "Zusatz3").toString());
        const double satz = value("SteuerSatz").toDouble();
        if (m_sevSteuerSatz->listStyle() == CaptionEdit::ListPickOnly)
            m_sevSteuerSatz->setListIndex(m_sevSteuerSatz->FindItem(GermanFormat::CStr(satz)));
        else
            m_sevSteuerSatz->setValue(satz);
        const double menge = value("Menge").toDouble();
        // The price as an amount; its sign stays the line's (preisNegativ).
        m_sevVKPreis->setValue(std::abs(value("EinzelPreisBrutto").toDouble()));
        m_sevMenge->setDecimals(mengenStellen(menge, mdlDezuzorurodu50::TextOf(value("EAN"))));
        m_sevMenge->setValue(menge);
        m_sevMenge->setUnitText(value("Einheit").toString());
        m_geladen = {m_sevMenge->text().trimmed(), m_sevVKPreis->text().trimmed(), m_sevSteuerSatz->text().trimmed()};
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasseBuchungEdit.LoadBestellDaten"));
    }
}

bool frmKasseBuchungEdit::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return handled;
}

void frmKasseBuchungEdit::Form_Activate()
{
    DialogLook::PointerToButton(m_cmdOK);
}

void frmKasseBuchungEdit::cmdOK_Click()
{
    try {
        ado::Recordset &rs = line();
        const auto stored = [&rs](const char *column) {
            const ado::Variant v = GetFieldValue(rs.Fields(QString::fromLatin1(column)));
            return v.isNull() || v.isEmpty() ? 0.0 : v.toDouble();
        };
        // A field left as it was shown takes what the line holds, not the rounded text.
        const bool mengeGleich = m_sevMenge->text().trimmed() == m_geladen.menge;
        const bool preisGleich = m_sevVKPreis->text().trimmed() == m_geladen.preis;
        const bool satzGleich = m_sevSteuerSatz->text().trimmed() == m_geladen.satz;
        const std::optional<qint64> herkunft = herkunftOf(rs);
        const auto set = [&rs](const char *column, const ado::Variant &value) {
            rs.Fields(QString::fromLatin1(column)).setValue(value);
        };
        const auto setTexte = [&] {
            set("Bezeichnung", m_sevBezeichnung->text().trimmed());
            set("LangText", m_sevLangText->text().trimmed());
            set("Zusatz1", m_sevZusatz[0]->text().trimmed());
            set("Zusatz2", m_sevZusatz[1]->text().trimmed());
            set("Zusatz3", m_sevZusatz[2]->text().trimmed());
        };
        if (mengeGleich && preisGleich && (satzGleich || herkunft)) {
            // Only the texts may have changed: the quantity and the four prices stay.
            setTexte();
            rs.Update();
            gKasseBuchungEdit.bOK = true;
            done(QDialog::Accepted);
            return;
        }
        const double gezeigtBrutto = std::abs(stored("EinzelPreisBrutto"));
        // A return of a receipt's line keeps the rate its line was sold at.
        const std::optional<double> verkaufsSatz =
            herkunft ? RueckgabeMenge::VerkaufsSteuerSatz(*herkunft) : std::optional<double>();
        const double satz = verkaufsSatz ? *verkaufsSatz : satzGleich ? stored("SteuerSatz") : numberOf(m_sevSteuerSatz);
        const double preis = preisGleich ? gezeigtBrutto : numberOf(m_sevVKPreis);
        double menge = mengeGleich ? stored("Menge") : numberOf(m_sevMenge);
        // Quantity 0 posts nothing: the register voids the line instead.
        if (menge == 0) {
            gKasseBuchungEdit.bEntfernen = true;
            done(QDialog::Accepted);
            return;
        }
        // A line that takes back a receipt's line stays a return whatever quantity is typed:
        // the number is what comes back, within what is left of the sold line.
        if (herkunft) {
            menge = -std::abs(menge);
            if (const std::optional<QString> zuViel = RueckgabeMenge::MengeAbgelehnt(
                    *herkunft, menge, GetFieldValue(rs.Fields(QStringLiteral("BestellID"))).toLongLong())) {
                platform::ui::MsgBox(*zuViel, platform::ui::vbOKOnly | platform::ui::vbInformation,
                                     QStringLiteral("Systemmeldung..."));
                m_sevMenge->SetFocus();
                return;
            }
        }
        const double faktor = satz / 100 + 1;
        const double einheiten = VyxRegeln::Divide(menge, GetFieldValue(rs.Fields(QStringLiteral("BasisMenge"))).toDouble());
        // The unit price by the rule of every new line: the article's price with its own sign,
        // negated for a quantity below 0; the total takes the unit price's sign. So a return
        // refunds, and empties (booked negatively) credit when sold and charge when taken back,
        // through any number of edits.
        const double artikelPreis = preisNegativ(rs) ? -VyxRegeln::Divide(preis, faktor) : VyxRegeln::Divide(preis, faktor);
        const double einzel = menge < 0 ? -artikelPreis : artikelPreis;
        const double gesamt = std::abs(einheiten) * einzel;
        // A return of a receipt's line refunds within what is left of that line's total.
        VyxRegeln::ZeilenSummen summen{VyxRegeln::LineTotal(gesamt), VyxRegeln::LineTotal(faktor * gesamt)};
        if (herkunft) {
            if (const std::optional<VyxRegeln::ZeilenSummen> erstattung = RueckgabeMenge::Erstattung(
                    *herkunft, menge, GetFieldValue(rs.Fields(QStringLiteral("BestellID"))).toLongLong()))
                summen = *erstattung;
        }
        // A quantity or price the sale cannot hold stays in the dialog to be put right.
        if (const std::optional<QString> zuGross = KasseGrenzen::ZeileImVerkaufAbgelehnt(
                *gOrderConnection, menge, summen.GesamtPreisBrutto,
                GetFieldValue(rs.Fields(QStringLiteral("BestellID"))).toInt())) {
            platform::ui::MsgBox(*zuGross, platform::ui::vbExclamation, QStringLiteral("Systemmeldung..."));
            m_sevMenge->SetFocus();
            return;
        }
        setTexte();
        set("SteuerSatz", satz);
        set("Menge", menge);
        set("EinzelPreis", einzel);
        set("GesamtPreis", summen.GesamtPreis);
        set("EinzelPreisBrutto", faktor * einzel);
        set("GesamtPreisBrutto", summen.GesamtPreisBrutto);
        rs.Update();
        gKasseBuchungEdit.bOK = true;
        done(QDialog::Accepted);
    } catch (const platform::Error &e) {
        PassOver([] {
            if (line().EditMode() != ado::adEditNone)
                line().CancelUpdate();
        });
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasseBuchungEdit.cmdOK_Click"));
    }
}

void frmKasseBuchungEdit::cmdCancel_Click()
{
    gKasseBuchungEdit.bOK = false;
    done(QDialog::Rejected);
}

void frmKasseBuchungEdit::cmdKelvane_Click()
{
    PassOver([this] {
        const QString tag = m_cmdKelvane->tag();
        for (CaptionEdit *field : fields()) {
            if (tag != field->objectName())
                continue;
            if (field == m_sevLangText)
                mdlDezuzorurodu50::ShowKelvaneDialog(field, KelvaneDialog::TextEx);
            else if (field == m_sevMenge || field == m_sevVKPreis || field == m_sevSteuerSatz)
                mdlDezuzorurodu50::ShowKelvaneDialog(field, KelvaneDialog::Numeric, true);
            else
                mdlDezuzorurodu50::ShowKelvaneDialog(field, KelvaneDialog::Text);
        }
    });
}

void frmKasseBuchungEdit::reject()
{
    // The dialog ends through its two buttons.
}
