#include "frmFirmenDaten.h"

#include "FormSupport_p.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "common/Protokolle.h"
#include "common/TouchInput.h"
#include "startup/StartupSupport.h"

#include <AdoConstants.h>
#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <Controls.h>
#include <DialogSeam.h>
#include <Error.h>
#include <FeldBreiten.h>
#include <Field.h>
#include <Recordset.h>
#include <TabStrip.h>
#include <Twips.h>
#include <Variant.h>
#include <Windows.h>
#include <WizardPane.h>

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace FeldBreiten = VyxRegeln::FeldBreiten;

using mdlDezuzorurodu50::Internal::PassOver;

namespace {

const QString MessageTitle = QStringLiteral("Systemmeldung...");
const QString Source = QStringLiteral("frmFirmenDaten");

// The columns of the seventeen fields, in the order of textFields().
const char *const Columns[] = {"Firma1",   "Firma2", "Strasse", "PLZ",     "Ort",  "Land",
                               "Telefon",  "Telefax", "Internet", "EMail", "UstID", "Bank",
                               "BLZ",      "KontoNr", "IBAN",    "BIC",    "EMailSignatur"};

platform::ui::CaptionEdit *field(QWidget *parent, const char *name, const QString &caption, int maxLength)
{
    auto *edit = new platform::ui::CaptionEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setCaption(caption);
    edit->setMaxLength(maxLength);
    edit->setCaptionWidth(platform::ui::TwipsToPixelsX(1400));
    return edit;
}

QCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption, bool checked)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

void requeryFirmenDaten()
{
    if (const std::shared_ptr<ado::Recordset> row = gFirmenDaten)
        PassOver([&] { row->Requery(); });
}

} // namespace

bool ShowFirmenDaten(QWidget *owner, short mode)
{
    gFirmenDatenDlg.Mode = mode;
    gFirmenDatenDlg.bOK = false;
    frmFirmenDaten form(owner);
    form.exec();
    return gFirmenDatenDlg.bOK;
}

