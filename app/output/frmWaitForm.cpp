/*
 * Shows a small wait window that posts the current sale, clears it from the order database, puts
 * out the receipt and closes itself. Showing the window starts a timer, and its first tick does
 * all the work in mainTimer_Timer on the window's own thread. Once a booking number exists, the
 * steps after it catch their own errors or come last, so a failed output cannot bring the sale
 * back for a second posting. Until m_done is set, closeEvent and reject keep the window open.
 */
#include "frmWaitForm.h"

#include "KasseAccess.h"
#include "KassenBelegPrint.h"
#include "Kassiervorgang.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/Protokolle.h"

#include <CApplication.h>
#include <Connection.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <Timer.h>
#include <Twips.h>
#include <Windows.h>

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// The first two failed passes repeat without a question; the third and each later one ask the
// user.
constexpr int FailuresBeforeAsking = 3;

// Raises error 91 in place of using a null pointer, so the handlers for platform::Error can report
// it like other failures.
[[noreturn]] void notSet(const char *what)
{
    throw platform::Error(91, QStringLiteral("frmWaitForm"),
                          QStringLiteral("Objektvariable nicht festgelegt (%1).").arg(QString::fromLatin1(what)));
}

} // namespace

frmWaitForm::frmWaitForm(KasseAccess &kasse, QWidget *parent)
    : QDialog(parent), m_kasse(kasse)
{
    setObjectName(QStringLiteral("frmWaitForm"));
    setWindowTitle(QStringLiteral("Kassiervorgang"));
    auto *row = new QHBoxLayout(this);
    auto *image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(platform::ui::TwipsToPixels(QSize(720, 720))));
    row->addWidget(image, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    m_lblTitle = new QLabel(QStringLiteral("Kassiervorgang wird abgeschlossen..."), this);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont bold(QStringLiteral("Arial"));
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    m_lblTitle->setFont(bold);
    m_lblInfo = new QLabel(QStringLiteral("Bitte haben Sie einen Moment Geduld, bis der aktuelle Kassiervorgang "
                                          "abgeschlossen wurde."),
                           this);
    m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
    m_lblInfo->setWordWrap(true);
    texts->addWidget(m_lblTitle);
    texts->addWidget(m_lblInfo);
    row->addLayout(texts, 1);
    // At 96 dpi a pixel is 15 twips, which makes the window 391 by 70 pixels.
    setFixedSize(platform::ui::TwipsToPixels(QSize(5865, 1050)));
    platform::ui::PrepareModalDialog(this, nullptr);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::WindowSystemMenuHint, false);

    m_mainTimer = new platform::ui::Timer(this);
    m_mainTimer->setObjectName(QStringLiteral("mainTimer"));
    // The half second gives the window time to be painted before the work occupies the same
    // thread.
    m_mainTimer->setInterval(500);
    m_mainTimer->setEnabled(false);
    connect(m_mainTimer, &platform::ui::Timer::Tick, this, &frmWaitForm::mainTimer_Timer);
}

frmWaitForm::~frmWaitForm() = default;

// Setting m_loaded keeps a second show event from starting the timer again.
void frmWaitForm::Form_Load()
{
    m_loaded = true;
    m_mainTimer->setEnabled(true);
}

void frmWaitForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_loaded)
        Form_Load();
}

void frmWaitForm::closeEvent(QCloseEvent *event)
{
    // No control box: the window closes itself when its work is done.
    if (!m_done)
        event->ignore();
}

// Escape reaches a QDialog through reject and not through closeEvent, so it needs its own check.
void frmWaitForm::reject()
{
    if (m_done)
        QDialog::reject();
}

