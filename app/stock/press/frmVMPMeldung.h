#pragma once

#include <QDate>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform::ui {
class Button;
class CaptionEdit;
class DataGrid;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// "VMP Meldung": the press sales of a period for the press wholesaler. The register sale lines
// of press articles (EAN of 8 or 13 characters beginning with the press code and one of its
// two VAT digits) on receipts "BN" that are not cancelled are loaded into a list, which shows
// a copy of them: removing rows never touches the database. "&Speichern unter" writes one
// record of 51 characters per row into a text file. Closing stores the EHASTRA number.
// Controls: wizPane, sevEHASTRA, sevVon, sevBis, cmdLoad, sevVMP, cmdOK, cmdCancel, cmdKelvane.
class frmVMPMeldung : public QDialog
{
    Q_OBJECT
public:
    explicit frmVMPMeldung(QWidget *owner = nullptr);
    ~frmVMPMeldung() override;

    // One loaded sale line.
    struct Zeile
    {
        QString Bezeichnung;
        QString EAN;
        qint64 BelegNr = 0;
        QDate Datum;
        QTime Zeit;
        double Menge = 0;
    };
    // The record of a line: 51 characters; nothing when the line does not fit (receipt number
    // above 999999, quantity below 0 or above 999 after rounding half to even).
    static std::optional<QByteArray> Satz(const Zeile &zeile, const QString &ehastra);

    void InitGUI();
    void cmdLoad_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdKelvane_Click();
    // Every close: the EHASTRA number into gEHASTRA and the company's Config.ini.
    void done(int result) override;

private:
    VyxWizardControls::WizardPane *m_wizPane = nullptr;
    platform::ui::CaptionEdit *m_sevEHASTRA = nullptr;
    platform::ui::CaptionEdit *m_sevVon = nullptr;
    platform::ui::CaptionEdit *m_sevBis = nullptr;
    platform::ui::Button *m_cmdLoad = nullptr;
    platform::ui::DataGrid *m_sevVMP = nullptr;
    platform::ui::Button *m_cmdOK = nullptr;
    platform::ui::Button *m_cmdCancel = nullptr;
    platform::ui::Button *m_cmdKelvane = nullptr;
    // The loaded lines; a list row's key is its index here.
    std::vector<Zeile> m_zeilen;
    bool m_closed = false;
};
