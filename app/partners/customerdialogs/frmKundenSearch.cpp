#include "frmKundenSearch.h"

#include "frmKundenDetail.h"

#include "partners/KontaktSuche.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "common/PictureFile.h"
#include "common/TouchInput.h"
#include "partners/rights/Rechte.h"
#include "partners/rights/frmRechteTemp.h"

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

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStringList>
#include <QVBoxLayout>

#include <functional>

namespace {

using mdlDezuzorurodu50::GetFieldValue;
using mdlDezuzorurodu50::Internal::PassOver;
using platform::ui::Button;
using platform::ui::CaptionEdit;

constexpr int Enter = 13;
const QString Praefix = QStringLiteral("KUNDEN|");

// The text columns the search text is looked for in, in the statement's order; PLZ matches
// only at its beginning.
constexpr const char *SuchSpalten[] = {"Name", "Vorname", "Firma",  "Zusatz", "AnsprechPartner",
                                       "Strasse", "PLZ",   "Ort",    "Land",   "EMail"};

CaptionEdit *previewField(QWidget *page, const char *name, const QString &caption,
                          int format = CaptionEdit::FormatText)
{
    auto *field = new CaptionEdit(page);
    field->setObjectName(QString::fromLatin1(name));
    field->setCaption(caption);
    field->setCaptionVisible(!caption.isEmpty());
    field->setFormat(format);
    field->setLocked(true);
    field->setEnabled(false);
    return field;
}

bool hasRows(const std::shared_ptr<ado::Recordset> &rs)
{
    return rs && rs->State() == ado::adStateOpen && rs->RecordCount() > 0;
}

bool hasCurrentRow(const std::shared_ptr<ado::Recordset> &rs)
{
    return rs && rs->State() == ado::adStateOpen && !rs->Eof() && !rs->Bof();
}

} // namespace

struct frmKundenSearch::Fields
{
    std::shared_ptr<ado::Recordset> rsResult = std::make_shared<ado::Recordset>();
    VyxWizardControls::WizardPane *pane = nullptr;
    CaptionEdit *suchBegriff = nullptr;
    Button *search = nullptr;
    platform::ui::DataGrid *result = nullptr;
    platform::ui::TabStrip *register_ = nullptr;
    Button *ok = nullptr;
    Button *cancel = nullptr;
    Button *newKunde = nullptr;
    Button *kelvane = nullptr;
    // The preview's text fields with their columns; PreisGruppe, Rabatt and ZahlZiel apart.
    std::vector<std::pair<CaptionEdit *, const char *>> texts;
    CaptionEdit *preisGruppe = nullptr;
    CaptionEdit *rabatt = nullptr;
    CaptionEdit *zahlZiel = nullptr;
    QCheckBox *steuerBar = nullptr;
    QLabel *steuerFrei = nullptr;
    platform::ui::Panel *picture = nullptr;

    QList<CaptionEdit *> previewFields() const
    {
        QList<CaptionEdit *> all;
        for (const auto &[field, column] : texts)
            all << field;
        all << preisGruppe << rabatt << zahlZiel;
        return all;
    }
};

