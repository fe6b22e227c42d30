#pragma once

#include "FirmaFixture.h"

#include <Variant.h>

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <memory>
#include <utility>

class QWidget;
namespace VyxWizardControls {
class WizardPane;
}
namespace VyxGoBDExport {
class Export;
class frmGoBDExport52;
} // namespace VyxGoBDExport

namespace gobdtest {

using Column = std::pair<const char *, ado::Variant>;

// The wizard's page of that number (0 input, 1 run).
VyxWizardControls::WizardPane *wizardPage(const QWidget *wizard, int number);

// A day and a time as the database keeps them.
ado::Variant at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
// A time alone.
ado::Variant clock(int hour, int minute, int second);

// A company made from the shipped templates (FirmaTest) and an export of the year 2024 into the
// documents folder. fillCompany() adds the crafted rows the export tests read: documents on
// the first and last day and outside the period, kinds that must not appear, one customer with
// two streets, texts with ";", a double quote, CR LF, a lone LF, umlauts, "€" and a character
// outside Windows-1252, Null amounts, a Null reason and article name, negative amounts, a
// cancellation and protocol rows at 23:59 on the last day, closings, goods receipts booked and
// not, three articles.
class GoBDTest : public firmatest::FirmaTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A row of a table; returns its autonumber key (0 where the table has none).
    static qint64 insert(const char *table, std::initializer_list<Column> columns);
    // A document head, with the columns given beside the kind, number, day and time.
    static qint64 beleg(const char *kind, int number, const ado::Variant &datum, const ado::Variant &zeit,
                        std::initializer_list<Column> more = {});
    // A line of a document.
    static void line(qint64 buchungID, const ado::Variant &datum, std::initializer_list<Column> more);
    void fillCompany();

    // The export object as the navigation sets it up, for 01.01.–31.12.2024, the supplier
    // "Bäckerei Müller & Söhne" in "Köln"/"Deutschland", contact "Anna Schmidt", "0221 12345".
    std::shared_ptr<VyxGoBDExport::Export> exportObject() const;
    // Runs the export through the wizard's controls, without showing it; returns the wizard's
    // outcome page title.
    QString runWizard(VyxGoBDExport::Export &object, bool articles = true);

    QString outputFolder() const { return env.documents() + QStringLiteral("/Export/"); }
    QString periodFolder() const { return outputFolder() + QStringLiteral("GDPdU_20240101_20241231/"); }
    static QByteArray readFile(const QString &path);
    // The folder's entries, hidden ones included, sorted.
    static QStringList entries(const QString &folder);
    // The golden file of this test folder.
    static QByteArray golden(const QString &name);

    // Runs an outside reader of the tests; its exit code, standard output and error output.
    struct Outcome
    {
        int exitCode = -1;
        QString out;
        QString err;
    };
    static Outcome runProgram(const QString &program, const QStringList &arguments,
                              const QString &workingFolder = QString());
    // xmllint --noout --dtdvalid <the published DTD> index.xml in the folder.
    static Outcome xmllint(const QString &folder);
    // The independent reader of the set (check_export_set.py): "ok" lines per table with the
    // rows read, or the faults it found; with rowsJson, the typed rows of every table written
    // there.
    static Outcome readSet(const QString &folder, const QString &rowsJson = QString());
};

} // namespace gobdtest
