#pragma once

#include "FirmenKopfContent.h"

#include <Currency.h>
#include <QImage>
#include <QString>
#include <QtGlobal>

#include <memory>

namespace VyxOposDllExt {

class CArtikel;
class CSteuer;
class CVerlagArtikel;
template<class T> class ContentList;

// One receipt (CPrinter::Kassenbon): company header, title, number, date, cashier, register,
// customer, totals and payment, the German TSE and the Austrian RKSV fields, and three ordered
// lists: article lines, publisher-mode lines and VAT totals. Values are held in the printed form
// the host gives them; nothing checks or computes.
//
// The lists: an add member appends a new item whose Key is its first argument, under the list
// key sKey when that is not empty (keys compare without regard to case; a key used twice throws
// platform::Error 457 and adds nothing). Items are found by position from 1 in the order of
// adding (later items move up after a Remove; a position outside the list throws 9) or by list
// key (an unknown key throws 5). Only article lines can be removed. An item lives as long as a
// list or a caller holds it.
class VYXOPOSDLLEXT_EXPORT Kassenbon : public FirmenKopfContent
{
public:
    Kassenbon();
    ~Kassenbon();
    Kassenbon(const Kassenbon &) = delete;
    Kassenbon &operator=(const Kassenbon &) = delete;

    std::shared_ptr<CArtikel> ArtikelAdd(const QString &Key, const QString &sKey = QString());
    std::shared_ptr<CArtikel> ArtikelItem(qint32 position) const;
    std::shared_ptr<CArtikel> ArtikelItem(const QString &key) const;
    qint32 ArtikelCount() const;
    void Remove(qint32 position);
    void Remove(const QString &key);
    std::shared_ptr<CSteuer> SteuerSatzAdd(const QString &Key, const QString &sKey = QString());
    std::shared_ptr<CSteuer> SteuerSatzItem(qint32 position) const;
    std::shared_ptr<CSteuer> SteuerSatzItem(const QString &key) const;
    qint32 SteuerSatzCount() const;
    std::shared_ptr<CVerlagArtikel> VerlagArtikelAdd(const QString &Key, const QString &sKey = QString());
    std::shared_ptr<CVerlagArtikel> VerlagArtikelItem(qint32 position) const;
    std::shared_ptr<CVerlagArtikel> VerlagArtikelItem(const QString &key) const;
    qint32 VerlagArtikelCount() const;

