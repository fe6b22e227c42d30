#include "FirmenKopf.h"

#include "common/FieldRoutines.h"
#include "common/Globals.h"

#include <CPrinter.h>
#include <CSystem.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <TemplateFiles.h>
#include <content/FirmenKopfContent.h>

#include <QImage>

namespace FirmenKopf {

namespace {

using Content = VyxOposDllExt::FirmenKopfContent;

struct Member
{
    void (Content::*set)(const QString &);
    const char *key;    // Config.ini [CompanyData]; also the column of tbFirmenDaten
    const char *column;
    const char *label;  // in front of a value that is not empty; nullptr: none
    bool bank;          // the voucher carries it bare
};

constexpr Member Members[] = {
    {&Content::setFirma1, "FirmenName1", "Firma1", nullptr, false},
    {&Content::setFirma2, "FirmenName2", "Firma2", nullptr, false},
    {&Content::setLand, "Land", "Land", nullptr, false},
    {&Content::setStrasse, "Strasse", "Strasse", nullptr, false},
    {&Content::setPLZ, "PLZ", "PLZ", nullptr, false},
    {&Content::setOrt, "Ort", "Ort", nullptr, false},
    {&Content::setTelefon, "Telefon", "Telefon", "Tel. ", false},
    {&Content::setTelefax, "Telefax", "Telefax", "Fax. ", false},
    {&Content::setInternet, "Internet", "Internet", nullptr, false},
    {&Content::setEMail, "EMail", "EMail", nullptr, false},
    {&Content::setUstID, "UstID", "UstID", nullptr, false},
    {&Content::setBank, "Bank", "Bank", "Bankverbindung: ", true},
    {&Content::setBLZ, "BLZ", "BLZ", "BLZ ", true},
    {&Content::setKontoNr, "KontoNr", "KontoNr", "Konto ", true},
    {&Content::setIBAN, "IBAN", "IBAN", "IBAN ", true},
    {&Content::setBIC, "BIC", "BIC", "BIC ", true},
};

[[noreturn]] void notSet(const char *what)
{
    throw platform::Error(91, QStringLiteral("FirmenKopf"),
                          QStringLiteral("Objektvariable nicht festgelegt (%1).").arg(QString::fromLatin1(what)));
}

} // namespace

void Fill(Content &kopf, bool overLoad, Labels labels)
{
    if (!overLoad) {
        if (!gFirmenDaten)
            notSet("gFirmenDaten");
        gFirmenDaten->Requery();
    } else if (!gSystem) {
        notSet("gSystem");
    }
    const QString configFile = gFirmenPath + QStringLiteral("config.ini");
    for (const Member &m : Members) {
        QString value = overLoad ? gSystem->ReadProfileString(QStringLiteral("CompanyData"), QString::fromLatin1(m.key),
                                                              configFile)
                                 : mdlDezuzorurodu50::TextOf(mdlDezuzorurodu50::GetFieldValue(
                                       gFirmenDaten->Fields(QString::fromLatin1(m.column))));
        const bool labelled = m.label && (labels == Labels::All || !m.bank);
        if (labelled && !value.isEmpty())
            value = QString::fromUtf8(m.label) + value;
        (kopf.*m.set)(value);
    }
}

void LoadLogo(VyxOposDllExt::CPrinter &printer, const QString &folder)
{
    const std::optional<QString> file = print::ResolveExistingPath(folder + QStringLiteral("Logo.bmp"));
    if (!file)
        return;
    const QImage logo(*file);
    if (logo.isNull())
        throw platform::Error(481, QStringLiteral("FirmenKopf"),
                              QStringLiteral("Ungültiges Bild: '%1'.").arg(*file));
    printer.setLogo(logo);
}

} // namespace FirmenKopf
