// The print of the promotions window: the catalogue of names the "PreisAktion/" templates
// print by (lists, labels, cards) and the run over the grid's rows.
#include "frmPreisAktion.h"

#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PictureFile.h"
#include "common/PrintCatalogue.h"

#include <DataGrid.h>
#include <Field.h>
#include <Recordset.h>
#include <TreeView.h>

namespace {

PrintCatalogue::Entry text(const char *name, const char *column)
{
    return PrintCatalogue::Column(QString::fromLatin1(name), QString::fromLatin1(column), PrintCatalogue::Text);
}

PrintCatalogue::Entry number(const char *name, const char *column)
{
    return PrintCatalogue::Column(QString::fromLatin1(name), QString::fromLatin1(column), PrintCatalogue::Numeric);
}

PrintCatalogue::Entry gross(const char *name, const char *column)
{
    return PrintCatalogue::Gross(QString::fromLatin1(name), QString::fromLatin1(column), QStringLiteral("tbArtikel.SteuerSatz"));
}

// The article block of one row, read from the stored values of the grid's row set (net
// prices; a Null price or rate reads 0), the gross prices unrounded.
std::vector<PrintCatalogue::Entry> PreisAktionPrintEntries()
{
    return {
        gross("Aktionspreis", "tbPreisAktionDetail.Aktionspreis"),
        number("Erloes", "tbPreisAktionDetail.Erloes"),
        number("Anzahl", "tbPreisAktionDetail.Menge"),
        text("Artikeldaten.EAN", "tbArtikel.EAN"),
        text("Artikeldaten.Bezeichnung", "tbArtikel.Bezeichnung"),
        text("Artikeldaten.Warengruppe", "tbArtikel.WarenGruppe"),
        text("Artikeldaten.Langtext", "tbArtikel.LangText"),
        text("Artikeldaten.Zusatz1", "tbArtikel.Zusatz1"),
        text("Artikeldaten.Zusatz2", "tbArtikel.Zusatz2"),
        text("Artikeldaten.Zusatz3", "tbArtikel.Zusatz3"),
        number("Artikeldaten.Menge", "tbArtikel.Menge"),
        text("Artikeldaten.Einheit", "tbArtikel.Einheit"),
        // Only a file name of a readable picture inside the picture folder.
        {QStringLiteral("Artikeldaten.Artikelbild"), PrintCatalogue::Drawing,
         [](const ado::Recordset &row) {
             const QString file = mdlDezuzorurodu50::GetFieldValue(row.Fields(QStringLiteral("tbArtikel.FileName"))).toString();
             return mdlDezuzorurodu50::PictureInFolder(gPictureArtikelPath, file).value_or(QString());
         }},
        number("Artikeldaten.Steuersatz", "tbArtikel.SteuerSatz"),
        number("Artikeldaten.EKPreis", "tbArtikel.EKPreis"),
        gross("Artikeldaten.VKPreis1", "tbArtikel.VKPreis1"),
        gross("Artikeldaten.VKPreis2", "tbArtikel.VKPreis2"),
        gross("Artikeldaten.VKPreis3", "tbArtikel.VKPreis3"),
    };
}

} // namespace

PrintCatalogue &frmPreisAktion::printCatalogue()
{
    if (!m_printCatalogue) {
        PrintCatalogue::Setup setup;
        setup.folder = QStringLiteral("PreisAktion/");
        setup.formName = QStringLiteral("frmPreisAktion");
        setup.rows = [this] { return RS_PreisAktion; };
        setup.moveFirst = [this] { m_sevArtikel->MoveFirst(); };
        setup.entries = PreisAktionPrintEntries();
        setup.countColumn = QString();
        setup.head = {
            {QStringLiteral("Preisaktion.Bezeichnung"),
             [this] {
                 const platform::ui::TreeNode *node = m_tvwGruppe->selectedItem();
                 return node ? node->text() : QString();
             }},
            {QStringLiteral("Preisaktion.Zeitraum"),
             [this] {
                 const platform::ui::TreeNode *node = m_tvwGruppe->selectedItem();
                 return node ? node->tag() : QString();
             }},
        };
        setup.needsRow = true;
        setup.varListProcedure = QStringLiteral("frmPreisAktion.DefineVarList");
        setup.window = [this]() -> QWidget * { return this; };
        m_printCatalogue = std::make_unique<PrintCatalogue>(std::move(setup));
    }
    return *m_printCatalogue;
}

bool frmPreisAktion::DefineFieldList()
{
    return printCatalogue().DefineFieldList();
}

bool frmPreisAktion::DefineVarList()
{
    return printCatalogue().DefineVarList();
}

void frmPreisAktion::PrintResult()
{
    printCatalogue().PrintResult();
}
