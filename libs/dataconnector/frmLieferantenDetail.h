#pragma once

#include "vyxdataconnector_export.h"

#include <QDialog>
#include <QHash>

class QTabWidget;
namespace platform::ui {
class Button;
class CaptionEdit;
} // namespace platform::ui
namespace VyxWizardControls {
class WizardPane;
}

namespace VyxDataConnector {

class ImportHost;

// The quick new-supplier dialog's result, one for the library.
struct NewLieferant
{
    bool bOK = false;
    qint32 LieferantNr = 0;
};
VYXDATACONNECTOR_EXPORT extern NewLieferant gNewLieferant;

// "Lieferantenstammblatt": adds one supplier from inside the article import wizards. The boxes
// are named sev<Column> (sevLieferantNr ... sevBIC); cmdOK saves, cmdCancel closes. The main
// program's supplier dialog of the same name is another class.
class VYXDATACONNECTOR_EXPORT frmLieferantenDetail : public QDialog
{
    Q_OBJECT
public:
    explicit frmLieferantenDetail(QWidget *parent = nullptr);
    ~frmLieferantenDetail() override;

    ImportHost *ImportObject() const { return m_import; }
    // Keeps the entry object, then colours the dialog and fills the country list.
    void setImportObject(ImportHost *object);

    void SetColors();
    void LoadLaender();
    bool SaveLieferant();
    void sevLieferantNr_ButtonClick();
    void cmdOK_Click();
    void cmdCancel_Click();

    platform::ui::CaptionEdit *box(const QString &column) const { return m_boxes.value(column); }

private:
    ImportHost *m_import = nullptr;
    VyxWizardControls::WizardPane *m_wizPane = nullptr;
    QTabWidget *m_sevRegister = nullptr;
    platform::ui::Button *m_cmdOK = nullptr;
    platform::ui::Button *m_cmdCancel = nullptr;
    QHash<QString, platform::ui::CaptionEdit *> m_boxes;   // by column of tbLieferanten
    QStringList m_order;                                   // the columns in the order they are written
};

} // namespace VyxDataConnector
