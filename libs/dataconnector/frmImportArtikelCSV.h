#pragma once

#include "frmImportCSV.h"

class QLabel;
namespace platform::ui {
class CheckBox;
class Button;
} // namespace platform::ui

namespace VyxDataConnector {

class SupplierChoice;

// "Artikelimport...": the article import wizard. Page 0 adds the supplier choice
// (chkLieferantUpdate, sevLieferant, cmdNewLieferant), page 4 the price and update options
// (chkEKBrutto, chkVKBrutto, chkVK1Update, chkVK2Update, chkVK3Update, chkPfandVKUpdate,
// chkSollBestandUpdate, chkIstBestandUpdate). Finish stores every preview row as a new or
// changed article with its supplier row, average purchase price and protocol rows.
class VYXDATACONNECTOR_EXPORT frmImportArtikelCSV : public frmImportCSV
{
    Q_OBJECT
public:
    explicit frmImportArtikelCSV(QWidget *parent = nullptr);
    ~frmImportArtikelCSV() override;

    void LoadLieferanten();
    void chkLieferantUpdate_Click();
    void cmdNewLieferant_Click();

    // The options as the controls and the entry object give them now.
    ArticleOptions options() const;

protected:
    MappingRequest mappingRequest() const override;
    QString checkPage0() override;
    QString checkMapping() const override;
    PrepareOutcome prepare(const SourceData &source, const Mapping &mapping,
                           const std::function<void(int)> &progress) override;
    std::function<void(const PreviewRow &)> writer(const Mapping &mapping) override;
    std::vector<RowFailure> leaveOutRepeats(const Mapping &mapping, std::vector<PreviewRow> &rows) const override;
    const VyxRegeln::SuchStruktur::Struktur *bulkStructure() const override;
    void setOptionsEnabled(bool enabled) override;
    void hideOptions() override;
    void InitDialog() override;

private:
    QList<platform::ui::CheckBox *> optionBoxes() const;

    SupplierChoice *m_supplier = nullptr;
    platform::ui::CheckBox *m_chkLieferantUpdate = nullptr;
    platform::ui::CaptionEdit *m_sevLieferant = nullptr;
    platform::ui::Button *m_cmdNewLieferant = nullptr;
    QLabel *m_lblInfo[2] = {};
    platform::ui::CheckBox *m_chkEKBrutto = nullptr;
    platform::ui::CheckBox *m_chkVKBrutto = nullptr;
    platform::ui::CheckBox *m_chkVK1Update = nullptr;
    platform::ui::CheckBox *m_chkVK2Update = nullptr;
    platform::ui::CheckBox *m_chkVK3Update = nullptr;
    platform::ui::CheckBox *m_chkPfandVKUpdate = nullptr;
    platform::ui::CheckBox *m_chkSollBestandUpdate = nullptr;
    platform::ui::CheckBox *m_chkIstBestandUpdate = nullptr;
    QString m_maschine;   // read once per run
};

} // namespace VyxDataConnector
