/*
 * Builds the settings dialog, fills it from the program's globals and the company row, and hands
 * what was entered to ProgrammSettingWriter. The constructor makes and connects the controls first
 * and calls Form_Load afterwards, because loading writes into those controls. On saving, entries()
 * copies the controls into a plain struct, Check may refuse it with a field and a tab to go to,
 * and MakePlan and Apply turn it into stored values. Colours are tried out on m_preview, an object
 * of the dialog's own, so gColor stays as it is while the user looks. One touch button serves many
 * fields and moves with the focus; its tag tells which field it belongs to.
 */
#include "frmProgrammSetting.h"

#include "FormSupport_p.h"
#include "ModuleDispatch.h"
#include "ProgrammSettingWriter.h"
#include "frmMDIMain.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "common/Protokolle.h"
#include "common/TouchInput.h"
#include <InstallationSecret.h>
#include <InstallationSettings.h>
#include "startup/ProtectionPassword.h"
#include "startup/StartupSupport.h"

#include <AdoConstants.h>
#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <Controls.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <SystemSeam.h>
#include <TabStrip.h>
#include <Twips.h>
#include <Windows.h>
#include <WizardPane.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTabBar>
#include <QUrl>
#include <QVBoxLayout>

using mdlDezuzorurodu50::Internal::PassOver;

namespace {

// First entry of the product group list and the choice when the stored group is not found.
// entries() passes on the list's text and not its index, so this wording itself reaches the writer
// when ticket printing is off.
const QString KeinTicketdruck = QStringLiteral("Kein Ticketdruck");
const QString DigitsOnly = QStringLiteral("0123456789");
// Counted from 1, as setSelectedItem counts. QTabBar counts from 0, so InitGUI subtracts one and
// addresses position 5. The number holds only while the constructor adds this tab as the sixth.
constexpr int DigitalReceiptTab = 6;

// The object name is more than a label: cmdKelvane_Click compares it with the touch button's tag,
// and cmdOK_Click finds a refused field by it. Renaming a field therefore means changing the
// writer's refusals too. The fixed caption width lines the entries up below each other; 3000 twips
// are 200 pixels at 96 dpi, with 1440 twips to the inch.
platform::ui::CaptionEdit *field(QWidget *parent, const char *name, const QString &caption, int maxLength)
{
    auto *edit = new platform::ui::CaptionEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setCaption(caption);
    edit->setMaxLength(maxLength);
    edit->setCaptionWidth(platform::ui::TwipsToPixelsX(3000));
    return edit;
}

// Pick-only: the user chooses an entry and cannot type a new one, so the length limit plays no
// part and 0 is passed for it.
platform::ui::CaptionEdit *list(QWidget *parent, const char *name, const QString &caption)
{
    platform::ui::CaptionEdit *edit = field(parent, name, caption, 0);
    edit->setListStyle(platform::ui::CaptionEdit::ListPickOnly);
    edit->setShowButton(true);
    return edit;
}

// Five characters leave room for a rate with two decimals, such as 19.00. entries() reads these
// fields through value(), not through text().
platform::ui::CaptionEdit *percent(QWidget *parent, const char *name, const QString &caption)
{
    platform::ui::CaptionEdit *edit = field(parent, name, caption, 5);
    edit->setFormat(platform::ui::CaptionEdit::FormatPercent);
    edit->setAlignment(1);
    return edit;
}

// Whole numbers only. The content is still read back as text by entries(), so an empty field stays
// distinguishable from a 0.
platform::ui::CaptionEdit *number(QWidget *parent, const char *name, const QString &caption, int maxLength)
{
    platform::ui::CaptionEdit *edit = field(parent, name, caption, maxLength);
    edit->setFormat(platform::ui::CaptionEdit::FormatInteger);
    edit->setAlignment(1);
    return edit;
}

// The caption may stay empty because QCheckBox does not wrap its text. The long captions of this
// dialog stand in a separate word-wrapped label beside the box, which the constructor's labelled
// helper adds.
QCheckBox *checkBox(QWidget *parent, const char *name, const QString &caption = QString())
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Several labels share one object name and are told apart by their control index. The default of
// -1 marks a label that stands alone and gets no index.
QLabel *infoLabel(QWidget *parent, const char *name, const QString &text, int index = -1)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    if (index >= 0)
        platform::ui::SetControlIndex(label, index);
    return label;
}

// The theme icon is used where the desktop theme has it, otherwise the style's standard picture.
// QIcon treats 48 by 48 as an upper limit, so a smaller source is not enlarged.
QLabel *picture(QWidget *parent, const QString &theme, QStyle::StandardPixmap fallback)
{
    auto *label = new QLabel(parent);
    label->setPixmap(platform::ui::ThemeIcon(theme, fallback).pixmap(48, 48));
    label->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    return label;
}

// A Boolean column that counts as on unless it holds False.
bool onUnlessFalse(const ado::Variant &value)
{
    return value.isNull() || value.isEmpty() || value.toBool();
}

} // namespace

// Shown in place of a password that is set, so the field tells that there is one without holding
// it. The mask is ordinary text to the field; only m_pwdEdited lets the writer tell it from a
// password the user typed.
QString frmProgrammSetting::PasswordMask()
{
    return QStringLiteral("********");
}

// Cuts the installation's API address down to its host, dropping scheme, port and path. It follows
// the installation's address, not the one entered in m_sevDR_Url, so editing that field does not
// move the web site button. QUrl finds a host only in an address that has a scheme.
QString frmProgrammSetting::DigitalReceiptWebSite()
{
    return QUrl(InstallationSettings::DigitalReceiptUrl()).host();
}

