#pragma once

#include "partners/StammblattFrame.h"

#include <QList>

#include <functional>

// "Lieferantenstammblatt": one row of tbLieferanten (its 23 columns) in the modes
// gLieferantDetail sets:
//   new    bNew          the list's new command, the article supplier dialog's "Neuer Lieferant",
//                        every "Speichern && Neu"
//   copy   bNew, bCopy   the list's copy command (everything but the number)
//   edit   -             the list's open command (the number cannot be changed)
// Each save writes through gLieferantDetail.RS_Lieferant; with bFromList the dialog then
// requeries it and emits LieferantenListChanged. Every column is text but the number, stored
// without leading and trailing blanks.
// Controls: wizPane, sevLieferantNr, sevKundenNr, sevFirma, sevZusatz, sevAnsprechPartner,
// sevStrasse, sevPLZ, sevOrt, sevLand, sevFreiFeld1..3, sevRegister (tab "Comm"),
// sevTelefon1..3, sevTelefax, sevEMail, sevInternet, sevBankName, sevBLZ, sevKontoNr, sevIBAN,
// sevBIC, cmdOK, cmdNew, cmdCancel, cmdKelvane.
class frmLieferantenDetail : public StammblattFrame
{
    Q_OBJECT
public:
    explicit frmLieferantenDetail(QWidget *parent = nullptr);
    ~frmLieferantenDetail() override;

    // The load: bLoaded becomes true only when the fields could be filled.
    void Form_Load();
    void InitGUI();
    void LoadLandList();
    bool LoadLieferantDaten();
    // The three checks (a message and the focus on the field at fault) and the write through
    // RS_Lieferant; false when nothing was written.
    bool SaveLieferant();
    void sevLieferantNr_ButtonClick(bool &handled);
    void cmdOK_Click();
    void cmdNew_Click();
    void cmdCancel_Click();
    void cmdKelvane_Click();

signals:
    // RS_Lieferant was requeried after a save with bFromList; afterNew: by "Speichern && Neu"
    // (the list moves to its first row when it now holds exactly one, and updates its tools).
    void LieferantenListChanged(bool afterNew);

private:
    // The 23 fields in the order the dialog colours, fills, clears and writes them, each with
    // its column.
    struct FieldColumn
    {
        platform::ui::CaptionEdit *field;
        QString column;
    };
    QList<FieldColumn> m_fields;
    QList<platform::ui::CaptionEdit *> fields() const;
    void clearFields();
    bool saveAndRequery(bool afterNew);

    platform::ui::CaptionEdit *m_lieferantNr = nullptr;
    platform::ui::CaptionEdit *m_firma = nullptr;
    platform::ui::CaptionEdit *m_land = nullptr;
};

// The one calling protocol of the supplier record dialog, for the supplier list and for the
// article supplier dialog: with gLieferantDetail filled (bOK false, RS_Lieferant on the row to
// edit or copy), loads the dialog and shows it modally over owner only when its load reports
// bLoaded (a failed load was reported and is never shown). listChanged runs whenever the
// dialog requeried RS_Lieferant. Returns gLieferantDetail.bOK.
bool ShowLieferantDetail(QWidget *owner, const std::function<void(bool afterNew)> &listChanged = {});
