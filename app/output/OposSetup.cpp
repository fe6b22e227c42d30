/*
 * Fills the device library's receipt objects with sample content and opens its configuration
 * dialog on them. ShowOposConfigDialog first calls FillOposSampleContent, which checks the needed
 * globals, loads the logo and fills receipt, voucher, till closing and, in the Austrian mode, the
 * four RKSV receipts. Company data comes from the open company record, the rest is made up or read
 * from user, computer and clock. An error in any step ends the whole set-up and is reported once.
 */
#include "OposSetup.h"

#include "FirmenKopf.h"
#include "ReceiptValues_p.h"
#include "common/ErrorReport.h"
#include "common/Globals.h"
#include "startup/DEPAT.h"

#include <CApplication.h>
#include <CLineDisplay.h>
#include <CPrinter.h>
#include <CSystem.h>
#include <Error.h>
#include <GermanFormat.h>
#include <content/CArtikel.h>
#include <content/CGutschein.h>
#include <content/CKassenabschluss.h>
#include <content/CSteuer.h>
#include <content/EndBeleg.h>
#include <content/JahresBeleg.h>
#include <content/Kassenbon.h>
#include <content/MonatsBeleg.h>
#include <content/StartBeleg.h>

#include <QDateTime>
#include <QImage>

#include <functional>