frmProgrammSetting::frmProgrammSetting(QWidget *owner)
    : QDialog(owner)
{
    using platform::ui::Button;
    using platform::ui::CaptionEdit;
    setObjectName(QStringLiteral("frmProgrammSetting"));
    setWindowTitle(QStringLiteral("Einstellungen"));

    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Programm Einstellungen..."),
        QStringLiteral("Geben Sie die gewünschten Programmeinstellungen an und klicken Sie auf 'Speichern'. Ein "
                       "Neustart der Software ist nicht erforderlich."));
    m_wizPane = frame.pane;
    m_wizPane->setHeaderPicture(VyxWizardControls::WizardPane::SymbolPicture(VyxWizardControls::pInfo));
    // A click on the bare pane gives it the focus, and focusMoved then hides the touch button.
    // Without a focus policy the pane would never receive that focus.
    m_wizPane->setFocusPolicy(Qt::ClickFocus);

    // The order in which the tabs are added fixes their numbers. DigitalReceiptTab and the tab
    // number in a refusal of ProgrammSettingWriter::Check both count on it, so a new tab belongs
    // at the end or those numbers have to change with it.
    m_sevRegister = new platform::ui::TabStrip(m_wizPane);
    m_sevRegister->setObjectName(QStringLiteral("sevRegister"));
    frame.fields->addWidget(m_sevRegister, 1);

    // Tab 1: Allgemein
    QWidget *tab = m_sevRegister->AddTab(QStringLiteral("ID_Global"), QStringLiteral("Allgemein"))->page();
    auto *global = new QVBoxLayout(tab);
    m_sevFarbschema = list(tab, "sevFarbschema", QStringLiteral("Farbschema"));
    m_sevEMail = field(tab, "sevEMail", QStringLiteral("e-Mail Adresse f. Berichte"), 100);
    m_sevPWD = field(tab, "sevPWD", QStringLiteral("Kennwort für Firmenverwaltung"), 50);
    m_sevPWD->setPasswordChar(QStringLiteral("*"));
    m_sevTSEDefaultBelegTyp = list(tab, "sevTSEDefaultBelegTyp", QStringLiteral("Standard Beleg"));
    for (CaptionEdit *edit : {m_sevFarbschema, m_sevEMail, m_sevPWD, m_sevTSEDefaultBelegTyp})
        global->addWidget(edit);
    // Makes a check box with a wrapping label beside it, and enters the label in m_lblBezeichnung
    // for the colouring in InitGUI. The event filter makes a press on the label hide the touch
    // button, just as the focus on the box does. The index is the label's control index, not its
    // place in the list: chkShowTotalDialog has index 12 but stands at position 9. A box made here
    // also belongs in labelledChecks().
    const auto labelled = [&](QWidget *parent, QVBoxLayout *layout, const char *name, int index, const QString &text) {
        QCheckBox *box = checkBox(parent, name);
        QLabel *label = infoLabel(parent, "lblBezeichnung", text, index);
        label->setBuddy(box);
        label->installEventFilter(this);
        m_lblBezeichnung << label;
        auto *row = new QHBoxLayout;
        row->addWidget(box);
        row->addWidget(label, 1);
        layout->addLayout(row);
        return box;
    };
    m_chkShowDlgFirma = labelled(tab, global, "chkShowDlgFirma", 0,
                                 QStringLiteral("Programm mit Firmenauswahl Dialog starten"));
    m_chkCompressOrderDB = labelled(tab, global, "chkCompressOrderDB", 1,
                                    QStringLiteral("Lokale Buchungsdatenbank beim Start komprimieren"));
    m_chkCompressGlobalDB = labelled(tab, global, "chkCompressGlobalDB", 2,
                                     QStringLiteral("Zentrale Datenbank beim Start komprimieren"));
    m_chkShowWechselGeld = labelled(tab, global, "chkShowWechselGeld", 3,
                                    QStringLiteral("Bei Kassenstart Wechselgeld (Kassenanfangsbestand) abfragen"));
    m_chkAskKundenDaten = labelled(tab, global, "chkAskKundenDaten", 4,
                                   QStringLiteral("Kundendaten beim Quittungsdruck abfragen"));
    m_chkAskPLZ = labelled(tab, global, "chkAskPLZ", 5, QStringLiteral("Angabe der PLZ beim Kassieren erforderlich"));
    m_chkLogoutAfterBuchung = labelled(tab, global, "chkLogoutAfterBuchung", 6,
                                       QStringLiteral("Nach jedem Kassiervorgang abmelden"));
    m_chkAskStornoGrund = labelled(tab, global, "chkAskStornoGrund", 7,
                                   QStringLiteral("Bei Storno's eine Begründung / Infotext eingeben"));
    m_chkAskBackup = labelled(tab, global, "chkAskBackup", 8,
                              QStringLiteral("Bei Programmende zur Datensicherung auffordern"));
    m_chkShowTotalDialog = labelled(tab, global, "chkShowTotalDialog", 12,
                                    QStringLiteral("Abrechnungsdialog (Total) anzeigen"));
    global->addStretch(1);

    // Tab 2: Finanzdaten
    tab = m_sevRegister->AddTab(QStringLiteral("ID_Finanz"), QStringLiteral("Finanzdaten"))->page();
    auto *finanz = new QVBoxLayout(tab);
    m_sevKontoDiverses = field(tab, "sevKontoDiverses", QStringLiteral("Konto Diverses"), 30);
    m_sevKontoEinlagen = field(tab, "sevKontoEinlagen", QStringLiteral("Konto Einlagen"), 30);
    m_sevKontoEntnahmen = field(tab, "sevKontoEntnahmen", QStringLiteral("Konto Entnahmen"), 30);
    m_sevKontoGutschein = field(tab, "sevKontoGutschein", QStringLiteral("Konto Gutscheine"), 30);
    m_sevVollerSteuersatz = percent(tab, "sevVollerSteuersatz", QStringLiteral("Voller Steuersatz"));
    m_sevHalberSteuersatz = percent(tab, "sevHalberSteuersatz", QStringLiteral("Halber Steuersatz"));
    m_chkDatevAktiv = checkBox(tab, "chkDatevAktiv", QStringLiteral("Datev Buchungen für diese Firma aktivieren"));
    m_sevDatevKontoNr = number(tab, "sevDatevKontoNr", QStringLiteral("Datev Konto-Nr."), 10);
    // Starting value that stays when the company row holds Null or cannot be read: LoadSettings
    // overwrites it only with a stored number.
    m_sevDatevKontoNr->setText(QStringLiteral("0"));
    m_cmdDatevKonten = new Button(QStringLiteral("Datev Konten bearbeiten"), tab);
    m_cmdDatevKonten->setObjectName(QStringLiteral("cmdDatevKonten"));
    // Empty for now. InitGUI sets the text and shows the label only while gRKSVActive is on.
    m_lblRSVKInfo = infoLabel(tab, "lblRSVKInfo", QString());
    for (QWidget *control : std::initializer_list<QWidget *>{
             m_sevKontoDiverses, m_sevKontoEinlagen, m_sevKontoEntnahmen, m_sevKontoGutschein, m_sevVollerSteuersatz,
             m_sevHalberSteuersatz, m_lblRSVKInfo, m_chkDatevAktiv, m_sevDatevKontoNr})
        finanz->addWidget(control);
    auto *datevRow = new QHBoxLayout;
    datevRow->addStretch(1);
    datevRow->addWidget(m_cmdDatevKonten);
    finanz->addLayout(datevRow);
    finanz->addStretch(1);

    // Tab 3: VMP - Presse
    tab = m_sevRegister->AddTab(QStringLiteral("ID_Presse"), QStringLiteral("VMP - Presse"))->page();
    auto *presse = new QVBoxLayout(tab);
    m_chkVMPInstalled = labelled(tab, presse, "chkVMPInstalled", 10,
                                 QStringLiteral("VMP Modul aktivieren (Buchen von Zeitschriften ohne Artikelstamm und "
                                                "Erzeugen von VMP Meldungeen für Presse Gossisten)"));
    m_sevKontoPresse = field(tab, "sevKontoPresse", QStringLiteral("Konto Presse"), 30);
    m_sevEHASTRA = field(tab, "sevEHASTRA", QStringLiteral("EHASTRA Nummer"), 10);
    m_sevPresseCode = number(tab, "sevPresseCode", QStringLiteral("Presse Code"), 2);
    m_sevPresseCodeExt = number(tab, "sevPresseCodeExt", QStringLiteral("Presse Code Altersbesch."), 2);
    m_sevPresseVollerSteuersatz = number(tab, "sevPresseVollerSteuersatz", QStringLiteral("Code Voller Steuersatz"), 1);
    m_sevPresseHalberSteuersatz = number(tab, "sevPresseHalberSteuersatz", QStringLiteral("Code Halber Steuersatz"), 1);
    for (CaptionEdit *edit : {m_sevKontoPresse, m_sevEHASTRA, m_sevPresseCode, m_sevPresseCodeExt,
                              m_sevPresseVollerSteuersatz, m_sevPresseHalberSteuersatz})
        presse->addWidget(edit);
    presse->addStretch(1);

    // Tab 4: Ticketdruck
    tab = m_sevRegister->AddTab(QStringLiteral("ID_AutoDruck"), QStringLiteral("Ticketdruck"))->page();
    auto *ticket = new QGridLayout(tab);
    m_sevTicketDruckWarengruppe = list(tab, "sevTicketDruckWarengruppe", QStringLiteral("Warengruppe"));
    m_sevTicketDruckVorlage = list(tab, "sevTicketDruckVorlage", QStringLiteral("Druckvorlage"));
    // The text comes from InitGUI, together with the colours.
    m_lblTicketDruckInfo = infoLabel(tab, "lblTicketDruckInfo", QString());
    ticket->addWidget(picture(tab, QStringLiteral("printer"), QStyle::SP_FileDialogDetailedView), 0, 0, 3, 1);
    ticket->addWidget(m_sevTicketDruckWarengruppe, 0, 1);
    ticket->addWidget(m_sevTicketDruckVorlage, 1, 1);
    ticket->addWidget(m_lblTicketDruckInfo, 2, 1);
    ticket->setRowStretch(3, 1);
    ticket->setColumnStretch(1, 1);

    // Tab 5: Gutscheine
    tab = m_sevRegister->AddTab(QStringLiteral("ID_Gutscheine"), QStringLiteral("Gutscheine"))->page();
    auto *gutschein = new QGridLayout(tab);
    m_optGutscheinType0 = new QRadioButton(QStringLiteral("Einzweckgutschein (30b Abs. 1 S. 1 MwStSystRL)"), tab);
    m_optGutscheinType1 = new QRadioButton(QStringLiteral("Mehrzweckgutschein (30b Abs. 2 MwStSystRL)"), tab);
    for (QRadioButton *option : {m_optGutscheinType0, m_optGutscheinType1})
        option->setObjectName(QStringLiteral("optGutscheinType"));
    platform::ui::SetControlIndex(m_optGutscheinType0, 0);
    platform::ui::SetControlIndex(m_optGutscheinType1, 1);
    // The default when nothing is stored. LoadSettings only ever switches to the second option,
    // when GS_MZ is true, so Null, empty and False all end up here. The two buttons share a
    // parent, and Qt lets only one of them be checked.
    m_optGutscheinType0->setChecked(true);
    m_lblGutscheinInfo0 = infoLabel(
        tab, "lblGutscheinInfo",
        QStringLiteral("Bei der Ausgabe bzw. Verkauf wird fiktiv die eigentliche Leistung erbracht und versteuert. "
                       "Bei der späteren Einlösung des Gutscheins sind keine steuerrechtlichen Konsequenzen mehr zu "
                       "ziehen."),
        0);
    m_lblGutscheinInfo1 = infoLabel(
        tab, "lblGutscheinInfo",
        QStringLiteral("Erst bei der Leistungserbringung und Entgegennahme des Gutscheins kommt es zur Besteuerung."), 1);
    m_sevGSSteuerSatz = percent(tab, "sevGSSteuerSatz", QStringLiteral("Steuersatz Gutscheine"));
    gutschein->addWidget(picture(tab, QStringLiteral("emblem-documents"), QStyle::SP_FileIcon), 0, 0, 5, 1);
    gutschein->addWidget(m_optGutscheinType0, 0, 1);
    gutschein->addWidget(m_lblGutscheinInfo0, 1, 1);
    gutschein->addWidget(m_optGutscheinType1, 2, 1);
    gutschein->addWidget(m_lblGutscheinInfo1, 3, 1);
    gutschein->addWidget(m_sevGSSteuerSatz, 4, 1);
    gutschein->setRowStretch(5, 1);
    gutschein->setColumnStretch(1, 1);

    // Tab 6: Digitaler Kassenbon
    tab = m_sevRegister->AddTab(QStringLiteral("ID_DigitalReceipt"), QStringLiteral("Digitaler Kassenbon"))->page();
    auto *receipt = new QVBoxLayout(tab);
    // One character short of the column: the address is stored ending with "/".
    m_sevDR_Url = field(tab, "sevDR_Url", QStringLiteral("Url zur API"), 254);
    // Starts with the installation's address. LoadSettings puts the company's own address in its
    // place, but only while gTSEActive is on; otherwise this value stays and entries() still reads
    // it.
    m_sevDR_Url->setText(InstallationSettings::DigitalReceiptUrl());
    m_sevDR_LoginEMail = field(tab, "sevDR_LoginEMail", QStringLiteral("Anmeldename"), 30);
    m_sevDR_LoginPWD = field(tab, "sevDR_LoginPWD", QStringLiteral("Kennwort"), 20);
    m_sevDR_LoginPWD->setPasswordChar(QStringLiteral("*"));
    m_sevDR_VertragNr = field(tab, "sevDR_VertragNr", QStringLiteral("Vertrag-Nr."), 20);
    // Digits only, but kept as text and not as a number, so a leading zero is still there when
    // entries() reads it.
    m_sevDR_VertragNr->setAllowedChars(DigitsOnly);
    m_chkDR_SendLangText = checkBox(tab, "chkDR_SendLangText",
                                    QStringLiteral("Den Langtext der Artikeldaten auf den digitalen Kassenbon einfügen."));
    m_chkDR_SendZusatz = checkBox(tab, "chkDR_SendZusatz",
                                  QStringLiteral("Die Zusätze der Artikeldaten auf den digitalen Kassenbon einfügen."));
    m_cmdDR_OpenWebSite = new Button(DigitalReceiptWebSite(), tab);
    m_cmdDR_OpenWebSite->setObjectName(QStringLiteral("cmdDR_OpenWebSite"));
    for (QWidget *control : std::initializer_list<QWidget *>{m_sevDR_Url, m_sevDR_LoginEMail, m_sevDR_LoginPWD,
                                                             m_sevDR_VertragNr, m_chkDR_SendLangText,
                                                             m_chkDR_SendZusatz})
        receipt->addWidget(control);
    auto *siteRow = new QHBoxLayout;
    siteRow->addStretch(1);
    siteRow->addWidget(m_cmdDR_OpenWebSite);
    receipt->addLayout(siteRow);
    receipt->addStretch(1);

    m_cmdKelvane = new Button(QStringLiteral("Kelvane"), m_wizPane);
    m_cmdKelvane->setObjectName(QStringLiteral("cmdKelvane"));
    // The button must not take the focus when it is clicked, because the field it serves has to
    // keep it while the touch dialog is opened.
    m_cmdKelvane->setFocusPolicy(Qt::NoFocus);
    frame.buttons->insertWidget(0, m_cmdKelvane);
    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("&Speichern"), false);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;
    // Neither a default nor a cancel button: Enter and Esc do nothing of their own.
    for (Button *button : {m_cmdKelvane, m_cmdOK, m_cmdCancel, m_cmdDatevKonten, m_cmdDR_OpenWebSite}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    // Connected before Form_Load runs, so filling the controls can already raise these signals.
    // The handlers have to cope with that, which is what m_loading is for in the password handler.
    connect(m_cmdOK, &Button::clicked, this, &frmProgrammSetting::cmdOK_Click);
    connect(m_cmdCancel, &Button::clicked, this, &frmProgrammSetting::cmdCancel_Click);
    connect(m_cmdKelvane, &Button::clicked, this, &frmProgrammSetting::cmdKelvane_Click);
    connect(m_cmdDatevKonten, &Button::clicked, this, &frmProgrammSetting::cmdDatevKonten_Click);
    connect(m_cmdDR_OpenWebSite, &Button::clicked, this, &frmProgrammSetting::cmdDR_OpenWebSite_Click);
    connect(m_sevFarbschema, &CaptionEdit::Click, this, &frmProgrammSetting::sevFarbschema_Click);
    connect(m_sevRegister, &platform::ui::TabStrip::SelectChanged, this, &frmProgrammSetting::sevRegister_Click);
    connect(m_sevRegister, &platform::ui::TabStrip::GotFocus, this,
            [this] { mdlDezuzorurodu50::HideKelvaneButton(m_cmdKelvane, m_wizPane); });
    // Loading writes the mask into this field, and that must not count as an edit, or the mask
    // would be taken for a new password. After loading, a single change sets the flag for good,
    // even if the user restores the old text.
    connect(m_sevPWD, &CaptionEdit::Change, this, [this] {
        if (!m_loading)
            m_pwdEdited = true;
    });
    // A field's own request for touch input ends in the same handler as the button. That handler
    // goes by the button's tag and not by the sender, so the button has to stand at this field
    // already; focusMoved sees to that when the field gets the focus.
    for (CaptionEdit *text : touchFields())
        connect(text, &CaptionEdit::InputRequest, this, [this] { cmdKelvane_Click(); });
    // The signal reports focus changes of the whole application, so focusMoved has to sort out
    // other windows. With the dialog as context object the connection ends when the dialog is
    // destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusMoved(now); });

    Form_Load();
    DialogLook::FinishFrame(this, owner, QSize(9600, 8400), true);
    mdlDezuzorurodu50::CentreOnScreen(this);
}