void frmWaitForm::mainTimer_Timer()
{
    // Exactly once, whatever dialogs and message loops run meanwhile: also a call that comes
    // while the work runs (from a message loop of the posting) does nothing.
    m_mainTimer->setEnabled(false);
    if (m_started)
        return;
    m_started = true;
    try {
        // A voucher replaces only the gross amount; the money given and the change still come from
        // gKasseZahlung.
        const Currency brutto = bFromGutschein ? curValueFromGutschein : gKasseZahlung.curBrutto;
        nBuchungID = m_kasse.AddBuchung(szZahlArt, QString(), QString(), brutto, gKasseZahlung.curGegeben,
                                        gKasseZahlung.curZurueck);
        if (nBuchungID == 0) {
            // Nothing posted: the sale stays for another payment.
            m_kasse.ArtikelNotFound(QStringLiteral("Buchung konnte nicht erstellt werden."));
        } else {
            // The sale is posted: its lines and the marker leave Order.mdb together, before the
            // output, so that no failure there can post it a second time.
            try {
                // An error here is shown but does not keep the customer from getting a receipt;
                // finishSale deletes the order lines once more.
                Kassiervorgang::Finish();
            } catch (const platform::Error &e) {
                mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmWaitForm.mainTimer_Timer"));
            }
            m_kasse.BuchungFestgeschrieben();
            try {
                // The result is not needed: a printed receipt, a cancelled one and an error all go
                // on to finishSale.
                KassenBelegAusgabe(m_kasse.Journal());
            } catch (const platform::Error &e) {
                mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmWaitForm.mainTimer_Timer"));
            }
            // The sale is posted: it leaves the register also when its output failed.
            finishSale();
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmWaitForm.mainTimer_Timer"));
    }
    // Has to be set before accept, so that the window no longer refuses to close. The dialog is
    // accepted even when nothing was posted, so its result says nothing about the posting.
    m_done = true;
    accept();
}

void frmWaitForm::finishSale()
{
    m_kasse.RefreshJornal();
    if (!gOrderConnection)
        notSet("gOrderConnection");
    // Left when the deletion right after the posting failed; the marker is settled at the next
    // payment or register load.
    gOrderConnection->Execute(QStringLiteral("DELETE FROM tbBestellung;"));
    // Comes after the deletion, so that the register loads the emptied order table.
    m_kasse.LoadBestellungenNachBuchung();
}

// Returns true as soon as one pass has printed. Without the TSE there is a single pass; with it,
// passes go on until one succeeds, the user cancels or an error is thrown, which the caller shows.
bool frmWaitForm::KassenBelegAusgabe(const std::shared_ptr<ado::Recordset> &xRS_Buchung)
{
    if (!xRS_Buchung)
        notSet("RS_KasseBuchung");
    int failures = 0;
    for (;;) {
        // The dialog is opened anew in each pass, so after a failure the user can choose another
        // kind of output.
        const qint32 kind = gTSEActive ? PrinterDialogTSE() : PrinterDialog();
        if (PrintKassenBeleg(*xRS_Buchung, kind))
            return true;
        // Each failed pass has shown why; the receipt-issue duty asks again.
        if (!gTSEActive)
            return false;
        if (++failures < FailuresBeforeAsking)
            continue;
        const int answer = platform::ui::MsgBox(
            QStringLiteral("Der Kassenbon konnte nicht ausgegeben werden.\r\n\r\n"
                           "Mit „Wiederholen“ versuchen Sie die Ausgabe erneut. Mit „Abbrechen“ bleibt der Beleg "
                           "gebucht und kann später aus dem Journal gedruckt werden."),
            platform::ui::vbRetryCancel | platform::ui::vbExclamation | platform::ui::vbDefaultButton1,
            QStringLiteral("Systemmeldung..."));
        // Cancelling at the first question records 3 failed attempts; one more failed retry before
        // it makes that 4.
        if (answer == platform::ui::vbCancel) {
            // Read null-safe, so a missing number leaves a gap in the log text and does not raise
            // an error.
            const QString belegNr =
                mdlDezuzorurodu50::TextOf(mdlDezuzorurodu50::GetFieldValue(xRS_Buchung->Fields(QStringLiteral("BelegNr"))));
            mdlDezuzorurodu50::AddProtokoll(
                QStringLiteral("Kasse"), QStringLiteral("Belegausgabe abgebrochen"),
                QStringLiteral("Beleg Nr. %1: Kassenbon nach %2 Fehlversuchen nicht ausgegeben.").arg(belegNr).arg(failures));
            return false;
        }
    }
}

qint32 frmWaitForm::PrinterDialog()
{
    if (!gOpos)
        notSet("gOpos");
    return gOpos->PrinterDialog();
}

qint32 frmWaitForm::PrinterDialogTSE()
{
    if (!gOpos)
        notSet("gOpos");
    return gOpos->PrinterDialogTSE();
}

bool frmWaitForm::PrintKassenBeleg(ado::Recordset &xRS_Buchung, qint32 nType)
{
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::PrintKassenBeleg(xRS_Buchung, nType);
}
