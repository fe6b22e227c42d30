#pragma once

#include "content/FirmenKopfContent.h"

#include <Currency.h>
#include <Error.h>
#include <GermanFormat.h>
#include <PrintConstants.h>
#include <ReportEngine.h>

#include <QImage>
#include <QString>

// How the template routines of CPrinter hand values to the engine: everything as text with a
// type code, in the forms the customers' templates are written against.
namespace VyxOposDllExt::Internal {

// A currency amount in its plain text form: decimal comma, no grouping, at most four
// decimals, no trailing zeros ("12,5", "-3", "0").
inline QString AmountText(Currency value) { return GermanFormat::CStr(value); }
// A whole number as its digits.
inline QString WholeText(qint64 value) { return GermanFormat::CStr(value); }
// A floating-point number in its shortest plain form ("2", "0,5").
inline QString NumberText(double value) { return GermanFormat::CStr(value); }
// The pattern "0.0": exactly one decimal ("19,0").
inline QString OneDecimal(double value) { return GermanFormat::Format(value, u"0.0"); }
inline QString OneDecimal(Currency value) { return GermanFormat::Format(value, u"0.0"); }

inline void DeclareText(print::ReportEngine &engine, const QString &name, const QString &value)
{
    engine.declareVariable(name, value, print::Constants::TypeText);
}

inline void FieldText(print::ReportEngine &engine, const QString &name, const QString &value)
{
    engine.declareField(name, value, print::Constants::TypeText);
}

inline void FieldAmount(print::ReportEngine &engine, const QString &name, const QString &value)
{
    engine.declareField(name, value, print::Constants::TypeNumber);
}

// The company's name and address as every template has them.
inline void DeclareFirmenAnschrift(print::ReportEngine &engine, const FirmenAnschriftContent &k)
{
    DeclareText(engine, QStringLiteral("Firmendaten.Firmenname1"), k.Firma1());
    DeclareText(engine, QStringLiteral("Firmendaten.Firmenname2"), k.Firma2());
    DeclareText(engine, QStringLiteral("Firmendaten.Strasse"), k.Strasse());
    DeclareText(engine, QStringLiteral("Firmendaten.PLZ"), k.PLZ());
    DeclareText(engine, QStringLiteral("Firmendaten.Ort"), k.Ort());
    DeclareText(engine, QStringLiteral("Firmendaten.Land"), k.Land());
}

// The whole company header of the receipt and the voucher: name and address, then contact,
// bank and VAT identification.
inline void DeclareFirmenKopf(print::ReportEngine &engine, const FirmenKopfContent &k)
{
    DeclareFirmenAnschrift(engine, k);
    DeclareText(engine, QStringLiteral("Firmendaten.Telefon"), k.Telefon());
    DeclareText(engine, QStringLiteral("Firmendaten.Telefax"), k.Telefax());
    DeclareText(engine, QStringLiteral("Firmendaten.Internet"), k.Internet());
    DeclareText(engine, QStringLiteral("Firmendaten.EMail"), k.EMail());
    DeclareText(engine, QStringLiteral("Firmendaten.Bank"), k.Bank());
    DeclareText(engine, QStringLiteral("Firmendaten.BLZ"), k.BLZ());
    DeclareText(engine, QStringLiteral("Firmendaten.Konto"), k.KontoNr());
    DeclareText(engine, QStringLiteral("Firmendaten.IBAN"), k.IBAN());
    DeclareText(engine, QStringLiteral("Firmendaten.BIC"), k.BIC());
    DeclareText(engine, QStringLiteral("Firmendaten.UstID"), k.UstID());
}

// A picture variable; a document without a picture has no handle to give, which fails the
// declaration as it always did (91, an object that is not set).
inline void DeclarePictureOrFail(print::ReportEngine &engine, const QString &name, const QImage &picture)
{
    if (picture.isNull())
        throw platform::Error(91, QStringLiteral("VyxOposDllExt"),
                              QStringLiteral("Objektvariable oder With-Blockvariable nicht festgelegt (%1).").arg(name));
    engine.declarePicture(name, picture);
}

} // namespace VyxOposDllExt::Internal
