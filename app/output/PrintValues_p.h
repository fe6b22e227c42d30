#pragma once

#include "common/Globals.h"

#include <CApplication.h>
#include <CSystem.h>
#include <Currency.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <PrintConstants.h>
#include <Recordset.h>
#include <ReportEngine.h>

#include <QDateTime>
#include <QString>

// How the document print routines hand values to the engine: everything as text with a type
// code, numbers in their plain German form (decimal comma, no grouping, no trailing zeros),
// rates and discounts with one decimal.
namespace PrintValues {

inline void Variable(print::ReportEngine &engine, const char *name, const QString &value)
{
    engine.declareVariable(QString::fromLatin1(name), value, print::Constants::TypeText);
}

inline void Text(print::ReportEngine &engine, const char *name, const QString &value)
{
    engine.declareField(QString::fromLatin1(name), value, print::Constants::TypeText);
}

inline void Number(print::ReportEngine &engine, const char *name, const QString &value)
{
    engine.declareField(QString::fromLatin1(name), value, print::Constants::TypeNumber);
}

// The line kind every table line declares first.
inline void ZeilenDef(print::ReportEngine &engine, const char *kind)
{
    Text(engine, "ZeilenDef", QString::fromLatin1(kind));
}

// "12,5", "-3", "0".
inline QString Amount(Currency value)
{
    return GermanFormat::CStr(value);
}

// The pattern "0.0" followed by a suffix: "19,0%", "7,0% auf".
inline QString Rate(double value, const char *suffix = "%")
{
    return GermanFormat::Format(value, u"0.0") + QString::fromLatin1(suffix);
}

inline QString Rate(Currency value, const char *suffix = "%")
{
    return GermanFormat::Format(value, u"0.0") + QString::fromLatin1(suffix);
}

// This moment as "dd.mm.yyyy - hh:mm:ss", read anew at each call.
inline QString NowText()
{
    const QDateTime now = QDateTime::currentDateTime();
    return GermanFormat::formatDate(now.date()) + QStringLiteral(" - ") + GermanFormat::formatTime(now.time());
}

// The device library's entry object.
inline VyxOposDllExt::CApplication &Opos()
{
    if (!gOpos)
        throw platform::Error(91, QStringLiteral("frmMDIMain"), QStringLiteral("Objektvariable nicht festgelegt (gOpos)."));
    return *gOpos;
}

// This station's computer name.
inline QString Station()
{
    if (!gSystem)
        throw platform::Error(91, QStringLiteral("frmMDIMain"), QStringLiteral("Objektvariable nicht festgelegt (gSystem)."));
    return gSystem->ComputerName();
}

// The signed-in user's login name, for the catalogues' samples. No user, or a user without a
// login name, fails the catalogue.
inline QString LoginName()
{
    if (!gUser)
        throw platform::Error(91, QStringLiteral("frmMDIMain"), QStringLiteral("Objektvariable nicht festgelegt (gUser)."));
    const ado::Variant name = gUser->Fields(QStringLiteral("LoginName")).Value();
    if (name.isNull())
        throw platform::Error(94, QStringLiteral("frmMDIMain"), QStringLiteral("Unzulässige Verwendung von Null."));
    return name.toString();
}

} // namespace PrintValues
