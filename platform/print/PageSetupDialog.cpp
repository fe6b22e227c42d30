/*
 * Builds a modal form from a copy of a template and turns the edited controls back into a
 * template. The constructor fills the controls once, then paperChanged() keeps the paper's width
 * and height in step with the chosen format. Nothing is written back while the user edits:
 * result() reads the controls on demand and lays their values over the copy. Printer and copies
 * are not part of the template, so they have their own getters.
 */
#include "PageSetupDialog.h"

#include "DialogParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace print {

// The template is copied into m_tpl, so the caller's object stays as it was whatever the user
// does. The printer and copies come in separately and go out through printer() and copies().
PageSetupDialog::PageSetupDialog(QWidget *parent, const Template &tpl, const QStringList &printers,
                                 const QString &printer, int copies)
    : QDialog(parent), m_tpl(tpl)
{
    setObjectName(QStringLiteral("dlgSeiteEinrichten"));
    setWindowTitle(QStringLiteral("Seite einrichten"));
    auto *layout = new QVBoxLayout(this);

    auto *paperBox = new QGroupBox(QStringLiteral("Papier"), this);
    auto *paper = new QFormLayout(paperBox);
    m_paper = new QComboBox(this);
    m_paper->setObjectName(QStringLiteral("cboPapier"));
    m_paper->addItems(PaperNames());
    // MatchFixedString ignores case, so a template that says "a4" finds an entry "A4", and
    // result() then returns the list's spelling. A name that is not in the list selects the last
    // entry.
    const int paperIndex = m_paper->findText(tpl.page.paper, Qt::MatchFixedString);
    m_paper->setCurrentIndex(paperIndex >= 0 ? paperIndex : m_paper->count() - 1);
    m_width = length("txtBreite", tpl.page.width, 10);
    m_height = length("txtHoehe", tpl.page.height, 10);
    m_landscape = new QCheckBox(QStringLiteral("Querformat"), this);
    m_landscape->setObjectName(QStringLiteral("chkQuerformat"));
    m_landscape->setChecked(tpl.page.landscape);
    m_roll = new QCheckBox(QStringLiteral("Rollenpapier (Länge nach Inhalt)"), this);
    m_roll->setObjectName(QStringLiteral("chkRolle"));
    m_roll->setChecked(tpl.page.roll);
    paper->addRow(QStringLiteral("Format:"), m_paper);
    paper->addRow(QStringLiteral("Breite (mm):"), m_width);
    paper->addRow(QStringLiteral("Höhe (mm):"), m_height);
    paper->addRow(m_landscape);
    paper->addRow(m_roll);
    layout->addWidget(paperBox);

    auto *marginBox = new QGroupBox(QStringLiteral("Ränder (mm)"), this);
    auto *margins = new QFormLayout(marginBox);
    // Names, labels, values and m_margins share one order: left, top, right, bottom. result()
    // reads the boxes by the same indexes, so a change of order must be made in all of them.
    const char *names[4] = {"txtRandLinks", "txtRandOben", "txtRandRechts", "txtRandUnten"};
    const QString labels[4] = {QStringLiteral("Links:"), QStringLiteral("Oben:"), QStringLiteral("Rechts:"),
                               QStringLiteral("Unten:")};
    const double values[4] = {tpl.page.marginLeft, tpl.page.marginTop, tpl.page.marginRight,
                              tpl.page.marginBottom};
    for (int i = 0; i < 4; ++i) {
        m_margins[i] = length(names[i], values[i]);
        margins->addRow(labels[i], m_margins[i]);
    }
    layout->addWidget(marginBox);

    auto *labelBox = new QGroupBox(QStringLiteral("Etiketten"), this);
    auto *labelForm = new QFormLayout(labelBox);
    m_labelWidth = length("txtEtikettBreite", tpl.page.labelWidth, 5);
    m_labelHeight = length("txtEtikettHoehe", tpl.page.labelHeight, 5);
    m_columns = new QSpinBox(this);
    m_columns->setObjectName(QStringLiteral("spnSpalten"));
    // The range is set before the value, and the spin box limits the value to it: 0 columns show
    // as 1, and 25 as 20. result() returns the limited number.
    m_columns->setRange(1, 20);
    m_columns->setValue(tpl.page.labelColumns);
    m_rows = new QSpinBox(this);
    m_rows->setObjectName(QStringLiteral("spnZeilen"));
    m_rows->setRange(1, 50);
    m_rows->setValue(tpl.page.labelRows);
    m_gapX = length("txtAbstandX", tpl.page.labelGapX);
    m_gapY = length("txtAbstandY", tpl.page.labelGapY);
    labelForm->addRow(QStringLiteral("Breite (mm):"), m_labelWidth);
    labelForm->addRow(QStringLiteral("Höhe (mm):"), m_labelHeight);
    labelForm->addRow(QStringLiteral("Spalten:"), m_columns);
    labelForm->addRow(QStringLiteral("Zeilen:"), m_rows);
    labelForm->addRow(QStringLiteral("Abstand waagrecht (mm):"), m_gapX);
    labelForm->addRow(QStringLiteral("Abstand senkrecht (mm):"), m_gapY);
    // For other template kinds the box is hidden but its controls still exist, because result()
    // reads them for every kind.
    labelBox->setVisible(tpl.kind == TemplateKind::Label);
    layout->addWidget(labelBox);

    auto *fontBox = new QGroupBox(QStringLiteral("Schrift und Drucker"), this);
    auto *fontForm = new QFormLayout(fontBox);
    m_font = new QFontComboBox(this);
    m_font->setObjectName(QStringLiteral("cboSchrift"));
    m_font->setCurrentFont(QFont(tpl.font.family));
    m_fontSize = new QDoubleSpinBox(this);
    m_fontSize->setObjectName(QStringLiteral("spnSchriftgroesse"));
    m_fontSize->setRange(4, 72);
    m_fontSize->setDecimals(1);
    // A template without a positive font size starts at 9 pt. Other sizes are limited to 4 to 72
    // and rounded to one decimal.
    m_fontSize->setValue(tpl.font.size > 0 ? tpl.font.size : 9);
    m_printer = new QComboBox(this);
    m_printer->setObjectName(QStringLiteral("cboDrucker"));
    m_printer->addItems(printers);
    // indexOf gives -1 for a printer that is not in the list, and qMax turns that into the first
    // entry. With an empty list nothing is selected and printer() returns an empty string.
    m_printer->setCurrentIndex(qMax(0, printers.indexOf(printer)));
    m_copies = new QSpinBox(this);
    m_copies->setObjectName(QStringLiteral("spnKopien"));
    // A spin box stops at 99 by default, so the range has to come before the value or 150 copies
    // would be cut to 99.
    m_copies->setRange(1, 999);
    m_copies->setValue(qMax(1, copies));
    fontForm->addRow(QStringLiteral("Schriftart:"), m_font);
    fontForm->addRow(QStringLiteral("Schriftgröße (pt):"), m_fontSize);
    fontForm->addRow(QStringLiteral("Drucker an diesem Platz:"), m_printer);
    fontForm->addRow(QStringLiteral("Exemplare:"), m_copies);
    layout->addWidget(fontBox);

    const Internal::OkCancel buttons = Internal::AddOkCancel(this, layout);
    connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
    // Connected only now: filling and selecting in m_paper above emits this signal too, at a time
    // when m_width and m_height are still null. The direct call below makes up for the missed
    // signal.
    connect(m_paper, &QComboBox::currentIndexChanged, this, &PageSetupDialog::paperChanged);
    paperChanged();
}

