#pragma once

#include "EngineDialogs.h"
#include "Template.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QScrollArea;
class QTimer;
class QWidget;

namespace print {

class DesignerCanvas;
class VariableTree;

// The template designer: page set-up, objects (text with placeholders and formats, picture,
// barcode, line, frame), the table of a list, every declared variable and field with its
// sample value for insertion, and a live preview with the declared values. Saving replaces
// the file atomically and keeps the previous version as the backup companion.
// Controls: cmdSpeichern, cmdSeite, cmdTabelle, cmdNeuText, cmdNeuBild, cmdNeuBarcode,
// cmdNeuLinie, cmdNeuRahmen, cmdLoeschen, cmdSchliessen, lstObjekte, cboZoom, cnvSeite,
// trvVariablen, cmdEinfuegen and the property fields txtName, txtX, txtY, txtBreite,
// txtHoehe, txtText, cboAusrichtung, spnGroesse, chkFett, chkKursiv, chkUnterstrichen,
// chkLeerUnterdruecken, txtBedingung, lblBedingung, cboBildquelle, cboBildVariable,
// cmdBildLaden, cboSymbologie, chkKlartext, txtLinienstaerke.
class TemplateDesigner : public QDialog
{
    Q_OBJECT
public:
    TemplateDesigner(QWidget *parent, DesignerRequest &request);
    ~TemplateDesigner() override;

    const Template &current() const { return m_tpl; }
    bool isModified() const { return m_modified; }
    int selectedObject() const { return m_selected; }

    bool cmdSpeichern_Click();
    void cmdSeite_Click();
    void cmdTabelle_Click();
    void addObject(ObjectType type);
    void cmdLoeschen_Click();
    void cmdBildLaden_Click();
    void selectObject(int index);
    void insertPlaceholder(const QString &name);
    // Closing asks whether changes are to be saved.
    void reject() override;

private:
    QWidget *buildProperties();
    void refreshList();
    void showProperties();
    void propertyChanged();
    void changed();
    void renderPreview();

    DesignerRequest &m_request;
    Template m_tpl;
    bool m_modified = false;
    bool m_updating = false;
    int m_selected = -1;
    QTimer *m_renderTimer = nullptr;

    QListWidget *m_list = nullptr;
    DesignerCanvas *m_canvas = nullptr;
    QScrollArea *m_scroll = nullptr;
    QComboBox *m_zoom = nullptr;
    VariableTree *m_variables = nullptr;
    QWidget *m_properties = nullptr;
    QLineEdit *m_name = nullptr;
    QDoubleSpinBox *m_x = nullptr;
    QDoubleSpinBox *m_y = nullptr;
    QDoubleSpinBox *m_width = nullptr;
    QDoubleSpinBox *m_height = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QComboBox *m_align = nullptr;
    QDoubleSpinBox *m_fontSize = nullptr;
    QCheckBox *m_bold = nullptr;
    QCheckBox *m_italic = nullptr;
    QCheckBox *m_underline = nullptr;
    QCheckBox *m_suppressEmpty = nullptr;
    QCheckBox *m_shrinkToFit = nullptr;
    QLineEdit *m_condition = nullptr;
    QLabel *m_conditionState = nullptr;
    QComboBox *m_pictureSource = nullptr;
    QComboBox *m_pictureVariable = nullptr;
    QComboBox *m_symbology = nullptr;
    QCheckBox *m_showText = nullptr;
    QDoubleSpinBox *m_lineWidth = nullptr;
};

} // namespace print
