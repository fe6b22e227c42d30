/*
 * Lets the user pick one article when a code matches several, with gSuche as both input and
 * output. The constructor builds the controls, connects the grid's signals and then runs the query
 * for gSuche.szValue. Grid and detail fields share the recordset m_rsArtikel: its current record
 * is what sevResult_RowChange displays and what cmdOK_Click takes. Confirming replaces the
 * searched code in szValue with the chosen EAN, while cancelling only clears bOK.
 */
#include "frmKasseSelectArtikel.h"

#include "articles/ArtikelAbfragen.h"
#include "common/DialogLook.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "common/PictureFile.h"

#include <AdoConstants.h>
#include <Button.h>
#include <CColor.h>
#include <CSystem.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <DataGrid.h>
#include <Field.h>
#include <Panel.h>
#include <Recordset.h>
#include <TabStrip.h>
#include <WizardPane.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

using mdlDezuzorurodu50::GetFieldValue;
using mdlDezuzorurodu50::Internal::PassOver;
using platform::ui::CaptionEdit;

// Character code of the carriage return, as the grid's KeyPress delivers it.
constexpr int Enter = 13;

QString textOf(const ado::Recordset &rs, const char *column)
{
    return mdlDezuzorurodu50::TextOf(GetFieldValue(rs.Fields(QString::fromLatin1(column))));
}

} // namespace

frmKasseSelectArtikel::frmKasseSelectArtikel(QWidget *owner)
    : QDialog(owner)
{
    using platform::ui::Button;
    setObjectName(QStringLiteral("frmKasseSelectArtikel"));
    setWindowTitle(QStringLiteral("Artikelauswahl"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Artikel auswählen..."),
        QStringLiteral("Es wurden folgende Artikel mit dieser PLU gefunden. Wählen Sie den gewünschten Artikel aus und "
                       "klicken Sie auf Übernehmen. Alternativ können Sie auch mit der ENTER Taste bestätigen."));
    m_wizPane = frame.pane;
    auto *body = new QHBoxLayout;
    frame.fields->addLayout(body, 1);
    m_sevResult = new platform::ui::DataGrid(m_wizPane);
    m_sevResult->setObjectName(QStringLiteral("sevResult"));
    m_sevResult->setCaption(QStringLiteral("Suchergebnis"));
    m_sevResult->setShowCaption(true);
    m_sevResult->setAllowEdit(false);
    m_sevResult->setAllowDelete(false);
    body->addWidget(m_sevResult, 1);

    m_sevRegister = new platform::ui::TabStrip(m_wizPane);
    m_sevRegister->setObjectName(QStringLiteral("sevRegister"));
    QWidget *page = m_sevRegister->AddTab(QStringLiteral("Info"), QStringLiteral("&Artikelinformationen"))->page();
    body->addWidget(m_sevRegister, 1);
    auto *grid = new QGridLayout(page);
    // The order of this list is a contract: sevResult_RowChange addresses the fields by position,
    // with 0 to 6 for the plain texts, 7 for quantity and unit, and 8 for the price. A new entry
    // in the middle shifts all of them.
    const std::pair<const char *, const char *> fields[] = {
        {"sevEAN", "EAN / Art-Nr"}, {"sevPLU", "Set / Buchungs-Nr"}, {"sevBezeichnung", "Bezeichnung"},
        {"sevLangText", "Langtext"}, {"sevZusatz1", "Zusatz 1"},   {"sevZusatz2", "Zusatz 2"},
        {"sevZusatz3", "Zusatz 3"}, {"sevMenge", "Menge / Einheit"}, {"sevVKPreis", "VK Preis"},
    };
    int row = 0;
    for (const auto &[name, caption] : fields) {
        auto *field = new CaptionEdit(page);
        field->setObjectName(QString::fromLatin1(name));
        field->setCaption(QString::fromUtf8(caption));
        field->setLocked(true);
        grid->addWidget(field, row++, 0);
        m_details << field;
    }
    // Position 3 is sevLangText, the long text; the last entry, sevVKPreis, gets the currency
    // format.
    m_details[3]->setMultiLine(true);
    CaptionEdit *preis = m_details.last();
    preis->setFormat(CaptionEdit::FormatCurrency);
    preis->setAlignment(1);
    preis->setText(QStringLiteral("0,00 "));
    m_sspPicture = new platform::ui::Panel(page);
    m_sspPicture->setObjectName(QStringLiteral("sspPicture"));
    m_sspPicture->setBevel(platform::ui::Panel::BevelInset);
    // After the loop row is 9, so the picture fills the second column beside all nine fields.
    grid->addWidget(m_sspPicture, 0, 1, row, 1);

    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("Über&nehmen"), false);
    m_cmdOK = buttons.ok;
    m_cmdOK->setDefault(false);
    m_cmdCancel = buttons.cancel;

    connect(m_cmdOK, &Button::clicked, this, &frmKasseSelectArtikel::cmdOK_Click);
    connect(m_cmdCancel, &Button::clicked, this, &frmKasseSelectArtikel::cmdCancel_Click);
    // Connected before LoadArtikel, so that signals the grid raises while it is being filled
    // already reach the handlers.
    connect(m_sevResult, &platform::ui::DataGrid::RowChange, this, &frmKasseSelectArtikel::sevResult_RowChange);
    connect(m_sevResult, &platform::ui::DataGrid::RowLoaded, this, &frmKasseSelectArtikel::sevResult_RowLoaded);
    connect(m_sevResult, &platform::ui::DataGrid::DblClick, this, &frmKasseSelectArtikel::sevResult_DblClick);
    connect(m_sevResult, &platform::ui::DataGrid::KeyPress, this, &frmKasseSelectArtikel::sevResult_KeyPress);

    InitGUI();
    m_rsArtikel = std::make_shared<ado::Recordset>();
    PassOver([this] {
        // Cursor, lock and connection are set on the recordset beforehand, because LoadArtikel
        // opens it with nothing but the SQL and its parameters.
        m_rsArtikel->setCursorLocation(ado::adUseClient);
        m_rsArtikel->setCursorType(ado::adOpenStatic);
        m_rsArtikel->setLockType(ado::adLockBatchOptimistic);
        m_rsArtikel->setActiveConnection(gConnection);
    });
    LoadArtikel();
    DialogLook::FinishFrame(this, owner, QSize(9000, 5400), true);
    m_sevResult->setFocus();
}

