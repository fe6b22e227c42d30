// The station's article print queue in the article window: the shared queue piece set up with
// the article table's names, the article rows' display texts and the switch to the pane.
#include "articles/frmArtikel.h"

#include "articles/ArtikelPrintCatalogue.h"
#include "common/Globals.h"
#include "common/PrintContainer.h"

#include <Recordset.h>

#include <memory>
#include <utility>

void frmArtikel::setUpPrintContainer()
{
    PrintContainer::Setup queue;
    queue.name = QStringLiteral("Artikel");
    queue.formName = QStringLiteral("frmArtikel");
    queue.connection = gConnection;
    queue.grid = m_sevDetail;
    queue.toolBar = m_mainToolBarDetail;
    queue.rowLoaded = FormatArtikelPrintContainerRow;
    queue.showPane = [this] { setDetailView(QStringLiteral("FileDruckContainer")); };
    m_printContainer = std::make_unique<PrintContainer>(std::move(queue));
    m_rsPrintContainer = m_printContainer->recordset();
}

// Each selected article once more, Anzahl 1, read from the grid's stored values: prices and the
// deposit price net whatever the grid shows.
void frmArtikel::AddArtikelToPrintContainer()
{
    m_printContainer->AddSelected(m_sevArtikel);
}

void frmArtikel::LoadPrintContainer()
{
    m_printContainer->Load();
}

void frmArtikel::UpdatePrintContainerToolBar()
{
    m_printContainer->UpdateToolBar();
}

void frmArtikel::PrintContainerChanged()
{
    if (m_printContainer->isShown())
        LoadPrintContainer();
}