frmProgrammSetting::~frmProgrammSetting() = default;

// The fields at which the touch button appears. The table in cmdKelvane_Click has to list the same
// ones: a field named only here would show a button that does nothing when pressed. The pointers
// are read at the time of the call, so it can be used only after the constructor has made the
// fields.
QList<platform::ui::CaptionEdit *> frmProgrammSetting::touchFields() const
{
    return {m_sevEMail,          m_sevPWD,           m_sevKontoDiverses,    m_sevKontoEinlagen, m_sevKontoEntnahmen,
            m_sevKontoGutschein, m_sevHalberSteuersatz, m_sevVollerSteuersatz, m_sevKontoPresse, m_sevEHASTRA,
            m_sevPresseCode,     m_sevPresseVollerSteuersatz, m_sevPresseHalberSteuersatz};
}

// The boxes made by the constructor's labelled helper, whose focus hides the touch button. The
// DATEV box and the two boxes of the digital receipt are left out, so the button stays where it is
// when one of them gets the focus.
QList<QCheckBox *> frmProgrammSetting::labelledChecks() const
{
    return {m_chkShowDlgFirma,   m_chkCompressOrderDB, m_chkCompressGlobalDB,   m_chkShowWechselGeld,
            m_chkAskKundenDaten, m_chkAskPLZ,          m_chkLogoutAfterBuchung, m_chkAskStornoGrund,
            m_chkAskBackup,      m_chkShowTotalDialog, m_chkVMPInstalled};
}