frmKundenSearch::frmKundenSearch(QWidget *owner)
    : QDialog(owner)
    , m_f(std::make_unique<Fields>())
{
    Fields &f = *m_f;
    setObjectName(QStringLiteral("frmKundenSearch"));
    setWindowTitle(QStringLiteral("Suchen"));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    f.pane = new VyxWizardControls::WizardPane(this);
    f.pane->setObjectName(QStringLiteral("wizPane"));
    f.pane->setShowHeader(true);
    f.pane->setHeaderTitle(QStringLiteral("Kunde suchen..."));
    f.pane->setHeaderDescription(QStringLiteral(
        "Geben Sie Ihren Suchbegriff ein und wählen Sie die Spalte aus, in der Sie suchen möchten. Es werden Ihnen "
        "die Suchergebnisse in der Liste angezeigt. Klicken Sie auf Übernehmen um den Eintrag auszuwählen."));
    outer->addWidget(f.pane);

    auto *page = new QVBoxLayout(f.pane);
    page->setContentsMargins(12, 10, 12, 10);
    auto *body = new QHBoxLayout;
    page->addLayout(body, 1);

    f.result = new platform::ui::DataGrid(f.pane);
    f.result->setObjectName(QStringLiteral("sevResult"));
    f.result->setCaption(QStringLiteral("Suchergebnis"));
    f.result->setShowCaption(true);
    f.result->setGridLines(true);
    f.result->setAllowColumnSort(true);
    f.result->setAllowEdit(false);
    f.result->setAllowDelete(false);
    body->addWidget(f.result, 1);

    auto *right = new QVBoxLayout;
    body->addLayout(right, 1);
    auto *searchRow = new QHBoxLayout;
    f.suchBegriff = new CaptionEdit(f.pane);
    f.suchBegriff->setObjectName(QStringLiteral("sevSuchBegriff"));
    f.suchBegriff->setCaption(QStringLiteral(" Suchbegriff"));
    searchRow->addWidget(f.suchBegriff, 1);
    f.search = new Button(QStringLiteral("Jetzt &suchen"), f.pane);
    f.search->setObjectName(QStringLiteral("cmdSearch"));
    f.search->setAutoDefault(false);
    searchRow->addWidget(f.search);
    right->addLayout(searchRow);

    f.register_ = new platform::ui::TabStrip(f.pane);
    f.register_->setObjectName(QStringLiteral("sevRegister"));
    QWidget *kontakt = f.register_->AddTab(QStringLiteral("Kontakt"), QStringLiteral("Kontakt&informationen"))->page();
    QWidget *komm = f.register_->AddTab(QStringLiteral("Comm"), QStringLiteral("&Kommunikation && Bilder"))->page();
    QWidget *finanz = f.register_->AddTab(QStringLiteral("Finanz"), QStringLiteral("&Finanzdaten"))->page();
    right->addWidget(f.register_, 1);

    auto *kontaktLayout = new QGridLayout(kontakt);
    const auto add = [&f](QWidget *on, const char *name, const char *caption, const char *column) {
        CaptionEdit *field = previewField(on, name, QString::fromUtf8(caption));
        f.texts.emplace_back(field, column);
        return field;
    };
    kontaktLayout->addWidget(add(kontakt, "sevKundenNr", "Kunden-Nr.", "KundenNr"), 0, 0, 1, 2);
    kontaktLayout->addWidget(add(kontakt, "sevAnrede", "Anrede", "Anrede"), 1, 0, 1, 2);
    kontaktLayout->addWidget(add(kontakt, "sevName", "Name / Vorname", "Name"), 2, 0);
    kontaktLayout->addWidget(add(kontakt, "sevVorname", "", "Vorname"), 2, 1);
    kontaktLayout->addWidget(add(kontakt, "sevFirma", "Firma", "Firma"), 3, 0, 1, 2);
    kontaktLayout->addWidget(add(kontakt, "sevZusatz", "Zusatz", "Zusatz"), 4, 0, 1, 2);
    kontaktLayout->addWidget(add(kontakt, "sevAnsprechPartner", "Ansprechpartner", "AnsprechPartner"), 5, 0, 1, 2);
    kontaktLayout->addWidget(add(kontakt, "sevStrasse", "Strasse", "Strasse"), 6, 0, 1, 2);
    kontaktLayout->addWidget(add(kontakt, "sevPLZ", "PLZ / Ort", "PLZ"), 7, 0);
    kontaktLayout->addWidget(add(kontakt, "sevOrt", "", "Ort"), 7, 1);
    kontaktLayout->addWidget(add(kontakt, "sevLand", "Land", "Land"), 8, 0, 1, 2);
    kontaktLayout->setRowStretch(9, 1);

    auto *kommLayout = new QGridLayout(komm);
    int row = 0;
    for (const auto &[name, caption, column] :
         {std::tuple{"sevTelefon1", "Telefon 1", "Telefon1"}, {"sevTelefon2", "Telefon 2", "Telefon2"},
          {"sevTelefon3", "Telefon 3", "Telefon3"}, {"sevTelefax", "Telefax", "Telefax"},
          {"sevEMail", "e-Mail", "EMail"}, {"sevInternet", "Internet", "Internet"}})
        kommLayout->addWidget(add(komm, name, caption, column), row++, 0);
    f.picture = new platform::ui::Panel(komm);
    f.picture->setObjectName(QStringLiteral("sspPicture"));
    f.picture->setBevel(platform::ui::Panel::BevelInset);
    kommLayout->addWidget(f.picture, 0, 1, row + 1, 1);
    kommLayout->setColumnStretch(1, 1);
    kommLayout->setRowStretch(row, 1);

    auto *finanzLayout = new QGridLayout(finanz);
    finanzLayout->addWidget(add(finanz, "sevZahlArt", "Zahlart", "ZahlArt"), 0, 0);
    f.preisGruppe = previewField(finanz, "sevPreisGruppe", QStringLiteral("Preisgruppe"));
    finanzLayout->addWidget(f.preisGruppe, 1, 0);
    f.rabatt = previewField(finanz, "sevRabatt", QStringLiteral("Rabatt"), CaptionEdit::FormatPercent);
    f.rabatt->setAlignment(1);
    finanzLayout->addWidget(f.rabatt, 2, 0);
    f.zahlZiel = previewField(finanz, "sevZahlZiel", QStringLiteral("Zahlungsziel"), CaptionEdit::FormatNumber);
    f.zahlZiel->setDecimals(0);
    f.zahlZiel->setUnitText(QStringLiteral("Tage"));
    f.zahlZiel->setAlignment(1);
    finanzLayout->addWidget(f.zahlZiel, 3, 0);
    finanzLayout->addWidget(add(finanz, "sevUstID", "Ust-ID", "UstID"), 4, 0);
    f.steuerBar = new QCheckBox(finanz);
    f.steuerBar->setObjectName(QStringLiteral("chkIsSteuerBar"));
    f.steuerBar->setEnabled(false);
    f.steuerFrei = new QLabel(QStringLiteral("Steuerbare Beträge (Rechnungen werden mit Ust berechnet)"), finanz);
    f.steuerFrei->setObjectName(QStringLiteral("lblIsSteuerFrei"));
    f.steuerFrei->setWordWrap(true);
    auto *steuer = new QHBoxLayout;
    steuer->addWidget(f.steuerBar);
    steuer->addWidget(f.steuerFrei, 1);
    finanzLayout->addLayout(steuer, 5, 0);
    row = 0;
    for (const auto &[name, caption, column] :
         {std::tuple{"sevBankName", "Bank", "BankName"}, {"sevBLZ", "BLZ", "BLZ"}, {"sevKontoNr", "Konto Nr", "KontoNr"},
          {"sevIBAN", "IBAN", "IBAN"}, {"sevBIC", "BIC", "BIC"}})
        finanzLayout->addWidget(add(finanz, name, caption, column), row++, 1);
    finanzLayout->setRowStretch(6, 1);

    auto *rule = new QFrame(f.pane);
    rule->setObjectName(QStringLiteral("fraLine"));
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    page->addWidget(rule);
    auto *buttons = new QHBoxLayout;
    f.kelvane = DialogLook::AddKelvaneButton(this);
    f.newKunde = new Button(QStringLiteral("Neuer &Kunde"), f.pane);
    f.newKunde->setObjectName(QStringLiteral("cmdNewKunde"));
    f.newKunde->setAutoDefault(false);
    buttons->addWidget(f.newKunde);
    buttons->addStretch(1);
    f.ok = new Button(QStringLiteral("Über&nehmen"), f.pane);
    f.ok->setObjectName(QStringLiteral("cmdOK"));
    f.ok->setAutoDefault(false);
    f.cancel = new Button(QStringLiteral("A&bbrechen"), f.pane);
    f.cancel->setObjectName(QStringLiteral("cmdCancel"));
    f.cancel->setAutoDefault(false);
    f.cancel->setCancel(true);
    buttons->addWidget(f.ok);
    buttons->addWidget(f.cancel);
    page->addLayout(buttons);

    setTabOrder(f.suchBegriff, f.search);
    setTabOrder(f.search, f.ok);
    setTabOrder(f.ok, f.result);
    setTabOrder(f.result, f.cancel);

    connect(f.search, &Button::clicked, this, &frmKundenSearch::cmdSearch_Click);
    connect(f.ok, &Button::clicked, this, &frmKundenSearch::cmdOK_Click);
    connect(f.cancel, &Button::clicked, this, &frmKundenSearch::cmdCancel_Click);
    connect(f.newKunde, &Button::clicked, this, &frmKundenSearch::cmdNewKunde_Click);
    connect(f.kelvane, &Button::clicked, this, &frmKundenSearch::cmdKelvane_Click);
    connect(f.suchBegriff, &CaptionEdit::KeyPress, this, [this](int &keyAscii) {
        if (keyAscii != Enter)
            return;
        keyAscii = 0;
        cmdSearch_Click();
    });
    connect(f.suchBegriff, &CaptionEdit::GotFocus, this,
            [this] { mdlDezuzorurodu50::ShowKelvaneButton(m_f->kelvane, m_f->suchBegriff); });
    connect(f.suchBegriff, &CaptionEdit::InputRequest, this, [this] {
        m_f->kelvane->setTag(m_f->suchBegriff->objectName());
        cmdKelvane_Click();
    });
    const auto hideKelvane = [this] { mdlDezuzorurodu50::HideKelvaneButton(m_f->kelvane, this); };
    for (Button *button : {f.search, f.ok, f.cancel, f.newKunde})
        connect(button, &Button::GotFocus, this, hideKelvane);
    connect(f.result, &platform::ui::DataGrid::GotFocus, this, hideKelvane);
    connect(f.register_, &platform::ui::TabStrip::GotFocus, this, hideKelvane);
    for (CaptionEdit *field : f.previewFields())
        connect(field, &CaptionEdit::GotFocus, this, hideKelvane);
    connect(f.result, &platform::ui::DataGrid::RowChange, this, [this](int) { sevResult_RowChange(); });
    connect(f.result, &platform::ui::DataGrid::DblClick, this, [this] {
        if (m_f->result->rowCount() > 0)
            cmdOK_Click();
    });
    connect(f.result, &platform::ui::DataGrid::KeyPress, this, [this](int &keyAscii) {
        if (keyAscii != Enter)
            return;
        keyAscii = 0;
        if (m_f->result->rowCount() > 0)
            cmdOK_Click();
    });
    connect(f.register_, &platform::ui::TabStrip::SelectChanged, this, &frmKundenSearch::sevRegister_SelectChanged);

    Form_Load();
    DialogLook::FinishFrame(this, owner, QSize(11145, 6945), true);
    f.suchBegriff->SetFocus();
}

