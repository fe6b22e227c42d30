#pragma once

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QString>
#include <QTime>

#include <functional>
#include <memory>

// The Austrian RKSV signature unit with its data capture protocol (DEP), as far as the
// start-up drives it: the members it calls in the order of an Austrian start. The unit
// itself (signature card, signed receipt chain, DEP database) and the import of earlier
// bookings (frmRSVKImport) come with the RKSV module, which installs them through
// SetRksvServices. Until then a company in Austrian mode starts with the register closed.
class DEPAT
{
public:
    virtual ~DEPAT();

    virtual void setSQLServerActive(bool active) = 0;
    // Checks the signature software, creates the signature objects, checks the card and
    // loads its data; false at the first failure, ErrorMessage says which.
    virtual bool Initialize() = 0;
    virtual QString ErrorMessage() const = 0;
    virtual void SetAesKey(const QString &key) = 0;
    // The stored key; when none is stored the signature client makes one and stores it.
    virtual QString GetAesKey() = 0;
    virtual QString KassenID() const = 0;
    virtual void setKassenID(const QString &kassenID) = 0;
    // The VAT rates (percent) of the five rate slots of the signed receipts.
    virtual void setSteuerSatz_Null(double rate) = 0;
    virtual void setSteuerSatz_Normal(double rate) = 0;
    virtual void setSteuerSatz_Ermaessigt1(double rate) = 0;
    virtual void setSteuerSatz_Ermaessigt2(double rate) = 0;
    virtual void setSteuerSatz_Besonders(double rate) = 0;
    // Copies the DEP template for this register when missing and opens it.
    virtual void OpenDEP() = 0;
    virtual bool DEPIsOpen() const = 0;
    // The DEP holds rows of this register.
    virtual bool StartBelegExist() const = 0;
    // date "dd.mm.yyyy", time "HH:MM:SS": creates and signs the start receipt. The empty text
    // when the receipt was written, else why not (a register with a record gets none).
    virtual QString CreateStartBeleg(const QString &date, const QString &time) = 0;
    virtual bool Active() const = 0;
    virtual void setActive(bool active) = 0;
    // The last DEP row of the register is an end receipt.
    virtual bool AusserBetrieb() const = 0;

    // An activated signature card is in the reader: the gate of every register booking. The
    // RKSV module implements it; here it throws platform::Error 438.
    virtual bool CheckKarte();

    // Why OpenDEP left the DEP closed (or found it damaged since); empty when it is usable.
    virtual QString DEPFailure() const;
    // Moves the records of committed bookings into the DEP; start-up's exit runs it before the
    // databases close. Nothing here.
    virtual void MoveOutbox();
    // Creates and signs the end receipt: the empty text when it was written, else why not.
    // Here it throws platform::Error 438.
    virtual QString CreateEndBeleg(const QString &date, const QString &time);

    // What the receipt output and the device set-up read of the unit. The RKSV module
    // implements them; here each throws platform::Error 438 (the object does not offer it).
    //
    // Reads the DEP rows of the receipt number nBuchungID, register szDEPKassenID and kind
    // szDEPType ("BB" for booking receipts) and keeps the last one's RKSV receipt number and
    // QR code picture (none when the code could not be made). False when there is no row.
    virtual bool LoadRSVKInfoFromBuchungID(qint32 nBuchungID, const QString &szDEPKassenID,
                                           const QString &szDEPType);
    virtual QString RSVK_Info_BelegNr() const;
    // The receipt last looked up was signed while the signature unit had failed; false here.
    virtual bool RSVK_Info_Ausgefallen() const;
    virtual QImage RSVK_Info_QRCode() const;
    // The machine-readable code of the receipt last looked up, the text its QR picture holds
    // (empty when the code could not be made); the empty text here.
    virtual QString RSVK_Info_QRCodeText() const;
    // When the record of the receipt last looked up was signed, and whether it is a
    // cancellation; no moment and false here.
    virtual QDateTime RSVK_Info_Zeitpunkt() const;
    virtual bool RSVK_Info_Storno() const;
    // The check sum of the register's AES key.
    virtual QString GetAESKeyCheckSum();
    // The provider text of the signature unit ("A-Trust: AT1").
    virtual QString GetAnbieter();
    // The serial number of the signature certificate.
    virtual QString GetSerialNumber();
    // "yyyy-mm-ddThh:mm:ss" of the day and time, without zone conversion.
    virtual QString GetDateTime(QDate day, QTime time);
};

namespace mdlDezuzorurodu50 {

// What the RKSV module hands the start-up: a new unit, and the modal import of this
// station's earlier register bookings into the DEP (frmRSVKImport), which answers the empty
// text when the start receipt and the bookings' records were written, else why nothing was.
struct RksvServices
{
    std::function<std::shared_ptr<DEPAT>()> CreateDEPAT;
    std::function<QString()> ShowRSVKImport;
};

void SetRksvServices(RksvServices services);
const RksvServices &InstalledRksvServices();

} // namespace mdlDezuzorurodu50
