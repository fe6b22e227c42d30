#pragma once

#include "Template.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QSpinBox;

namespace print {

// Page set-up of a template: paper, orientation, margins, roll paper, the label grid, the
// template's font, and the template's printer at this station.
// Controls: cboPapier, txtBreite, txtHoehe, chkQuerformat, txtRandLinks, txtRandOben,
// txtRandRechts, txtRandUnten, chkRolle, txtEtikettBreite, txtEtikettHoehe, spnSpalten,
// spnZeilen, txtAbstandX, txtAbstandY, cboSchrift, spnSchriftgroesse, cboDrucker, spnKopien,
// cmdOK, cmdAbbrechen.
class PageSetupDialog : public QDialog
{
    Q_OBJECT
public:
    PageSetupDialog(QWidget *parent, const Template &tpl, const QStringList &printers,
                    const QString &printer, int copies);
    ~PageSetupDialog() override;

    // The template with the dialog's page set-up (valid after accept).
    Template result() const;
    QString printer() const;
    int copies() const;

private:
    void paperChanged();
    QDoubleSpinBox *length(const char *name, double value, double minimum = 0);

    Template m_tpl;
    QComboBox *m_paper = nullptr;
    QDoubleSpinBox *m_width = nullptr;
    QDoubleSpinBox *m_height = nullptr;
    QCheckBox *m_landscape = nullptr;
    QDoubleSpinBox *m_margins[4] = {};
    QCheckBox *m_roll = nullptr;
    QDoubleSpinBox *m_labelWidth = nullptr;
    QDoubleSpinBox *m_labelHeight = nullptr;
    QSpinBox *m_columns = nullptr;
    QSpinBox *m_rows = nullptr;
    QDoubleSpinBox *m_gapX = nullptr;
    QDoubleSpinBox *m_gapY = nullptr;
    QFontComboBox *m_font = nullptr;
    QDoubleSpinBox *m_fontSize = nullptr;
    QComboBox *m_printer = nullptr;
    QSpinBox *m_copies = nullptr;
};

} // namespace print