namespace {

using namespace ReceiptValues;

[[noreturn]] void notSet(const char *what)
{
    throw platform::Error(91, QStringLiteral("frmMDIMain"),
                          QStringLiteral("Objektvariable nicht festgelegt (%1).").arg(QString::fromLatin1(what)));
}

QString firma(const char *column)
{
    // Dereferences gFirmenDaten unchecked; FillOposSampleContent has tested it before any sample
    // function runs.
    return text(*gFirmenDaten, column);
}

// "dd.mm.yyyy - hh:mm:ss" of this moment, read anew for every member.
QString nowText()
{
    // Date and time come from one reading, so they cannot fall on different sides of midnight.
    const QDateTime now = QDateTime::currentDateTime();
    return GermanFormat::formatDate(now.date()) + QStringLiteral(" - ") + GermanFormat::formatTime(now.time());
}

QString machine()
{
    return gSystem->ComputerName();
}

QString user()
{
    // Tested here because FillOposSampleContent checks only gOpos, gFirmenDaten and gSystem.
    if (!gUser)
        notSet("gUser");
    return text(*gUser, "LoginName");
}

// A sample value of the RKSV unit; empty while the company has none (the RKSV module is not
// there yet, and its register stays closed).
QString fromUnit(const std::function<QString()> &read)
{
    // The reader is called only when gDEPAT exists, which is why the lambdas passed in may
    // dereference it without a test of their own.
    return gDEPAT ? read() : QString();
}

// The sample QR code, loaded anew for each receipt; a missing picture ends the set-up.
QImage qrSample()
{
    const QString path = gAppPath + QStringLiteral("qrcode_default.bmp");
    const QImage picture(path);
    // QImage does not throw for a file it cannot load, so the null image is turned into an error
    // here.
    if (picture.isNull())
        throw platform::Error(481, QStringLiteral("frmMDIMain"), QStringLiteral("Ungültiges Bild: '%1'.").arg(path));
    return picture;
}

// Name and place, which every sample carries from the record (the RKSV receipts with the
// country after them).
void sampleNameAndPlace(VyxOposDllExt::FirmenAnschriftContent &k, bool land)
{
    k.setFirma1(firma("Firma1"));
    k.setFirma2(firma("Firma2"));
    if (land)
        k.setLand(firma("Land"));
    k.setStrasse(firma("Strasse"));
    k.setPLZ(firma("PLZ"));
    k.setOrt(firma("Ort"));
}

// The company members the samples take from the record, in the record's own values.
void sampleAddress(VyxOposDllExt::FirmenKopfContent &k, bool land, bool bank)
{
    // Address and contact data are set in every case; land and bank add their parts. The voucher
    // passes false for both, so neither its country nor its bank data are set here.
    sampleNameAndPlace(k, land);
    k.setTelefon(firma("Telefon"));
    k.setTelefax(firma("Telefax"));
    k.setInternet(firma("Internet"));
    k.setEMail(firma("EMail"));
    k.setUstID(firma("UstID"));
    if (bank) {
        k.setBank(firma("Bank"));
        k.setBLZ(firma("BLZ"));
        k.setIBAN(firma("IBAN"));
        k.setBIC(firma("BIC"));
    }
}

void sampleKassenbon(VyxOposDllExt::CPrinter &printer)
{
    // Articles and tax rates are added below, not replaced, so the receipt is emptied first;
    // otherwise each opening of the dialog would add another sample line.
    printer.ClearBon();
    const std::shared_ptr<VyxOposDllExt::Kassenbon> bon = printer.Kassenbon();
    sampleAddress(*bon, true, true);
    bon->setTitle(QStringLiteral("Kassenbon"));
    if (gOpos->RSVK_Active()) {
        bon->setRSVK_KassenID(fromUnit([] { return gDEPAT->KassenID(); }));
    }
    bon->setKD_Nummer(100234);
    bon->setKD_Anrede(QStringLiteral("Herr"));
    bon->setKD_Name(QStringLiteral("Max Mustermann"));
    bon->setKD_Firma(QStringLiteral("Mustermann GmbH"));
    bon->setKD_PLZ(QStringLiteral("12345"));
    bon->setKD_Ort(QStringLiteral("Musterort"));
    bon->setKD_Strasse(QStringLiteral("Musterstrasse"));
    bon->setBelegNr(QStringLiteral("12345"));
    bon->setDatum(nowText());
    bon->setPersonalName(user());
    bon->setGesamtBrutto(Currency::fromWhole(20));
    // Raw amounts have four decimal places: 168100 is 16.81 and 31900 is 3.19, which together make
    // the gross 20.00 at 19 percent tax.
    bon->setGesamtNetto(Currency::fromRaw(168100));
    bon->setGesamtSteuer(Currency::fromRaw(31900));
    bon->setGegeben(Currency::fromWhole(20));
    bon->setRueckGeld(Currency());
    bon->setZahlArt(QStringLiteral("BAR"));
    bon->setStation(machine());
    if (gOpos->RSVK_Active()) {
        bon->setRSVK_BelegNr(QStringLiteral("1"));
        bon->setRSVK_QRCodePicture(qrSample());
    }
    const std::shared_ptr<VyxOposDllExt::CArtikel> a = bon->ArtikelAdd(QStringLiteral("1"));
    a->setEAN(QStringLiteral("12345"));
    a->setArtikelname(QStringLiteral("Musterartikel"));
    a->setZusatz1(QString());
    a->setZusatz2(QString());
    a->setZusatz3(QString());
    a->setSerienNummer(QString());
    a->setAnzahl(1);
    a->setEinheit(QStringLiteral("Stück"));
    a->setSteuerSatz(19);
    a->setEinzelPreis(Currency::fromWhole(20));
    a->setGesamtPreis(Currency::fromWhole(20));
    a->setRabatt(Currency());
    a->setOriginalPreis(Currency::fromWhole(20));
    // The tax line repeats the receipt's totals, since its single article carries the whole
    // amount; change the sums together.
    const std::shared_ptr<VyxOposDllExt::CSteuer> s = bon->SteuerSatzAdd(QStringLiteral("19"));
    s->setSteuerText(QStringLiteral("19,0%"));
    s->setGesamtBrutto(Currency::fromWhole(20));
    s->setGesamtSteuer(Currency::fromRaw(31900));
}

void sampleGutschein(VyxOposDllExt::CPrinter &printer)
{
    // Not cleared first: the voucher has no added lines, and its setters simply overwrite the
    // previous sample.
    const std::shared_ptr<VyxOposDllExt::CGutschein> g = printer.Gutschein();
    sampleAddress(*g, false, false);
    g->setMaschine(machine());
    g->setPersonalName(user());
    g->setGutscheinNr(QStringLiteral("WGS1024"));
    g->setBetrag(Currency::fromWhole(10));
    g->setBezeichnung(QStringLiteral("Mustergutschein"));
    g->setDatum(nowText());
    g->setLangText(QStringLiteral("Zusätzlicher Text für Ihren Gutschein. Dieser wird aus dem Zusatztext Ihres "
                                  "Gutscheins entnommen. "));
}

QString rksvTime()
{
    // Read once so that the date and the time handed to the unit belong to the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    return fromUnit([&now] { return gDEPAT->GetDateTime(now.date(), now.time()); });
}

void sampleHead(VyxOposDllExt::RksvBeleg &b)
{
    sampleNameAndPlace(b, false);
    b.setLand(firma("Land"));
    b.setBelegNr(QStringLiteral("1"));
    b.setKassenID(fromUnit([] { return gDEPAT->KassenID(); }));
}

// The start receipt, or with end the end receipt with its counter.
void sampleSignatur(VyxOposDllExt::RksvSignaturBeleg &b, VyxOposDllExt::EndBeleg *end = nullptr)
{
    sampleHead(b);
    b.setAESKey(QString());
    b.setBetrag(QStringLiteral("0,00"));
    // end is the same object as b, passed a second time because the turnover is set through the
    // EndBeleg type. The start receipt leaves it null and skips this.
    if (end)
        end->setUmsatz(QStringLiteral("0,00"));
    b.setUTCDatum(rksvTime());
    b.setQRCodePicture(qrSample());
    b.setAnbieterInfo(fromUnit([] { return gDEPAT->GetAnbieter(); }));
    b.setSerialNumber(fromUnit([] { return gDEPAT->GetSerialNumber(); }));
    b.setCheckSumme(fromUnit([] { return gDEPAT->GetAESKeyCheckSum(); }));
}

void sampleZaehler(VyxOposDllExt::RksvZaehlerBeleg &b)
{
    // Serves the yearly and the monthly receipt, which share this base type and differ in no
    // sample value.
    sampleHead(b);
    b.setUmsatzZaehler(QStringLiteral("0,00"));
    b.setBetrag(QStringLiteral("0,00"));
    b.setUTCDatum(rksvTime());
    b.setQRCodePicture(qrSample());
}

void sampleKassenAbschluss(VyxOposDllExt::CPrinter &printer)
{
    printer.ClearKassenabschluss();
    const std::shared_ptr<VyxOposDllExt::CKassenabschluss> k = printer.KassenAbschluss();
    sampleAddress(*k, true, true);
    k->setTitle(QStringLiteral("Kassenabschluss"));
    k->setAbschlussNr(QStringLiteral("1"));
    k->setStartDatum(nowText());
    k->setEndDatum(nowText());
    k->setMaschine(machine());
    k->setPersonalName(user());
}

} // namespace

