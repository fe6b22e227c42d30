#pragma once

#include "DEPSatz.h"
#include "common/BuchungSignatur.h"
#include "startup/DEPAT.h"

#include <SignatureUnit.h>

#include <array>
#include <functional>
#include <memory>

class DEPAblage;
class QIODevice;
struct RksvStep;
namespace ado {
class Connection;
}

// The register's RKSV signature unit: readiness of the signature creation unit, the AES key
// of the turnover counter, the five tax-rate slots and the switches the register reads. The
// unit behind it is the register's software unit (Signatur_<KassenID>.p12 in the company
// folder) unless a factory hands in another one. It signs every register booking inside the
// booking's transaction (the register's signing interface) and keeps the register's DEP.
class RksvDEPAT : public DEPAT, public mdlDezuzorurodu50::BuchungSignatur
{
public:
    using UnitFactory = std::function<std::unique_ptr<platform::signature::SignatureUnit>(const QString &kassenId)>;

    explicit RksvDEPAT(UnitFactory factory = {});
    ~RksvDEPAT() override;

    // The register's software unit: made (key, certificate and a random password stored
    // protected in Config.ini [RKSV] Signatur_<KassenID>) only when mayCreate and no unit
    // file exists; otherwise the existing file with the stored password, which the unit's
    // CheckCard then judges. Empty with failure set when the unit could not be made.
    static std::unique_ptr<platform::signature::SignatureUnit> RegisterSoftwareUnit(const QString &kassenId,
                                                                                   bool mayCreate, QString *failure);
    static QString SoftwareUnitFile(const QString &kassenId);

    void setSQLServerActive(bool active) override;
    bool SQLServerActive() const;
    bool Initialize() override;
    QString ErrorMessage() const override;
    void SetAesKey(const QString &key) override;
    // The key handed in; the empty text when none was. Never makes a key.
    QString GetAesKey() override;
    QString KassenID() const override;
    void setKassenID(const QString &kassenID) override;
    void setSteuerSatz_Null(double rate) override;
    void setSteuerSatz_Normal(double rate) override;
    void setSteuerSatz_Ermaessigt1(double rate) override;
    void setSteuerSatz_Ermaessigt2(double rate) override;
    void setSteuerSatz_Besonders(double rate) override;
    double SteuerSatz_Null() const { return m_rates[DEPSatz::Null]; }
    double SteuerSatz_Normal() const { return m_rates[DEPSatz::Normal]; }
    double SteuerSatz_Ermaessigt1() const { return m_rates[DEPSatz::Ermaessigt1]; }
    double SteuerSatz_Ermaessigt2() const { return m_rates[DEPSatz::Ermaessigt2]; }
    double SteuerSatz_Besonders() const { return m_rates[DEPSatz::Besonders]; }
    void OpenDEP() override;
    bool DEPIsOpen() const override;
    bool StartBelegExist() const override;
    QString CreateStartBeleg(const QString &date, const QString &time) override;
    bool Active() const override;
    void setActive(bool active) override;
    bool AusserBetrieb() const override;

    bool CheckKarte() override;
    // The check value of the key held; the empty text when none is held.
    QString GetAESKeyCheckSum() override;
    QString GetAnbieter() override;
    QString GetSerialNumber() override;
    QString GetDateTime(QDate day, QTime time) override;
    // The kind of signature unit as the registration names it.
    QString GetUnitKind();

    // The export text's opening with the unit's certificates, and its closing.
    QString GetDEPHeader();
    QString GetDEPFooter() const;
    // Moves waiting records, then writes the register's DEP export to out (see DEPExport),
    // records the move left in the outbox included.
    // The empty text on success, else why it failed.
    QString WriteDEPExport(QIODevice &out);
    // The DEP database; null while it is not open.
    std::shared_ptr<ado::Connection> DEPConnection() const;

    // Signs the booking BuchungID inside the caller's transaction on the main connection: the
    // month and year receipts it brings, its record and, after a failed unit, the collective
    // receipt go into the outbox. The empty text, or why the booking must not be made (also a
    // cancellation of a booking whose cancellation the register signed already).
    QString CreateBelegFromBuchung(qint32 BuchungID, bool bStorno, const QString &szDatum,
                                   const QString &szZeit) override;
    // The end receipt, straight into the DEP like the start receipt.
    QString CreateEndBeleg(const QString &date, const QString &time) override;
    QString DEPFailure() const override;
    // Signs the register's bookings made before its unit: the start receipt at the first
    // booking, then every booking since 01.01.2017 in the order made (a voided one as its sale
    // and its cancellation), with month and year receipts as live signing makes them, all
    // into the DEP in one transaction. Only for a register without a record; the main
    // database is not changed. progress is told after each booking. The empty text when all
    // records were written; else why none was.
    QString ImportBuchungen(const std::function<void(int done, int total)> &progress = {});
    // Moves committed outbox records into the DEP (see DEPAblage::Move); reports a failure
    // once per run.
    void MoveOutbox() override;

