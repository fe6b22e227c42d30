#pragma once

#include "PartnersFixture.h"

#include <Recordset.h>

#include <QString>

#include <memory>

namespace partnerstest {

// The partners database with a customer picture folder and helpers for customer rows.
class KundenTest : public PartnersTest
{
protected:
    KundenTest();
    ~KundenTest() override;

    // A customer row with the columns the tests look at; the rest keep their defaults.
    void addKunde(int nr, const QString &name, const QString &firma = QString(), const QString &plz = QString(),
                  const QString &ort = QString());
    // A payment kind.
    void addZahlArt(const QString &zahlArt);
    // A column of the customer nr as text ("<no row>", "<null>" or the value).
    QString kunde(int nr, const QString &column) const;
    int kundenAnzahl() const;
    // A red picture of 4 by 4 points.
    static void savePicture(const QString &path);
};

} // namespace partnerstest
