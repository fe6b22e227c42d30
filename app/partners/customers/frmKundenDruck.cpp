// The customer print queue and its printing: queuing the selected customers, the catalogue
// of names customer templates print by (lists, labels, cards in "Kunden/"), and the run.
#include "frmKunden.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PictureFile.h"
#include "common/PrintCatalogue.h"
#include "common/PrintContainer.h"
#include "shell/frmMDIMain.h"

#include <DataGrid.h>
#include <Error.h>
#include <Field.h>
#include <PrintConstants.h>
#include <Recordset.h>

namespace {

PrintCatalogue::Entry text(const char *name, const char *column)
{
    return PrintCatalogue::Column(QString::fromLatin1(name), QString::fromLatin1(column), PrintCatalogue::Text);
}

PrintCatalogue::Entry number(const char *name, const char *column)
{
    return PrintCatalogue::Column(QString::fromLatin1(name), QString::fromLatin1(column), PrintCatalogue::Numeric);
}

ado::Variant queueValue(const ado::Recordset &row, const char *column)
{
    return mdlDezuzorurodu50::GetFieldValue(row.Fields(QString::fromLatin1(column)));
}

// The 35 names of a queued customer, after the sixteen company names the catalogue always
// declares. The birthday goes as "dd.mm.yyyy" text; the picture only when it names an image in
// the picture folder; the barcode as "KD" and the number.
std::vector<PrintCatalogue::Entry> KundenPrintEntries()
{
    return {
        number("KundenNr", "KundenNr"),
        text("Anrede", "Anrede"),
        text("Name", "Name"),
        text("Vorname", "Vorname"),
        text("Firma", "Firma"),
        text("Zusatz", "Zusatz"),
        text("AnsprechPartner", "AnsprechPartner"),
        text("Strasse", "Strasse"),
        text("PLZ", "PLZ"),
        text("Ort", "Ort"),
        text("Land", "Land"),
        PrintCatalogue::DateText(QStringLiteral("Geburtstag"), QStringLiteral("Geburtstag")),
        text("Telefon1", "Telefon1"),
        text("Telefon2", "Telefon2"),
        text("Telefon3", "Telefon3"),
        text("Telefax", "Telefax"),
        text("EMail", "EMail"),
        text("Internet", "Internet"),
        text("Freifeld1", "FreiFeld1"),
        text("Freifeld2", "FreiFeld2"),
        text("Freifeld3", "FreiFeld3"),
        {QStringLiteral("Kundenbild"), PrintCatalogue::Drawing,
         [](const ado::Recordset &row) {
             return mdlDezuzorurodu50::PictureInFolder(gPictureKundenPath, queueValue(row, "FileName").toString())
                 .value_or(QString());
         }},
        text("Bankname", "BankName"),
        text("BLZ", "BLZ"),
        text("KontoNr", "KontoNr"),
        text("IBAN", "IBAN"),
        text("BIC", "BIC"),
        text("Zahlart", "ZahlArt"),
        number("Zahlziel", "ZahlZiel"),
        number("Preisgruppe", "PreisGruppe"),
        number("Rabatt", "Rabatt"),
        text("UstID", "UstID"),
        number("Steuerbar", "IsSteuerBar"),
        number("Gesperrt", "IsGesperrt"),
        {QStringLiteral("KundenBarcode"), print::Constants::TypeBarcode,
         [](const ado::Recordset &row) {
             return QStringLiteral("KD") + QString::number(queueValue(row, "KundenNr").toLongLong());
         }},
    };
}

} // namespace

void frmKunden::AddKundenToPrintContainer()
{
    m_printContainer->AddSelected(m_sevKunden);
}

PrintCatalogue &frmKunden::printCatalogue()
{
    if (!m_printCatalogue) {
        PrintCatalogue::Setup setup;
        setup.folder = QStringLiteral("Kunden/");
        setup.formName = QStringLiteral("frmKunden");
        setup.rows = [this] { return RS_PrintContainer; };
        setup.moveFirst = [this] {
            if (m_printContainer->isShown())
                m_sevDetail->MoveFirst();
            else if (RS_PrintContainer->State() != 0 && RS_PrintContainer->RecordCount() > 0)
                RS_PrintContainer->MoveFirst();
        };
        setup.entries = KundenPrintEntries();
        setup.window = [this]() -> QWidget * { return this; };
        m_printCatalogue = std::make_unique<PrintCatalogue>(std::move(setup));
    }
    return *m_printCatalogue;
}

bool frmKunden::DefineFieldList()
{
    return printCatalogue().DefineFieldList();
}

bool frmKunden::DefineVarList()
{
    return printCatalogue().DefineVarList();
}

void frmKunden::PrintResult()
{
    printCatalogue().PrintResult();
}
