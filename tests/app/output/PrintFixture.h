#pragma once

#include "OutputFixture.h"

#include "shell/frmMDIMain.h"

#include <RecordingEngine.h>
#include <ScriptedEngineDialogs.h>

#include <QStringList>

#include <memory>

namespace outputtest {

// A company made by the program's own code with the main window and its report engine, the
// shipped templates in the company's template folder (as the start-up copies them), a PDF
// folder and a company record with an address and bank data, no fax. The engine's own
// windows (output dialog, preview) are answered by script.
class PrintTest : public OutputTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts a recording engine in the main window's engine's place for the rest of the test.
    vyxtest::RecordingEngine &recording();

    // A posted receipt on an updatable recordset.
    std::shared_ptr<ado::Recordset> posted(const Beleg &beleg) { return buchung(post(beleg)); }
    // A voucher row (staff "kasse7", "Geschenkgutschein", 05.03.2027) on a recordset.
    std::shared_ptr<ado::Recordset> voucher(qint32 id, double betrag);
    // An order document of the kind ("RG", "AG", ...) with the given lines; its BuchungID.
    qint64 document(const QString &belegTyp, qint32 belegNr, const std::vector<Line> &lines);

    // The receipt printer a model of the type on a port that is the file name in the test
    // folder; the file's path.
    QString receiptPrinterOnFile(const QString &type, const QString &fileName);
    // What a file port holds; the file is removed, so the next print starts it afresh.
    static QByteArray takePortBytes(const QString &path);

    std::unique_ptr<frmMDIMain> main;
    vyxtest::ScriptedEngineDialogs windows;
};

// Every expected part occurs in text (the parts listed in a failure).
void ExpectAll(const QString &text, const QStringList &parts);

// What a recording engine holds under a name: the contents of the last declaration of the
// variable or field since the last clear ("Firmendaten.Telefon" -> "Tel. 0561 12345").
QString Declared(const vyxtest::RecordingEngine &engine, const QString &name, bool field = false);

} // namespace outputtest
