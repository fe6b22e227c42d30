/*
 * Reduces the two exports to plain text rows, so that a test can compare a period before and after
 * a change with simple equality. DATEV rows are read from the export window's grid, GoBD lines
 * from the table queries. The cent sums and row helpers then pick fields by position, so the field
 * order set while reading binds everything below.
 */
#include "ExportZeitraum.h"

#include "common/Globals.h"
#include "reports/frmDatevExport.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <DataGrid.h>
#include <ExportTable.h>
#include <Field.h>
#include <Recordset.h>

#include <gtest/gtest.h>

namespace exporttest {

// None of the updates has a WHERE clause, so every row in the three tables moves to that day;
// times of day stay as they were.
void GebuchtAm(const QDate &tag)
{
    for (const char *sql : {"UPDATE tbBuchung SET Datum=?;", "UPDATE tbBuchungDetail SET Datum=?;",
                            "UPDATE tbBuchungAlt SET ErsetztDatum=?;"})
        gConnection->Execute(QString::fromLatin1(sql), {tag});
}

QStringList Datev(const QDate &von, const QDate &bis)
{
    // A fresh main window per call owns the export window as its parent and destroys it on return,
    // so only copied text leaves this function.
    frmMDIMain main;
    auto *window = new frmDatevExport(main);
    window->setParent(&main);
    window->hide();
    window->Form_Load();
    main.ShowModule(window);
    window->szDatumVon = von.toString(QStringLiteral("dd.MM.yyyy"));
    window->szDatumBis = bis.toString(QStringLiteral("dd.MM.yyyy"));
    window->LoadDatevBuchungen();
    platform::ui::DataGrid *grid = window->sevDatev();
    QStringList rows;
    for (int row = 1; row <= grid->rowCount(); ++row) {
        QStringList fields;
        // The order matters: DatevCent, Zurueck and MitBetrag use indexes 4 to 6 (Belegart,
        // Umsatz, SH), and OhneZeit drops the first two.
        for (const char *key : {"Datum", "Zeit", "Buchungstext", "BelegNr", "Belegart", "Umsatz", "SH", "KontoNr",
                                "DebitorNr", "Ertragkonto", "Gegenkonto", "Sachkonto", "Kostenstelle"})
            fields << grid->CellText(row, QString::fromLatin1(key));
        rows << fields.join(QLatin1Char('|'));
    }
    return rows;
}

QStringList GoBD(VyxGoBDExport::TableId id, const QDate &von, const QDate &bis)
{
    const VyxGoBDExport::ExportTable table(id);
    ado::Recordset rs;
    rs.setCursorLocation(ado::adUseClient);
    rs.Open(table.Query(), gConnection, ado::adOpenStatic, ado::adLockReadOnly, table.Parameters(von, bis));
    QStringList rows;
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList fields;
        // Values are matched to column definitions by position, so the query must select in
        // definition order.
        for (std::size_t i = 0; i < table.definition().columns.size(); ++i)
            fields << VyxGoBDExport::ExportTable::FieldText(rs.Fields(int(i)).Value(), table.definition().columns[i]);
        rows << fields.join(QLatin1Char(';'));
    }
    return rows;
}

Tabellen GoBD(const QDate &von, const QDate &bis)
{
    using VyxGoBDExport::TableId;
    Tabellen tables;
    for (TableId id : {TableId::Rechnung, TableId::RechnungDetail, TableId::Gutschrift, TableId::GutschriftDetail,
                       TableId::KassenBuchung, TableId::KassenBuchungDetail, TableId::Kunden})
        tables[id] = GoBD(id, von, bis);
    return tables;
}

qint64 DatevCent(const QStringList &rows, const QString &art)
{
    qint64 sum = 0;
    for (const QString &row : rows) {
        const QStringList f = row.split(QLatin1Char('|'));
        if (f[4] != art)
            continue;
        QString betrag = f[5];
        // Grouping dots must go before the comma becomes the decimal point: "1.234,50 €" turns
        // into "1234.50", then 123450 cents.
        betrag.remove(QStringLiteral(" €")).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        const qint64 cent = qRound64(betrag.toDouble() * 100);
        sum += f[6] == QLatin1String("S") ? -cent : cent;
    }
    return sum;
}

qint64 GoBDCent(const QStringList &rows)
{
    qint64 sum = 0;
    for (const QString &row : rows)
        sum += qRound64(row.split(QLatin1Char(';'))[11].replace(QLatin1Char(','), QLatin1Char('.')).toDouble() * 100);
    return sum;
}

void ExpectGleich(const QStringList &datevRows, const Tabellen &tables)
{
    using VyxGoBDExport::TableId;
    // Sums come from the detail tables, so a head listed without lines adds nothing; two empty
    // sides agree at 0.
    EXPECT_EQ(DatevCent(datevRows, QStringLiteral("RG")), GoBDCent(tables.at(TableId::RechnungDetail)));
    EXPECT_EQ(DatevCent(datevRows, QStringLiteral("GS")), GoBDCent(tables.at(TableId::GutschriftDetail)));
    EXPECT_EQ(DatevCent(datevRows, QStringLiteral("BN")), GoBDCent(tables.at(TableId::KassenBuchungDetail)));
}

QString OhneZeit(const QString &row)
{
    return row.section(u'|', 2);
}

QString Zurueck(const QString &row)
{
    QStringList f = row.split(QLatin1Char('|'));
    // The result also lacks day and time, so compare it with an OhneZeit row.
    f[6] = f[6] == QLatin1String("H") ? QStringLiteral("S") : QStringLiteral("H");
    return OhneZeit(f.join(QLatin1Char('|')));
}

QString MitBetrag(const QString &row, const QString &betrag)
{
    QStringList f = row.split(QLatin1Char('|'));
    f[5] = betrag;
    return OhneZeit(f.join(QLatin1Char('|')));
}

} // namespace exporttest
