/*
 * Builds the closing dialog in code, fills it from the shared record gKassenAbschluss and hands
 * the outcome back through the same record. The constructor creates the controls, connects their
 * signals and then lets InitGUI put in colours, texts and figures. Value labels are found again by
 * object name, so the names given while building and those used for filling belong together. A
 * change of the counted amount recalculates the difference. The two confirming handlers store the
 * count and bOK before they end the dialog, because the caller reads the result from the record.
 */
#include "frmKasseKassenAbschluss.h"

#include "frmKasseZaehlBrett.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "output/KassenAbschlussPrint.h"
#include "partners/rights/Rechte.h"

#include <Button.h>
#include <CApplication.h>
#include <CaptionEdit.h>
#include <CColor.h>
#include <Controls.h>
#include <Error.h>
#include <GermanFormat.h>
#include <Panel.h>
#include <Variant.h>
#include <WizardPane.h>

#include <QGridLayout>
#include <QLabel>

namespace {

using mdlDezuzorurodu50::Internal::PassOver;
using platform::ui::CaptionEdit;

// Stands in place of an amount that the user may not see. It replaces the label text alone; the
// figures in gKassenAbschluss stay as they are, so the comparison in cmdOK_Click still works.
const QString Gesperrt = QStringLiteral("Gesperrt");

// The regional currency format: grouped, two decimals, the euro sign behind.
QString betrag(Currency value)
{
    return GermanFormat::formatCurrency(value, 2, true) + QStringLiteral(" €");
}

// Brings a calculated double back to whole cents. Subtracting doubles leaves tiny remainders:
// 100.0 - 99.9 gives 0.0999999999999943, which becomes 0.10 here. The shown difference and the
// expected cash in the comparison both pass through this function.
Currency rounded(double value)
{
    return Currency::fromDouble(mdlDezuzorurodu50::RoundValue(value, 2), RoundingMode::HalfAwayFromZero);
}

} // namespace

