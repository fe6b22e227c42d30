/*
 * Gives the CSV import wizard its article-specific parts: the supplier choice on the first page,
 * the price and stock options on page 4, and the rules for a valid field mapping. InitDialog fits
 * the form to the host's edition before use. The ticks are then gathered by options, which both
 * prepare and writer call: prepare turns source data and mapping into the preview, and writer
 * returns the function that stores one preview row. The work on the articles themselves lies in
 * PrepareArticles and ArticleWriter.
 */
#include "frmImportArtikelCSV.h"

#include "CImport.h"
#include "SupplierChoice.h"

#include <AdoConstants.h>
#include <Button.h>
#include <CColor.h>
#include <WizardCtl.h>
#include <WizardPane.h>
#include <CSystem.h>
#include <CaptionEdit.h>
#include <CheckBox.h>
#include <ComRegistry.h>
#include <Connection.h>
#include <Recordset.h>
#include <SuchStrukturPflege.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace VyxDataConnector {

namespace ui = platform::ui;

namespace {

ui::CheckBox *box(QWidget *parent, const char *name, const QString &caption, bool ticked)
{
    auto *check = new ui::CheckBox(caption, parent);
    check->setObjectName(QString::fromLatin1(name));
    check->setChecked(ticked);
    return check;
}

} // namespace

// buildForm runs first; the pages and layouts used below are in place after it. The supplier
// controls are created by SupplierChoice and only mirrored in this form's members, so both names
// mean the same widgets.
frmImportArtikelCSV::frmImportArtikelCSV(QWidget *parent) : frmImportCSV(parent)
{
    setObjectName(QStringLiteral("frmImportArtikelCSV"));
    buildForm(QStringLiteral("Artikelimport..."),
              QStringLiteral("Dieser Assistent hilft Ihnen beim importieren vorhandener Artikeldaten im CSV Format. Bitte "
                             "wählen Sie die zu importierende Datei aus und legen Sie fest, wie die Felder von einander "
                             "getrennt sind."),
              QStringLiteral("Weisen Sie die entsprechenden Felder zu. Dabei müssen EAN und Artikelname zwingend "
                             "angegeben werden. Alle anderen Felder müsen Sie nicht zuweisen."));
    m_wizPane[3]->setHeaderDescription(
        QStringLiteral("Überprüfen Sie die überarbeiteten Daten auf Richtigkeit und klicken Sie auf Weiter. Informieren "
                       "Sie sich, ob Preisangaben in dieser Datei Netto oder Brutto Werte sind."));

    m_supplier = new SupplierChoice(m_wizPane[0], QStringLiteral("Lieferantenauswahl aktivieren...."));
    m_chkLieferantUpdate = m_supplier->chkLieferantUpdate();
    m_sevLieferant = m_supplier->sevLieferant();
    m_cmdNewLieferant = m_supplier->cmdNewLieferant();
    m_supplier->addTo(m_page0Layout);
    // The stretch comes after the supplier controls and takes the spare height, which keeps them
    // together at the top when the list and the button appear.
    m_page0Layout->addStretch();

    QWidget *page4 = m_wizPane[4];
    m_lblInfo[1] = new QLabel(QStringLiteral("Legen Sie fest, wie Ihre Preise in der Import Datei gespeichert sind  "), page4);
    m_lblInfo[1]->setObjectName(QStringLiteral("lblInfo1"));
    m_chkEKBrutto = box(page4, "chkEKBrutto", QStringLiteral("EK Preise sind Brutto Werte..."), false);
    m_chkVKBrutto = box(page4, "chkVKBrutto", QStringLiteral("VK Preise sind Brutto Werte..."), false);
    m_lblInfo[0] = new QLabel(QStringLiteral("Bei vorhandenen Artikeldaten folgende Aktionen durchführen:"), page4);
    m_lblInfo[0]->setObjectName(QStringLiteral("lblInfo0"));
    // These ticks concern articles that already exist. Prices start ticked and both stock figures
    // unticked, so stored stock is only updated when the user asks for it.
    m_chkVK1Update = box(page4, "chkVK1Update", QStringLiteral("VK Preis 1 aktualisieren"), true);
    m_chkVK2Update = box(page4, "chkVK2Update", QStringLiteral("VK Preis 2 aktualisieren"), true);
    m_chkVK3Update = box(page4, "chkVK3Update", QStringLiteral("VK Preis 3 aktualisieren"), true);
    m_chkPfandVKUpdate = box(page4, "chkPfandVKUpdate", QStringLiteral("Pfand VK Preis aktualisieren"), true);
    m_chkSollBestandUpdate = box(page4, "chkSollBestandUpdate", QStringLiteral("Soll Bestand aktualisieren"), false);
    m_chkIstBestandUpdate = box(page4, "chkIstBestandUpdate", QStringLiteral("Ist Bestand aktualisieren"), false);
    auto *options = new QGridLayout;
    options->addWidget(m_lblInfo[1], 0, 0, 1, 2);
    options->addWidget(m_chkEKBrutto, 1, 0);
    options->addWidget(m_chkVKBrutto, 1, 1);
    options->addWidget(m_lblInfo[0], 2, 0, 1, 2);
    options->addWidget(m_chkVK1Update, 3, 0);
    options->addWidget(m_chkSollBestandUpdate, 3, 1);
    options->addWidget(m_chkVK2Update, 4, 0);
    options->addWidget(m_chkIstBestandUpdate, 4, 1);
    options->addWidget(m_chkVK3Update, 5, 0);
    options->addWidget(m_chkPfandVKUpdate, 6, 0);
    // Index 0 puts the options above whatever the page's layout already holds.
    m_page4Layout->insertLayout(0, options);
}

