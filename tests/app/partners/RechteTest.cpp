#include "PartnersFixture.h"

#include "common/Globals.h"
#include "partners/rights/Rechte.h"

#include <Connection.h>
#include <Field.h>
#include <Recordset.h>

#include <gtest/gtest.h>

#include <QSet>

using partnerstest::PartnersTest;

// Every right of the index table is a column of the company's tbRechte and every right
// column has its index: a misspelt name would make a rights test ask for a column that
// does not exist, and the grant dialog would fail on it.
TEST_F(PartnersTest, RightsIndexesNameEveryColumnOfTheGroupTable)
{
    const auto rs = gConnection->Execute(QStringLiteral("SELECT * FROM tbRechte;"));
    QSet<QString> columns;
    for (const ado::Field &field : rs->Fields())
        columns.insert(field.Name());
    columns.remove(QStringLiteral("Bezeichnung"));

    QSet<QString> catalogued;
    for (int index = 0; index < Rechte::Count; ++index) {
        const QString column = Rechte::ColumnName(index);
        if (index == Rechte::JornalDelete) {
            EXPECT_TRUE(column.isEmpty());
            continue;
        }
        EXPECT_TRUE(columns.contains(column)) << index << " " << column.toStdString();
        EXPECT_FALSE(catalogued.contains(column)) << column.toStdString();
        catalogued.insert(column);
    }
    EXPECT_EQ(catalogued, columns);
    EXPECT_EQ(Rechte::ColumnName(Rechte::BelegStorno), QStringLiteral("BelegStorno"));
    EXPECT_EQ(Rechte::ColumnName(Rechte::EigenBedarf), QStringLiteral("EigenBedarf"));
    EXPECT_TRUE(Rechte::ColumnName(-1).isEmpty());
    EXPECT_TRUE(Rechte::ColumnName(Rechte::Count).isEmpty());
    EXPECT_EQ(std::size_t(Rechte::Count), gRechte.size());
}

TEST(Rechte, AdministratorGroupIsFoundInAnyLetterCase)
{
    for (const char *name : {"Administratoren", "ADMINISTRATOREN", "administratoren", "AdMiNiStRaToReN"})
        EXPECT_TRUE(Rechte::IsAdministratorGruppe(QString::fromLatin1(name))) << name;
    for (const char *name : {"Administrator", "Administratoren ", "", "Kasse"})
        EXPECT_FALSE(Rechte::IsAdministratorGruppe(QString::fromLatin1(name))) << name;
}
