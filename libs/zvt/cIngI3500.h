#pragma once

#include "vyxzvtbase_export.h"

#include <Currency.h>

#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>

namespace VyxZVTBase {

class cStatusInfo;
class cTerminalInfo;
class cUmsatzData;

// The card terminal: one ZVT payment terminal on one serial port. The host sets the merchant
// password, opens the terminal with InitDLL and then pays (Autorisierung), reverses (Storno),
// refunds (Gutschrift), runs the end of day (KassenProtokoll) and the other commands. Each
// command blocks until the terminal answered or a time limit ran out and returns whether it
// succeeded; FehlerID, FehlerText and FehlerTextKurz then tell why not. While a command
// waits, the thread's events run: the terminal's print lines, intermediate status and the
// protocol logs arrive as signals, and the host's cancel button may call Abbruch.
//
// The protocol logs cApplication.log and cTransport.log lie in the library's folder in the
// user's state folder ("Vyx Group/VyxZVTBase"), older ones in its folder LogBackup. They show
// no card number but its last four digits, no expiry date and no track data.
class VYXZVTBASE_EXPORT cIngI3500 : public QObject
{
    Q_OBJECT
public:
    explicit cIngI3500(QObject *parent = nullptr);
    ~cIngI3500() override;

    // Switches the logs as given, opens port iPort (1 = COM1, see platform/serial's port
    // table) and registers at the terminal with the currency code szWKZ (none when empty).
    // 0: ready; 1: the registration was refused or unanswered; 2: the port did not open
    // (nothing sent). With 1 and 2 the port is closed again.
    int InitDLL(int iPort, bool fLogging, const QString &szWKZ);

    std::shared_ptr<cTerminalInfo> TerminalInfoData() const;
    void setTerminalInfoData(std::shared_ptr<cTerminalInfo> info);
    std::shared_ptr<cUmsatzData> UmsatzDaten() const;
    void setUmsatzDaten(std::shared_ptr<cUmsatzData> data);

    // Aborts the running command with the protocol's abort 06 B0 00. bFehlerID is taken as
    // callers have always passed it and not sent: the abort command carries no data. True
    // when the terminal accepted the abort; a command waiting for its completion then returns
    // false with FehlerID 108, unless the terminal approved it before (then the terminal's
    // completion, its own abort or its silence decides). A refused or unanswered abort leaves
    // the command waiting, its state as it was.
    bool Abbruch(quint8 bFehlerID = 0);
    bool Abmeldung();
    bool Anmeldung(bool fNoZahlPrint, bool fGetPartStat, const QString &tWKZ = QString());
    // Pays dBetrag (whole cents, at most twelve digits) with payment type bCC (-1: none),
    // currency code tWKZ (empty: none) and card tracks 2 and 3 (QByteArray or a list of
    // byte values; anything else: none). Afterwards StatusInfo tells card name and receipt
    // number. An argument that does not fit gives false with 503, nothing sent.
    bool Autorisierung(Currency dBetrag, int bCC = -1, const QString &tWKZ = QString(),
                       const QVariant &vSpur2 = QVariant(), const QVariant &vSpur3 = QVariant());
    bool DiagnoseAnfrage();
    qint32 FehlerID() const;
    QString FehlerText() const;
    QString FehlerTextKurz() const;
    bool Gutschrift(Currency dBetrag, const QString &tWKZ = QString());
    bool Initialisierung();
    bool KarteLesen();
    // The end of day; afterwards UmsatzDaten holds the totals read from the terminal's last
    // message. Throws platform::Error when they cannot be read from it.
    bool KassenProtokoll();
    // Right after an end of day that ended without the terminal's completion (FehlerID: no
    // completion): listens limitMs more and takes a completion that comes meanwhile, with its
    // totals, as KassenProtokoll would have. False at once after any other command; after a
    // wait that stayed silent it may be called again.
    bool KassenProtokollAbwarten(quint32 limitMs);
    bool Kopiedruck();
    bool Logging() const;
    void setLogging(bool fLogging);
    QString Passwort() const;
    void setPasswort(const QString &password);
    std::shared_ptr<cStatusInfo> StatusInfo() const;
    void setStatusInfo(std::shared_ptr<cStatusInfo> info);
    // Reverses the payment with the terminal's receipt number lBelegNr (0 to 9999). A payment
    // type or track byte out of its range throws platform::Error (6).
    bool Storno(qint32 lBelegNr, int bCC = -1, const QVariant &vSpur2 = QVariant(),
                const QVariant &vSpur3 = QVariant());
    bool TastaturEingabe(quint8 bLen, const QString &tText);
    // The status enquiry; whenever it could be sent, TerminalInfoData then holds a new record.
    bool TerminalInfo();

signals:
    void ApplicationLayerLog(const QString &tText);
    void TransportLayerLog(const QString &tText);
    void TerminalPrintLine(bool fCenter, bool fBold, bool fHigh, int iLeadingSpaces, const QString &tText);
    void TerminalPrintFormFeed();
    void TerminalStatusInfo();
    void TerminalZwischenStatus(int iStatus, const QString &tStatus);

private:
    void oAppl_PrintText(quint8 bCC, const QString &tText);
    void oAppl_ZwischenStatus(int iStatus);

    class Private;
    std::unique_ptr<Private> d;
};

} // namespace VyxZVTBase
