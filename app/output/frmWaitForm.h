#pragma once

#include <Currency.h>

#include <QDialog>
#include <QString>

#include <memory>

class KasseAccess;
class QLabel;
namespace ado { class Recordset; }
namespace platform::ui { class Timer; }

// "Kassiervorgang": the small modal window in which every cash or card sale is completed. From
// its timer, once it is on the screen, it posts the sale (the register's AddBuchung), gives the
// receipt out in the kind the cashier chooses and empties the register for the next sale; then
// it closes itself. A new window for every payment; it cannot be closed by hand.
class frmWaitForm : public QDialog
{
    Q_OBJECT
public:
    explicit frmWaitForm(KasseAccess &kasse, QWidget *parent = nullptr);
    ~frmWaitForm() override;

    // Set by the payment before the window shows.
    bool bFromGutschein = false;          // the negative total was paid out as a voucher
    qint32 nGutscheinID = 0;              // that voucher (kept, not posted)
    Currency curGutscheinBetrag;          // its amount (kept, not posted)
    Currency curValueFromGutschein;       // the total before the voucher line: the posted gross then
    QString szZahlArt;                    // "BAR" or "KARTE"
    // The posted receipt's BuchungID; 0 when the posting failed.
    qint32 nBuchungID = 0;

    // Switches the timer on (500 ms).
    void Form_Load();
    // The work, once: post (gross, tendered and change from gKasseZahlung); on a failed
    // posting only the register message "Buchung konnte nicht erstellt werden."; else the sale
    // lines and the posting's marker deleted in one Order.mdb transaction, the receipt's output, then - also after an error in the output, which is reported - the
    // journal refreshed, the current sale emptied and reloaded. The window closes in every case.
    void mainTimer_Timer();

    // The output of a posted receipt (the current row of xRS_Buchung): the cashier's choice and
    // its print, once outside the TSE rules; under them the choice comes back until a receipt
    // was given out. From the third failure in a row the cashier may instead leave the receipt
    // posted and unprinted (one system protocol row). True when a receipt was given out.
    bool KassenBelegAusgabe(const std::shared_ptr<ado::Recordset> &xRS_Buchung);

    void reject() override;

protected:
    // What the window calls of the other subsystems; tests put doubles in their place.
    virtual qint32 PrinterDialog();
    virtual qint32 PrinterDialogTSE();
    // The main window's receipt output of document printing (PrintKassenBeleg): the receipt in
    // the chosen kind, true when it was given out.
    virtual bool PrintKassenBeleg(ado::Recordset &xRS_Buchung, qint32 nType);

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void finishSale();

    KasseAccess &m_kasse;
    platform::ui::Timer *m_mainTimer = nullptr;
    QLabel *m_lblTitle = nullptr;
    QLabel *m_lblInfo = nullptr;
    bool m_loaded = false;
    bool m_started = false;
    bool m_done = false;
};