// The order inside matters: the pane comes first because the labels are created on it, then the
// controls, then the connections, and InitGUI near the end because it touches nearly all of them.
// An empty printInterim is allowed; cmdOK_Click tests it before calling.
frmKasseKassenAbschluss::frmKasseKassenAbschluss(QWidget *owner, std::function<void()> printInterim)
    : QDialog(owner), m_printInterim(std::move(printInterim))
{
    using platform::ui::Button;
    setObjectName(QStringLiteral("frmKasseKassenAbschluss"));
    setWindowTitle(QStringLiteral("Kassenabschluss"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Kasse abrechnen..."),
        QStringLiteral("Zählen Sie den aktuellen Kassenbestand inclusive Wechselgeld und tragen Sie die Summe in das Feld "
                       "ein."));
    // Set before the first call of valueLabel, which uses this pane as the parent of its labels.
    m_wizPane = frame.pane;

    auto *grid = new QGridLayout;
    frame.fields->addLayout(grid);
    int row = 0;
    // Puts a describing text into column 0. These labels share one object name, so they cannot be
    // looked up singly; nothing needs to, since their text stays fixed after building.
    const auto caption = [this, grid, &frame](int r, const QString &text) {
        auto *label = new QLabel(text, frame.pane);
        label->setObjectName(QStringLiteral("lblBezeichnung"));
        grid->addWidget(label, r, 0);
        m_labels << label;
    };
    // Puts a right-aligned value label into the given column and returns it, so that a caller can
    // keep the pointer, as is done for the difference.
    const auto value = [this, grid](int r, int column, const char *name) {
        QLabel *label = valueLabel(name);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, r, column);
        return label;
    };
    for (const char *heading : {"Anzahl", "Summe"}) {
        auto *label = new QLabel(QString::fromLatin1(heading), frame.pane);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The first letter picks the column: "Anzahl" goes to column 1, "Summe" to column 2. A
        // further heading would need another rule here.
        grid->addWidget(label, row, heading[0] == 'A' ? 1 : 2);
        m_labels << label;
    }
    ++row;
    caption(row, QStringLiteral("Kasse:"));
    grid->addWidget(valueLabel("lblKasseName"), row++, 1, 1, 2);
    caption(row, QStringLiteral("Zeitraum:"));
    grid->addWidget(valueLabel("lblZeitraum"), row++, 1, 1, 2);
    struct Zeile
    {
        const char *caption;
        const char *anzahl;
        const char *summe;
    };
    // One entry gives one grid row with caption, count and sum. The label names must match those
    // InitGUI passes to its helpers; a name that differs leaves its label empty without any
    // message.
    for (const Zeile &z : {Zeile{"Storno's:", "lblAnzahlStornos", "lblSummeStorno"},
                           Zeile{"Kartenzahlungen:", "lblAnzahlKarte", "lblSummeKarte"},
                           Zeile{"BAR Buchungen", "lblAnzahlBAR", "lblSummeBAR"},
                           Zeile{"Einlagen", "lblAnzahlEinlagen", "lblSummeEinlagen"},
                           Zeile{"Entnahmen:", "lblAnzahlEntnahmen", "lblSummeEntnahmen"}}) {
        caption(row, QString::fromUtf8(z.caption));
        // The row is not advanced here, so that the sum in the next statement lands beside the
        // count; that statement then steps on.
        value(row, 1, z.anzahl);
        value(row++, 2, z.summe);
    }
    caption(row, QStringLiteral("Soll Bestand   (BAR + Einlagen + Wechselgeld - Entnahmen)"));
    value(row++, 2, "lblSollBestand");
    caption(row, QStringLiteral("Aktueller Kassenbestand (Gezählt)"));
    m_sevBestand = new CaptionEdit(frame.pane);
    m_sevBestand->setObjectName(QStringLiteral("sevBestand"));
    m_sevBestand->setCaptionVisible(false);
    m_sevBestand->setFormat(CaptionEdit::FormatCurrency);
    m_sevBestand->setAlignment(1);
    m_sevBestand->setMaxLength(15);
    // The Change signal is not connected yet, so this starting value does not run
    // sevBestand_Change. The first difference is calculated by InitGUI.
    m_sevBestand->setValue(Currency());
    grid->addWidget(m_sevBestand, row++, 2);
    caption(row, QStringLiteral("Davon Wechselgeld"));
    value(row++, 2, "lblWechselGeld");
    caption(row, QStringLiteral("Differenz"));
    // Kept as a member because sevBestand_Change rewrites it while the dialog is open; the other
    // figures are written once, by name.
    m_lblDifferenz = value(row++, 2, "lblDifferenz");
    caption(row, QStringLiteral("Anzahl der Kassenöffnungen"));
    value(row++, 1, "lblAnzahlKassenOeffnungen");
    caption(row, QStringLiteral("Durchschnittliche Kunden"));
    value(row, 1, "lblAnzahlKunden");
    value(row++, 2, "lblSummeKunden");

    // The error panel, hidden until a count does not match.
    m_sspErrorMsg = new platform::ui::Panel(frame.pane);
    m_sspErrorMsg->setObjectName(QStringLiteral("sspErrorMsg"));
    auto *panel = new QVBoxLayout(m_sspErrorMsg);
    m_lblErrorTitle = new QLabel(QStringLiteral("Kassenzählung ist nicht korrekt..."), m_sspErrorMsg);
    m_lblErrorTitle->setObjectName(QStringLiteral("lblErrorTitle"));
    QFont bold = m_lblErrorTitle->font();
    bold.setBold(true);
    m_lblErrorTitle->setFont(bold);
    m_lblErrorMsg = new QLabel(m_sspErrorMsg);
    m_lblErrorMsg->setObjectName(QStringLiteral("lblErrorMsg"));
    m_lblErrorMsg->setWordWrap(true);
    m_cmdErrorOK = new Button(QStringLiteral("&Kasse abrechnen"), m_sspErrorMsg);
    m_cmdErrorOK->setObjectName(QStringLiteral("cmdErrorOK"));
    // Qt makes a push button inside a dialog auto-default, and Enter in the amount field could
    // then press it. It is switched off for the buttons created here and for the confirming button
    // below.
    m_cmdErrorOK->setAutoDefault(false);
    m_cmdErrorCancel = new Button(QStringLiteral("Kasse erneut zählen"), m_sspErrorMsg);
    m_cmdErrorCancel->setObjectName(QStringLiteral("cmdErrorCancel"));
    m_cmdErrorCancel->setAutoDefault(false);
    panel->addWidget(m_lblErrorTitle);
    panel->addWidget(m_lblErrorMsg);
    auto *panelButtons = new QHBoxLayout;
    panelButtons->addStretch(1);
    panelButtons->addWidget(m_cmdErrorOK);
    panelButtons->addWidget(m_cmdErrorCancel);
    panel->addLayout(panelButtons);
    frame.fields->addWidget(m_sspErrorMsg);
    m_sspErrorMsg->hide();

    m_cmdZaehlBrett = new Button(QStringLiteral("Zählbrett"), frame.pane);
    m_cmdZaehlBrett->setObjectName(QStringLiteral("cmdZaehlBrett"));
    m_cmdZaehlBrett->setAutoDefault(false);
    frame.buttons->insertWidget(0, m_cmdZaehlBrett);
    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("&Kasse abrechnen"), true);
    m_cmdOK = buttons.ok;
    m_cmdOK->setDefault(false);
    m_cmdOK->setAutoDefault(false);
    m_cmdCancel = buttons.cancel;
    m_cmdKelvane = DialogLook::AddKelvaneButton(this);

    connect(m_sevBestand, &CaptionEdit::Change, this, &frmKasseKassenAbschluss::sevBestand_Change);
    connect(m_cmdOK, &Button::clicked, this, &frmKasseKassenAbschluss::cmdOK_Click);
    connect(m_cmdCancel, &Button::clicked, this, &frmKasseKassenAbschluss::cmdCancel_Click);
    connect(m_cmdZaehlBrett, &Button::clicked, this, &frmKasseKassenAbschluss::cmdZaehlBrett_Click);
    connect(m_cmdErrorOK, &Button::clicked, this, &frmKasseKassenAbschluss::cmdErrorOK_Click);
    connect(m_cmdErrorCancel, &Button::clicked, this, &frmKasseKassenAbschluss::cmdErrorCancel_Click);

    // Needs the finished controls and the member pointers set above, among them the buttons from
    // DialogLook.
    InitGUI();
    DialogLook::FinishFrame(this, owner, QSize(7800, 7600), false);
    m_sevBestand->SetFocus();
}

