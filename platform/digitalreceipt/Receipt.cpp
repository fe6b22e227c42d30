/*
 * Collects one receipt as JSON and hands it to SendReceiptRequest. The property setters write into
 * one ordered object as they are called, the two Add methods append to separate arrays, and Body
 * joins the three into the text that SendData posts. Login, password, certificate path and timeout
 * are kept beside the JSON as settings of the request. Nothing goes out before SendData, so the
 * setters and Add calls for a receipt have to come first.
 */
#include "Receipt.h"

#include "ReceiptRequest.h"

#include <ComRegistry.h>

#include <nlohmann/json.hpp>

#include <cmath>

namespace DRComLib {

namespace {

using Json = nlohmann::ordered_json;

// A number as JSON: whole values as integers, others as the double nearest to their decimal
// value, which the writer prints with exactly those digits (12,3450 gives 12.345).
Json jsonNumber(Currency value)
{
    // The remainder is 0 for whole negative amounts too, so minus five is written as -5 and not as
    // -5.0, which is how the library prints a whole double.
    if (value.raw() % Currency::Scale == 0)
        return Json(value.raw() / Currency::Scale);
    return Json(value.toDouble());
}

// Quantities and article tax rates arrive as double and follow the same rule as Currency: 3.0 is
// written as 3, while 0.5 stays 0.5.
Json jsonNumber(double value)
{
    // The bound 9e15 lies just below 2^53 (about 9.007e15), so a whole double that passes it
    // converts exactly and fits in qint64. Casting a value beyond the range of qint64 would be
    // undefined.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9e15)
        return Json(static_cast<qint64>(value));
    // NaN and infinity end up here as well, and the library writes them as null.
    return Json(value);
}

// toStdString yields UTF-8, which dump requires. A null QString becomes an empty JSON string, not
// null.
Json jsonText(const QString &value)
{
    return Json(value.toStdString());
}

} // namespace

struct Receipt::Private
{
    Json body = Json::object();
    // Starts as an array rather than a null value, so a receipt without such items still sends []
    // under this name. The same holds for the articles.
    Json steuer = Json::array();
    Json artikel = Json::array();
    QString url;
    QString loginName;
    QString password;
    QString caFile;
    // SendData passes this value with each request, so the default in ReceiptRequest does not
    // apply there.
    int timeoutMilliseconds = 20000;
    QString lastError;