frmImportArtikelCSV::~frmImportArtikelCSV() = default;

// The one list behind colouring, enabling and hiding. A new option box must be added here to take
// part in all three; the supplier check box is left out because SupplierChoice handles it.
QList<ui::CheckBox *> frmImportArtikelCSV::optionBoxes() const
{
    return {m_chkEKBrutto,  m_chkVKBrutto,      m_chkVK1Update,         m_chkVK2Update,
            m_chkVK3Update, m_chkPfandVKUpdate, m_chkSollBestandUpdate, m_chkIstBestandUpdate};
}

void frmImportArtikelCSV::InitDialog()
{
    applyCommonColors();
    std::shared_ptr<VyxUtils::CColor> c = m_import ? m_import->Color() : nullptr;
    // The host has to be handed over before applyColors and LoadLieferanten, which both read it
    // and do nothing useful without it.
    m_supplier->setHost(m_import);
    m_supplier->applyColors();
    if (c) {
        QList<QWidget *> texts{m_lblInfo[0], m_lblInfo[1]};
        for (ui::CheckBox *check : optionBoxes())
            texts << check;
        for (QWidget *w : texts) {
            passOver([&] {
                QPalette palette = w->palette();
                palette.setColor(QPalette::WindowText, ui::ColorFromOle(c->ButtonForeColor()));
                palette.setColor(QPalette::ButtonText, ui::ColorFromOle(c->ButtonForeColor()));
                w->setPalette(palette);
            });
        }
    }
    passOver([&] {
        m_sevTrennZeichen->ClearList();
        m_sevTrennZeichen->AddItem(QStringLiteral("TAB"));
        m_sevTrennZeichen->AddItem(QStringLiteral(";"));
        // Selects the semicolon, the second entry; the items have to be added before the index is
        // set.
        m_sevTrennZeichen->setListIndex(1);
    });
    LoadLieferanten();
    // The first branch wins when the host reports both editions, so the Ist Bestand box then stays
    // available. setOptionsEnabled follows the same precedence and has to change along with this.
    if (m_import && m_import->IsEasy()) {
        // setChecked does not run the click handler, so the list and the button are hidden by hand
        // below. Unticking matters as well as hiding: checkPage0, checkMapping and options read
        // the tick, and a hidden ticked box would still demand a supplier.
        m_chkLieferantUpdate->setChecked(false);
        m_chkLieferantUpdate->setVisible(false);
        m_sevLieferant->setVisible(false);
        m_cmdNewLieferant->setVisible(false);
        m_chkVK2Update->setEnabled(false);
        // Disabling alone is not enough, since options reads the tick whether or not the box is
        // enabled.
        m_chkVK2Update->setChecked(false);
        m_chkVK3Update->setEnabled(false);
        m_chkVK3Update->setChecked(false);
        m_chkVK1Update->setText(QStringLiteral("VK Preis aktualisieren"));
    } else if (m_import && m_import->IsFilialManager()) {
        m_chkLieferantUpdate->setChecked(false);
        m_chkLieferantUpdate->setVisible(false);
        m_sevLieferant->setVisible(false);
        m_cmdNewLieferant->setVisible(false);
        // Unticked as well as hidden, so that options reports no update of the Ist Bestand.
        m_chkIstBestandUpdate->setChecked(false);
        m_chkIstBestandUpdate->setEnabled(false);
        m_chkIstBestandUpdate->setVisible(false);
    }
    passOver([&] { m_mainWizard->Reset(); });
}

