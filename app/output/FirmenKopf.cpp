/*
 * Carries the company block between its sources and a content object by one table, in which a row
 * pairs a getter and setter with a config key, a column and a bank flag. Values(bool) reads the
 * bare texts from the global record or the config file, Fill puts labels in front and calls the
 * setters, and Values(kopf) reads a filled content back. The table index links these steps.
 * LoadLogo works apart from them.
 */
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

// The members in the order of the company block (CompanyBlock::Names).
struct Member
{
    QString (Content::*get)() const;
    void (Content::*set)(const QString &);
    const char *key;    // Config.ini [CompanyData]
    const char *column; // tbFirmenDaten
    bool bank;          // the voucher carries it bare
};

// The row number is also the slot in CompanyBlock::Values and the index given to
// CompanyBlock::Labelled: Telefon is row 6, so values[6] holds its text. Moving a row here alone
// would put a label or text on the wrong member, and a row left out would still compile, with null
// member pointers at the end.
constexpr Member Members[CompanyBlock::Size] = {
    {&Content::Firma1, &Content::setFirma1, "FirmenName1", "Firma1", false},
    {&Content::Firma2, &Content::setFirma2, "FirmenName2", "Firma2", false},
    {&Content::Strasse, &Content::setStrasse, "Strasse", "Strasse", false},
    {&Content::PLZ, &Content::setPLZ, "PLZ", "PLZ", false},
    {&Content::Ort, &Content::setOrt, "Ort", "Ort", false},
    {&Content::Land, &Content::setLand, "Land", "Land", false},
    {&Content::Telefon, &Content::setTelefon, "Telefon", "Telefon", false},
    {&Content::Telefax, &Content::setTelefax, "Telefax", "Telefax", false},
    {&Content::Internet, &Content::setInternet, "Internet", "Internet", false},
    {&Content::EMail, &Content::setEMail, "EMail", "EMail", false},
    {&Content::Bank, &Content::setBank, "Bank", "Bank", true},
    {&Content::BLZ, &Content::setBLZ, "BLZ", "BLZ", true},
    {&Content::KontoNr, &Content::setKontoNr, "KontoNr", "KontoNr", true},
    {&Content::IBAN, &Content::setIBAN, "IBAN", "IBAN", true},
    {&Content::BIC, &Content::setBIC, "BIC", "BIC", true},
    {&Content::UstID, &Content::setUstID, "UstID", "UstID", false},
};

[[noreturn]] void notSet(const char *what)
{
    throw platform::Error(91, QStringLiteral("FirmenKopf"),
                          QStringLiteral("Objektvariable nicht festgelegt (%1).").arg(QString::fromLatin1(what)));
}

} // namespace

CompanyBlock::Values Values(bool overLoad)
{
    // Only the source about to be read is checked; the other object may be missing.
    if (!overLoad) {
        if (!gFirmenDaten)
            notSet("gFirmenDaten");
        gFirmenDaten->Requery();
    } else if (!gSystem) {
        notSet("gSystem");
    }
    // The name is appended as it is, so gFirmenPath has to end with a separator.
    const QString configFile = gFirmenPath + QStringLiteral("config.ini");
    CompanyBlock::Values values;
    for (int i = 0; i < CompanyBlock::Size; ++i) {
        const Member &m = Members[i];
        values[i] = overLoad ? gSystem->ReadProfileString(QStringLiteral("CompanyData"), QString::fromLatin1(m.key),
                                                          configFile)
                             : mdlDezuzorurodu50::TextOf(mdlDezuzorurodu50::GetFieldValue(
                                   gFirmenDaten->Fields(QString::fromLatin1(m.column))));
    }
    return values;
}

// Labels that Fill added are part of these texts, so a caller must not add them again.
CompanyBlock::Values Values(const Content &kopf)
{
    CompanyBlock::Values values;
    for (int i = 0; i < CompanyBlock::Size; ++i)
        values[i] = (kopf.*Members[i].get)();
    return values;
}

void Fill(Content &kopf, bool overLoad, Labels labels)
{
    // Everything is read before the first setter runs, so an error while reading leaves kopf
    // unchanged.
    const CompanyBlock::Values values = Values(overLoad);
    for (int i = 0; i < CompanyBlock::Size; ++i) {
        const Member &m = Members[i];
        // Telefon (bank false) passes through Labelled in both modes, IBAN (bank true) only with
        // Labels::All.
        const bool labelled = labels == Labels::All || !m.bank;
        (kopf.*m.set)(labelled ? CompanyBlock::Labelled(i, values[i]) : values[i]);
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
