/*
 * Builds the options page of the contact import wizard and answers the hooks of the shared page
 * flow for one contact table. The kind given at construction goes into every step: the mapping
 * request, the check of required fields, the preparation, the search for repeats and the writer.
 * The duplicate option is held only in the radio buttons and is read when the writer is made.
 */
#include "frmImportContactCSV.h"

#include "CImport.h"

#include <CColor.h>
#include <WizardCtl.h>
#include <WizardPane.h>
#include <CaptionEdit.h>
#include <OleColor.h>

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace VyxDataConnector {

namespace ui = platform::ui;

// The kind is kept as a reference, so it must outlive the wizard.
frmImportContactCSV::frmImportContactCSV(const ContactKind &kind, QWidget *parent) : frmImportCSV(parent), m_kind(kind)
{
    // Has to come first: the pane and layout pointers used below start as nullptr in the base
    // class.
    buildForm(QString::fromUtf8(kind.caption), QString::fromUtf8(kind.page0Description),
              QString::fromUtf8(kind.page2Description));
    m_page0Layout->addStretch();
    QWidget *page4 = m_wizPane[4];
    auto *options = new QVBoxLayout;
    m_lblInfo = new QLabel(QStringLiteral("Bei vorhandenen Kontakdaten folgende Aktionen durchführen:"), page4);
    m_lblInfo->setObjectName(QStringLiteral("lblInfo0"));
    QFont underlined = m_lblInfo->font();
    underlined.setUnderline(true);
    m_lblInfo->setFont(underlined);
    options->addWidget(m_lblInfo);
    const char *captions[3] = {"Doppelte Datensätze überschreiben",
                               "Doppelte Datensätze aktualisieren (Es werden nur Änderungen aktualisiert.)",
                               "Doppelte Datensätze nicht importieren"};
    // The index is the link to duplicates(): 0 overwrites, 1 updates changes, 2 skips. Reordering
    // the captions without changing that method would swap the actions behind the texts. The
    // buttons share one parent, so Qt lets only one of them be checked.
    for (int i = 0; i < 3; ++i) {
        m_optDuplikat[i] = new QRadioButton(QString::fromUtf8(captions[i]), page4);
        m_optDuplikat[i]->setObjectName(QStringLiteral("optDuplikat%1").arg(i));
        options->addWidget(m_optDuplikat[i]);
    }
    // Index 0 puts the options above whatever the page's layout already holds.
    m_page4Layout->insertLayout(0, options);
}

frmImportContactCSV::~frmImportContactCSV() = default;

void frmImportContactCSV::InitDialog()
{
    applyCommonColors();
    // Without an entry object or colour object only the colouring is left out; the separator list
    // and the default option are still set.
    if (std::shared_ptr<VyxUtils::CColor> c = m_import ? m_import->Color() : nullptr) {
        QList<QWidget *> texts{m_lblInfo, m_optDuplikat[0], m_optDuplikat[1], m_optDuplikat[2]};
        for (QWidget *w : texts) {
            QPalette palette = w->palette();
            palette.setColor(QPalette::WindowText, ui::ColorFromOle(c->ButtonForeColor()));
            w->setPalette(palette);
        }
    }
    m_sevTrennZeichen->ClearList();
    m_sevTrennZeichen->AddItem(QStringLiteral("TAB"));
    m_sevTrennZeichen->AddItem(QStringLiteral(";"));
    m_sevTrennZeichen->setListIndex(1);
    m_optDuplikat[1]->setChecked(true);
    m_mainWizard->Reset();
}

// Skip is also the answer when no button is checked, so an unclear state never overwrites a stored
// record.
Duplicates frmImportContactCSV::duplicates() const
{
    if (m_optDuplikat[0]->isChecked())
        return Duplicates::Overwrite;
    if (m_optDuplikat[1]->isChecked())
        return Duplicates::UpdateChanges;
    return Duplicates::Skip;
}

MappingRequest frmImportContactCSV::mappingRequest() const
{
    return ContactMappingRequest(m_kind);
}

// Reports the first gap in the order of m_kind.required. A field without a mapping row counts as
// missing, and so does one whose source is blank, for example "  ".
QString frmImportContactCSV::checkMapping() const
{
    const Mapping mapping = currentMapping();
    for (const auto &[field, text] : m_kind.required) {
        bool assigned = false;
        for (const MappingRow &row : mapping) {
            if (row.fieldName == QLatin1String(field))
                assigned = !row.source.trimmed().isEmpty();
        }
        if (!assigned)
            return QString::fromUtf8(text);
    }
    return QString();
}

PrepareOutcome frmImportContactCSV::prepare(const SourceData &source, const Mapping &mapping,
                                            const std::function<void(int)> &progress)
{
    return PrepareContacts(m_kind, source, mapping, progress);
}

std::function<void(const PreviewRow &)> frmImportContactCSV::writer(const Mapping &mapping)
{
    // Needs m_import to be set. The duplicate option is fixed here for the whole run. The writer
    // is shared because std::function must be copyable, and the returned function keeps it alive.
    // It notes into members of this wizard, so the function must not be used after the wizard is
    // gone.
    auto contactWriter = std::make_shared<ContactWriter>(m_kind, m_import->ADOConnection(), duplicates(), mapping);
    contactWriter->setShortenedTexts(&m_shortened);
    contactWriter->setKeptCells(&m_kept);
    return [contactWriter](const PreviewRow &row) { contactWriter->importRow(row); };
}

std::vector<RowFailure> frmImportContactCSV::leaveOutRepeats(const Mapping &mapping, std::vector<PreviewRow> &rows) const
{
    return ContactRepeats(m_kind, mapping, rows);
}

void frmImportContactCSV::setOptionsEnabled(bool enabled)
{
    for (QRadioButton *option : m_optDuplikat)
        option->setEnabled(enabled);
}

void frmImportContactCSV::hideOptions()
{
    for (QRadioButton *option : m_optDuplikat)
        option->setVisible(false);
    m_lblInfo->setVisible(false);
}

} // namespace VyxDataConnector