frmKundenSearch::~frmKundenSearch()
{
    PassOver([this] {
        if (m_f->rsResult->State() != ado::adStateClosed)
            m_f->rsResult->Close();
    });
}

std::optional<qint32> frmKundenSearch::SplitKey(const QString &result)
{
    return KontaktSuche::ResultNumber(result);
}

const std::shared_ptr<ado::Recordset> &frmKundenSearch::RS_Result() const
{
    return m_f->rsResult;
}

void frmKundenSearch::Form_Load()
{
    Fields &f = *m_f;
    const std::shared_ptr<VyxUtils::CColor> color = gColor;
    if (color) {
        PassOver([&] {
            f.pane->setHeaderBackColor(color->TitleBackColor());
            f.pane->setForeColor(color->ForeColor());
            f.pane->setBackColor(color->PanelBackColor());
        });
        PassOver([&] {
            f.register_->setBackColor(color->PanelBackColor());
            f.register_->setBackColor2(color->BackColor());
            f.register_->setForeColor(color->ButtonForeColor());
        });
        PassOver([&] { color->SetSevDataGridColor(f.result); });
        for (Button *button : {f.kelvane, f.cancel, f.ok, f.search, f.newKunde})
            PassOver([&] { button->setBackColor(color->PanelBackColor()); });
        PassOver([&] { color->SetSevEingabeColor(f.suchBegriff, 3, true); });
        for (CaptionEdit *field : f.previewFields())
            PassOver([&] { color->SetSevEingabeColor(field, 3, true); });
        PassOver([&] {
            f.picture->setBackColor(color->PanelBackColor());
            f.picture->setForeColor(color->ButtonForeColor());
        });
        PassOver([&] {
            platform::ui::SetForeColor(f.steuerFrei, color->ButtonForeColor());
            platform::ui::SetBackColor(f.steuerBar, color->PanelBackColor());
        });
    }
    f.kelvane->hide();
    PassOver([&] {
        const QString autosize = gSystem ? gSystem->ReadProfileString(QStringLiteral("KUNDEN"),
                                                                      QStringLiteral("AutosizePicture"),
                                                                      gFirmenPath + QStringLiteral("Config.ini"))
                                         : QString();
        f.picture->setPictureFit(autosize.trimmed() == QLatin1String("1") ? 1 : 0);
    });
    f.newKunde->setEnabled(true);
    f.rabatt->setValue(0.0);
    f.zahlZiel->setValue(14);
    f.rsResult->setCursorLocation(ado::adUseClient);
    f.rsResult->setCursorType(ado::adOpenDynamic);
    f.rsResult->setLockType(ado::adLockOptimistic);
    f.rsResult->setActiveConnection(gConnection);
    f.ok->setEnabled(false);
}