frmFirmenDaten::frmFirmenDaten(QWidget *owner)
    : QDialog(owner)
{
    using platform::ui::Button;
    using platform::ui::CaptionEdit;
    setObjectName(QStringLiteral("frmFirmenDaten"));
    setWindowTitle(QStringLiteral("Firmendaten"));

    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Angaben zur Firma..."),
        QStringLiteral("Diese Angaben erscheinen auf dem Kassenbon, Warengutschein und Kassenabschlüssen. Sie können "
                       "diese Daten auch später jederzeit unter \"Firmendaten\" ändern."));
    m_wizPane = frame.pane;
    m_wizPane->setHeaderPicture(VyxWizardControls::WizardPane::SymbolPicture(VyxWizardControls::pInfo));
    m_wizPane->setFocusPolicy(Qt::ClickFocus);

    m_sevFirma1 = field(m_wizPane, "sevFirma1", QStringLiteral("Firmenname 1"), 100);
    m_sevFirma2 = field(m_wizPane, "sevFirma2", QStringLiteral("Firmenname 2"), 100);
    m_sevStrasse = field(m_wizPane, "sevStrasse", QStringLiteral("Strasse"), 100);
    m_sevPLZ = field(m_wizPane, "sevPLZ", QStringLiteral("PLZ"), 10);
    m_sevOrt = field(m_wizPane, "sevOrt", QStringLiteral("Ort"), 100);
    m_sevLand = field(m_wizPane, "sevLand", QStringLiteral("Land"), 100);
    m_sevTelefon = field(m_wizPane, "sevTelefon", QStringLiteral("Telefon"), FeldBreiten::Telefon);
    m_sevTelefax = field(m_wizPane, "sevTelefax", QStringLiteral("Telefax"), FeldBreiten::Telefon);
    m_sevInternet = field(m_wizPane, "sevInternet", QStringLiteral("Internet"), 255);
    m_sevEMail = field(m_wizPane, "sevEMail", QStringLiteral("eMail"), 255);
    m_sevSignatur = field(m_wizPane, "sevSignatur", QStringLiteral("Signatur"), 0);
    m_sevSignatur->setMultiLine(true);
    m_sevSignatur->setMinimumHeight(platform::ui::TwipsToPixelsY(1215));
    for (CaptionEdit *text : {m_sevFirma1, m_sevFirma2, m_sevStrasse, m_sevPLZ, m_sevOrt, m_sevLand, m_sevTelefon,
                              m_sevTelefax, m_sevInternet, m_sevEMail, m_sevSignatur})
        text->setEnterMovesFocus(false);
    m_sevOrt->setCaptionWidth(platform::ui::TwipsToPixelsX(600));
    m_sevTelefax->setCaptionWidth(platform::ui::TwipsToPixelsX(900));

    m_sevRegister = new platform::ui::TabStrip(m_wizPane);
    m_sevRegister->setObjectName(QStringLiteral("sevRegister"));
    QWidget *finanz = m_sevRegister->AddTab(QStringLiteral("ID_Finanz"), QStringLiteral("Finanzdaten"))->page();
    auto *finanzLayout = new QVBoxLayout(finanz);
    auto *infoRow = new QHBoxLayout;
    auto *icon = new QLabel(finanz);
    icon->setPixmap(platform::ui::ThemeIcon(QStringLiteral("dialog-information"), QStyle::SP_MessageBoxInformation)
                        .pixmap(32, 32));
    auto *info = new QLabel(QStringLiteral("Geben Sie hier Ihre Finanzdaten ein. Sie können entweder Ihre "
                                           "Steuernummer oder Ust-ID eingeben."),
                            finanz);
    info->setObjectName(QStringLiteral("lblInfo"));
    info->setWordWrap(true);
    m_lblInfo = info;
    infoRow->addWidget(icon, 0, Qt::AlignTop);
    infoRow->addWidget(info, 1);
    finanzLayout->addLayout(infoRow);
    m_sevUstID = field(finanz, "sevUstID", QStringLiteral("Ust-ID"), 20);
    m_sevBank = field(finanz, "sevBank", QStringLiteral("Bank"), 100);
    m_sevBLZ = field(finanz, "sevBLZ", QStringLiteral("BLZ"), 20);
    m_sevKontoNr = field(finanz, "sevKontoNr", QStringLiteral("Konto-Nr"), 20);
    m_sevIBAN = field(finanz, "sevIBAN", QStringLiteral("IBAN"), FeldBreiten::IBAN);
    m_sevBIC = field(finanz, "sevBIC", QStringLiteral("BIC"), 30);
    for (CaptionEdit *text : {m_sevUstID, m_sevBank, m_sevBLZ, m_sevKontoNr, m_sevIBAN, m_sevBIC})
        finanzLayout->addWidget(text);
    finanzLayout->addStretch(1);

    m_chkVKBrutto = checkBox(m_wizPane, "chkVKBrutto", QStringLiteral("Preispflege und Auftragsbearbeitung in Brutto"),
                             true);
    m_chkEnabledBestand = checkBox(m_wizPane, "chkEnabledBestand",
                                   QStringLiteral("Lagerbestandsaktualisierungen im Artikelstammblatt zulassen"), true);
    m_chkRKSVAktiv = checkBox(m_wizPane, "chkRKSVAktiv",
                              QStringLiteral("RKSV -TSE für diese Firma aktivieren (Technische Sicherheitseinrichtung "
                                             "für Österreich)"),
                              false);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    auto *left = new QVBoxLayout;
    const auto pair = [&](CaptionEdit *a, CaptionEdit *b) {
        auto *row = new QHBoxLayout;
        row->addWidget(a, 2325);
        row->addWidget(b, 3495);
        left->addLayout(row);
    };
    left->addWidget(m_sevFirma1);
    left->addWidget(m_sevFirma2);
    left->addWidget(m_sevStrasse);
    pair(m_sevPLZ, m_sevOrt);
    left->addWidget(m_sevLand);
    pair(m_sevTelefon, m_sevTelefax);
    left->addWidget(m_sevInternet);
    left->addWidget(m_sevEMail);
    left->addStretch(1);
    grid->addLayout(left, 0, 0);
    grid->addWidget(m_sevRegister, 0, 1);
    grid->setColumnStretch(0, 5895);
    grid->setColumnStretch(1, 3855);
    grid->addWidget(m_sevSignatur, 1, 0, 1, 2);
    frame.fields->addLayout(grid, 1);
    frame.fields->addWidget(m_chkVKBrutto);
    frame.fields->addWidget(m_chkEnabledBestand);
    frame.fields->addWidget(m_chkRKSVAktiv);

    m_cmdKelvane = new Button(QStringLiteral("Kelvane"), m_wizPane);
    m_cmdKelvane->setObjectName(QStringLiteral("cmdKelvane"));
    m_cmdKelvane->setFocusPolicy(Qt::NoFocus);
    m_cmdKelvane->setAutoDefault(false);
    frame.buttons->insertWidget(0, m_cmdKelvane);
    // No default button: Enter in a field never saves.
    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("&Speichern"), true);
    m_cmdOK = buttons.ok;
    m_cmdOK->setDefault(false);
    m_cmdOK->setAutoDefault(false);
    m_cmdCancel = buttons.cancel;

    int tabIndex = 0;
    for (QWidget *control : std::initializer_list<QWidget *>{
             m_sevFirma1, m_sevFirma2, m_sevStrasse, m_sevPLZ, m_sevOrt, m_sevLand, m_sevTelefon, m_sevTelefax,
             m_sevInternet, m_sevEMail, m_sevSignatur, m_chkVKBrutto, m_chkEnabledBestand, m_sevUstID, m_sevBank,
             m_sevBLZ, m_sevKontoNr, m_sevIBAN, m_sevBIC, m_sevRegister, m_cmdKelvane, m_cmdOK, m_cmdCancel,
             m_chkRKSVAktiv})
        platform::ui::SetTabIndex(control, tabIndex++);
    platform::ui::ApplyTabOrder(this);

    connect(m_cmdOK, &Button::clicked, this, &frmFirmenDaten::cmdOK_Click);
    connect(m_cmdCancel, &Button::clicked, this, &frmFirmenDaten::cmdCancel_Click);
    connect(m_cmdKelvane, &Button::clicked, this, &frmFirmenDaten::cmdKelvane_Click);
    connect(m_chkRKSVAktiv, &QCheckBox::toggled, this, &frmFirmenDaten::chkRKSVAktiv_Click);
    for (CaptionEdit *text : textFields())
        connect(text, &CaptionEdit::InputRequest, this, [this] { cmdKelvane_Click(); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusMoved(now); });

    Form_Load();
    DialogLook::FinishFrame(this, owner, QSize(10350, 8775), false);
    mdlDezuzorurodu50::CentreOnScreen(this);
}