void frmImportArtikelCSV::LoadLieferanten()
{
    m_supplier->LoadLieferanten();
}

void frmImportArtikelCSV::chkLieferantUpdate_Click()
{
    m_supplier->chkLieferantUpdate_Click();
}

void frmImportArtikelCSV::cmdNewLieferant_Click()
{
    m_supplier->cmdNewLieferant_Click();
}

// Returns the message to show, or an empty string when the page is in order. With the box ticked
// and no suppliers in the list, the index stays below 0 and the page is refused until one is added
// or the box is unticked.
QString frmImportArtikelCSV::checkPage0()
{
    if (m_chkLieferantUpdate->isChecked() && m_sevLieferant->listIndex() < 0)
        return QStringLiteral("Sie müssen einen Lieferanten auswählen.");
    return QString();
}

// Without a host both edition flags count as false, which asks for the mapping of the full
// edition.
MappingRequest frmImportArtikelCSV::mappingRequest() const
{
    return ArticleMappingRequest(m_chkLieferantUpdate->isChecked(), m_import && m_import->IsEasy(),
                                 m_import && m_import->IsFilialManager());
}

// Returns the first missing assignment as a message, or an empty string when all required fields
// are assigned. EAN and Bezeichnung are always required, BestellNr only while the supplier choice
// is ticked.
QString frmImportArtikelCSV::checkMapping() const
{
    const Mapping mapping = currentMapping();
    // The first row with the field's name decides. A source of blanks counts as unassigned, and so
    // does a field that has no row in the mapping.
    auto assigned = [&](const char *field) {
        for (const MappingRow &row : mapping) {
            if (row.fieldName == QLatin1String(field))
                return !row.source.trimmed().isEmpty();
        }
        return false;
    };
    if (!assigned("EAN"))
        return QStringLiteral("Sie müssen eine Artikel-Nr. / EAN zuweisen.");
    if (!assigned("Bezeichnung"))
        return QStringLiteral("Sie müssen ein Artikelnamen zuweisen.");
    if (m_chkLieferantUpdate->isChecked() && !assigned("BestellNr"))
        return QStringLiteral("Sie müssen eine Bestell-Nr zuweisen.");
    return QString();
}

