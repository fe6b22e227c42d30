/*
 * Lets the user choose between printer, preview and PDF file. The constructor builds the controls
 * from the given OutputChoice, hides or disables what is not allowed and checks one radio button.
 * From then on updateState follows the radio buttons, and cmdOK_Click writes the selection into
 * the stored choice before it accepts. The caller reads it back through choice().
 */
#include "PrintOutputDialog.h"

#include "DialogParts.h"
#include "PrintConstants.h"

#include <DialogSeam.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace print {

PrintOutputDialog::PrintOutputDialog(QWidget *parent, const QString &prompt, const OutputChoice &choice)
    : QDialog(parent), m_choice(choice)
{
    setObjectName(QStringLiteral("dlgDruckAusgabe"));
    setWindowTitle(QStringLiteral("Drucken"));

    auto *layout = new QVBoxLayout(this);
    auto *promptLabel = new QLabel(prompt, this);
    promptLabel->setObjectName(QStringLiteral("lblPrompt"));
    promptLabel->setWordWrap(true);
    layout->addWidget(promptLabel);

    auto *grid = new QGridLayout;
    m_printer = new QRadioButton(QStringLiteral("&Drucker"), this);
    m_printer->setObjectName(QStringLiteral("optDrucker"));
    m_printers = new QComboBox(this);
    m_printers->setObjectName(QStringLiteral("cboDrucker"));
    m_printers->addItems(choice.printers);
    m_printers->setPlaceholderText(QStringLiteral("Kein Drucker eingerichtet"));
    // indexOf gives -1 for a printer that is not in the list; qMax turns that into 0, the first
    // entry. With an empty list nothing is current and the placeholder text shows.
    m_printers->setCurrentIndex(qMax(0, choice.printers.indexOf(choice.printer)));
    m_copies = new QSpinBox(this);
    m_copies->setObjectName(QStringLiteral("spnKopien"));
    m_copies->setRange(1, 999);
    m_copies->setValue(qMax(1, choice.copies));
    m_copies->setPrefix(QStringLiteral("Exemplare: "));
    grid->addWidget(m_printer, 0, 0);
    grid->addWidget(m_printers, 0, 1);
    grid->addWidget(m_copies, 0, 2);

    m_preview = new QRadioButton(QStringLiteral("&Vorschau"), this);
    m_preview->setObjectName(QStringLiteral("optVorschau"));
    grid->addWidget(m_preview, 1, 0, 1, 3);

    m_file = new QRadioButton(QStringLiteral("&PDF-Datei"), this);
    m_file->setObjectName(QStringLiteral("optPDF"));
    m_pdfPath = new QLineEdit(QDir::toNativeSeparators(choice.pdfPath), this);
    m_pdfPath->setObjectName(QStringLiteral("txtPDFDatei"));
    auto *browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("cmdDurchsuchen"));
    grid->addWidget(m_file, 2, 0);
    grid->addWidget(m_pdfPath, 2, 1);
    grid->addWidget(browse, 2, 2);
    layout->addLayout(grid);

    const Internal::OkCancel buttons = Internal::AddOkCancel(this, layout);

    // This must stand before the preset below, which asks the printer button whether it is
    // enabled.
    m_printer->setEnabled(choice.printerAllowed && !choice.printers.isEmpty());
    m_preview->setVisible(choice.previewAllowed);
    m_file->setVisible(choice.fileAllowed);
    m_pdfPath->setVisible(choice.fileAllowed);
    browse->setVisible(choice.fileAllowed);

    // The printer is the fallback for a destination that is not allowed: a wanted preview with
    // previewAllowed false leaves the preset on the printer. Of the three buttons only the printer
    // can be disabled here; then the preview takes its place if allowed, otherwise the file.
    QRadioButton *preset = m_printer;
    if (choice.destination == Constants::DestinationPreview && choice.previewAllowed)
        preset = m_preview;
    else if (choice.destination == Constants::DestinationFile && choice.fileAllowed)
        preset = m_file;
    if (!preset->isEnabled())
        preset = choice.previewAllowed ? m_preview : m_file;
    preset->setChecked(true);

    connect(buttons.ok, &QPushButton::clicked, this, &PrintOutputDialog::cmdOK_Click);
    connect(browse, &QPushButton::clicked, this, &PrintOutputDialog::cmdDurchsuchen_Click);
    for (QRadioButton *b : {m_printer, m_preview, m_file})
        connect(b, &QRadioButton::toggled, this, &PrintOutputDialog::updateState);
    // The preset was checked before the toggled signals were connected, so the first enabling has
    // to be done by hand.
    updateState();
}

PrintOutputDialog::~PrintOutputDialog() = default;

OutputChoice PrintOutputDialog::choice() const
{
    // Before OK this is still the choice passed to the constructor, as only cmdOK_Click changes
    // it.
    return m_choice;
}

void PrintOutputDialog::updateState()
{
    // Only the inputs of the checked destination can be edited; the others keep their contents, so
    // switching back and forth loses nothing.
    m_printers->setEnabled(m_printer->isChecked());
    m_copies->setEnabled(m_printer->isChecked());
    m_pdfPath->setEnabled(m_file->isChecked());
}

void PrintOutputDialog::cmdDurchsuchen_Click()
{
    platform::ui::FileDialogOptions options;
    options.title = QStringLiteral("PDF-Datei");
    // The field shows native separators while QFileInfo works with forward slashes, hence the
    // conversion here and back again below.
    const QFileInfo current(QDir::fromNativeSeparators(m_pdfPath->text()));
    options.initialDir = current.absolutePath();
    options.fileName = current.fileName();
    options.filter = QStringLiteral("PDF-Dateien (*.pdf)|*.pdf");
    options.defaultExtension = QStringLiteral("pdf");
    // Without a path from the file dialog the field keeps its text.
    if (const std::optional<QString> path = platform::ui::GetSaveFileName(options))
        m_pdfPath->setText(QDir::toNativeSeparators(*path));
}

void PrintOutputDialog::cmdOK_Click()
{
    // Each branch sets only the fields of its own destination; the rest of the choice keeps the
    // values it came with, for example the old printer and copies when a PDF is chosen.
    if (m_file->isChecked()) {
        const QString path = QDir::fromNativeSeparators(m_pdfPath->text().trimmed());
        // A path that ends in a slash, such as "/tmp/", has an empty file name and is refused like
        // an empty field. The dialog stays open with the focus on the field.
        if (path.isEmpty() || QFileInfo(path).fileName().isEmpty()) {
            platform::ui::MsgBox(QStringLiteral("Bitte geben Sie den Namen der PDF-Datei an."),
                                 platform::ui::vbOKOnly | platform::ui::vbInformation,
                                 QStringLiteral("Systemmeldung..."));
            m_pdfPath->setFocus();
            return;
        }
        m_choice.destination = Constants::DestinationFile;
        // Only a name without a suffix gets one: "liste" becomes "liste.pdf", while "liste.v2"
        // already has the suffix "v2" and stays as typed.
        m_choice.pdfPath = QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".pdf") : path;
    } else if (m_preview->isChecked()) {
        m_choice.destination = Constants::DestinationPreview;
    } else {
        m_choice.destination = Constants::DestinationPrinter;
        m_choice.printer = m_printers->currentText();
        m_choice.copies = m_copies->value();
    }
    accept();
}

} // namespace print