bool frmKundenSearch::event(QEvent *event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return handled;
}

void frmKundenSearch::Form_Activate()
{
    DialogLook::PointerToButton(m_f->search);
}

void frmKundenSearch::clearPreview()
{
    Fields &f = *m_f;
    for (const auto &[field, column] : f.texts)
        PassOver([field] { field->setText(QString()); });
    PassOver([&] { f.picture->clearPicture(); });
    PassOver([&] { f.steuerBar->setChecked(false); });
    PassOver([&] { f.zahlZiel->setValue(0); });
    PassOver([&] { f.rabatt->setValue(0.0); });
    PassOver([&] { f.preisGruppe->setText(QString()); });
}

KundenSuche frmKundenSearch::Statement(const QString &term, const QString &wildCard)
{
    KundenSuche s;
    s.sql = QStringLiteral("SELECT * FROM tbKunden WHERE ");
    if (GermanFormat::IsNumeric(term)) {
        s.sql += QStringLiteral("(KundenNr=?) OR ");
        s.params.push_back(GermanFormat::CDbl(term).value_or(0));
    }
    QStringList conditions;
    for (const char *column : SuchSpalten) {
        const QString name = QString::fromLatin1(column);
        conditions << QLatin1Char('(') + name + QStringLiteral(" LIKE ?)");
        s.params.push_back(name == QLatin1String("PLZ") ? term + wildCard : wildCard + term + wildCard);
    }
    s.sql += conditions.join(QStringLiteral(" OR ")) + QStringLiteral(" ORDER BY KundenNr ASC;");
    return s;
}