PageSetupDialog::~PageSetupDialog() = default;

// Margins and gaps use the default minimum of 0, paper sides pass 10 and label sides 5.
QDoubleSpinBox *PageSetupDialog::length(const char *name, double value, double minimum)
{
    return Internal::MillimetreBox(this, name, value, minimum);
}

// A format with a known size overwrites both boxes and locks them. One without a size unlocks them
// and leaves the last numbers as a starting point.
void PageSetupDialog::paperChanged()
{
    const std::optional<QSizeF> size = PaperSize(m_paper->currentText());
    if (size) {
        m_width->setValue(size->width());
        m_height->setValue(size->height());
    }
    m_width->setEnabled(!size);
    m_height->setEnabled(!size);
}

// Starts from the copy so that everything the dialog does not show is kept. Width and height are
// taken even from locked boxes, and are not swapped for landscape: the flag travels beside them.
Template PageSetupDialog::result() const
{
    Template t = m_tpl;
    t.page.paper = m_paper->currentText();
    t.page.width = m_width->value();
    t.page.height = m_height->value();
    t.page.landscape = m_landscape->isChecked();
    t.page.marginLeft = m_margins[0]->value();
    t.page.marginTop = m_margins[1]->value();
    t.page.marginRight = m_margins[2]->value();
    t.page.marginBottom = m_margins[3]->value();
    t.page.roll = m_roll->isChecked();
    t.page.labelWidth = m_labelWidth->value();
    t.page.labelHeight = m_labelHeight->value();
    t.page.labelColumns = m_columns->value();
    t.page.labelRows = m_rows->value();
    t.page.labelGapX = m_gapX->value();
    t.page.labelGapY = m_gapY->value();
    t.font.family = m_font->currentFont().family();
    t.font.size = m_fontSize->value();
    return t;
}

QString PageSetupDialog::printer() const
{
    return m_printer->currentText();
}

int PageSetupDialog::copies() const
{
    return m_copies->value();
}

} // namespace print