    QString Title() const { return m_Title; }
    void setTitle(const QString &value) { m_Title = value; }
    QString BelegNr() const { return m_BelegNr; }
    void setBelegNr(const QString &value) { m_BelegNr = value; }
    QString Datum() const { return m_Datum; }
    void setDatum(const QString &value) { m_Datum = value; }
    QString InfoText() const { return m_InfoText; }
    void setInfoText(const QString &value) { m_InfoText = value; }
    qint32 KD_Nummer() const { return m_KD_Nummer; }
    void setKD_Nummer(qint32 value) { m_KD_Nummer = value; }
    QString KD_Anrede() const { return m_KD_Anrede; }
    void setKD_Anrede(const QString &value) { m_KD_Anrede = value; }
    QString KD_Name() const { return m_KD_Name; }
    void setKD_Name(const QString &value) { m_KD_Name = value; }
    QString KD_Firma() const { return m_KD_Firma; }
    void setKD_Firma(const QString &value) { m_KD_Firma = value; }
    QString KD_Strasse() const { return m_KD_Strasse; }
    void setKD_Strasse(const QString &value) { m_KD_Strasse = value; }
    QString KD_PLZ() const { return m_KD_PLZ; }
    void setKD_PLZ(const QString &value) { m_KD_PLZ = value; }
    QString KD_Ort() const { return m_KD_Ort; }
    void setKD_Ort(const QString &value) { m_KD_Ort = value; }
    QString PersonalName() const { return m_PersonalName; }
    void setPersonalName(const QString &value) { m_PersonalName = value; }
    QString Station() const { return m_Station; }
    void setStation(const QString &value) { m_Station = value; }
    Currency GesamtBrutto() const { return m_GesamtBrutto; }
    void setGesamtBrutto(Currency value) { m_GesamtBrutto = value; }
    Currency GesamtNetto() const { return m_GesamtNetto; }
    void setGesamtNetto(Currency value) { m_GesamtNetto = value; }
    Currency GesamtSteuer() const { return m_GesamtSteuer; }
    void setGesamtSteuer(Currency value) { m_GesamtSteuer = value; }
    Currency Gegeben() const { return m_Gegeben; }
    void setGegeben(Currency value) { m_Gegeben = value; }
    Currency RueckGeld() const { return m_RueckGeld; }
    void setRueckGeld(Currency value) { m_RueckGeld = value; }
    QString ZahlArt() const { return m_ZahlArt; }
    void setZahlArt(const QString &value) { m_ZahlArt = value; }
    QString RSVK_KassenID() const { return m_RSVK_KassenID; }
    void setRSVK_KassenID(const QString &value) { m_RSVK_KassenID = value; }
    QString RSVK_BelegNr() const { return m_RSVK_BelegNr; }
    void setRSVK_BelegNr(const QString &value) { m_RSVK_BelegNr = value; }
    QImage RSVK_QRCodePicture() const { return m_RSVK_QRCodePicture; }
    void setRSVK_QRCodePicture(const QImage &value) { m_RSVK_QRCodePicture = value; }
    // RKSV: the machine-readable code of the receipt's signed record, the text its QR picture
    // holds; the receipt printer prints it (as its QR code or as text). Empty until set.
    QString RSVK_QRCode() const { return m_RSVK_QRCode; }
    void setRSVK_QRCode(const QString &value) { m_RSVK_QRCode = value; }
    // RKSV: the note a receipt signed while the signature unit had failed carries
    // ("Sicherheitseinrichtung ausgefallen"), empty otherwise. It is no cancellation reason:
    // InfoText keeps that alone.
    QString RSVK_Hinweis() const { return m_RSVK_Hinweis; }
    void setRSVK_Hinweis(const QString &value) { m_RSVK_Hinweis = value; }
    QString TSE_SerialNumber() const { return m_TSE_SerialNumber; }
    void setTSE_SerialNumber(const QString &value) { m_TSE_SerialNumber = value; }
    QString TSE_Signatur() const { return m_TSE_Signatur; }
    void setTSE_Signatur(const QString &value) { m_TSE_Signatur = value; }
    QString TSE_ClientID() const { return m_TSE_ClientID; }
    void setTSE_ClientID(const QString &value) { m_TSE_ClientID = value; }
    QString TSE_TimeFormat() const { return m_TSE_TimeFormat; }
    void setTSE_TimeFormat(const QString &value) { m_TSE_TimeFormat = value; }
    QString TSE_HashAlgorithmus() const { return m_TSE_HashAlgorithmus; }
    void setTSE_HashAlgorithmus(const QString &value) { m_TSE_HashAlgorithmus = value; }
    QString TSE_PublicKey() const { return m_TSE_PublicKey; }
    void setTSE_PublicKey(const QString &value) { m_TSE_PublicKey = value; }
    QString TSE_StartDateTime() const { return m_TSE_StartDateTime; }
    void setTSE_StartDateTime(const QString &value) { m_TSE_StartDateTime = value; }
    QString TSE_StopDateTime() const { return m_TSE_StopDateTime; }
    void setTSE_StopDateTime(const QString &value) { m_TSE_StopDateTime = value; }
    qint32 TSE_TransactionNumber() const { return m_TSE_TransactionNumber; }
    void setTSE_TransactionNumber(qint32 value) { m_TSE_TransactionNumber = value; }
    qint32 TSE_SignaturCount() const { return m_TSE_SignaturCount; }
    void setTSE_SignaturCount(qint32 value) { m_TSE_SignaturCount = value; }

private:
    std::unique_ptr<ContentList<CArtikel>> m_artikel;
    std::unique_ptr<ContentList<CSteuer>> m_steuer;
    std::unique_ptr<ContentList<CVerlagArtikel>> m_verlagArtikel;
    QString m_Title;
    QString m_BelegNr;
    QString m_Datum;
    QString m_InfoText;
    qint32 m_KD_Nummer = 0;
    QString m_KD_Anrede;
    QString m_KD_Name;
    QString m_KD_Firma;
    QString m_KD_Strasse;
    QString m_KD_PLZ;
    QString m_KD_Ort;
    QString m_PersonalName;
    QString m_Station;
    Currency m_GesamtBrutto;
    Currency m_GesamtNetto;
    Currency m_GesamtSteuer;
    Currency m_Gegeben;
    Currency m_RueckGeld;
    QString m_ZahlArt;
    QString m_RSVK_KassenID;
    QString m_RSVK_BelegNr;
    QImage m_RSVK_QRCodePicture;
    QString m_RSVK_QRCode;
    QString m_RSVK_Hinweis;
    QString m_TSE_SerialNumber;
    QString m_TSE_Signatur;
    QString m_TSE_ClientID;
    QString m_TSE_TimeFormat;
    QString m_TSE_HashAlgorithmus;
    QString m_TSE_PublicKey;
    QString m_TSE_StartDateTime;
    QString m_TSE_StopDateTime;
    qint32 m_TSE_TransactionNumber = 0;
    qint32 m_TSE_SignaturCount = 0;
};

} // namespace VyxOposDllExt
