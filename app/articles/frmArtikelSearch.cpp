/*
 * Searches the articles for a term, lists the hits and hands the chosen one back as group and EAN.
 * Callers go through Choose, which clears gSuche, shows the dialog and splits the key that
 * cmdOK_Click left in gSuche.szValue. One recordset, m_rsArtikel, is opened anew by each search
 * and given to the grid as its data source; the detail fields, the picture and the final key are
 * read from its current row. Moving in the grid therefore drives the right-hand side through
 * sevResult_RowChange.
 */
#include "frmArtikelSearch.h"

#include "ArtikelAbfragen.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "common/PictureFile.h"
#include "common/TouchInput.h"
#include "partners/rights/Rechte.h"

#include <AdoConstants.h>
#include <Button.h>
#include <CColor.h>
#include <CSystem.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <Controls.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <Panel.h>
#include <Recordset.h>
#include <TabStrip.h>
#include <Windows.h>
#include <WizardPane.h>

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <functional>

namespace {

using mdlDezuzorurodu50::GetFieldValue;
using mdlDezuzorurodu50::Internal::PassOver;
using platform::ui::CaptionEdit;

// The key code the KeyPress handlers of the search field and the grid compare with.
constexpr int Enter = 13;

// The columns the result list hides: of the article row only the name stays visible.
constexpr const char *HiddenColumns[] = {
    "EAN",        "PLU",         "WarenGruppe", "LangText",   "Zusatz1",          "Zusatz2",         "Zusatz3",
    "Menge",      "VEMenge",     "Einheit",     "VEEinheit",  "FileName",         "SteuerSatz",      "EKPreis",
    "VKPreis1",   "VKPreis2",    "VKPreis3",    "Konto",      "SollBestand",      "IstBestand",      "IsPfand",
    "PfandBezeichnung", "PfandSteuerSatz", "PfandVKPreis", "PfandKonto", "IsLager", "IsRabatt", "IsNegativBuchung",
    "IsSNAngabe", "IsPreisAngabe", "IsWiegeWare", "ScanCodes", "CleanUp",
};

// Makes a field that only displays. Its object name is more than a label: sevResult_RowChange
// finds the field by it, so a changed name needs the same change there. Its format decides how
// clearDetails empties it.
CaptionEdit *detailField(QWidget *page, const char *name, const QString &caption, int format = CaptionEdit::FormatText)
{
    auto *field = new CaptionEdit(page);
    field->setObjectName(QString::fromLatin1(name));
    field->setCaption(caption);
    field->setFormat(format);
    field->setLocked(true);
    field->setEnabled(false);
    if (format != CaptionEdit::FormatText)
        field->setAlignment(1);
    return field;
}

QString textOf(const ado::Recordset &rs, const char *column)
{
    return mdlDezuzorurodu50::TextOf(GetFieldValue(rs.Fields(QString::fromLatin1(column))));
}

double numberOf(const ado::Recordset &rs, const char *column)
{
    return GetFieldValue(rs.Fields(QString::fromLatin1(column))).toDouble();
}

// The state is asked first because ADO raises an error for Eof or Bof on a closed recordset. An
// empty result has both set and so counts as having no row.
bool hasCurrentRow(const std::shared_ptr<ado::Recordset> &rs)
{
    return rs && rs->State() == ado::adStateOpen && !rs->Eof() && !rs->Bof();
}

} // namespace