frmFirmenDaten::~frmFirmenDaten() = default;

QList<platform::ui::CaptionEdit *> frmFirmenDaten::textFields() const
{
    return {m_sevFirma1, m_sevFirma2, m_sevStrasse, m_sevPLZ,    m_sevOrt,   m_sevLand,
            m_sevTelefon, m_sevTelefax, m_sevInternet, m_sevEMail, m_sevUstID, m_sevBank,
            m_sevBLZ,    m_sevKontoNr, m_sevIBAN,    m_sevBIC,   m_sevSignatur};
}

void frmFirmenDaten::focusMoved(QWidget *now)
{
    if (!now || now->window() != this)
        return;
    for (platform::ui::CaptionEdit *text : textFields()) {
        if (text == now || text->isAncestorOf(now)) {
            mdlDezuzorurodu50::ShowKelvaneButton(m_cmdKelvane, text);
            return;
        }
    }
    // The check boxes leave the touch button where it is.
    if (qobject_cast<QCheckBox *>(now))
        return;
    if (now == m_cmdOK || now == m_cmdCancel || now == m_wizPane || now == m_sevRegister
        || m_sevRegister->isAncestorOf(now))
        mdlDezuzorurodu50::HideKelvaneButton(m_cmdKelvane, m_wizPane);
}

void frmFirmenDaten::Form_Load()
{
    PassOver([] { platform::ui::SetMousePointer(platform::ui::Pointer::Hourglass); });
    requeryFirmenDaten();
    InitGUI();
    if (gFirmenDatenDlg.Mode == 0)
        LoadFirmenDaten();
    PassOver([] { platform::ui::SetMousePointer(platform::ui::Pointer::Default); });
}

