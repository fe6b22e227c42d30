#pragma once

#include "ContactImport.h"
#include "frmImportCSV.h"

class QLabel;
class QRadioButton;

namespace VyxDataConnector {

// The contact import wizard, made for one contact table (staff, customers or suppliers):
// page 4 holds lblInfo0 and the duplicate options optDuplikat0 to optDuplikat2.
class VYXDATACONNECTOR_EXPORT frmImportContactCSV : public frmImportCSV
{
    Q_OBJECT
public:
    explicit frmImportContactCSV(const ContactKind &kind, QWidget *parent = nullptr);
    ~frmImportContactCSV() override;

    // The chosen duplicate option.
    Duplicates duplicates() const;

protected:
    MappingRequest mappingRequest() const override;
    QString checkMapping() const override;
    PrepareOutcome prepare(const SourceData &source, const Mapping &mapping,
                           const std::function<void(int)> &progress) override;
    std::function<void(const PreviewRow &)> writer(const Mapping &mapping) override;
    std::vector<RowFailure> leaveOutRepeats(const Mapping &mapping, std::vector<PreviewRow> &rows) const override;
    void setOptionsEnabled(bool enabled) override;
    void hideOptions() override;
    void InitDialog() override;

private:
    const ContactKind &m_kind;
    QLabel *m_lblInfo = nullptr;
    QRadioButton *m_optDuplikat[3] = {};
};

} // namespace VyxDataConnector