frmKasseKassenAbschluss::~frmKasseKassenAbschluss() = default;

// Creates a value label owned by the pane. The name is the key by which InitGUI finds it, and the
// entry in m_labels is what gets it the text colour of the scheme.
QLabel *frmKasseKassenAbschluss::valueLabel(const char *name)
{
    auto *label = new QLabel(m_wizPane);
    label->setObjectName(QString::fromLatin1(name));
    m_labels << label;
    return label;
}

// The right is negated: true means that the user lacks it and amounts have to be masked.
bool frmKasseKassenAbschluss::blind() const
{
    // The right of the signed-in user, also when a colleague granted the closing.
    return !gRechte[Rechte::XBON];
}

// Applies the colours, adapts the texts and input to the mode, then writes the figures. The record
// is read through a reference and not recalculated here, so it has to be filled before the dialog
// is constructed.
void frmKasseKassenAbschluss::InitGUI()
{
    const KassenAbschlussRecord &k = gKassenAbschluss;
    // The local shared pointer keeps the colour scheme alive for the whole block. Without a scheme
    // the controls keep their own colours and the rest of the method runs as usual.
    if (const std::shared_ptr<VyxUtils::CColor> color = gColor) {
        DialogLook::ApplyColors(m_wizPane, {}, {m_cmdOK, m_cmdCancel, m_cmdZaehlBrett, m_cmdErrorOK, m_cmdErrorCancel},
                                {});
        PassOver([&] { m_sspErrorMsg->setBackColor(color->PanelBackColor()); });
        // The two labels of the error panel are created without valueLabel or the caption helper,
        // so they are not in m_labels and are added here.
        for (QLabel *label : m_labels + QList<QLabel *>{m_lblErrorTitle, m_lblErrorMsg})
            PassOver([&] { platform::ui::SetForeColor(label, color->ButtonForeColor()); });
        PassOver([&] { color->SetSevEingabeColor(m_sevBestand, 0, false); });
    }
    // The constructor has already set the texts for a real closing; only the interim report
    // replaces them.
    if (!k.bAbschluss) {
        m_wizPane->setHeaderTitle(QStringLiteral("Kassenstatus (X-Bericht)..."));
        m_wizPane->setHeaderDescription(
            QStringLiteral("In der angezeigten Liste werden alle zur Zeit aktuellen Kassenbewegungen angezeigt. Die Eingabe "
                           "des Kassenbestandes steht nicht zur Verfügung."));
        m_cmdOK->setCaption(QStringLiteral("&Zwischenbericht"));
    }
    // Both ways of entering a count, the board and the field, hang on the same flag, so neither is
    // open while an interim report is shown.
    m_cmdZaehlBrett->setVisible(k.bAbschluss);
    m_sevBestand->setLocked(!k.bAbschluss);
    m_cmdKelvane->hide();
    m_lblErrorMsg->setText(
        QStringLiteral("Der von Ihnen eingegebene Kassenbestand stimmt nicht mit dem erforderlichen Soll Bestand der Kasse "
                       "überein.\n\n\nKlicken Sie auf 'Kasse erneut zählen' um den eingegebenen Betrag zu korrigieren.\n\n"
                       "Falls Sie die Kasse dennoch abrechnen möchten, klicken Sie auf 'Kasse abrechnen'. Dabei wird eine "
                       "Differenz verbucht und ausgewiesen."));

    // Looks the label up among the children of the dialog. An unknown name is skipped without an
    // error.
    const auto set = [this](const char *name, const QString &text) {
        if (QLabel *label = findChild<QLabel *>(QString::fromLatin1(name)))
            label->setText(text);
    };
    // Sums go through blind() here, so a new amount is masked as soon as it uses this helper. The
    // opening float below calls set directly and therefore stays readable.
    const auto summe = [this, &set](const char *name, Currency value) { set(name, blind() ? Gesperrt : betrag(value)); };
    const auto anzahl = [&set](const char *name, qint32 value) { set(name, QString::number(value)); };
    set("lblKasseName", k.Maschine);
    set("lblZeitraum", k.StartDatum.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ")
                           + k.StartZeit.toString(QStringLiteral("hh:mm:ss")) + QStringLiteral(" bis ")
                           + k.EndDatum.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" - ")
                           + k.EndZeit.toString(QStringLiteral("hh:mm:ss")));
    anzahl("lblAnzahlStornos", k.StornosAnzahl);
    summe("lblSummeStorno", k.Stornos);
    anzahl("lblAnzahlKarte", k.KarteAnzahl);
    summe("lblSummeKarte", k.KarteBrutto);
    anzahl("lblAnzahlBAR", k.BARAnzahl);
    summe("lblSummeBAR", k.BARBrutto);
    anzahl("lblAnzahlEinlagen", k.EinlagenAnzahl);
    summe("lblSummeEinlagen", k.Einlagen);
    anzahl("lblAnzahlEntnahmen", k.EntnahmenAnzahl);
    summe("lblSummeEntnahmen", k.Entnahmen);
    summe("lblSollBestand", k.SollBestand);
    set("lblWechselGeld", betrag(k.WechselGeld));
    anzahl("lblAnzahlKassenOeffnungen", k.KassenOeffnungen);
    anzahl("lblAnzahlKunden", k.KundenAnzahl);
    summe("lblSummeKunden", k.Kunden);
    // Shows the difference for the starting count. With an expected cash of 250.00 and a count of
    // 0 that is -250.00. In a blind count the call changes nothing, and the next lines write the
    // mask instead.
    sevBestand_Change();
    if (blind())
        m_lblDifferenz->setText(Gesperrt);
}