void frmKundenSearch::cmdSearch_Click()
{
    Fields &f = *m_f;
    if (f.suchBegriff->text().trimmed().isEmpty()) {
        platform::ui::MsgBox(QStringLiteral("Sie müssen einen Suchbegriff eingeben."),
                             platform::ui::vbOKOnly | platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
        f.suchBegriff->SetFocus();
        return;
    }
    const QString term = f.suchBegriff->text();
    std::optional<platform::ui::Hourglass> hourglass;
    hourglass.emplace();
    const std::function<void()> steps[] = {
        [this] { clearPreview(); },
        [&f] {
            if (f.rsResult->State() != ado::adStateClosed)
                f.rsResult->Close();
        },
        [&f] {
            f.result->setRedraw(false);
            f.result->Clear(true);
        },
        [&f, &term] {
            if (!gConnection)
                throw platform::Error(3704, QStringLiteral("frmKundenSearch"),
                                      QStringLiteral("Die Datenbank ist nicht geöffnet."));
            const KundenSuche s = Statement(term, gSearchWildCard);
            f.rsResult->setActiveConnection(gConnection);
            f.rsResult->Open(s.sql, s.params);
            f.result->setDataSource(f.rsResult);
        },
        [&f] {
            for (int i = 1; i <= f.result->columnCount(); ++i)
                f.result->Column(i)->setVisible(false);
            for (const auto &[column, width] :
                 {std::pair{"KundenNr", 800}, {"Firma", 0}, {"Name", 1500}, {"Vorname", 1200}}) {
                platform::ui::GridColumn *shown = f.result->Column(QString::fromLatin1(column));
                shown->setVisible(true);
                if (width > 0)
                    shown->setWidth(width);
            }
            f.result->setRedraw(true);
            f.result->Column(QStringLiteral("Firma"))->FillWidth();
        },
        [this, &f] {
            if (hasRows(f.rsResult)) {
                f.ok->setEnabled(true);
                f.result->MoveFirst();
                f.result->setRow(1);
                sevResult_RowChange();
                f.result->setFocus();
            } else {
                f.ok->setEnabled(false);
                f.suchBegriff->SetFocus();
            }
        },
        [&f] { f.suchBegriff->setText(QString()); },
    };
    for (const auto &step : steps) {
        try {
            step();
        } catch (const platform::Error &e) {
            f.result->setRedraw(true);
            hourglass.reset();
            // An invalid call is passed over; the search goes on with the next step.
            if (e.number() == 5) {
                hourglass.emplace();
                continue;
            }
            mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKundenSearch.cmdSearch_Click"));
            return;
        }
    }
}

void frmKundenSearch::sevResult_RowChange()
{
    Fields &f = *m_f;
    if (!hasCurrentRow(f.rsResult))
        return;
    const ado::Recordset &rs = *f.rsResult;
    const auto value = [&rs](const char *column) { return GetFieldValue(rs.Fields(QString::fromLatin1(column))); };
    for (const auto &[field, column] : f.texts)
        PassOver([&] { field->setText(mdlDezuzorurodu50::TextOf(value(column))); });
    PassOver([&] { f.preisGruppe->setText(QStringLiteral("Preisgruppe ") + mdlDezuzorurodu50::TextOf(value("PreisGruppe"))); });
    PassOver([&] { f.rabatt->setValue(value("Rabatt").toDouble()); });
    PassOver([&] { f.zahlZiel->setValue(value("ZahlZiel").toDouble()); });
    PassOver([&] { f.steuerBar->setChecked(value("IsSteuerBar").toDouble() != 0); });
    PassOver([&] { showPicture(); });
}

void frmKundenSearch::showPicture()
{
    Fields &f = *m_f;
    const ado::Variant fileName = f.rsResult->Fields(QStringLiteral("FileName")).Value();
    f.picture->clearPicture();
    const QString name = fileName.isNull() ? QString() : mdlDezuzorurodu50::TextOf(fileName).trimmed();
    if (!fileName.isNull() && name.isEmpty()) {
        f.picture->setCaption(QStringLiteral("Kein Kundenbild vorhanden."));
        return;
    }
    // A bare name of a readable picture inside the customer picture folder, as the list shows it.
    const std::optional<QString> path = mdlDezuzorurodu50::PictureInFolder(gPictureKundenPath, name);
    if (!path) {
        f.picture->setCaption(QStringLiteral("Kkundenbild kann nicht angezeigt werden."));
        return;
    }
    f.picture->setCaption(QString());
    f.picture->setPicture(*path);
}

void frmKundenSearch::cmdOK_Click()
{
    PassOver([this] {
        if (hasCurrentRow(m_f->rsResult))
            gSuche.szValue = Praefix + mdlDezuzorurodu50::TextOf(m_f->rsResult->Fields(QStringLiteral("KundenNr")).Value());
    });
    gSuche.bOK = true;
    done(QDialog::Accepted);
}

void frmKundenSearch::cmdCancel_Click()
{
    gSuche.bOK = false;
    done(QDialog::Rejected);
}

void frmKundenSearch::cmdNewKunde_Click()
{
    try {
        if (!CheckRecht(Rechte::Kunden, QStringLiteral("Kundenverwaltung..."), this))
            return;
        auto rs = std::make_shared<ado::Recordset>();
        rs->setCursorLocation(ado::adUseClient);
        rs->Open(QStringLiteral("SELECT * FROM tbKunden WHERE KundenNr=0;"), gConnection, ado::adOpenDynamic,
                 ado::adLockOptimistic);
        gKundenDetail = KundenDetailRecord{};
        gKundenDetail.bNew = true;
        gKundenDetail.RS_Kunde = rs;
        ShowKundenDetail(this);
        gKundenDetail.RS_Kunde.reset();
        PassOver([&rs] { rs->Close(); });
        if (!gKundenDetail.bOK)
            return;
        gSuche.szValue = Praefix + QString::number(gKundenDetail.KundenNr);
        gSuche.bOK = true;
        done(QDialog::Accepted);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKundenSearch.cmdNewKunde_Click"));
    }
}

void frmKundenSearch::sevRegister_SelectChanged(platform::ui::TabStripTab *)
{
    PassOver([this] {
        if (hasRows(m_f->rsResult))
            m_f->result->setFocus();
        else
            m_f->suchBegriff->SetFocus();
    });
}

void frmKundenSearch::cmdKelvane_Click()
{
    PassOver([this] {
        if (gKelvane && m_f->kelvane->tag() == m_f->suchBegriff->objectName())
            mdlDezuzorurodu50::ShowKelvaneDialog(m_f->suchBegriff, mdlDezuzorurodu50::KelvaneDialog::Text);
    });
}
