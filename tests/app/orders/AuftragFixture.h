#pragma once

#include "FirmaFixture.h"

#include "orders/editor/frmAuftragDetail.h"

#include <QString>

#include <memory>
#include <vector>

namespace ado { class Recordset; }

namespace auftragtest {

// One stored line of a document.
struct Zeile
{
    QString ean;
    double menge = 1;
    bool lager = true;
    QString serie = {};
    double pos = 0; // 0: the line's place in the list
};

// A company with customers, payment kinds with placeholders, articles with stock and a stored
// document maker; the editor is opened as its routines open it.
class AuftragDokumentTest : public firmatest::FirmaTest
{
public:
    // The head row as the editor's openers hand it over.
    static std::shared_ptr<ado::Recordset> kopf(qint32 buchungID);
    // Fills gAuftragDetail for the document as OpenAuftrag does, or as a new one.
    static void uebergeben(qint32 buchungID, bool positionenNeu);
    // Loads an editor on gAuftragDetail (Form_Load).
    static std::unique_ptr<frmAuftragDetail> laden();
    // Page 0 → 1 → 2 through the wizard's handlers.
    static void zurLetztenSeite(frmAuftragDetail &editor);
    // A working line added as position entry adds it.
    static void neueZeile(frmAuftragDetail &editor, const QString &ean, double menge, double preis, double satz = 19);
    // The quantity of the working line of the article; the working line of the article deleted.
    static void setMenge(ado::Recordset &rs, const QString &ean, double menge);
    static void loeschen(ado::Recordset &rs, const QString &ean);

protected:
    void SetUp() override;
    void TearDown() override;

    // A stored document of the kind (code "RG" ...) for customer 17 with its lines; its BuchungID.
    qint32 beleg(const QString &code, qint32 belegNr, const std::vector<Zeile> &zeilen,
                 const QString &sourceBelegTyp = QString());

    double bestand(const QString &ean);
    qint64 protokolle(const QString &ean);
    qint64 anzahl(const QString &sql, const ado::ParameterList &params = {});
};

} // namespace auftragtest
