/*
 * Shows the BNN import wizard for the host as a registered COM class. ShowDialog hands the form a
 * step maker; called with the form, it builds a BNNRecord from the rates and returns the functions
 * that work on it.
 */
#include "BNNImportEntry.h"

#include "BNNRecord.h"
#include "frmImport.h"

#include <CColor.h>
#include <CSystem.h>
#include <ComRegistry.h>

#include <QApplication>

namespace VyxBNN {

BNNImportEntry::BNNImportEntry() : m_sys(std::make_shared<VyxUtils::CSystem>()) {}

BNNImportEntry::~BNNImportEntry() = default;

articlefiles::StepMaker BNNImportEntry::stepMaker(const QString &groupFile) const
{
    // The rates are read when the maker is called, not when the wizard opens; the captured this
    // must outlive the maker.
    return [this, groupFile](const articlefiles::frmImport &form) {
        BNNRecord::Rates rates;
        if (const std::shared_ptr<VyxUtils::CColor> c = Color()) {
            rates.half = c->HalfSteuerSatz();
            rates.full = c->FullSteuerSatz();
        }
        rates.agricultural = form.steuerSatz();
        auto record = std::make_shared<BNNRecord>(rates, groupFile, m_sys);
        // All three share one record, so Record reads with what Learn gathered.
        return articlefiles::RecordStep{[record](QByteArrayView line) { return record->Record(line); },
                                        [record](QByteArrayView line) { record->Learn(line); },
                                        [record] { return record->JudgedEncoding(); }};
    };
}

void BNNImportEntry::ShowDialog()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    articlefiles::frmImport form(articlefiles::FileKind::BNN, stepMaker(BNNRecord::DefaultGroupFile()));
    form.setImportObject(this);
    QApplication::restoreOverrideCursor();
    form.exec();
}

} // namespace VyxBNN

VYX_REGISTER_COM_CLASS("VyxBNN.CBNNImport", VyxBNN::BNNImportEntry)