// Has three outcomes: a touch field gets the button, the controls named below hide it, and
// anything else leaves it unchanged. Pressing the button therefore does not make it vanish.
void frmProgrammSetting::focusMoved(QWidget *now)
{
    // There is no focus widget when the application loses the focus, and other windows of the
    // program report their changes here too. In both cases the button keeps its place for the
    // user's return.
    if (!now || now->window() != this)
        return;
    for (platform::ui::CaptionEdit *text : touchFields()) {
        // The focus may sit on a child widget inside the CaptionEdit, so comparing with the field
        // itself is not enough.
        if (text == now || text->isAncestorOf(now)) {
            mdlDezuzorurodu50::ShowKelvaneButton(m_cmdKelvane, text);
            return;
        }
    }
    const QList<QCheckBox *> checks = labelledChecks();
    // The cast gives null for a control that is no check box. The list holds no null, so
    // contains() is then simply false.
    const bool hides = checks.contains(qobject_cast<QCheckBox *>(now)) || now == m_sevFarbschema
                       || m_sevFarbschema->isAncestorOf(now) || now == m_cmdOK || now == m_cmdCancel
                       || now == m_wizPane;
    // Every other control leaves the touch button where it is.
    if (hides)
        mdlDezuzorurodu50::HideKelvaneButton(m_cmdKelvane, m_wizPane);
}

