#include "frmKundenSearch.h"

#include "common/Globals.h"

#include <GermanFormat.h>

#include <QEvent>
#include <QStringList>

struct frmKundenSearch::Fields
{
    std::shared_ptr<ado::Recordset> rsResult;
};

frmKundenSearch::frmKundenSearch(QWidget *owner) : QDialog(owner), m_f(std::make_unique<Fields>()) {}
frmKundenSearch::~frmKundenSearch() = default;

std::optional<qint32> frmKundenSearch::SplitKey(const QString &result)
{
    const QStringList parts = result.split(QLatin1Char('|'));
    if (parts.size() != 2 || !GermanFormat::IsNumeric(parts[1]))
        return std::nullopt;
    return GermanFormat::CLng(parts[1]);
}

const std::shared_ptr<ado::Recordset> &frmKundenSearch::RS_Result() const { return m_f->rsResult; }
void frmKundenSearch::Form_Load() {}
void frmKundenSearch::Form_Activate() {}
void frmKundenSearch::cmdSearch_Click() {}
void frmKundenSearch::cmdOK_Click() {}
void frmKundenSearch::cmdCancel_Click() { gSuche.bOK = false; close(); }
void frmKundenSearch::cmdNewKunde_Click() {}
void frmKundenSearch::cmdKelvane_Click() {}
void frmKundenSearch::sevResult_RowChange() {}
void frmKundenSearch::sevRegister_SelectChanged(platform::ui::TabStripTab *) {}
bool frmKundenSearch::event(QEvent *event) { return QDialog::event(event); }
