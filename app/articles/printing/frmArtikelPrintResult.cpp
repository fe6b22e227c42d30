// The article window's printing: the catalogue of names the "Artikel/" templates print by, over
// the station's print queue, and the queue's run (each row as often as its Anzahl says).
#include "articles/frmArtikel.h"

#include "articles/ArtikelPrintCatalogue.h"
#include "common/PrintCatalogue.h"

#include <AdoConstants.h>
#include <DataGrid.h>
#include <Recordset.h>

#include <QWidget>

#include <memory>
#include <utility>

PrintCatalogue &frmArtikel::printCatalogue()
{
    if (!m_printCatalogue) {
        PrintCatalogue::Setup setup;
        setup.folder = QStringLiteral("Artikel/");
        setup.formName = QStringLiteral("frmArtikel");
        setup.rows = [this] { return m_rsPrintContainer; };
        setup.moveFirst = [this] {
            // The queue's grid moves its recordset with it while it shows the queue.
            if (m_sevDetail->tag() == QLatin1String("DruckContainer"))
                m_sevDetail->MoveFirst();
            else if (m_rsPrintContainer && m_rsPrintContainer->State() == ado::adStateOpen
                     && m_rsPrintContainer->RecordCount() > 0)
                m_rsPrintContainer->MoveFirst();
        };
        setup.entries = ArtikelPrintEntries();
        setup.window = [this]() -> QWidget * { return this; };
        m_printCatalogue = std::make_unique<PrintCatalogue>(std::move(setup));
    }
    return *m_printCatalogue;
}

bool frmArtikel::DefineFieldList()
{
    return printCatalogue().DefineFieldList();
}

bool frmArtikel::DefineVarList()
{
    return printCatalogue().DefineVarList();
}

void frmArtikel::PrintResult()
{
    printCatalogue().PrintResult();
}