frmKasseSelectArtikel::~frmKasseSelectArtikel()
{
    PassOver([this] {
        // The recordset is still closed if the query failed to open, and then Close is not called.
        if (m_rsArtikel && m_rsArtikel->State() != ado::adStateClosed)
            m_rsArtikel->Close();
    });
}

void frmKasseSelectArtikel::InitGUI()
{
    DialogLook::ApplyColors(m_wizPane, {}, {m_cmdOK, m_cmdCancel});
    for (CaptionEdit *field : std::as_const(m_details))
        DialogLook::ApplyColors(nullptr, {field}, {});
    // The local shared pointer keeps the colours alive for the whole block, even if gColor is
    // replaced meanwhile. Without gColor the controls keep their own colours.
    if (const std::shared_ptr<VyxUtils::CColor> color = gColor) {
        PassOver([&] { color->SetSevDataGridColor(m_sevResult); });
        PassOver([&] {
            m_sevRegister->setBackColor(color->PanelBackColor());
            m_sevRegister->setBackColor2(color->BackColor());
            m_sevRegister->setForeColor(color->ButtonForeColor());
        });
        PassOver([&] {
            m_sspPicture->setBackColor(color->PanelBackColor());
            m_sspPicture->setForeColor(color->ButtonForeColor());
        });
    }
    PassOver([this] {
        const QString autosize = gSystem ? gSystem->ReadProfileString(QStringLiteral("ARTIKEL"),
                                                                      QStringLiteral("AutosizePicture"),
                                                                      gFirmenPath + QStringLiteral("Config.ini"))
                                         : QString();
        // Only the entry "1", with or without blanks around it, turns fitting on. A missing entry
        // or a missing gSystem ends at 0.
        m_sspPicture->setPictureFit(autosize.trimmed() == QLatin1String("1") ? 1 : 0);
    });
}

void frmKasseSelectArtikel::LoadArtikel()
{
    PassOver([this] {
        const ArtikelAbfragen::Abfrage abfrage = ArtikelAbfragen::NachCode(*gConnection, gSuche.szValue, true);
        m_rsArtikel->Open(abfrage.sql, abfrage.params);
        m_sevResult->setDataSource(m_rsArtikel);
        // Grid columns count from 1. All are hidden and then Bezeichnung alone is shown again, so
        // a column added to the query does not appear by itself. The hidden ones are still needed
        // for the details and the row text.
        for (int column = 1; column <= m_sevResult->columnCount(); ++column)
            m_sevResult->Column(column)->setVisible(false);
        m_sevResult->Column(QStringLiteral("Bezeichnung"))->setVisible(true);
        m_sevResult->Column(QStringLiteral("Bezeichnung"))->FillWidth();
        m_sevResult->Refresh();
        // Puts the shared cursor on the first article, so that OK has a record to take before the
        // user has moved.
        m_sevResult->MoveFirst();
    });
}

