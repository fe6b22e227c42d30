#pragma once

#include "EngineDialogs.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace print {

// The output dialog: printer (with copies), preview or PDF file, preset from the job's start
// mode. Controls: optDrucker, optVorschau, optPDF, cboDrucker, spnKopien, txtPDFDatei,
// cmdDurchsuchen, cmdOK, cmdAbbrechen.
class PrintOutputDialog : public QDialog
{
    Q_OBJECT
public:
    PrintOutputDialog(QWidget *parent, const QString &prompt, const OutputChoice &choice);
    ~PrintOutputDialog() override;

    // The user's choice (valid after accept).
    OutputChoice choice() const;

    void cmdOK_Click();
    void cmdDurchsuchen_Click();

private:
    void updateState();

    OutputChoice m_choice;
    QRadioButton *m_printer = nullptr;
    QRadioButton *m_preview = nullptr;
    QRadioButton *m_file = nullptr;
    QComboBox *m_printers = nullptr;
    QSpinBox *m_copies = nullptr;
    QLineEdit *m_pdfPath = nullptr;
};

} // namespace print