// Takes a snapshot of the form at the moment of the call; later clicks do not reach a copy already
// handed out. Without a host, the edition flags, VAT rates and user keep the defaults of
// ArticleOptions.
ArticleOptions frmImportArtikelCSV::options() const
{
    ArticleOptions o;
    o.lieferantUpdate = m_chkLieferantUpdate->isChecked();
    const ado::Variant supplier = m_sevLieferant->value();
    // No supplier becomes 0 here, so lieferantNr is to be read together with lieferantUpdate.
    o.lieferantNr = supplier.isNull() || supplier.isEmpty() ? 0 : supplier.toInt();
    o.ekBrutto = m_chkEKBrutto->isChecked();
    o.vkBrutto = m_chkVKBrutto->isChecked();
    o.vk1Update = m_chkVK1Update->isChecked();
    o.vk2Update = m_chkVK2Update->isChecked();
    o.vk3Update = m_chkVK3Update->isChecked();
    o.pfandVKUpdate = m_chkPfandVKUpdate->isChecked();
    o.sollBestandUpdate = m_chkSollBestandUpdate->isChecked();
    o.istBestandUpdate = m_chkIstBestandUpdate->isChecked();
    if (m_import) {
        o.isEasy = m_import->IsEasy();
        o.isFilialManager = m_import->IsFilialManager();
        // The two main rates come from the host's colour object and keep their defaults when there
        // is none; the further rates come from the host itself.
        if (std::shared_ptr<VyxUtils::CColor> c = m_import->Color()) {
            o.fullSteuerSatz = c->FullSteuerSatz();
            o.halfSteuerSatz = c->HalfSteuerSatz();
        }
        o.furtherSteuerSaetze = m_import->SteuerSaetze();
        o.personalNr = m_import->PersonalNr();
        o.personalName = m_import->PersonalName();
    }
    o.maschine = m_maschine;
    return o;
}

// Reads the options afresh for each preview, so ticks changed since the last one take effect.
PrepareOutcome frmImportArtikelCSV::prepare(const SourceData &source, const Mapping &mapping,
                                            const std::function<void(int)> &progress)
{
    return PrepareArticles(source, mapping, options(), progress);
}

// Needs m_import to be set, as its connection is used without a test. The returned function writes
// one row per call with the options and the mapping as they stood here.
std::function<void(const PreviewRow &)> frmImportArtikelCSV::writer(const Mapping &mapping)
{
    // One system object per run names the station.
    std::shared_ptr<VyxUtils::CSystem> system =
        platform::com::CreateObject<VyxUtils::CSystem>(QStringLiteral("VyxUtils.CSystem"));
    // Must be set before options is called below, which copies it into the options for the writer.
    // If the object cannot be created the station name is empty and the run goes on.
    m_maschine = system ? system->ComputerName() : QString();
    ArticleOptions o = options();
    // These four point into this form, so the returned function must not be used after the form is
    // gone. The form reads the results from the same members afterwards.
    o.shortened = &m_shortened;
    o.unpriced = &m_unpriced;
    o.kept = &m_kept;
    o.priced = &m_priced;
    // Held by a shared pointer so that every copy of the returned function works on the same
    // writer and its state; the writer lives as long as the last copy.
    auto articleWriter = std::make_shared<ArticleWriter>(m_import->ADOConnection(), o, mapping);
    return [articleWriter](const PreviewRow &row) { articleWriter->importRow(row); };
}

// The rows are handed on by reference, so ArticleRepeats can take entries out of the caller's
// list; the mapping plays no part for articles.
std::vector<RowFailure> frmImportArtikelCSV::leaveOutRepeats(const Mapping &, std::vector<PreviewRow> &rows) const
{
    return ArticleRepeats(rows);
}

// The pointer refers to the object ArtikelSuche hands out; the caller does not own it.
const VyxRegeln::SuchStruktur::Struktur *frmImportArtikelCSV::bulkStructure() const
{
    return &VyxRegeln::SuchStruktur::ArtikelSuche();
}

void frmImportArtikelCSV::setOptionsEnabled(bool enabled)
{
    // enabled = false disables every box. With true, the boxes that InitDialog locked stay locked:
    // VK2 and VK3 when IsEasy holds, Ist Bestand when IsFilialManager holds without IsEasy.
    // Without this test, enabling the page again would open options the edition does not have.
    for (ui::CheckBox *check : optionBoxes())
        check->setEnabled(enabled && !(check == m_chkIstBestandUpdate && m_import && !m_import->IsEasy() &&
                                       m_import->IsFilialManager()) &&
                          !((check == m_chkVK2Update || check == m_chkVK3Update) && m_import && m_import->IsEasy()));
}

// Changes visibility only; the ticks stay, so options still returns the user's choices afterwards.
void frmImportArtikelCSV::hideOptions()
{
    for (ui::CheckBox *check : optionBoxes())
        check->setVisible(false);
    m_lblInfo[0]->setVisible(false);
    m_lblInfo[1]->setVisible(false);
}

} // namespace VyxDataConnector
