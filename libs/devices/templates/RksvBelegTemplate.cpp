/*
 * Declares the variables of the RKSV special receipts on the report engine, as text and with the
 * QR code as a picture. The three public functions share declareHead; the start and end receipts
 * also share declareSignaturBeleg, while the counter receipts add their own shorter list. Nothing
 * is caught here, so an error from a declaration reaches the caller.
 */
#include "RksvBelegTemplate.h"

#include "TemplateValues_p.h"
#include "content/EndBeleg.h"
#include "content/RksvZaehlerBeleg.h"

namespace VyxOposDllExt::Internal {

namespace {

void declareHead(print::ReportEngine &e, const RksvBeleg &b)
{
    DeclareFirmenAnschrift(e, b);
    DeclareText(e, QStringLiteral("BelegNr"), b.BelegNr());
    DeclareText(e, QStringLiteral("KassenID"), b.KassenID());
}

// The start receipt, or with end the end receipt with its counter after the amount.
void declareSignaturBeleg(print::ReportEngine &e, const RksvSignaturBeleg &b, const EndBeleg *end)
{
    declareHead(e, b);
    DeclareText(e, QStringLiteral("AESKey"), b.AESKey());
    DeclareText(e, QStringLiteral("Betrag"), b.Betrag());
    if (end)
        DeclareText(e, QStringLiteral("Umsatz"), end->Umsatz());
    DeclareText(e, QStringLiteral("UTCDatum"), b.UTCDatum());
    // Throws error 91 when the receipt has no QR code; the variables above are declared by then,
    // those below are not.
    DeclarePictureOrFail(e, QStringLiteral("QRCodePicture"), b.QRCodePicture());
    DeclareText(e, QStringLiteral("AnbieterInfo"), b.AnbieterInfo());
    DeclareText(e, QStringLiteral("SerialNumber"), b.SerialNumber());
    DeclareText(e, QStringLiteral("CheckSumme"), b.CheckSumme());
}

} // namespace

void DeclareStartBelegVariables(print::ReportEngine &e, const RksvSignaturBeleg &b)
{
    declareSignaturBeleg(e, b, nullptr);
}

void DeclareEndBelegVariables(print::ReportEngine &e, const EndBeleg &b)
{
    // The receipt goes in twice: once for the values shared with the start receipt, once as the
    // pointer that switches on "Umsatz".
    declareSignaturBeleg(e, b, &b);
}

void DeclareZaehlerBelegVariables(print::ReportEngine &e, const RksvZaehlerBeleg &b)
{
    declareHead(e, b);
    DeclareText(e, QStringLiteral("UmsatzZaehler"), b.UmsatzZaehler());
    DeclareText(e, QStringLiteral("Betrag"), b.Betrag());
    DeclareText(e, QStringLiteral("UTCDatum"), b.UTCDatum());
    DeclarePictureOrFail(e, QStringLiteral("QRCodePicture"), b.QRCodePicture());
}

} // namespace VyxOposDllExt::Internal