    // Setting a name a second time replaces its value but keeps its first position: setting A, B
    // and A again writes A before B, with the later value of A.
    void property(const char *name, Json value) { body[name] = std::move(value); }
};

Receipt::Receipt()
    : d(std::make_unique<Private>())
{
}

// Defaulted here, where Private is complete; the header only declares the struct, and unique_ptr
// cannot delete an incomplete type.
Receipt::~Receipt() = default;

void Receipt::setSoftwareName(const QString &value)
{
    d->property("SoftwareName", jsonText(value));
}

void Receipt::setAccount_LoginName(const QString &value)
{
    d->loginName = value;
}

void Receipt::setAccount_LoginPWD(const QString &value)
{
    d->password = value;
}

// The address serves twice: as the target of the request and, exactly as given, as a property of
// the body. SendReceiptRequest trims only its own copy.
void Receipt::setAccount_SoapUrl(const QString &value)
{
    d->url = value;
    d->property("Account_SoapUrl", jsonText(value));
}

void Receipt::setAccount_Vertrag(const QString &value)
{
    d->property("Account_Vertrag", jsonText(value));
}

void Receipt::setFirma_Name(const QString &value)
{
    d->property("Firma_Name", jsonText(value));
}

void Receipt::setFirma_Zusatz(const QString &value)
{
    d->property("Firma_Zusatz", jsonText(value));
}

void Receipt::setFirma_Strasse(const QString &value)
{
    d->property("Firma_Strasse", jsonText(value));
}

void Receipt::setFirma_PLZ(const QString &value)
{
    d->property("Firma_PLZ", jsonText(value));
}

void Receipt::setFirma_Ort(const QString &value)
{
    d->property("Firma_Ort", jsonText(value));
}

void Receipt::setFirma_Telefon(const QString &value)
{
    d->property("Firma_Telefon", jsonText(value));
}

void Receipt::setFirma_EMail(const QString &value)
{
    d->property("Firma_EMail", jsonText(value));
}

void Receipt::setFirma_Internet(const QString &value)
{
    d->property("Firma_Internet", jsonText(value));
}

void Receipt::setFirma_SteuerNummer(const QString &value)
{
    d->property("Firma_SteuerNummer", jsonText(value));
}

// Written as a JSON number, whereas Beleg_Nummer is text and therefore keeps leading zeros.
void Receipt::setKunde_Nummer(qint32 value)
{
    d->property("Kunde_Nummer", value);
}

void Receipt::setKunde_Anrede(const QString &value)
{
    d->property("Kunde_Anrede", jsonText(value));
}

void Receipt::setKunde_Name(const QString &value)
{
    d->property("Kunde_Name", jsonText(value));
}

void Receipt::setKunde_Firma(const QString &value)
{
    d->property("Kunde_Firma", jsonText(value));
}

void Receipt::setKunde_Strasse(const QString &value)
{
    d->property("Kunde_Strasse", jsonText(value));
}

void Receipt::setKunde_PLZ(const QString &value)
{
    d->property("Kunde_PLZ", jsonText(value));
}

void Receipt::setKunde_Ort(const QString &value)
{
    d->property("Kunde_Ort", jsonText(value));
}

void Receipt::setTSE_SerialNumber(const QString &value)
{
    d->property("TSE_SerialNumber", jsonText(value));
}

void Receipt::setTSE_Signatur(const QString &value)
{
    d->property("TSE_Signatur", jsonText(value));
}

void Receipt::setTSE_ClientID(const QString &value)
{
    d->property("TSE_ClientID", jsonText(value));
}

void Receipt::setTSE_TimeFormat(const QString &value)
{
    d->property("TSE_TimeFormat", jsonText(value));
}

void Receipt::setTSE_HashAlgorithmus(const QString &value)
{
    d->property("TSE_HashAlgorithmus", jsonText(value));
}

void Receipt::setTSE_PublicKey(const QString &value)
{
    d->property("TSE_PublicKey", jsonText(value));
}

void Receipt::setTSE_StartDateTime(const QString &value)
{
    d->property("TSE_StartDateTime", jsonText(value));
}

void Receipt::setTSE_StopDateTime(const QString &value)
{
    d->property("TSE_StopDateTime", jsonText(value));
}

void Receipt::setTSE_TransactionNumber(qint32 value)
{
    d->property("TSE_TransactionNumber", value);
}

void Receipt::setTSE_SignaturCount(qint32 value)
{
    d->property("TSE_SignaturCount", value);
}

void Receipt::setBeleg_Nummer(const QString &value)
{
    d->property("Beleg_Nummer", jsonText(value));
}

void Receipt::setBeleg_Datum(const QString &value)
{
    d->property("Beleg_Datum", jsonText(value));
}

void Receipt::setBeleg_Zeit(const QString &value)
{
    d->property("Beleg_Zeit", jsonText(value));
}

void Receipt::setBeleg_Mitarbeiter(const QString &value)
{
    d->property("Beleg_Mitarbeiter", jsonText(value));
}

void Receipt::setBeleg_Brutto(Currency value)
{
    d->property("Beleg_Brutto", jsonNumber(value));
}

void Receipt::setBeleg_Netto(Currency value)
{
    d->property("Beleg_Netto", jsonNumber(value));
}

void Receipt::setBeleg_Steuer(Currency value)
{
    d->property("Beleg_Steuer", jsonNumber(value));
}

void Receipt::setBeleg_ZahlArt(const QString &value)
{
    d->property("Beleg_ZahlArt", jsonText(value));
}

void Receipt::setBeleg_Gegeben(Currency value)
{
    d->property("Beleg_Gegeben", jsonNumber(value));
}

void Receipt::setBeleg_RueckGeld(Currency value)
{
    d->property("Beleg_RueckGeld", jsonNumber(value));
}

void Receipt::setBeleg_CurrencySymbol(const QString &value)
{
    d->property("Beleg_CurrencySymbol", jsonText(value));
}

// The three amounts share one type, so the compiler does not notice swapped arguments; the order
// is net, gross, tax.
void Receipt::AddSteuerItem(Currency SteuerSatz, const QString &SteuerText, Currency Netto, Currency Brutto,
                            Currency Steuer)
{
    Json item = Json::object();
    item["SteuerSatz"] = jsonNumber(SteuerSatz);
    item["SteuerText"] = jsonText(SteuerText);
    item["Netto"] = jsonNumber(Netto);
    item["Brutto"] = jsonNumber(Brutto);
    item["Steuer"] = jsonNumber(Steuer);
    d->steuer.push_back(std::move(item));
}

// SteuerSatz is a double here but a Currency in AddSteuerItem. Both forms of jsonNumber write a
// rate of 19 as 19, so the two lists agree.
void Receipt::AddArtikelItem(const QString &EAN, const QString &Name, const QString &Zusatz, const QString &LangText,
                             double Anzahl, const QString &Einheit, double SteuerSatz, Currency EPBrutto,
                             Currency GPBrutto)
{
    Json item = Json::object();
    item["EAN"] = jsonText(EAN);
    item["Name"] = jsonText(Name);
    item["Zusatz"] = jsonText(Zusatz);
    item["LangText"] = jsonText(LangText);
    item["Anzahl"] = jsonNumber(Anzahl);
    item["Einheit"] = jsonText(Einheit);
    item["SteuerSatz"] = jsonNumber(SteuerSatz);
    item["EPBrutto"] = jsonNumber(EPBrutto);
    item["GPBrutto"] = jsonNumber(GPBrutto);
    d->artikel.push_back(std::move(item));
}

QByteArray Receipt::Body() const
{
    // Working on a copy puts the arrays after the properties and leaves the receipt unchanged, so
    // Body can be called repeatedly or between setters.
    Json body = d->body;
    body["Steuer"] = d->steuer;
    body["Artikel"] = d->artikel;
    return QByteArray::fromStdString(body.dump());
}

// Sending does not empty the object: a second call sends the same receipt again, and items added
// later join the earlier ones.
bool Receipt::SendData()
{
    // Filled by position in the member order of ReceiptRequest. Four of its members are QString,
    // so swapping two of them there would still compile and send wrong values.
    const ReceiptAnswer answer =
        SendReceiptRequest({d->url, d->loginName, d->password, Body(), d->caFile, d->timeoutMilliseconds});
    // A delivered answer carries an empty reason, so success clears the text of an earlier
    // failure.
    d->lastError = answer.reason;
    return answer.delivered;
}

QString Receipt::LastError() const
{
    return d->lastError;
}

void Receipt::setCaFile(const QString &path)
{
    d->caFile = path;
}

void Receipt::setTimeoutMilliseconds(int milliseconds)
{
    d->timeoutMilliseconds = milliseconds;
}

} // namespace DRComLib

VYX_REGISTER_COM_CLASS("DRComLib.Receipt", DRComLib::Receipt)