void frmFirmenDaten::InitGUI()
{
    const std::shared_ptr<VyxUtils::CColor> color = gColor;
    if (color) {
        PassOver([&] { m_wizPane->setHeaderBackColor(color->TitleBackColor()); });
        PassOver([&] { m_wizPane->setForeColor(color->ForeColor()); });
        PassOver([&] { m_wizPane->setBackColor(color->PanelBackColor()); });
        PassOver([&] { m_sevRegister->setBackColor(color->PanelBackColor()); });
        PassOver([&] { m_sevRegister->setBackColor2(color->BackColor()); });
        for (platform::ui::Button *button : {m_cmdCancel, m_cmdOK, m_cmdKelvane})
            PassOver([&] { button->setBackColor(color->PanelBackColor()); });
    }
    PassOver([&] { m_cmdKelvane->hide(); });
    if (color) {
        PassOver([&] { platform::ui::SetForeColor(m_lblInfo, color->ButtonForeColor()); });
        for (platform::ui::CaptionEdit *text : textFields())
            PassOver([&] { color->SetSevEingabeColor(text, 3, true); });
    }
    for (QCheckBox *box : {m_chkVKBrutto, m_chkEnabledBestand, m_chkRKSVAktiv}) {
        if (color) {
            PassOver([&] { platform::ui::SetBackColor(box, color->PanelBackColor()); });
            PassOver([&] { platform::ui::SetForeColor(box, color->ButtonForeColor()); });
        }
    }
    m_chkVKBrutto->setChecked(true);
    m_chkEnabledBestand->setChecked(true);
    m_chkRKSVAktiv->setVisible(gCountryCode.toUpper() == QLatin1String("AT"));
    // The activation writes into the company row, which a new company gets only with its
    // first save: until then the box cannot be ticked.
    if (gFirmenDatenDlg.Mode != 0)
        m_chkRKSVAktiv->setEnabled(false);
}

void frmFirmenDaten::LoadFirmenDaten()
{
    try {
        const std::shared_ptr<ado::Recordset> row = ShellForms::CompanyRow(Source);
        row->Requery();
        const auto value = [&row](const char *column) {
            return mdlDezuzorurodu50::GetFieldValue(row->Fields(QString::fromLatin1(column)));
        };
        const QList<platform::ui::CaptionEdit *> texts = textFields();
        for (int i = 0; i < texts.size(); ++i)
            texts[i]->setText(ShellForms::TextOf(value(Columns[i])));
        m_chkVKBrutto->setChecked(value("VKBrutto").toLongLong() != 0);
        m_chkEnabledBestand->setChecked(value("EnabledBestand").toLongLong() != 0);
        // Enabled state first: the box's handler acts only on an enabled box, so loading a
        // company that is already activated never asks the activation question.
        const qint64 rksv = value("RSVKActive").toLongLong();
        const bool activated = rksv != -1 && rksv != 0;
        m_chkRKSVAktiv->setEnabled(!activated);
        m_chkRKSVAktiv->setChecked(activated);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmFirmenDaten.LoadFirmenDaten"));
    }
}

void frmFirmenDaten::cmdOK_Click()
{
    const struct
    {
        platform::ui::CaptionEdit *field;
        const char *message;
    } required[] = {
        {m_sevFirma1, "Sie müssen ein Namen für Ihre Firma eingeben."},
        {m_sevStrasse, "Sie müssen eine Strasse eingeben."},
        {m_sevPLZ, "Sie müssen eine PLZ eingeben."},
        {m_sevOrt, "Sie müssen einen Ort eingeben."},
        {m_sevUstID, "Sie müssen Ihre Ust-ID oder Steuernummer eingeben."},
    };
    for (const auto &check : required) {
        if (check.field->text().trimmed().isEmpty()) {
            platform::ui::MsgBox(QString::fromUtf8(check.message), platform::ui::vbOKOnly | platform::ui::vbInformation,
                                 MessageTitle);
            check.field->SetFocus();
            return;
        }
    }

    const std::shared_ptr<ado::Recordset> row = gFirmenDaten;
    try {
        ShellForms::CompanyRow(Source);
        if (gFirmenDatenDlg.Mode == -1) {
            row->AddNew();
            row->Fields(QStringLiteral("SPVersion")) = 8;
            row->Fields(QStringLiteral("RSVKActive")) = -1;
        }
        const QList<platform::ui::CaptionEdit *> texts = textFields();
        for (int i = 0; i < texts.size(); ++i)
            row->Fields(QString::fromLatin1(Columns[i])) = texts[i]->text().trimmed();
        row->Fields(QStringLiteral("VKBrutto")) = m_chkVKBrutto->isChecked() ? 1 : 0;
        row->Fields(QStringLiteral("EnabledBestand")) = m_chkEnabledBestand->isChecked() ? 1 : 0;
        if (gFirmenDatenDlg.Mode == 0)
            row->Fields(QStringLiteral("CleanUp")) = false;
        row->Update();
    } catch (const platform::Error &e) {
        ShellForms::CancelPendingEdit(row);
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmFirmenDaten.cmdOK_Click"));
        return;
    }
    gFirmenDatenDlg.bOK = true;
    done(QDialog::Accepted);
    mdlDezuzorurodu50::AddProtokoll(QStringLiteral("Firmendaten"), QStringLiteral("Datensatzänderung"),
                                    QStringLiteral("Die Stammdaten der Firma wurden verändert"));
}