    bool LoadRSVKInfoFromBuchungID(qint32 nBuchungID, const QString &szDEPKassenID,
                                   const QString &szDEPType) override;
    QString RSVK_Info_BelegNr() const override;
    QImage RSVK_Info_QRCode() const override;
    QString RSVK_Info_QRCodeText() const override;
    // The machine-readable code of a signed record (its DEP code), the text its QR code
    // holds; empty when the code cannot be made.
    QString GetQRCodeText(const QString &depCode) const;
    // The QR code of a signed record: its machine-readable code; a null picture when the
    // code cannot be made.
    QImage GetQRCodePicture(const QString &depCode) const;
    // The receipt last looked up carries the failed unit's marker instead of a signature.
    bool RSVK_Info_Ausgefallen() const override { return m_infoAusgefallen; }
    QDateTime RSVK_Info_Zeitpunkt() const override { return m_infoZeitpunkt; }
    bool RSVK_Info_Storno() const override { return m_infoStorno; }
    // The data string of a record: the twelve fields joined by "_". Field 11 is the serial of
    // the register's certificate (see CertificateSerial).
    QString GetSignaturDaten(const DEPSatz &satz, const QString &umsatzFeld, const QString &chain);
    // The serial (hexadecimal) of the register's certificate, which every record names, also
    // one signed while the unit is down (a failure replaces only the signature): the unit's
    // while it is loaded, else the one it had when it was last loaded in this run, else that
    // of the register's last record. Empty before any of them is known.
    QString CertificateSerial() const;
    // The turnover counter after the register's last record, in cents.
    qint64 UmsatzZaehler() const;
    // All records of the register in number order (DEP and outbox together).
    QList<DEPSatz> Records() const;

    // The unit Initialize readied; null before and after a failed Initialize.
    platform::signature::SignatureUnit *Unit() const { return m_unit.get(); }

protected:
    // The register already has a signed record (in its DEP or waiting to reach it): no new
    // unit may be made for it.
    virtual bool RegisterHasRecord() const;

private:
    // Signs satz (number, chain and counter set by the caller): the JWS, or the failure
    // marker when the unit gives no signature that verifies; reason tells why.
    QString sign(const DEPSatz &satz, const QString &umsatzFeld, const QString &chain, QString *reason);
    // Takes the serial of the loaded unit, or where none is loaded and none is known yet, the
    // one last names.
    void rememberCertificateSerial(const DEPSatz &last);
    // Why nothing can be signed now (no unit, no usable DEP, no key); empty when all is ready.
    QString notReadyToSign() const;
    QString specialReceipt(const QString &typ, const QString &date, const QString &time);
    // The booking's record (kind, date, slot amounts with the withdrawal's and the
    // cancellation's sign), not yet numbered; the empty text, or why it cannot be signed.
    QString readBooking(ado::Connection &main, qint32 BuchungID, bool bStorno, const QString &szDatum,
                        const QString &szZeit, DEPSatz *record) const;
    // Why the cancellation BuchungID, where it is an invoice payment's (a receipt of its own
    // whose source is the invoice), must not be signed: the DEP holds, after the invoice's last
    // payment the register signed, a cancellation of that payment (its amounts negated) for a
    // cancelled payment of the invoice or for a booking the books no longer hold (restored behind
    // the DEP). Empty otherwise.
    QString paymentCancelledBefore(ado::Connection &main, qint32 BuchungID) const;
    // satz numbered, counted, chained and signed after last. Without mayMark a unit failure
    // throws instead of giving the failure marker; with it, unitFailure gets the first reason.
    DEPSatz nextRecord(DEPSatz satz, bool storno, const DEPSatz &last, bool mayMark, QString *unitFailure);
    // The records a booking brings after last, each handed to put: the month and year
    // receipts, its own record and, after a failed unit, the collective receipt. last follows.
    void chainBooking(const DEPSatz &record, bool storno, DEPSatz &last, bool mayMark,
                      const std::function<void(const DEPSatz &)> &put, QString *unitFailure);
    // Before a record goes straight into the DEP: ready to sign, no open booking, the outbox
    // moved. The empty text, or why not.
    QString readyForDirectWrite(ado::Connection &main);
    void tellUnitFailure(const QString &reason);
    // Why the turnover counter the DEP keeps after the register's last record is not the one its
    // signed records carry (the last encrypted counter, with the amounts signed after it); empty
    // where it is, or where no key is held to read it.
    QString turnoverDisagreement(ado::Connection &main) const;
    ado::Connection &mainConnection() const;

    bool runStep(const RksvStep &step);
    platform::signature::SignatureUnit &readyUnit(const char *member) const;

    UnitFactory m_factory;
    std::unique_ptr<platform::signature::SignatureUnit> m_unit;
    QString m_errorMessage;
    QString m_aesKey;
    QString m_certificateSerial;
    QString m_kassenId;
    // The register's rate of each slot its records sign amounts in.
    std::array<double, DEPSatz::SlotCount> m_rates{};
    bool m_sqlServerActive = false;
    bool m_active = false;
    std::unique_ptr<DEPAblage> m_ablage;
    QString m_depFailure;
    bool m_startBelegExist = false;
    bool m_moveFailureShown = false;
    QString m_infoBelegNr;
    QImage m_infoQRCode;
    QString m_infoQRCodeText;
    bool m_infoAusgefallen = false;
    QDateTime m_infoZeitpunkt;
    bool m_infoStorno = false;
    // Lets a move posted to the event loop find out whether the unit still exists.
    std::shared_ptr<RksvDEPAT *> m_self = std::make_shared<RksvDEPAT *>(this);
};