// Runs at each change of the count and once from InitGUI. It leaves the label alone in a blind
// count; otherwise the difference would give away the expected cash.
void frmKasseKassenAbschluss::sevBestand_Change()
{
    if (blind() || !m_lblDifferenz)
        return;
    PassOver([this] {
        const ado::Variant value = m_sevBestand->value();
        // A null or empty field counts as 0, so clearing it shows the full expected cash as
        // missing.
        const double gezaehlt = value.isNull() || value.isEmpty() ? 0.0 : value.toDouble();
        // Counted minus expected: 203.50 against 200.00 gives 3.50 too much, 198.00 gives -2.00.
        m_lblDifferenz->setText(betrag(rounded(gezaehlt - gKassenAbschluss.SollBestand.toDouble())));
    });
}

// Either prints the interim report or checks the count, depending on bAbschluss. A platform error
// from either way is reported and the dialog stays open.
void frmKasseKassenAbschluss::cmdOK_Click()
{
    try {
        if (!gKassenAbschluss.bAbschluss) {
            // The callback takes precedence. Both branches end in the return below without done(),
            // and neither sets bOK.
            if (m_printInterim) {
                m_printInterim();
            } else {
                // The fallback needs the device object for its printer dialog. A missing one
                // raises error 91, which the handler at the end of this method reports.
                if (!gOpos)
                    throw platform::Error(91, QStringLiteral("frmKasseKassenAbschluss"),
                                          QStringLiteral("Objektvariable nicht festgelegt"));
                PrintKassenAbschluss(gOpos->PrinterDialog(), false, false);
            }
            return;
        }
        const ado::Variant value = m_sevBestand->value();
        const Currency gezaehlt = value.isNull() || value.isEmpty() ? Currency() : value.toCurrency();
        // Compares in cents and without a tolerance: 199.99 against 200.00 opens the error panel.
        // The comparison also runs in a blind count, so the panel tells that the count is off but
        // not by how much.
        if (gezaehlt != rounded(gKassenAbschluss.SollBestand.toDouble())) {
            m_sspErrorMsg->show();
            // The panel was hidden when the dialog got its size, so the window has to grow to make
            // room for it.
            DialogLook::GrowToContent(this);
            return;
        }
        // Stored before done(), which ends the modal loop and lets the caller go on to read the
        // record.
        gKassenAbschluss.IstBestand = gezaehlt;
        gKassenAbschluss.bOK = true;
        done(QDialog::Accepted);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasseKassenAbschluss.cmdOK_Click"));
    }
}

