#pragma once

#include "common/ListenFrame.h"

#include <QString>

#include <memory>

class QLabel;

namespace platform::ui {
class Button;
class CaptionEdit;
} // namespace platform::ui

// "GoBD Buchungen": the posted documents of one kind (receipts, invoices or credit notes) of
// a period (whole days) with their TSE values, the lines of the selected one, and beside them
// its customer, closing and cancel reason, whether its lines add up to its totals and whether
// the listed numbers run without gap or repeat. Only reads. One window per run, inside the
// main window.
class frmGoBDBuchung : public ListenFrame
{
    Q_OBJECT
public:
    explicit frmGoBDBuchung(frmMDIMain &main, QWidget *parent = nullptr);
    ~frmGoBDBuchung() override;

    // The line of the navigation item "GoBD_Buchung".
    static void Open(frmMDIMain &main);
    static frmGoBDBuchung *Loaded(frmMDIMain &main);

    QString m_szBelegTyp = QStringLiteral("BN");
    // The period's first and last day, "dd.mm.yyyy".
    QString m_szDatumVon;
    QString m_szDatumBis;
    std::shared_ptr<ado::Recordset> RS_Buchung;
    std::shared_ptr<ado::Recordset> RS_BuchungDetail;

    void Form_Load();
    void InitGUI() override;
    void Form_Activate() override;
    void mainSplitter_Resize() override;
    void LoadBuchungen();
    void LoadBuchungDetail(qint32 nBuchungID);
    void LoadIstSumme();
    void CheckNummernKreis();
    void cmdOK_Click();
    void mainToolBar_Click(platform::ui::CommandTool *tool);
    void sevBuchung_RowChange();
    void sevBuchung_RowLoaded(int row, platform::ui::LoadedRow &rowObject);
    void sevBuchungDetail_RowLoaded(int row, platform::ui::LoadedRow &rowObject);

    platform::ui::DataGrid *sevBuchung() const { return m_sevBuchung; }
    platform::ui::DataGrid *sevBuchungDetail() const { return m_sevBuchungDetail; }
    platform::ui::CaptionEdit *sevBelegNr() const { return m_sevBelegNr; }
    // A panel value by its control name ("lblIstNetto", "lblKundenNr", ...).
    QLabel *label(const QString &name) const;
    // The picture imgNummernKreis shows: "SecOK", "SecCancel" or empty.
    QString nummernKreis() const { return m_nummernKreis; }

private:
    void buildControls();
    QWidget *buildPanel();
    void clearPanel();
    void showNummernKreis(const QString &key);

    platform::ui::DataGrid *m_sevBuchung = nullptr;
    platform::ui::DataGrid *m_sevBuchungDetail = nullptr;
    QWidget *m_sspDirektEingabe = nullptr;
    platform::ui::CaptionEdit *m_sevBelegNr = nullptr;
    platform::ui::Button *m_cmdOK = nullptr;
    QLabel *m_imgNummernKreis = nullptr;
    platform::ui::ImageList *m_imgSmall = nullptr;
    QString m_nummernKreis;
};