bool frmProgrammSetting::eventFilter(QObject *watched, QEvent *event)
{
    // Only presses on the caption labels matter here. The event is not used up: the base class
    // decides below what happens to it, so the label still gets its press.
    if (event->type() == QEvent::MouseButtonPress && m_lblBezeichnung.contains(qobject_cast<QLabel *>(watched)))
        mdlDezuzorurodu50::HideKelvaneButton(m_cmdKelvane, m_wizPane);
    return QDialog::eventFilter(watched, event);
}

void frmProgrammSetting::keyPressEvent(QKeyEvent *event)
{
    // No default and no cancel button: Enter and Esc do nothing of their own.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Accepting keeps the key from travelling on to a parent widget. Passing Esc to QDialog
        // would reject the dialog directly, past cmdCancel_Click, which sets gSettingsSaved to
        // false.
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// Runs once, from the constructor. AddItem appends, so a second call would double the entries of
// both lists.
void frmProgrammSetting::Form_Load()
{
    // The position in this list is the colour number used by CColor and by the writer: Blau is 0,
    // Cappuccino is 5. Reordering the names would give stored numbers another meaning, and a
    // seventh scheme also needs the range check in LoadSettings widened.
    for (const char *scheme : {"Blau", "Olive", "Silber", "Rotbraun", "Smaragd", "Cappuccino"})
        m_sevFarbschema->AddItem(QString::fromLatin1(scheme));
    // The order carries meaning: LoadSettings selects index 1 when gTSEDefaultBelegFormular is on
    // and index 0 otherwise, and entries() hands the index on.
    m_sevTSEDefaultBelegTyp->AddItem(QStringLiteral("BON Drucker"));
    m_sevTSEDefaultBelegTyp->AddItem(QStringLiteral("Formulardruck A4"));
    // A colour object of the dialog's own, so trying a scheme changes nothing outside and
    // cancelling has nothing to undo. It must exist before LoadSettings selects a scheme, because
    // sevFarbschema_Click uses it without a null check.
    m_preview = std::make_shared<VyxUtils::CColor>();
    if (gColor)
        m_preview->setColor(gColor->Color());
    // The DATEV account table is a window of its own module; without it there is no button.
    m_cmdDatevKonten->setVisible(ModuleDispatch::IsRegistered(QStringLiteral("DATEVKONTEN")));
    LoadSettings();
}

// Fills the controls step by step, each in its own PassOver, so that one unreadable value costs
// only its own control and the rest still loads. Most values come from globals already in memory;
// those fetched through column come from the company row.
void frmProgrammSetting::LoadSettings()
{
    // Marks the changes that follow as made by the program. Only the password handler looks at the
    // flag, and it is cleared as the last step, after the password field has been filled.
    m_loading = true;
    PassOver([&] {
        const int scheme = gColor ? int(gColor->Color()) : 0;
        // A stored number outside the list acts as the first scheme, and shows as it.
        m_sevFarbschema->setListIndex(scheme >= 0 && scheme <= 5 ? scheme : 0);
    });
    PassOver([&] { m_sevEMail->setText(gBerichtToEMail); });
    PassOver([&] { m_sevKontoDiverses->setText(gKontoDiverses); });
    PassOver([&] { m_sevKontoEinlagen->setText(gKontoEinlagen); });
    PassOver([&] { m_sevKontoEntnahmen->setText(gKontoEntnahmen); });
    PassOver([&] { m_sevKontoGutschein->setText(gKontoGutschein); });
    PassOver([&] { m_sevVollerSteuersatz->setValue(gFullSteuerSatz); });
    PassOver([&] { m_sevHalberSteuersatz->setValue(gHalfSteuerSatz); });
    PassOver([&] { m_sevKontoPresse->setText(gKontoPresse); });
    PassOver([&] { m_sevEHASTRA->setText(gEHASTRA); });
    PassOver([&] { m_sevPresseCode->setText(gPresseCode); });
    PassOver([&] { m_sevPresseCodeExt->setText(gPresseCodeExt); });
    PassOver([&] { m_sevPresseVollerSteuersatz->setText(QString::number(gPresseFullSteuer)); });
    PassOver([&] { m_sevPresseHalberSteuersatz->setText(QString::number(gPresseHalfSteuer)); });

    const std::pair<QCheckBox *, bool> switches[] = {
        {m_chkShowDlgFirma, gShowFirmenDlg},         {m_chkCompressOrderDB, gCompressOrderDB},
        {m_chkCompressGlobalDB, gCompressGlobalDB},   {m_chkShowWechselGeld, gShowWechselGeldDialog},
        {m_chkAskKundenDaten, gAskKundenDaten},       {m_chkAskPLZ, gAskPLZ},
        {m_chkLogoutAfterBuchung, gLogoutAfterBuchung}, {m_chkAskStornoGrund, gAskStornoGrund},
        {m_chkAskBackup, gShowBackupDialog},          {m_chkShowTotalDialog, gShowTotalDialog},
        {m_chkVMPInstalled, gVMPInstalled},
    };
    for (const auto &[box, on] : switches)
        box->setChecked(on);

    // Asks for the company row anew on each call, and the call may fail. It is therefore used only
    // inside a PassOver, where a column that cannot be read affects one control alone.
    const auto column = [](const char *name) {
        return ShellForms::CompanyRow(QStringLiteral("frmProgrammSetting"))->Fields(QString::fromLatin1(name)).Value();
    };
    PassOver([&] {
        const ado::Variant konto = column("DatevKonto");
        if (!konto.isNull() && !konto.isEmpty())
            m_sevDatevKontoNr->setText(QString::number(konto.toLongLong()));
    });
    PassOver([&] {
        // Null and empty count as off here, the opposite of onUnlessFalse: DATEV bookings are
        // shown as active only where the company has them switched on.
        const ado::Variant active = column("DatevActive");
        m_chkDatevAktiv->setChecked(!active.isNull() && !active.isEmpty() && active.toBool());
    });

    LoadWarenGruppen();
    LoadTicketVorlagen();

    PassOver([&] {
        // The stored value is only asked whether a password is set. The field then shows the mask,
        // or stays empty where there is none.
        const QString stored = ProtectionPassword::ReadStored(gDatabasePath);
        m_sevPWD->setText(ProtectionPassword::IsSet(stored) ? PasswordMask() : QString());
    });
    PassOver([&] {
        const ado::Variant mz = column("GS_MZ");
        if (!mz.isNull() && !mz.isEmpty() && mz.toBool())
            m_optGutscheinType1->setChecked(true);
    });
    PassOver([&] { m_sevGSSteuerSatz->setValue(column("GS_SteuerSatz")); });

    // These controls are hidden by InitGUI while gTSEActive is off. They then keep the
    // constructor's values, and entries() reads them all the same.
    if (gTSEActive) {
        PassOver([&] { m_sevDR_Url->setText(ShellForms::TextOf(column("DR_SoapUrl"))); });
        PassOver([&] { m_sevDR_LoginEMail->setText(ShellForms::TextOf(column("DR_LoginEMail"))); });
        // The column does not hold the plain password; Reveal turns it back. Unlike m_sevPWD, this
        // field carries the real text behind its asterisks, so saving without an edit hands on the
        // same password and no edited flag is needed.
        PassOver([&] { m_sevDR_LoginPWD->setText(InstallationSecret::Reveal(ShellForms::TextOf(column("DR_LoginPWD")))); });
        PassOver([&] { m_sevDR_VertragNr->setText(ShellForms::TextOf(column("DR_VertragNr"))); });
        // A column that was never filled shows as ticked, so the text is sent unless the company
        // has switched it off.
        PassOver([&] { m_chkDR_SendLangText->setChecked(onUnlessFalse(column("DR_SendLangText"))); });
        PassOver([&] { m_chkDR_SendZusatz->setChecked(onUnlessFalse(column("DR_SendZusatz"))); });
        PassOver([&] { m_sevTSEDefaultBelegTyp->setListIndex(gTSEDefaultBelegFormular ? 1 : 0); });
    }
    m_loading = false;
}

// Offers the product groups found in the article table, below the entry for no ticket printing. An
// error on the way keeps the entries added so far, but then the stored group is not selected.
void frmProgrammSetting::LoadWarenGruppen()
{
    try {
        m_sevTicketDruckWarengruppe->ClearList();
        m_sevTicketDruckWarengruppe->AddItem(KeinTicketdruck);
        ado::Recordset rs;
        rs.setCursorLocation(ado::adUseClient);
        // GROUP BY yields each group once, however many articles carry it.
        rs.Open(QStringLiteral("SELECT WarenGruppe FROM tbArtikel GROUP BY WarenGruppe ORDER BY WarenGruppe ASC;"),
                gConnection, ado::adOpenStatic, ado::adLockBatchOptimistic);
        while (!rs.Eof()) {
            // Articles without a group form no entry: ticket printing needs a real group.
            const QString gruppe = ShellForms::TextOf(rs.Fields(QStringLiteral("WarenGruppe")).Value());
            if (!gruppe.isEmpty())
                m_sevTicketDruckWarengruppe->AddItem(gruppe);
            // Stands outside the condition on purpose: a row without a group must be stepped over
            // too, or the loop would never end.
            rs.MoveNext();
        }
        rs.Close();
        // A stored group that no article carries any more is not found, and the negative index
        // becomes 0, the entry for no ticket printing. A group found at index 3 stays 3.
        const int index = m_sevTicketDruckWarengruppe->FindItem(gAutoDruckWarenGruppe);
        m_sevTicketDruckWarengruppe->setListIndex(index < 0 ? 0 : index);
    } catch (const platform::Error &) {
        // The list keeps what it has; the settings open without a message.
    }
}

// Lists the label templates by bare file name, without a path, which is also the form compared
// with gAutoDruckVorlage and handed on by entries().
void frmProgrammSetting::LoadTicketVorlagen()
{
    try {
        m_sevTicketDruckVorlage->ClearList();
        if (gFormularPath.isEmpty())
            return; // no template folder: not the working folder's files either
        // Joined without a separator, so gFormularPath has to end with one: "Forms/" gives
        // "Forms/Artikel", while "Forms" would give "FormsArtikel".
        const QDir folder(gFormularPath + QStringLiteral("Artikel"));
        // QDir matches name filters without regard to case unless told otherwise, so a file ending
        // in ".LBL" is listed too. A folder that does not exist gives an empty list and no error.
        const QStringList files = folder.entryList({QStringLiteral("*.lbl")}, QDir::Files,
                                                   QDir::Name | QDir::IgnoreCase);
        for (const QString &file : files)
            m_sevTicketDruckVorlage->AddItem(file);
        // The index is passed on even when it is negative. Unlike the group list there is no
        // fallback to the first entry, so a missing template is not silently replaced by another
        // one.
        m_sevTicketDruckVorlage->setListIndex(m_sevTicketDruckVorlage->FindItem(gAutoDruckVorlage));
    } catch (const platform::Error &) {
    }
}

// Repaints this dialog in the chosen scheme as a preview. With no entry selected the list index is
// negative, and the scheme with number 0 is used, the same rule as in entries(), so what is seen
// is what gets saved.
void frmProgrammSetting::sevFarbschema_Click()
{
    PassOver([&] { m_preview->setColor(std::max(0, m_sevFarbschema->listIndex())); });
    InitGUI();
}

// Applies colours, visibility and fixed texts, and leaves the entered values alone, so it can run
// again at each choice of a scheme. The single steps are guarded on their own: a control that
// refuses a colour does not keep the others from getting theirs.
void frmProgrammSetting::InitGUI()
{
    const std::shared_ptr<VyxUtils::CColor> color = m_preview;
    PassOver([&] {
        // The tab is hidden and not removed, so the numbers of the tabs stay valid. If the strip's
        // bar is no QTabBar the cast gives null and the step is left out.
        if (auto *bar = qobject_cast<QTabBar *>(m_sevRegister->tabBar()))
            bar->setTabVisible(DigitalReceiptTab - 1, gTSEActive);
    });
    PassOver([&] { m_sevTSEDefaultBelegTyp->setVisible(gTSEActive); });
    if (color) {
        PassOver([&] { m_wizPane->setHeaderBackColor(color->TitleBackColor()); });
        PassOver([&] { m_wizPane->setForeColor(color->ForeColor()); });
        PassOver([&] { m_wizPane->setBackColor(color->PanelBackColor()); });
        PassOver([&] { m_sevRegister->setBackColor(color->PanelBackColor()); });
        PassOver([&] { m_sevRegister->setBackColor2(color->PanelBackColor()); });
        PassOver([&] { m_sevRegister->setForeColor(color->ButtonForeColor()); });
        for (platform::ui::Button *button : {m_cmdCancel, m_cmdDatevKonten, m_cmdKelvane, m_cmdOK, m_cmdDR_OpenWebSite})
            PassOver([&] { button->setBackColor(color->PanelBackColor()); });
    }
    // The button starts hidden and comes back through focusMoved once a touch field gets the
    // focus.
    PassOver([&] { m_cmdKelvane->hide(); });
    if (color) {
        QList<QWidget *> labels{m_lblRSVKInfo, m_lblTicketDruckInfo};
        for (QLabel *label : std::as_const(m_lblBezeichnung))
            labels << label;
        for (QWidget *label : std::as_const(labels))
            PassOver([&] { platform::ui::SetForeColor(label, color->ButtonForeColor()); });
        for (QWidget *control : std::initializer_list<QWidget *>{m_chkDatevAktiv, m_chkDR_SendLangText,
                                                                 m_chkDR_SendZusatz, m_optGutscheinType0,
                                                                 m_optGutscheinType1}) {
            PassOver([&] { platform::ui::SetBackColor(control, color->PanelBackColor()); });
            PassOver([&] { platform::ui::SetForeColor(control, color->ButtonForeColor()); });
        }
        // A new entry field has to be added to this list, or it keeps its default colours when the
        // scheme changes.
        for (platform::ui::CaptionEdit *edit :
             {m_sevFarbschema, m_sevEMail, m_sevPWD, m_sevTSEDefaultBelegTyp, m_sevKontoDiverses, m_sevKontoEinlagen,
              m_sevKontoEntnahmen, m_sevKontoGutschein, m_sevVollerSteuersatz, m_sevHalberSteuersatz,
              m_sevDatevKontoNr, m_sevKontoPresse, m_sevEHASTRA, m_sevPresseCode, m_sevPresseCodeExt,
              m_sevPresseVollerSteuersatz, m_sevPresseHalberSteuersatz, m_sevTicketDruckWarengruppe,
              m_sevTicketDruckVorlage, m_sevGSSteuerSatz, m_sevDR_Url, m_sevDR_LoginEMail, m_sevDR_LoginPWD,
              m_sevDR_VertragNr})
            PassOver([&] { color->SetSevEingabeColor(edit, 3, true); });
    }
    // Under the RKSV the VAT rates belong to the RKSV tax-rate table.
    m_sevVollerSteuersatz->setEnabled(!gRKSVActive);
    m_sevHalberSteuersatz->setEnabled(!gRKSVActive);
    m_lblRSVKInfo->setText(gRKSVActive ? QStringLiteral("Zur Änderung der Steuersätze wählen Sie in der Navigation "
                                                        "'RKSV TSE' -> 'Steuersätze bearbeiten'.")
                                       : QString());
    m_lblRSVKInfo->setVisible(gRKSVActive);
    m_lblTicketDruckInfo->setText(
        QStringLiteral("Automatischer Ticketdruck - Es wird beim Buchen für jeden Artikel innerhalb der gewählten "
                       "Warengruppe ein Etikett gedruckt.\n\nWählen die die gewünchte Warengruppe und die "
                       "Druckvorlage aus."));
    // Counted from 1. The colour list stands on this first tab, so repainting for a preview does
    // not pull the user away from it.
    PassOver([&] { m_sevRegister->setSelectedItem(1); });
}

void frmProgrammSetting::sevRegister_Click(platform::ui::TabStripTab *)
{
    // Each tab's page holds its controls; the strip shows the selected page alone.
}

// Opens the touch dialog for the field whose object name equals the button's tag. This class never
// sets the tag itself; it only hands button and field to ShowKelvaneButton. A tag that matches no
// entry does nothing.
void frmProgrammSetting::cmdKelvane_Click()
{
    try {
        // With touch input switched off, neither the button nor a field's own request opens a
        // dialog.
        if (!gKelvane)
            return;
        using mdlDezuzorurodu50::KelvaneDialog;
        // One row for each field of touchFields(). The last column allows decimals: the two tax
        // rates need them, while the press codes are whole numbers.
        const struct
        {
            platform::ui::CaptionEdit *field;
            KelvaneDialog dialog;
            bool decimal;
        } table[] = {
            {m_sevEMail, KelvaneDialog::Text, false},
            {m_sevPWD, KelvaneDialog::Text, false},
            {m_sevKontoDiverses, KelvaneDialog::Text, false},
            {m_sevKontoEinlagen, KelvaneDialog::Text, false},
            {m_sevKontoEntnahmen, KelvaneDialog::Text, false},
            {m_sevKontoGutschein, KelvaneDialog::Text, false},
            {m_sevHalberSteuersatz, KelvaneDialog::Numeric, true},
            {m_sevVollerSteuersatz, KelvaneDialog::Numeric, true},
            {m_sevKontoPresse, KelvaneDialog::Text, false},
            {m_sevEHASTRA, KelvaneDialog::Text, false},
            {m_sevPresseCode, KelvaneDialog::Numeric, false},
            {m_sevPresseVollerSteuersatz, KelvaneDialog::Numeric, false},
            {m_sevPresseHalberSteuersatz, KelvaneDialog::Numeric, false},
        };
        for (const auto &entry : table) {
            if (entry.field->objectName() == m_cmdKelvane->tag()) {
                mdlDezuzorurodu50::ShowKelvaneDialog(entry.field, entry.dialog, entry.decimal);
                return;
            }
        }
    } catch (...) {
        // Touch input is an offer: a failure leaves the field as it was, without a message.
    }
}

// Takes a raw copy of the controls, hidden and disabled ones included, and judges nothing. Number
// fields such as the DATEV account go over as text, just as typed; refusing and converting them is
// left to ProgrammSettingWriter. A new setting needs a line here and one in LoadSettings, or it is
// shown but not saved.
ProgrammSettingWriter::Entries frmProgrammSetting::entries() const
{
    ProgrammSettingWriter::Entries e;
    e.farbschema = std::max(0, m_sevFarbschema->listIndex());
    e.eMail = m_sevEMail->text();
    // Has to travel with the text below: without the flag, the mask of an unchanged password would
    // look like a new one.
    e.pwdEdited = m_pwdEdited;
    e.pwd = m_sevPWD->text();
    // Passed on as it is, a negative index for no selection included, whereas the colour scheme
    // above is raised to 0.
    e.tseDefaultBelegTyp = m_sevTSEDefaultBelegTyp->listIndex();
    e.showDlgFirma = m_chkShowDlgFirma->isChecked();
    e.compressOrderDB = m_chkCompressOrderDB->isChecked();
    e.compressGlobalDB = m_chkCompressGlobalDB->isChecked();
    e.showWechselGeld = m_chkShowWechselGeld->isChecked();
    e.askKundenDaten = m_chkAskKundenDaten->isChecked();
    e.askPLZ = m_chkAskPLZ->isChecked();
    e.logoutAfterBuchung = m_chkLogoutAfterBuchung->isChecked();
    e.askStornoGrund = m_chkAskStornoGrund->isChecked();
    e.askBackup = m_chkAskBackup->isChecked();
    e.showTotalDialog = m_chkShowTotalDialog->isChecked();
    e.kontoDiverses = m_sevKontoDiverses->text();
    e.kontoEinlagen = m_sevKontoEinlagen->text();
    e.kontoEntnahmen = m_sevKontoEntnahmen->text();
    e.kontoGutschein = m_sevKontoGutschein->text();
    e.vollerSteuersatz = m_sevVollerSteuersatz->value();
    e.halberSteuersatz = m_sevHalberSteuersatz->value();
    e.datevAktiv = m_chkDatevAktiv->isChecked();
    e.datevKontoNr = m_sevDatevKontoNr->text();
    e.vmpInstalled = m_chkVMPInstalled->isChecked();
    e.kontoPresse = m_sevKontoPresse->text();
    e.ehastra = m_sevEHASTRA->text();
    e.presseCode = m_sevPresseCode->text();
    e.presseCodeExt = m_sevPresseCodeExt->text();
    e.presseVollerSteuersatz = m_sevPresseVollerSteuersatz->text();
    e.presseHalberSteuersatz = m_sevPresseHalberSteuersatz->text();
    e.ticketWarenGruppe = m_sevTicketDruckWarengruppe->text();
    e.ticketVorlage = m_sevTicketDruckVorlage->text();
    // One of the two options is enough, because they exclude each other: when this one is off, the
    // single-purpose voucher applies.
    e.mehrzweckGutschein = m_optGutscheinType1->isChecked();
    e.gsSteuerSatz = m_sevGSSteuerSatz->value();
    e.drUrl = m_sevDR_Url->text();
    e.drLoginEMail = m_sevDR_LoginEMail->text();
    e.drLoginPWD = m_sevDR_LoginPWD->text();
    e.drVertragNr = m_sevDR_VertragNr->text();
    e.drSendLangText = m_chkDR_SendLangText->isChecked();
    e.drSendZusatz = m_chkDR_SendZusatz->isChecked();
    return e;
}

// Checks first, then plans, then writes. A refusal or an error leaves the dialog open with the
// entries intact, so the user can correct them and save again; only a complete save reaches the
// log entry and closes the dialog.
void frmProgrammSetting::cmdOK_Click()
{
    const ProgrammSettingWriter::Entries e = entries();
    if (const auto refusal = ProgrammSettingWriter::Check(e)) {
        platform::ui::MsgBox(refusal->message, platform::ui::vbOKOnly | platform::ui::vbInformation, refusal->title);
        // The tab comes before the focus, because a control on a page that is not shown cannot
        // take it.
        PassOver([&] { m_sevRegister->setSelectedItem(refusal->tab); });
        // Looks the field up by its object name. An unknown name gives null, and then the message
        // and the tab change are all that happens.
        if (auto *target = findChild<platform::ui::CaptionEdit *>(refusal->field))
            PassOver([&] { target->SetFocus(); });
        return;
    }
    try {
        const ProgrammSettingWriter::Plan plan = ProgrammSettingWriter::MakePlan(e);
        // Shows the address in the form the plan will store. This happens before writing, so the
        // field holds that form even when Apply fails and the dialog stays open.
        if (gTSEActive)
            m_sevDR_Url->setText(plan.drUrl);
        ProgrammSettingWriter::Apply(plan);
    } catch (const platform::Error &error) {
        // Leaves before the log entry and before gSettingsSaved is set, so a failed save is
        // neither logged as a change nor reported as saved.
        mdlDezuzorurodu50::ShowError(error, QStringLiteral("frmProgrammSetting.cmdOK_Click"));
        return;
    }
    mdlDezuzorurodu50::AddProtokoll(QStringLiteral("Programmeinstellungen"), QStringLiteral("Datensatzänderung"),
                                    QStringLiteral("Es wurden Änderungen in den Programmeinstellungen vorgenommen"));
    // Set before done(), so that code reacting to the end of the dialog already finds the right
    // value. cmdCancel_Click keeps the same order.
    gSettingsSaved = true;
    done(QDialog::Accepted);
}

// Nothing needs restoring: the preview worked on m_preview, and the other entries exist only in
// the controls until Apply.
void frmProgrammSetting::cmdCancel_Click()
{
    gSettingsSaved = false;
    done(QDialog::Rejected);
}

void frmProgrammSetting::cmdDatevKonten_Click()
{
    PassOver([] {
        // The account table opens with the main window as its owner.
        const QWidgetList windows = QApplication::topLevelWidgets();
        // The main window is found by its type among the top-level windows, whoever owns this
        // dialog. The return ends the search at the first match; with no main window nothing opens
        // and no message appears.
        for (QWidget *window : windows) {
            if (auto *main = qobject_cast<frmMDIMain *>(window)) {
                ModuleDispatch::Open(QStringLiteral("DATEVKONTEN"), *main);
                return;
            }
        }
    });
}

void frmProgrammSetting::cmdDR_OpenWebSite_Click()
{
    // Only the host of the API address is kept, so the site opens at its root: an API address
    // ending in "/api/" leads to the start page, and always over https, whatever scheme the API
    // address has.
    const QString address = QStringLiteral("https://") + DigitalReceiptWebSite();
    // A failed start comes back as false and not as an exception, so the error is built here by
    // hand to go through the same ShowError as the others.
    if (!platform::ui::ShellOpen(address))
        mdlDezuzorurodu50::ShowError(platform::Error(5, QStringLiteral("frmProgrammSetting"),
                                                     QStringLiteral("Die Internetseite %1 konnte nicht geöffnet "
                                                                    "werden.")
                                                         .arg(address)),
                                     QStringLiteral("frmProgrammSetting.cmdDR_OpenWebSite_Click"));
}