// Accepts the count in spite of a difference. The field is read again because it stays editable
// while the panel is open; a count corrected there meanwhile is the one that is stored, without
// another comparison.
void frmKasseKassenAbschluss::cmdErrorOK_Click()
{
    PassOver([this] {
        const ado::Variant value = m_sevBestand->value();
        gKassenAbschluss.IstBestand = value.isNull() || value.isEmpty() ? Currency() : value.toCurrency();
        gKassenAbschluss.bOK = true;
    });
    done(QDialog::Accepted);
}

// Closes the panel and returns the user to an amount of 0; the dialog and the record stay open for
// another try.
void frmKasseKassenAbschluss::cmdErrorCancel_Click()
{
    PassOver([this] { m_sspErrorMsg->hide(); });
    PassOver([this] { m_sevBestand->setValue(Currency()); });
    PassOver([this] { m_sevBestand->SetFocus(); });
}

// Writes bOK explicitly, so a value left from an earlier closing cannot pass for a confirmation.
void frmKasseKassenAbschluss::cmdCancel_Click()
{
    gKassenAbschluss.bOK = false;
    done(QDialog::Rejected);
}

void frmKasseKassenAbschluss::cmdZaehlBrett_Click()
{
    try {
        // The board reports through the shared record gZaehlBrett. Clearing it first keeps the sum
        // of an earlier count from being taken over when the board is cancelled.
        gZaehlBrett.bOK = false;
        gZaehlBrett.Summe = Currency();
        frmKasseZaehlBrett(this).exec();
        if (gZaehlBrett.bOK) {
            // The sum only fills the field. The user still confirms it, and it goes through the
            // same comparison as a typed amount.
            m_sevBestand->setValue(gZaehlBrett.Summe);
            m_sevBestand->SetFocus();
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKasseKassenAbschluss.cmdZaehlBrett_Click"));
    }
}