frmArtikelSearch::frmArtikelSearch(QWidget *owner)
    : QDialog(owner)
{
    using platform::ui::Button;
    setObjectName(QStringLiteral("frmArtikelSearch"));
    setWindowTitle(QStringLiteral("Suchen"));
    // Created once and kept for the life of the dialog. InitGUI sets its properties, so it has to
    // exist before that call.
    m_rsArtikel = std::make_shared<ado::Recordset>();

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_wizPane = new VyxWizardControls::WizardPane(this);
    m_wizPane->setObjectName(QStringLiteral("wizPane"));
    m_wizPane->setShowHeader(true);
    m_wizPane->setHeaderTitle(QStringLiteral("Artikel suchen..."));
    m_wizPane->setHeaderDescription(QStringLiteral(
        "Geben Sie Ihren Suchbegriff ein und wählen Sie die Spalte aus, in der Sie suchen möchten. Es werden Ihnen "
        "die Suchergebnisse in der Liste angezeigt. Klicken Sie auf Übernehmen um den Eintrag auszuwählen."));
    outer->addWidget(m_wizPane);

    auto *page = new QVBoxLayout(m_wizPane);
    page->setContentsMargins(12, 10, 12, 10);
    auto *body = new QHBoxLayout;
    page->addLayout(body, 1);

    // The hits on the left.
    m_sevResult = new platform::ui::DataGrid(m_wizPane);
    m_sevResult->setObjectName(QStringLiteral("sevResult"));
    m_sevResult->setCaption(QStringLiteral("Suchergebnis"));
    m_sevResult->setShowCaption(true);
    m_sevResult->setGridLines(true);
    m_sevResult->setAllowColumnSort(true);
    m_sevResult->setAllowEdit(false);
    m_sevResult->setAllowDelete(false);
    body->addWidget(m_sevResult, 1);

    // Search field and details on the right.
    auto *right = new QVBoxLayout;
    body->addLayout(right, 1);
    auto *searchRow = new QHBoxLayout;
    m_sevSuchBegriff = new CaptionEdit(m_wizPane);
    m_sevSuchBegriff->setObjectName(QStringLiteral("sevSuchBegriff"));
    m_sevSuchBegriff->setCaption(QStringLiteral(" Suchbegriff"));
    searchRow->addWidget(m_sevSuchBegriff, 1);
    m_cmdSearch = new Button(QStringLiteral("&Suchen"), m_wizPane);
    m_cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    // No button takes Enter by itself; the key handlers of the search field and the grid give it a
    // different meaning in each place.
    m_cmdSearch->setAutoDefault(false);
    searchRow->addWidget(m_cmdSearch);
    right->addLayout(searchRow);

    m_sevRegister = new platform::ui::TabStrip(m_wizPane);
    m_sevRegister->setObjectName(QStringLiteral("sevRegister"));
    platform::ui::TabStripTab *info = m_sevRegister->AddTab(QStringLiteral("Info"), QStringLiteral("&Artikelinformationen"));
    platform::ui::TabStripTab *bild = m_sevRegister->AddTab(QStringLiteral("Bild"),
                                                           QStringLiteral("Artikelbild, Preise && &Lager"));
    right->addWidget(m_sevRegister, 1);

    auto *infoLayout = new QGridLayout(info->page());
    CaptionEdit *ean = detailField(info->page(), "sevEAN", QStringLiteral("EAN / Art-Nr"));
    CaptionEdit *plu = detailField(info->page(), "sevPLU", QStringLiteral("Set / Buchungs-Nr"));
    // Each on a row of its own: beside the set number, a thirteen-digit EAN showed only its end.
    infoLayout->addWidget(ean, 0, 0, 1, 2);
    infoLayout->addWidget(plu, 1, 0, 1, 2);
    CaptionEdit *warenGruppe = detailField(info->page(), "sevWarenGruppe", QStringLiteral("Warengruppe"));
    CaptionEdit *bezeichnung = detailField(info->page(), "sevBezeichnung", QStringLiteral("Bezeichnung"));
    CaptionEdit *langText = detailField(info->page(), "sevLangText", QStringLiteral("Langtext"));
    langText->setMultiLine(true);
    CaptionEdit *zusatz1 = detailField(info->page(), "sevZusatz1", QStringLiteral("Zusatz 1"));
    CaptionEdit *zusatz2 = detailField(info->page(), "sevZusatz2", QStringLiteral("Zusatz 2"));
    CaptionEdit *zusatz3 = detailField(info->page(), "sevZusatz3", QStringLiteral("Zusatz 3"));
    CaptionEdit *menge = detailField(info->page(), "sevMenge", QStringLiteral("Menge / Einheit"));
    // Rows 0 and 1 are taken by EAN and PLU. The seven fields fill rows 2 to 8, which leaves row
    // at 9 for the stretch that pushes them up.
    int row = 2;
    for (CaptionEdit *field : {warenGruppe, bezeichnung, langText, zusatz1, zusatz2, zusatz3, menge})
        infoLayout->addWidget(field, row++, 0, 1, 2);
    infoLayout->setRowStretch(row, 1);

    auto *bildLayout = new QGridLayout(bild->page());
    CaptionEdit *vk1 = detailField(bild->page(), "sevVKPreis1", QStringLiteral("VK Preis 1 Brutto"), CaptionEdit::FormatCurrency);
    CaptionEdit *vk2 = detailField(bild->page(), "sevVKPreis2", QStringLiteral("VK Preis 2 Brutto"), CaptionEdit::FormatCurrency);
    CaptionEdit *vk3 = detailField(bild->page(), "sevVKPreis3", QStringLiteral("VK Preis 3 Brutto"), CaptionEdit::FormatCurrency);
    CaptionEdit *soll = detailField(bild->page(), "sevSollBestand", QStringLiteral("Soll Bestand"), CaptionEdit::FormatNumber);
    CaptionEdit *ist = detailField(bild->page(), "sevIstBestand", QStringLiteral("Ist Bestand"), CaptionEdit::FormatNumber);
    for (CaptionEdit *field : {soll, ist})
        field->setDecimals(2);
    CaptionEdit *ek = detailField(bild->page(), "sevEKPreis", QStringLiteral("Durchschn. EK Preis Netto"),
                                  CaptionEdit::FormatCurrency);
    CaptionEdit *konto = detailField(bild->page(), "sevKonto", QStringLiteral("Buchungskonto"));
    m_sspPicture = new platform::ui::Panel(bild->page());
    m_sspPicture->setObjectName(QStringLiteral("sspPicture"));
    m_sspPicture->setBevel(platform::ui::Panel::BevelInset);
    // The picture covers rows 0 to 3 of the left column and the note below it rows 4 to 6, beside
    // the seven fields on the right.
    bildLayout->addWidget(m_sspPicture, 0, 0, 4, 1);
    bildLayout->addWidget(vk1, 0, 1);
    bildLayout->addWidget(vk2, 1, 1);
    bildLayout->addWidget(vk3, 2, 1);
    bildLayout->addWidget(soll, 3, 1);
    bildLayout->addWidget(ist, 4, 1);
    bildLayout->addWidget(ek, 5, 1);
    bildLayout->addWidget(konto, 6, 1);
    m_lblInfo = new QLabel(QStringLiteral("Der Druchschnitts EK Preis ist die Summe der EK Preise durch die Anzahl der "
                                          "Lieferanten."),
                           bild->page());
    m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
    m_lblInfo->setWordWrap(true);
    bildLayout->addWidget(m_lblInfo, 4, 0, 3, 1);
    bildLayout->setColumnStretch(0, 1);
    bildLayout->setColumnStretch(1, 1);
    // Every detail field of both tabs has to be in this list. Clearing, colouring, filling and
    // hiding the input button all walk through it, and a field missing here would stay empty.
    m_details = {ean, plu, warenGruppe, bezeichnung, langText, zusatz1, zusatz2, zusatz3, menge,
                 vk1, vk2, vk3, soll, ist, ek, konto};

    auto *rule = new QFrame(m_wizPane);
    rule->setObjectName(QStringLiteral("fraLine"));
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    page->addWidget(rule);
    auto *buttons = new QHBoxLayout;
    m_cmdKelvane = DialogLook::AddKelvaneButton(this);
    buttons->addStretch(1);
    m_cmdOK = new Button(QStringLiteral("Über&nehmen"), m_wizPane);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setAutoDefault(false);
    m_cmdCancel = new Button(QStringLiteral("A&bbrechen"), m_wizPane);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    m_cmdCancel->setAutoDefault(false);
    m_cmdCancel->setCancel(true);
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    page->addLayout(buttons);

    // The search field has the focus when the dialog opens.
    setTabOrder(m_sevSuchBegriff, m_cmdSearch);
    setTabOrder(m_cmdSearch, m_cmdOK);
    setTabOrder(m_cmdOK, m_sevResult);
    setTabOrder(m_sevResult, m_cmdCancel);

    connect(m_cmdSearch, &Button::clicked, this, &frmArtikelSearch::cmdSearch_Click);
    connect(m_cmdOK, &Button::clicked, this, &frmArtikelSearch::cmdOK_Click);
    connect(m_cmdCancel, &Button::clicked, this, &frmArtikelSearch::cmdCancel_Click);
    connect(m_cmdKelvane, &Button::clicked, this, &frmArtikelSearch::cmdKelvane_Click);
    connect(m_sevSuchBegriff, &CaptionEdit::KeyPress, this, &frmArtikelSearch::sevSuchBegriff_KeyPress);
    connect(m_sevSuchBegriff, &CaptionEdit::GotFocus, this,
            [this] { mdlDezuzorurodu50::ShowKelvaneButton(m_cmdKelvane, m_sevSuchBegriff); });
    // The tag is set before the call because cmdKelvane_Click acts only when it names the search
    // field.
    connect(m_sevSuchBegriff, &CaptionEdit::InputRequest, this, [this] {
        m_cmdKelvane->setTag(m_sevSuchBegriff->objectName());
        cmdKelvane_Click();
    });
    const auto hideKelvane = [this] { mdlDezuzorurodu50::HideKelvaneButton(m_cmdKelvane, this); };
    for (Button *button : {m_cmdSearch, m_cmdOK, m_cmdCancel})
        connect(button, &Button::GotFocus, this, hideKelvane);
    connect(m_sevResult, &platform::ui::DataGrid::GotFocus, this, hideKelvane);
    for (CaptionEdit *field : std::as_const(m_details))
        connect(field, &CaptionEdit::GotFocus, this, hideKelvane);
    connect(m_sevResult, &platform::ui::DataGrid::RowChange, this, &frmArtikelSearch::sevResult_RowChange);
    connect(m_sevResult, &platform::ui::DataGrid::RowLoaded, this, &frmArtikelSearch::sevResult_RowLoaded);
    connect(m_sevResult, &platform::ui::DataGrid::DblClick, this, &frmArtikelSearch::sevResult_DblClick);
    connect(m_sevResult, &platform::ui::DataGrid::KeyPress, this, &frmArtikelSearch::sevResult_KeyPress);
    connect(m_sevRegister, &platform::ui::TabStrip::SelectChanged, this, &frmArtikelSearch::sevRegister_SelectChanged);

    // Follows the creation of all controls and of m_details, which it colours and presets.
    InitGUI();
    DialogLook::FinishFrame(this, owner, QSize(11145, 6945), true);
    m_sevSuchBegriff->SetFocus();
}