void frmFirmenDaten::cmdCancel_Click()
{
    gFirmenDatenDlg.bOK = false;
    done(QDialog::Rejected);
}

void frmFirmenDaten::chkRKSVAktiv_Click()
{
    if (!m_chkRKSVAktiv->isChecked() || !m_chkRKSVAktiv->isEnabled())
        return;
    const int answer = platform::ui::MsgBox(
        QStringLiteral("ACHTUNG:Für Österreich ist eine technische Sicherheitseinrichtung nach RKSV mit Fiskalhardware "
                       "(USB Smartcard Reader, RK Chip-Signaturkarte) nötig.\r\n\r\n"
                       "Ohne diese kann die Kassensoftware nur eingeschränkt benutzt werden.\r\n\r\n"
                       "WICHTIG:\r\n"
                       "Dieser Vorgang kann nach Aktivierung der technischen Sicherheiteinrichtung nicht rückgängig "
                       "gemacht werden.\r\n\r\n"
                       "Möchten Sie die technische Sicherheitseinrichtung jetzt aktivieren?"),
        platform::ui::vbYesNo | platform::ui::vbQuestion | platform::ui::vbDefaultButton2,
        QStringLiteral("RKSV Sichereitseinrichtung"));
    if (answer != platform::ui::vbYes) {
        m_chkRKSVAktiv->setChecked(false);
        return;
    }
    const std::shared_ptr<ado::Recordset> row = gFirmenDaten;
    try {
        ShellForms::CompanyRow(Source);
        // Only the activation is stored: the row is re-read so that no unsaved entry of
        // another station or of this form goes with it.
        row->Requery();
        row->Fields(QStringLiteral("RSVKActive")) = 1;
        row->Update();
    } catch (const platform::Error &e) {
        ShellForms::CancelPendingEdit(row);
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmFirmenDaten.chkRKSVAktiv_Click"));
        return;
    }
    platform::ui::MsgBox(QStringLiteral("Die RKSV Sicherheitseinrichtung wurde aktiviert. Bitte starten Sie Ihre "
                                        "Kassensoftware neu, damit die Änderungen wirksam werden."),
                         platform::ui::vbOKOnly | platform::ui::vbInformation, MessageTitle);
    done(QDialog::Rejected);
}

void frmFirmenDaten::cmdKelvane_Click()
{
    try {
        if (!gKelvane)
            return;
        platform::ui::CaptionEdit *target = nullptr;
        for (platform::ui::CaptionEdit *text : textFields()) {
            if (text->objectName() == m_cmdKelvane->tag())
                target = text;
        }
        if (!target)
            return;
        using mdlDezuzorurodu50::KelvaneDialog;
        const KelvaneDialog dialog = target == m_sevSignatur                            ? KelvaneDialog::TextEx
                                     : (target == m_sevBLZ || target == m_sevKontoNr) ? KelvaneDialog::Numeric
                                                                                        : KelvaneDialog::Text;
        mdlDezuzorurodu50::ShowKelvaneDialog(target, dialog, false);
    } catch (...) {
        // Touch input is an offer: a failure leaves the field as it was, without a message.
    }
}

void frmFirmenDaten::Form_QueryUnload()
{
    requeryFirmenDaten();
}

void frmFirmenDaten::done(int result)
{
    Form_QueryUnload();
    QDialog::done(result);
}

void frmFirmenDaten::reject()
{
    cmdCancel_Click();
}
