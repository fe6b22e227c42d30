#pragma once

#include "platform_digitalreceipt_export.h"

#include <ComObject.h>
#include <Currency.h>

#include <QString>

#include <memory>

namespace DRComLib {

// The client of the digital-receipt service ("DRComLib.Receipt"): the program hands it one
// receipt as properties, one item per VAT total and per article line, and sends it with
// SendData. The login name and password travel as HTTP basic authentication; every other
// property, then the VAT items ("Steuer") and the article items ("Artikel"), forms the JSON
// body in the order the calls came (README: "Digitaler Kassenbon"). Amounts are written as
// the exact decimal numbers they are. A new object for every receipt.
class PLATFORM_DIGITALRECEIPT_EXPORT Receipt : public platform::com::ComObject
{
public:
    Receipt();
    ~Receipt() override;

    void setSoftwareName(const QString &value);
    void setAccount_LoginName(const QString &value);
    void setAccount_LoginPWD(const QString &value);
    void setAccount_SoapUrl(const QString &value);
    void setAccount_Vertrag(const QString &value);
    void setFirma_Name(const QString &value);
    void setFirma_Zusatz(const QString &value);
    void setFirma_Strasse(const QString &value);
    void setFirma_PLZ(const QString &value);
    void setFirma_Ort(const QString &value);
    void setFirma_Telefon(const QString &value);
    void setFirma_EMail(const QString &value);
    void setFirma_Internet(const QString &value);
    void setFirma_SteuerNummer(const QString &value);
    void setKunde_Nummer(qint32 value);
    void setKunde_Anrede(const QString &value);
    void setKunde_Name(const QString &value);
    void setKunde_Firma(const QString &value);
    void setKunde_Strasse(const QString &value);
    void setKunde_PLZ(const QString &value);
    void setKunde_Ort(const QString &value);
    void setTSE_SerialNumber(const QString &value);
    void setTSE_Signatur(const QString &value);
    void setTSE_ClientID(const QString &value);
    void setTSE_TimeFormat(const QString &value);
    void setTSE_HashAlgorithmus(const QString &value);
    void setTSE_PublicKey(const QString &value);
    void setTSE_StartDateTime(const QString &value);
    void setTSE_StopDateTime(const QString &value);
    void setTSE_TransactionNumber(qint32 value);
    void setTSE_SignaturCount(qint32 value);
    void setBeleg_Nummer(const QString &value);
    void setBeleg_Datum(const QString &value);
    void setBeleg_Zeit(const QString &value);
    void setBeleg_Mitarbeiter(const QString &value);
    void setBeleg_Brutto(Currency value);
    void setBeleg_Netto(Currency value);
    void setBeleg_Steuer(Currency value);
    void setBeleg_ZahlArt(const QString &value);
    void setBeleg_Gegeben(Currency value);
    void setBeleg_RueckGeld(Currency value);
    void setBeleg_CurrencySymbol(const QString &value);
    void AddSteuerItem(Currency SteuerSatz, const QString &SteuerText, Currency Netto, Currency Brutto,
                       Currency Steuer);
    void AddArtikelItem(const QString &EAN, const QString &Name, const QString &Zusatz, const QString &LangText,
                        double Anzahl, const QString &Einheit, double SteuerSatz, Currency EPBrutto,
                        Currency GPBrutto);

    // Sends the receipt to Account_SoapUrl. True when the service accepted it (a 2xx answer);
    // false otherwise, with the reason in LastError ("HTTP 503", the transport's text).
    bool SendData();
    QString LastError() const;

    // Beyond the service's properties: an extra certificate authority to trust (a service with
    // its own certificate; empty: the system's store) and the time the service may take
    // (20 seconds unless set).
    void setCaFile(const QString &path);
    void setTimeoutMilliseconds(int milliseconds);

    // The JSON body as SendData sends it.
    QByteArray Body() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace DRComLib
