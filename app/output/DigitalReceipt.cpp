/*
 * Sends the printer's current receipt to a digital receipt service through the component
 * DRComLib.Receipt. SendDigitalReceipt first checks the address in the company record, then copies
 * head, customer, TSE, tax and article data from the Kassenbon into the component and submits it.
 * It returns true only after a successful submission; the other handled outcomes show a message
 * and return false. The helpers for switches and texts read the shared company record, so they may
 * run only after it has been checked for presence.
 */
#include "DigitalReceipt.h"

#include "ReceiptValues_p.h"
#include "common/ErrorReport.h"
#include "common/Globals.h"

#include <CApplication.h>
#include <CPrinter.h>
#include <ComRegistry.h>
#include <DialogSeam.h>
#include <Error.h>
#include <InstallationSecret.h>
#include <InstallationSettings.h>
#include <Receipt.h>
#include <content/CArtikel.h>
#include <content/CSteuer.h>
#include <content/Kassenbon.h>

namespace {

using namespace ReceiptValues;

const QString TwoLines = QStringLiteral("\r\n\r\n");

// A switch of the company record: only False switches off; Null counts as on.
bool switchOn(const char *column)
{
    // Reads the global record without testing it, so SendDigitalReceipt has to make sure
    // beforehand that it exists.
    const ado::Variant v = gFirmenDaten->Fields(QString::fromLatin1(column)).Value();
    return v.isNull() || v.toBool();
}

QString withoutTrailingSlash(QString url)
{
    // Blanks go first, because a blank after the last slash would hide it from the loop: "abc// "
    // becomes "abc".
    url = url.trimmed();
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

// The address is still the installation's built-in placeholder (a reserved .example address).
bool isPlaceholder(const QString &url)
{
    // Both addresses are shortened in the same way, so a placeholder that differs only in upper
    // and lower case or in closing slashes is still recognised.
    return withoutTrailingSlash(url).compare(
               withoutTrailingSlash(QString::fromLatin1(InstallationSettings::Constants::DefaultDigitalReceiptUrl)),
               Qt::CaseInsensitive)
           == 0;
}

void information(const QString &text)
{
    platform::ui::MsgBox(text, platform::ui::vbOKOnly | platform::ui::vbInformation, gAppName);
}

// The name text: the article's name, and a serial number after a carriage return.
QString nameText(const VyxOposDllExt::CArtikel &a)
{
    QString text = a.Artikelname();
    // A serial number of blanks alone counts as none; "77" adds a carriage return and "Serien-Nr.
    // 77".
    if (!a.SerienNummer().trimmed().isEmpty())
        text += QLatin1Char('\r') + QStringLiteral("Serien-Nr. ") + a.SerienNummer().trimmed();
    return text;
}

// The additional texts, each trimmed and after a blank (the blank also when the text before
// was empty).
QString zusatzText(const VyxOposDllExt::CArtikel &a)
{
    if (!switchOn("DR_SendZusatz"))
        return QString();
    QString text = a.Zusatz1().trimmed();
    // Empty texts are skipped, so "A", "" and "C" give "A C" with a single blank, while "", "B"
    // and "" give " B".
    for (const QString &more : {a.Zusatz2().trimmed(), a.Zusatz3().trimmed()}) {
        if (!more.isEmpty())
            text += QLatin1Char(' ') + more;
    }
    return text;
}

} // namespace

bool SendDigitalReceipt()
{
    try {
        // Raised before either object is used; 91 is Visual Basic's number for an object variable
        // that is not set.
        if (!gFirmenDaten || !gOpos)
            throw platform::Error(91, QStringLiteral("frmMDIMain"), QStringLiteral("Objektvariable nicht festgelegt"));
        // Reads the company record again before the address, login and switches are taken from it,
        // so that settings changed since it was opened take effect.
        gFirmenDaten->Requery();
        const ado::Variant address = gFirmenDaten->Fields(QStringLiteral("DR_SoapUrl")).Value();
        if (address.isNull() || address.toString().trimmed().isEmpty()) {
            information(QStringLiteral("Es sind noch keine Zugangsdaten für den Digitalen Kassenbon eingerichtet.")
                        + TwoLines + QStringLiteral("Sie können Ihre Zugangsdaten in den Programmeinstellungen hinterlegen."));
            return false;
        }
        if (isPlaceholder(address.toString())) {
            information(QStringLiteral("Für den Digitalen Kassenbon ist noch keine Adresse des Dienstes eingerichtet.")
                        + TwoLines + QStringLiteral("Sie können die Adresse in den Programmeinstellungen hinterlegen."));
            return false;
        }

        const std::shared_ptr<DRComLib::Receipt> r =
            platform::com::CreateObject<DRComLib::Receipt>(QStringLiteral("DRComLib.Receipt"));
        // A missing component is turned into an error, so that it reaches the handler below; 429
        // is Visual Basic's number for an object that cannot be created.
        if (!r)
            throw platform::Error(429, QStringLiteral("frmMDIMain"),
                                  QStringLiteral("Die Komponente DRComLib.Receipt konnte nicht erstellt werden."));
        const std::shared_ptr<VyxOposDllExt::Kassenbon> bon = gOpos->Printer()->Kassenbon();

        // "24.12.2020 - 14:05:09": date and time; any other number of pieces leaves the whole
        // text as the date.
        const QStringList pieces = bon->Datum().split(QLatin1Char('-'));
        // Exactly two pieces are required: a date written as "24-12-2020" gives three and is
        // passed on whole, with an empty time.
        const bool split = pieces.size() == 2;

        const ado::Recordset &firma = *gFirmenDaten;
        r->setSoftwareName(gAppName);
        r->setAccount_LoginName(text(firma, "DR_LoginEMail"));
        // The password is stored in a changed form and is turned back only here, for the hand-over
        // to the component.
        r->setAccount_LoginPWD(InstallationSecret::Reveal(text(firma, "DR_LoginPWD")));
        r->setAccount_SoapUrl(address.toString());
        r->setAccount_Vertrag(text(firma, "DR_VertragNr"));
        r->setFirma_Name(bon->Firma1());
        r->setFirma_Zusatz(bon->Firma2());
        r->setFirma_Strasse(bon->Strasse());
        r->setFirma_PLZ(bon->PLZ());
        r->setFirma_Ort(bon->Ort());
        r->setFirma_Telefon(bon->Telefon());
        r->setFirma_EMail(bon->EMail());
        r->setFirma_Internet(bon->Internet());
        r->setFirma_SteuerNummer(bon->UstID());
        r->setKunde_Nummer(bon->KD_Nummer());
        r->setKunde_Anrede(bon->KD_Anrede());
        r->setKunde_Name(bon->KD_Name());
        r->setKunde_Firma(bon->KD_Firma());
        r->setKunde_Strasse(bon->KD_Strasse());
        r->setKunde_PLZ(bon->KD_PLZ());
        r->setKunde_Ort(bon->KD_Ort());
        r->setTSE_SerialNumber(bon->TSE_SerialNumber());
        r->setTSE_Signatur(bon->TSE_Signatur());
        r->setTSE_ClientID(bon->TSE_ClientID());
        r->setTSE_TimeFormat(bon->TSE_TimeFormat());
        r->setTSE_HashAlgorithmus(bon->TSE_HashAlgorithmus());
        r->setTSE_PublicKey(bon->TSE_PublicKey());
        r->setTSE_StartDateTime(bon->TSE_StartDateTime());
        r->setTSE_StopDateTime(bon->TSE_StopDateTime());
        r->setTSE_TransactionNumber(bon->TSE_TransactionNumber());
        r->setTSE_SignaturCount(bon->TSE_SignaturCount());
        r->setBeleg_Nummer(bon->BelegNr());
        // The pieces are trimmed because splitting at the hyphen leaves the blanks around it:
        // "24.12.2020 " and " 14:05:09".
        r->setBeleg_Datum(split ? pieces.at(0).trimmed() : bon->Datum());
        r->setBeleg_Zeit(split ? pieces.at(1).trimmed() : QString());
        r->setBeleg_Mitarbeiter(bon->PersonalName());
        r->setBeleg_Brutto(bon->GesamtBrutto());
        r->setBeleg_Netto(bon->GesamtNetto());
        r->setBeleg_Steuer(bon->GesamtSteuer());
        r->setBeleg_ZahlArt(bon->ZahlArt());
        r->setBeleg_Gegeben(bon->Gegeben());
        r->setBeleg_RueckGeld(bon->RueckGeld());
        r->setBeleg_CurrencySymbol(QStringLiteral("€"));

        // The receipt counts its tax rates and articles from 1, so both loops include the count
        // itself; with a count of 0 nothing is added.
        for (qint32 i = 1; i <= bon->SteuerSatzCount(); ++i) {
            const std::shared_ptr<VyxOposDllExt::CSteuer> s = bon->SteuerSatzItem(i);
            r->AddSteuerItem(s->SteuerSatz(), s->SteuerText(), s->GesamtNetto(), s->GesamtBrutto(), s->GesamtSteuer());
        }
        for (qint32 i = 1; i <= bon->ArtikelCount(); ++i) {
            const std::shared_ptr<VyxOposDllExt::CArtikel> a = bon->ArtikelItem(i);
            // The name and the additional texts are built by the helpers above; the long text has
            // its own switch and is sent empty when that is off.
            r->AddArtikelItem(a->EAN(), nameText(*a), zusatzText(*a),
                              switchOn("DR_SendLangText") ? a->LangText().trimmed() : QString(), a->Anzahl(),
                              a->Einheit(), a->SteuerSatz(), a->EinzelPreisBrutto(), a->GesamtPreisBrutto());
        }
        // All values and items must be set before this call, as it submits what the component
        // holds; LastError is read only after a failure.
        if (!r->SendData()) {
            platform::ui::MsgBox(QStringLiteral("Der digitale Kassenbon konnte nicht übermittelt werden.") + TwoLines
                                     + r->LastError(),
                                 platform::ui::vbOKOnly | platform::ui::vbExclamation, gAppName);
            return false;
        }
        return true;
    } catch (const platform::Error &e) {
        // Errors from the checks, the component or the receipt end here with a message, so the
        // caller gets false as it does for missing settings.
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmMDIMain.SendDigitalReceipt"));
        return false;
    }
}