// The recordset is closed here explicitly: the grid was given the same shared object, and Qt
// deletes child widgets only after this body has run. The state test is needed because closing a
// closed ADO recordset is an error.
frmArtikelSearch::~frmArtikelSearch()
{
    PassOver([this] {
        if (m_rsArtikel->State() != ado::adStateClosed)
            m_rsArtikel->Close();
    });
}

// Applies the colours, reads the picture setting and prepares the recordset without opening it.
// Without gColor the controls keep their own colours and the rest still runs.
void frmArtikelSearch::InitGUI()
{
    const std::shared_ptr<VyxUtils::CColor> color = gColor;
    QList<CaptionEdit *> fields{m_sevSuchBegriff};
    fields << m_details;
    if (color) {
        PassOver([&] {
            m_wizPane->setHeaderBackColor(color->TitleBackColor());
            m_wizPane->setForeColor(color->ForeColor());
            m_wizPane->setBackColor(color->PanelBackColor());
        });
        PassOver([&] {
            m_sevRegister->setBackColor(color->PanelBackColor());
            m_sevRegister->setBackColor2(color->BackColor());
            m_sevRegister->setForeColor(color->ButtonForeColor());
        });
        PassOver([&] { color->SetSevDataGridColor(m_sevResult); });
        for (platform::ui::Button *button : {m_cmdKelvane, m_cmdCancel, m_cmdOK, m_cmdSearch})
            PassOver([&] { button->setBackColor(color->PanelBackColor()); });
        for (CaptionEdit *field : std::as_const(fields))
            PassOver([&] { color->SetSevEingabeColor(field, 3, true); });
        PassOver([&] {
            m_sspPicture->setBackColor(color->PanelBackColor());
            m_sspPicture->setForeColor(color->ButtonForeColor());
        });
        PassOver([&] { platform::ui::SetForeColor(m_lblInfo, color->ButtonForeColor()); });
    }
    m_cmdKelvane->hide();
    PassOver([this] {
        // Only the value "1" switches the fitting on; a missing entry, other text or a missing
        // gSystem gives 0. The file name is appended directly, so gFirmenPath has to end with a
        // separator.
        const QString autosize = gSystem ? gSystem->ReadProfileString(QStringLiteral("ARTIKEL"),
                                                                      QStringLiteral("AutosizePicture"),
                                                                      gFirmenPath + QStringLiteral("Config.ini"))
                                         : QString();
        m_sspPicture->setPictureFit(autosize.trimmed() == QLatin1String("1") ? 1 : 0);
    });
    // With a client-side cursor ADO knows the real number of rows. The tests for RecordCount above
    // 0 depend on that, as a server-side dynamic cursor may report -1. These properties are set
    // while the recordset is closed.
    m_rsArtikel->setCursorLocation(ado::adUseClient);
    m_rsArtikel->setCursorType(ado::adOpenDynamic);
    m_rsArtikel->setLockType(ado::adLockOptimistic);
    m_rsArtikel->setActiveConnection(gConnection);
    m_sevSuchBegriff->setText(QString());
    // There is nothing to take over until a search has found something.
    m_cmdOK->setEnabled(false);
}