void frmKasseSelectArtikel::sevResult_RowChange(int)
{
    PassOver([this] {
        // The old picture is removed before anything else, so it cannot remain beside an article
        // that has none or when no record is current.
        m_sspPicture->clearPicture();
        m_sspPicture->setCaption(QString());
    });
    // Reading fields needs an open recordset that stands on a record; an empty result is both Eof
    // and Bof.
    if (!m_rsArtikel || m_rsArtikel->State() != ado::adStateOpen || m_rsArtikel->Eof() || m_rsArtikel->Bof())
        return;
    const ado::Recordset &rs = *m_rsArtikel;
    const char *columns[] = {"EAN", "PLU", "Bezeichnung", "LangText", "Zusatz1", "Zusatz2", "Zusatz3"};
    // Entry i of columns belongs to entry i of m_details, which holds because both lists begin
    // with the same seven fields.
    for (std::size_t i = 0; i < std::size(columns); ++i)
        PassOver([&] { m_details[qsizetype(i)]->setText(textOf(rs, columns[i])); });
    PassOver([&] { m_details[7]->setText(textOf(rs, "Menge") + QLatin1Char(' ') + textOf(rs, "Einheit")); });
    PassOver([&] {
        const double vk = GetFieldValue(rs.Fields(QStringLiteral("VKPreis1"))).toDouble();
        const double satz = GetFieldValue(rs.Fields(QStringLiteral("SteuerSatz"))).toDouble();
        // Adds the tax to the stored price: 10.00 at a rate of 19 gives 10 * (0.19 + 1) = 11.90. A
        // rate of 0 leaves the price as it is.
        m_details[8]->setValue(vk * (satz / 100 + 1));
    });
    PassOver([&] {
        const std::optional<QString> path = mdlDezuzorurodu50::PictureInFolder(gPictureArtikelPath, textOf(rs, "FileName"));
        // Without a usable picture path the panel shows a text in place of the image.
        if (path)
            m_sspPicture->setPicture(*path);
        else
            m_sspPicture->setCaption(QStringLiteral("Kein Artikelbild vorhanden"));
    });
}

// Extends the name shown in the grid by the non-empty extra texts, so that articles of the same
// name can be told apart. "Kabel" with "rot", an empty second text and "2 m" reads "Kabel - rot, 2
// m". The detail field and cmdOK_Click read the recordset and not this text.
void frmKasseSelectArtikel::sevResult_RowLoaded(int, platform::ui::LoadedRow &rowObject)
{
    PassOver([&] {
        QStringList zusaetze;
        for (const char *column : {"Zusatz1", "Zusatz2", "Zusatz3"}) {
            const QString text = mdlDezuzorurodu50::TextOf(rowObject.Value(QString::fromLatin1(column)));
            if (!text.isEmpty())
                zusaetze << text;
        }
        if (!zusaetze.isEmpty()) {
            rowObject.SetText(QStringLiteral("Bezeichnung"),
                              mdlDezuzorurodu50::TextOf(rowObject.Value(QStringLiteral("Bezeichnung")))
                                  + QStringLiteral(" - ") + zusaetze.join(QStringLiteral(", ")));
        }
    });
}

void frmKasseSelectArtikel::cmdOK_Click()
{
    PassOver([this] {
        // With no current record szValue keeps the code that was searched for.
        if (m_rsArtikel->State() == ado::adStateOpen && !m_rsArtikel->Eof() && !m_rsArtikel->Bof())
            gSuche.szValue = textOf(*m_rsArtikel, "EAN");
    });
    gSuche.bOK = true;
    done(QDialog::Accepted);
}

void frmKasseSelectArtikel::cmdCancel_Click()
{
    gSuche.bOK = false;
    done(QDialog::Rejected);
}

void frmKasseSelectArtikel::sevResult_DblClick()
{
    // A double click on an empty grid must not confirm anything.
    if (m_sevResult->rowCount() > 0)
        cmdOK_Click();
}

void frmKasseSelectArtikel::sevResult_KeyPress(int &keyAscii)
{
    if (keyAscii != Enter)
        return;
    // keyAscii is a reference, and setting it to 0 marks the key as used before the dialog closes.
    // This happens on an empty grid too, where Enter then does nothing.
    keyAscii = 0;
    if (m_sevResult->rowCount() > 0)
        cmdOK_Click();
}
