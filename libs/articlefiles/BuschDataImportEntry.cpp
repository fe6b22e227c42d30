/*
 * Registers the BuschData import for the host and runs its wizard, whose lines are read by a
 * BuschDataRecord made with the two VAT rates.
 */
#include "BuschDataImportEntry.h"

#include "BuschDataRecord.h"
#include "frmImport.h"

#include <CSystem.h>
#include <ComRegistry.h>

#include <QApplication>

namespace VyxBuschData {

BuschDataImportEntry::BuschDataImportEntry() : m_sys(std::make_shared<VyxUtils::CSystem>()) {}

BuschDataImportEntry::~BuschDataImportEntry() = default;

articlefiles::StepMaker BuschDataImportEntry::stepMaker() const
{
    return [this](const articlefiles::frmImport &) {
        auto record = std::make_shared<BuschDataRecord>(m_full, m_half);
        // The last two steps stay empty: Record handles each line on its own, so nothing has to be
        // learned first.
        return articlefiles::RecordStep{
            [record](QByteArrayView line) { return record->Record(line); }, {}, {}};
    };
}

void BuschDataImportEntry::ShowDialog()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    articlefiles::frmImport form(articlefiles::FileKind::BuschData, stepMaker());
    form.setImportObject(this);
    // Restored before exec, or the modal wizard would run under the wait cursor.
    QApplication::restoreOverrideCursor();
    form.exec();
}

} // namespace VyxBuschData

VYX_REGISTER_COM_CLASS("VyxBuschData.CBuschDataImport", VyxBuschData::BuschDataImportEntry)
