#include "reports/KassenListenLeiste.h"

#include "common/Globals.h"
#include "common/ListenGrid.h"
#include "common/PassOver_p.h"
#include "common/frmDatumBetween.h"

#include <CColor.h>
#include <CommandBar.h>
#include <DataGrid.h>
#include <Splitter.h>

#include <QDate>

using mdlDezuzorurodu50::Internal::PassOver;

namespace KassenListenLeiste {

namespace {

void addBand(platform::ui::CommandBar *bar, const char *key, const char *caption, int kind,
             std::initializer_list<const char *> tools)
{
    platform::ui::CommandBand *band = bar->AddBand(QString::fromLatin1(key), QString::fromUtf8(caption), kind);
    for (const char *tool : tools)
        band->AddTool(QString::fromLatin1(tool));
}

} // namespace

void Build(platform::ui::CommandBar *bar, std::span<const ToolText> tools, bool buchungenBand)
{
    for (const ToolText &t : tools) {
        platform::ui::CommandTool *tool = bar->AddTool(QString::fromLatin1(t.name), QString::fromUtf8(t.caption));
        tool->setToolTip(QString::fromUtf8(t.tip));
        tool->setDescription(QString::fromUtf8(t.description));
    }
    bar->Tools(QStringLiteral("mnuFile"))->setSubBand(QStringLiteral("popFile"));
    bar->Tools(QStringLiteral("mnuView"))->setSubBand(QStringLiteral("popView"));
    addBand(bar, "mnuDefault", "", 0, {"mnuFile", "mnuView"});
    addBand(bar, "tbDefault", "Standard", 1,
            {"FileSaveAs", "FilePrint", "FileEMail", "FilePreview", "ViewZeitraum", "DatabaseFirst", "DatabasePrevious",
             "DatabaseNext", "DatabaseLast", "ViewRefresh"});
    addBand(bar, "popFile", "Datei", 2,
            {"FileSaveAs", "FilePageSetup", "FilePrint", "FileEMail", "FilePreview", "FilePrintBeleg", "FileExit"});
    if (buchungenBand)
        addBand(bar, "popBuchung", "Buchungen", 2, {});
    addBand(bar, "popView", "Ansicht", 2, {"ViewZeitraum", "ViewListe", "ViewRefresh"});
}

void Colour(platform::ui::CommandBar *bar, platform::ui::Splitter *splitter,
            std::initializer_list<platform::ui::DataGrid *> grids)
{
    if (!gColor)
        return;
    PassOver([&] { bar->setBackColor(gColor->PanelBackColor()); });
    PassOver([&] { bar->setForeColor(gColor->ButtonForeColor()); });
    PassOver([&] { bar->setBackColor2(gColor->BackColor()); });
    for (platform::ui::DataGrid *grid : grids)
        PassOver([&] { gColor->SetSevDataGridColor(grid); });
    PassOver([&] { splitter->setBackColor(gColor->BackColor()); });
}

void UpdateOutputTools(platform::ui::CommandBar *bar, bool rows)
{
    for (const char *tool : {"FileSaveAs", "FilePageSetup", "FilePrint", "FileEMail", "FilePreview"})
        PassOver([&] { bar->Tools(QString::fromLatin1(tool))->setEnabled(rows); });
    PassOver([&] { bar->Tools(QStringLiteral("FilePrintBeleg"))->setEnabled(rows && gRKSVActive); });
}

void LoadZeitraum(ListenGrid &liste, const std::shared_ptr<ado::Recordset> &recordset, const QString &title,
                  const QString &von, const QString &bis, const QString &condition, int cursorType, int lockType)
{
    liste.grid()->setCaption(title + QStringLiteral(" - Zeitraum ") + von + QStringLiteral(" bis ") + bis);
    const QString form = QStringLiteral("dd.MM.yyyy");
    const QDate ersterTag = QDate::fromString(von, form);
    const QDate nachLetztemTag = QDate::fromString(bis, form).addDays(1);
    liste.Load(recordset, condition, {ado::Variant(ersterTag), ado::Variant(nachLetztemTag)}, cursorType, lockType);
}

bool ChooseZeitraum(QWidget *owner, QString &von, QString &bis)
{
    const QString form = QStringLiteral("dd.MM.yyyy");
    gDatumBetween.bOK = false;
    gDatumBetween.DatumVon = QDate::fromString(von, form);
    gDatumBetween.DatumBis = QDate::fromString(bis, form);
    {
        frmDatumBetween dialog(owner);
        dialog.exec();
    }
    if (!gDatumBetween.bOK)
        return false;
    von = gDatumBetween.DatumVon.toString(form);
    bis = gDatumBetween.DatumBis.toString(form);
    return true;
}

} // namespace KassenListenLeiste