void FillOposSampleContent()
{
    // The three checks come first, since the sample functions dereference these globals without
    // testing them. A failure here leaves the printer's content untouched.
    if (!gOpos)
        notSet("gOpos");
    if (!gFirmenDaten)
        notSet("gFirmenDaten");
    if (!gSystem)
        notSet("gSystem");
    const std::shared_ptr<VyxOposDllExt::CPrinter> printer = gOpos->Printer();
    FirmenKopf::LoadLogo(*printer, gFirmenPath);
    sampleKassenbon(*printer);
    sampleGutschein(*printer);
    // Outside the Austrian mode these receipts are not filled, so neither the RKSV unit nor, for
    // them, the QR picture is needed.
    if (gRKSVActive) {
        sampleSignatur(*printer->StartBeleg());
        const std::shared_ptr<VyxOposDllExt::EndBeleg> end = printer->EndBeleg();
        sampleSignatur(*end, end.get());
        sampleZaehler(*printer->JahresBeleg());
        sampleZaehler(*printer->MonatsBeleg());
    }
    sampleKassenAbschluss(*printer);
}

void ShowOposConfigDialog()
{
    try {
        // Has to precede the dialog so that the samples are in place when it opens. If it throws,
        // the dialog is not shown at all.
        FillOposSampleContent();
        gOpos->setShowTemplateSetup(true);
        gOpos->ShowConfigDialog();
        // Reloads the configuration once the dialog has returned, so the display check below goes
        // by the reloaded settings.
        gOpos->LoadConfig();
        const std::shared_ptr<VyxOposDllExt::CLineDisplay> display = gOpos->Display();
        // Evaluated left to right: the display is opened only if it exists and is active, and it
        // is closed again only if opening succeeded.
        if (display && display->IsActive() && display->DisplayOpen()) {
            display->DisplayCommand_SetDefaultMsg();
            display->DisplayClose();
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmMDIMain.ShowOposConfigDialog"));
    }
}
