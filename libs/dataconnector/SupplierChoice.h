#pragma once

#include "vyxdataconnector_export.h"

#include <QObject>
#include <QString>

#include <optional>

class QVBoxLayout;
class QWidget;
namespace platform::ui {
class Button;
class CaptionEdit;
class CheckBox;
} // namespace platform::ui

namespace VyxDataConnector {

class ImportHost;

// The supplier choice on the first page of the article import wizards: the check box
// chkLieferantUpdate, the drop-down sevLieferant over the suppliers by company name (value:
// LieferantNr) and the button cmdNewLieferant, which opens the quick supplier dialog. Box and
// button show while the check box is ticked.
class VYXDATACONNECTOR_EXPORT SupplierChoice : public QObject
{
    Q_OBJECT
public:
    SupplierChoice(QWidget *page, const QString &checkCaption);

    void setHost(ImportHost *host) { m_host = host; }
    // The three controls, in this order, below what the layout holds.
    void addTo(QVBoxLayout *layout);
    // Colours from the host's colour object.
    void applyColors();

    // Failures leave the list as far as it got.
    void LoadLieferanten();
    // Ticked: box and button show and, when there is a supplier, the first is chosen.
    void chkLieferantUpdate_Click();
    // The quick supplier dialog; a supplier saved there is chosen.
    void cmdNewLieferant_Click();

    bool ticked() const;
    // The chosen supplier's number; nothing while none is chosen.
    std::optional<qint32> chosen() const;

    platform::ui::CheckBox *chkLieferantUpdate() const { return m_chkLieferantUpdate; }
    platform::ui::CaptionEdit *sevLieferant() const { return m_sevLieferant; }
    platform::ui::Button *cmdNewLieferant() const { return m_cmdNewLieferant; }

private:
    QWidget *m_page = nullptr;
    ImportHost *m_host = nullptr;
    platform::ui::CheckBox *m_chkLieferantUpdate = nullptr;
    platform::ui::CaptionEdit *m_sevLieferant = nullptr;
    platform::ui::Button *m_cmdNewLieferant = nullptr;
};

} // namespace VyxDataConnector