// The base class handles the event first. Form_Activate then runs on every activation of the
// window, also when the user comes back from another one, not just on opening.
bool frmArtikelSearch::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return handled;
}

void frmArtikelSearch::Form_Activate()
{
    DialogLook::PointerToButton(m_cmdSearch);
}

// Text fields are emptied and number fields set to 0, chosen by each field's format. Run at the
// start of a search so that no values of the former hit remain if the new search finds nothing.
void frmArtikelSearch::clearDetails()
{
    for (CaptionEdit *field : std::as_const(m_details)) {
        PassOver([field] {
            if (field->format() == CaptionEdit::FormatText)
                field->setText(QString());
            else
                field->setValue(0.0);
        });
    }
    PassOver([this] { m_sspPicture->clearPicture(); });
}

// Runs the search as a row of separate steps, so that an error with number 5 skips the rest of its
// own step only. Any other error is reported and ends the search. The steps depend on their order:
// the recordset is closed before it is reopened, and the grid is bound only once the query is
// open.
void frmArtikelSearch::cmdSearch_Click()
{
    if (m_sevSuchBegriff->text().trimmed().isEmpty()) {
        platform::ui::MsgBox(QStringLiteral("Sie müssen einen Suchbegriff eingeben."),
                             platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
        m_sevSuchBegriff->SetFocus();
        return;
    }
    const QString term = m_sevSuchBegriff->text();
    // Held in an optional so that it can be ended early, before an error message is shown;
    // otherwise it lasts until the method returns.
    std::optional<platform::ui::Hourglass> hourglass;
    hourglass.emplace();
    const std::function<void()> steps[] = {
        [this] { clearDetails(); },
        [this] {
            // ADO refuses to open a recordset that is still open, which it is from the second
            // search on.
            if (m_rsArtikel->State() != ado::adStateClosed)
                m_rsArtikel->Close();
        },
        [this] {
            // Drawing stays off while the grid is emptied, filled and its columns are hidden. It
            // is switched on again in the binding step, or in the catch block if a step fails
            // before that.
            m_sevResult->setRedraw(false);
            m_sevResult->Clear(true);
        },
        [this, &term] {
            if (!gConnection)
                throw platform::Error(3704, QStringLiteral("frmArtikelSearch"),
                                      QStringLiteral("Die Datenbank ist nicht geöffnet."));
            const ArtikelAbfragen::Abfrage abfrage = ArtikelAbfragen::NachSuchbegriff(*gConnection, term, gSearchWildCard);
            // Set again for each search, so a connection replaced since the dialog was built is
            // picked up.
            m_rsArtikel->setActiveConnection(gConnection);
            m_rsArtikel->Open(abfrage.sql, abfrage.params);
        },
        [this] {
            // The columns are looked up only after the binding. The test for an index above 0
            // passes over names the query did not deliver.
            m_sevResult->setDataSource(m_rsArtikel);
            for (const char *column : HiddenColumns) {
                if (m_sevResult->IndexOf(QString::fromLatin1(column)) > 0)
                    m_sevResult->Column(QString::fromLatin1(column))->setVisible(false);
            }
            m_sevResult->setRedraw(true);
            // Done after the other columns are hidden, so that the name can take up the full
            // width.
            if (m_sevResult->IndexOf(QStringLiteral("Bezeichnung")) > 0)
                m_sevResult->Column(QStringLiteral("Bezeichnung"))->FillWidth();
        },
        [this] {
            if (m_rsArtikel->State() == ado::adStateOpen && m_rsArtikel->RecordCount() > 0) {
                // With hits, the focus goes to the first row, so Enter there takes it over at
                // once. Without hits, OK is disabled again and the focus returns to the search
                // field.
                m_cmdOK->setEnabled(true);
                m_sevResult->MoveFirst();
                m_sevResult->setRow(1);
                m_sevResult->setFocus();
            } else {
                m_cmdOK->setEnabled(false);
                m_sevSuchBegriff->SetFocus();
            }
        },
        [this] { m_sevSuchBegriff->setText(QString()); },
    };
    for (const auto &step : steps) {
        try {
            step();
        } catch (const platform::Error &e) {
            // Drawing may have been switched off by an earlier step and must not stay off, whether
            // the search goes on or ends.
            m_sevResult->setRedraw(true);
            hourglass.reset();
            // An invalid call is passed over; the search goes on with the next step.
            if (e.number() == 5)
                continue;
            mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikelSearch.cmdSearch_Click"));
            return;
        }
    }
}

// Fills both tabs for the row the grid has moved to. The row number passed in is not used; the
// values come from the current row of the shared recordset. With no current row the fields are
// left alone.
void frmArtikelSearch::sevResult_RowChange(int)
{
    if (!hasCurrentRow(m_rsArtikel))
        return;
    const ado::Recordset &rs = *m_rsArtikel;
    // The fields are found by object name. A name that matches none sets nothing and gives no
    // error, so a spelling mistake shows up only as an empty field.
    const auto setText = [this](const char *name, const QString &text) {
        for (CaptionEdit *field : std::as_const(m_details)) {
            if (field->objectName() == QLatin1String(name))
                field->setText(text);
        }
    };
    const auto setNumber = [this](const char *name, double value) {
        for (CaptionEdit *field : std::as_const(m_details)) {
            if (field->objectName() == QLatin1String(name))
                field->setValue(value);
        }
    };
    // Pairs of field name and column. A further text column needs an entry here and a field in
    // m_details.
    const std::pair<const char *, const char *> texts[] = {
        {"sevEAN", "EAN"},         {"sevPLU", "PLU"},         {"sevWarenGruppe", "WarenGruppe"},
        {"sevBezeichnung", "Bezeichnung"}, {"sevLangText", "LangText"}, {"sevZusatz1", "Zusatz1"},
        {"sevZusatz2", "Zusatz2"}, {"sevZusatz3", "Zusatz3"}, {"sevKonto", "Konto"},
    };
    for (const auto &[field, column] : texts)
        PassOver([&] { setText(field, textOf(rs, column)); });
    // Amount and unit share one field, separated by a blank.
    PassOver([&] {
        setText("sevMenge", GermanFormat::Format(numberOf(rs, "Menge"), u"0.0") + QLatin1Char(' ') + textOf(rs, "Einheit"));
    });
    PassOver([this] { showPicture(); });
    // Without the right for articles the purchase price is shown as 0 and not read from the row.
    PassOver([&] { setNumber("sevEKPreis", gRechte[Rechte::Artikel] ? numberOf(rs, "EKPreis") : 0.0); });
    const std::pair<const char *, const char *> prices[] = {
        {"sevVKPreis1", "VKPreis1"}, {"sevVKPreis2", "VKPreis2"}, {"sevVKPreis3", "VKPreis3"}};
    // The stored sale prices are net and are shown with tax. A price of 10.00 at a SteuerSatz of
    // 19 gives 10.00 * (19 / 100 + 1) = 11.90. The division is done in double, so the rate is not
    // cut to 0.
    for (const auto &[field, column] : prices)
        PassOver([&] { setNumber(field, numberOf(rs, column) * (numberOf(rs, "SteuerSatz") / 100 + 1)); });
    PassOver([&] { setNumber("sevSollBestand", numberOf(rs, "SollBestand")); });
    PassOver([&] { setNumber("sevIstBestand", numberOf(rs, "IstBestand")); });
}

// Ends in one of three states: no file name, a file that could not be found as a picture, or the
// picture itself. Called for every row change.
void frmArtikelSearch::showPicture()
{
    const ado::Variant fileName = m_rsArtikel->Fields(QStringLiteral("FileName")).Value();
    const QString name = mdlDezuzorurodu50::TextOf(fileName).trimmed();
    // Removed before anything is decided, so the picture of the former article never stands beside
    // the data of the new one.
    m_sspPicture->clearPicture();
    if (name.isEmpty()) {
        m_sspPicture->setCaption(QStringLiteral("Kein Artikelbild vorhanden."));
        return;
    }
    const std::optional<QString> path = mdlDezuzorurodu50::PictureInFolder(gPictureArtikelPath, name);
    if (!path) {
        m_sspPicture->setCaption(QStringLiteral("Artikelbild kann nicht angezeigt werden."));
        return;
    }
    // Takes away a message that an earlier row without a picture may have left.
    m_sspPicture->setCaption(QString());
    m_sspPicture->setPicture(*path);
}

// Adds the three extra texts to the name shown in the list, since their own columns are hidden
// there. "Hemd" with "blau", "XL" and "Baumwolle" reads "Hemd - blau, XL, Baumwolle"; with all
// three empty the name stays as it is. The detail field takes its name from the recordset and so
// shows "Hemd" alone.
void frmArtikelSearch::sevResult_RowLoaded(int, platform::ui::LoadedRow &rowObject)
{
    PassOver([&] {
        const auto text = [&](const char *column) {
            return mdlDezuzorurodu50::TextOf(rowObject.Value(QString::fromLatin1(column)));
        };
        QString suffix;
        if (!text("Zusatz1").isEmpty())
            suffix += text("Zusatz1") + QStringLiteral(", ");
        if (!text("Zusatz2").isEmpty())
            suffix += text("Zusatz2") + QStringLiteral(", ");
        if (!text("Zusatz3").isEmpty())
            suffix += text("Zusatz3");
        if (!suffix.isEmpty())
            rowObject.SetText(QStringLiteral("Bezeichnung"), text("Bezeichnung") + QStringLiteral(" - ") + suffix);
    });
}

// Puts the choice into gSuche as group and EAN joined by "|", for example "Hemden|4001". Without a
// current row the key stays empty although bOK is true; SplitKey then finds no separator and
// Choose returns no selection.
void frmArtikelSearch::cmdOK_Click()
{
    QString key;
    PassOver([&] {
        if (hasCurrentRow(m_rsArtikel))
            key = textOf(*m_rsArtikel, "WarenGruppe") + QLatin1Char('|') + textOf(*m_rsArtikel, "EAN");
    });
    gSuche.szValue = key;
    gSuche.bOK = true;
    done(QDialog::Accepted);
}

// Shows a dialog of its own. It exists only for the exec call, so the result is read from gSuche
// afterwards.
std::optional<frmArtikelSearch::Auswahl> frmArtikelSearch::Choose(QWidget *owner)
{
    return Choose([owner] {
        frmArtikelSearch(owner).exec();
        return gSuche.bOK;
    });
}

// The variant for callers that show the dialog themselves; show has to return whether the user
// confirmed. frmArtikel::FindArtikel uses it.
std::optional<frmArtikelSearch::Auswahl> frmArtikelSearch::Choose(const std::function<bool()> &show)
{
    // Both values are cleared first, so a choice from an earlier search cannot be returned again.
    gSuche.bOK = false;
    gSuche.szValue.clear();
    if (!show())
        return std::nullopt;
    // Groups and EANs holding "|" are resolved against tbArtikel by the split.
    return SplitKey(gSuche.szValue);
}

// Takes the key from cmdOK_Click apart. One "|" is unambiguous; with several, the table decides
// which of them is the separator.
std::optional<frmArtikelSearch::Auswahl> frmArtikelSearch::SplitKey(const QString &key)
{
    const qsizetype last = key.lastIndexOf(QLatin1Char('|'));
    if (last < 0)
        return std::nullopt;
    // A lookup is worth its query only for an ambiguous key, and it needs an open connection.
    // Otherwise the last "|" separates.
    if (key.count(QLatin1Char('|')) > 1 && gConnection) {
        // Tries each "|" from right to left. "A|B|12" is read first as group "A|B" with EAN "12",
        // then as group "A" with EAN "B|12". The test for at above 0 is needed because lastIndexOf
        // takes -1 as the last character, and the loop would start over.
        for (qsizetype at = last; at >= 0; at = at > 0 ? key.lastIndexOf(QLatin1Char('|'), at - 1) : -1) {
            const QString ean = key.mid(at + 1);
            std::optional<QString> gruppe;
            PassOver([&] {
                const auto row = gConnection->Execute(QStringLiteral("SELECT WarenGruppe FROM tbArtikel WHERE EAN = ?;"),
                                                      {ean});
                if (row && !row->Eof())
                    gruppe = mdlDezuzorurodu50::TextOf(row->Fields(0).Value());
            });
            // An EAN that exists is not enough: the group stored for it must equal the part on the
            // left exactly, or the next separator is tried.
            if (gruppe && *gruppe == key.left(at))
                return Auswahl{*gruppe, ean};
        }
    }
    // Also reached when no split was confirmed by the table; the EAN is then taken to hold no "|".
    return Auswahl{key.left(last), key.mid(last + 1)};
}

void frmArtikelSearch::cmdCancel_Click()
{
    gSuche.bOK = false;
    done(QDialog::Rejected);
}

// A double-click takes the current row over, but does nothing while the list is empty.
void frmArtikelSearch::sevResult_DblClick()
{
    if (m_sevResult->rowCount() > 0)
        cmdOK_Click();
}

// Enter takes the current row over like a double-click. The key is set to 0 through the reference
// before the dialog closes, so it is used up here.
void frmArtikelSearch::sevResult_KeyPress(int &keyAscii)
{
    if (keyAscii != Enter)
        return;
    keyAscii = 0;
    if (m_sevResult->rowCount() > 0)
        cmdOK_Click();
}

// Enter starts the search, which may move the focus to the grid. The key is therefore used up
// first, so that it cannot count there as well.
void frmArtikelSearch::sevSuchBegriff_KeyPress(int &keyAscii)
{
    if (keyAscii != Enter)
        return;
    keyAscii = 0;
    cmdSearch_Click();
}

// After a change of tab the focus goes back to where the user goes on working: the list if there
// are hits, else the search field. The state is tested before RecordCount, which needs an open
// recordset.
void frmArtikelSearch::sevRegister_SelectChanged(platform::ui::TabStripTab *)
{
    PassOver([this] {
        if (m_rsArtikel->State() == ado::adStateOpen && m_rsArtikel->RecordCount() > 0)
            m_sevResult->setFocus();
        else
            m_sevSuchBegriff->SetFocus();
    });
}

// Acts for the search field only, the one field of this dialog that takes input.
void frmArtikelSearch::cmdKelvane_Click()
{
    PassOver([this] {
        if (m_cmdKelvane->tag() == m_sevSuchBegriff->objectName())
            mdlDezuzorurodu50::ShowKelvaneDialog(m_sevSuchBegriff, mdlDezuzorurodu50::KelvaneDialog::Text);
    });
}
