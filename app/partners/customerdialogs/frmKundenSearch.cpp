/*
 * Searches tbKunden and previews the chosen customer on three tab pages. SearchLine describes the
 * table, columns and result form to the base class KontaktSuche, and the constructor adds the
 * pages. Fields made with addPreview are tied to a column name, while clearMore and showMore look
 * after those that need their own formatting, and the picture. cmdNewKunde_Click is a second way
 * to a result: it runs the customer record dialog through gKundenDetail and hands the new number
 * back in gSuche.
 */
#include "frmKundenSearch.h"

#include "KundenSuchIndex.h"
#include "frmKundenDetail.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"
#include "common/PictureFile.h"
#include "partners/rights/Rechte.h"
#include "partners/rights/frmRechteTemp.h"

#include <AdoConstants.h>
#include <Button.h>
#include <CColor.h>
#include <CSystem.h>
#include <CaptionEdit.h>
#include <Controls.h>
#include <DataGrid.h>
#include <Error.h>
#include <Field.h>
#include <Panel.h>
#include <Recordset.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

using mdlDezuzorurodu50::GetFieldValue;
using mdlDezuzorurodu50::Internal::PassOver;
using platform::ui::Button;
using platform::ui::CaptionEdit;

namespace {

// Starts each result text: customer 1027 becomes "KUNDEN|1027". SearchLine passes it to the base
// class and cmdNewKunde_Click puts it before a new number, so both use this one constant.
const QString Praefix = QStringLiteral("KUNDEN|");

// A read-only preview field the search fills itself (not by its column's text).
CaptionEdit *ownField(QWidget *page, const char *name, const QString &caption, int format)
{
    // The page owns the field as its Qt parent, but the caller still has to place it in the page's
    // layout.
    auto *field = new CaptionEdit(page);
    field->setObjectName(QString::fromLatin1(name));
    field->setCaption(caption);
    field->setFormat(format);
    field->setLocked(true);
    field->setEnabled(false);
    return field;
}

} // namespace

// The constructor calls this to supply the base class's argument, before any member exists, so it
// must not use the dialog's state.
frmKundenSearch::Line frmKundenSearch::SearchLine()
{
    Line line;
    line.formName = QStringLiteral("frmKundenSearch");
    line.table = QStringLiteral("tbKunden");
    line.keyColumn = QStringLiteral("KundenNr");
    line.resultWord = Praefix;
    // The text columns the search text is looked for in, in the statement's order; PLZ matches
    // only at its beginning.
    for (const char *column : {"Name", "Vorname", "Firma", "Zusatz", "AnsprechPartner", "Strasse", "PLZ", "Ort", "Land",
                               "EMail"}) {
        const QString name = QString::fromLatin1(column);
        // A search for "803" therefore finds the PLZ 80331 but not 18033, while in the other
        // columns the text may stand in the middle.
        line.columns.emplace_back(name, name == QLatin1String("PLZ") ? Match::Start : Match::Anywhere);
    }
    line.shownColumns = {{QStringLiteral("KundenNr"), 800}, {QStringLiteral("Firma"), 0}, {QStringLiteral("Name"), 1500},
                         {QStringLiteral("Vorname"), 1200}};
    line.fillColumn = QStringLiteral("Firma");
    line.title = QStringLiteral("Kunde suchen...");
    line.searchCaption = QStringLiteral("Jetzt &suchen");
    line.takeOnDoubleClick = true;
    line.pointerOnActivate = true;
    line.structureScript = KundenSuchIndex::Skript();
    line.structureTable = QString::fromLatin1(KundenSuchIndex::Tabelle);
    return line;
}

KundenSuche frmKundenSearch::Statement(const QString &term, const QString &wildCard)
{
    // Uses the same description as the dialog, so a change to the searched columns reaches both.
    return Build(SearchLine(), term, wildCard);
}

std::optional<qint32> frmKundenSearch::SplitKey(const QString &result)
{
    // The optional result means that callers must handle a text that yields no number.
    return ResultNumber(result);
}

frmKundenSearch::frmKundenSearch(QWidget *owner)
    : KontaktSuche(SearchLine(), owner)
{
    // Name and Vorname share row 2, PLZ and Ort row 7. The second field of each pair has an empty
    // caption because the first one's caption names both.
    QWidget *kontakt = addTab(QStringLiteral("Kontakt"), QStringLiteral("Kontakt&informationen"));
    addPreview(kontakt, "sevKundenNr", QStringLiteral("Kunden-Nr."), "KundenNr", 0, 0, 2);
    addPreview(kontakt, "sevAnrede", QStringLiteral("Anrede"), "Anrede", 1, 0, 2);
    addPreview(kontakt, "sevName", QStringLiteral("Name / Vorname"), "Name", 2, 0);
    addPreview(kontakt, "sevVorname", QString(), "Vorname", 2, 1);
    addPreview(kontakt, "sevFirma", QStringLiteral("Firma"), "Firma", 3, 0, 2);
    addPreview(kontakt, "sevZusatz", QStringLiteral("Zusatz"), "Zusatz", 4, 0, 2);
    addPreview(kontakt, "sevAnsprechPartner", QStringLiteral("Ansprechpartner"), "AnsprechPartner", 5, 0, 2);
    addPreview(kontakt, "sevStrasse", QStringLiteral("Strasse"), "Strasse", 6, 0, 2);
    addPreview(kontakt, "sevPLZ", QStringLiteral("PLZ / Ort"), "PLZ", 7, 0);
    addPreview(kontakt, "sevOrt", QString(), "Ort", 7, 1);
    addPreview(kontakt, "sevLand", QStringLiteral("Land"), "Land", 8, 0, 2);

    QWidget *komm = addTab(QStringLiteral("Comm"), QStringLiteral("&Kommunikation && Bilder"));
    int row = 0;
    // The explicit std::tuple in the first entry gives the list its element type; the plain braced
    // entries could not supply it by themselves.
    for (const auto &[name, caption, column] :
         {std::tuple{"sevTelefon1", "Telefon 1", "Telefon1"}, {"sevTelefon2", "Telefon 2", "Telefon2"},
          {"sevTelefon3", "Telefon 3", "Telefon3"}, {"sevTelefax", "Telefax", "Telefax"},
          {"sevEMail", "e-Mail", "EMail"}, {"sevInternet", "Internet", "Internet"}})
        addPreview(komm, name, QString::fromUtf8(caption), column, row++, 0);
    m_picture = new platform::ui::Panel(komm);
    m_picture->setObjectName(QStringLiteral("sspPicture"));
    m_picture->setBevel(platform::ui::Panel::BevelInset);
    // The cast is unchecked, so addTab must give the page a QGridLayout; the same holds for the
    // Finanz page below.
    auto *kommLayout = static_cast<QGridLayout *>(komm->layout());
    // After the six fields row is 6, so the picture spans seven grid rows, 0 to 6, beside them. A
    // further field in the list extends the span by itself.
    kommLayout->addWidget(m_picture, 0, 1, row + 1, 1);
    kommLayout->setColumnStretch(1, 1);

    QWidget *finanz = addTab(QStringLiteral("Finanz"), QStringLiteral("&Finanzdaten"));
    auto *finanzLayout = static_cast<QGridLayout *>(finanz->layout());
    addPreview(finanz, "sevZahlArt", QStringLiteral("Zahlart"), "ZahlArt", 0, 0);
    // The three own fields take rows 1 to 3, between the addPreview fields in rows 0 and 4.
    m_preisGruppe = ownField(finanz, "sevPreisGruppe", QStringLiteral("Preisgruppe"), CaptionEdit::FormatText);
    finanzLayout->addWidget(m_preisGruppe, 1, 0);
    m_rabatt = ownField(finanz, "sevRabatt", QStringLiteral("Rabatt"), CaptionEdit::FormatPercent);
    m_rabatt->setAlignment(1);
    finanzLayout->addWidget(m_rabatt, 2, 0);
    m_zahlZiel = ownField(finanz, "sevZahlZiel", QStringLiteral("Zahlungsziel"), CaptionEdit::FormatNumber);
    m_zahlZiel->setDecimals(0);
    m_zahlZiel->setUnitText(QStringLiteral("Tage"));
    m_zahlZiel->setAlignment(1);
    finanzLayout->addWidget(m_zahlZiel, 3, 0);
    addPreview(finanz, "sevUstID", QStringLiteral("Ust-ID"), "UstID", 4, 0);
    m_steuerBar = new QCheckBox(finanz);
    m_steuerBar->setObjectName(QStringLiteral("chkIsSteuerBar"));
    m_steuerBar->setEnabled(false);
    m_steuerFrei = new QLabel(QStringLiteral("Steuerbare Beträge (Rechnungen werden mit Ust berechnet)"), finanz);
    m_steuerFrei->setObjectName(QStringLiteral("lblIsSteuerFrei"));
    m_steuerFrei->setWordWrap(true);
    auto *steuer = new QHBoxLayout;
    steuer->addWidget(m_steuerBar);
    steuer->addWidget(m_steuerFrei, 1);
    finanzLayout->addLayout(steuer, 5, 0);
    // The bank fields start again at row 0, in column 1 beside the payment fields.
    row = 0;
    for (const auto &[name, caption, column] :
         {std::tuple{"sevBankName", "Bank", "BankName"}, {"sevBLZ", "BLZ", "BLZ"}, {"sevKontoNr", "Konto Nr", "KontoNr"},
          {"sevIBAN", "IBAN", "IBAN"}, {"sevBIC", "BIC", "BIC"}})
        addPreview(finanz, name, QString::fromUtf8(caption), column, row++, 1);
    // ownField does not set up this focus handling. A further field made with it has to join this
    // list and the colour list below.
    for (CaptionEdit *field : {m_preisGruppe, m_rabatt, m_zahlZiel})
        hideKelvaneOnFocus(field);

    m_newKunde = new Button(QStringLiteral("Neuer &Kunde"), this);
    m_newKunde->setObjectName(QStringLiteral("cmdNewKunde"));
    // Keeps Enter from being taken by this button as the dialog's default.
    m_newKunde->setAutoDefault(false);
    addLeftButton(m_newKunde);
    connect(m_newKunde, &Button::clicked, this, &frmKundenSearch::cmdNewKunde_Click);

    // The local copy keeps the colour object alive for the whole block; without one the widgets
    // keep their default colours.
    if (const std::shared_ptr<VyxUtils::CColor> color = gColor) {
        PassOver([&] { m_newKunde->setBackColor(color->PanelBackColor()); });
        for (CaptionEdit *field : {m_preisGruppe, m_rabatt, m_zahlZiel})
            PassOver([&] { color->SetSevEingabeColor(field, 3, true); });
        PassOver([&] {
            m_picture->setBackColor(color->PanelBackColor());
            m_picture->setForeColor(color->ButtonForeColor());
        });
        PassOver([&] {
            platform::ui::SetForeColor(m_steuerFrei, color->ButtonForeColor());
            platform::ui::SetBackColor(m_steuerBar, color->PanelBackColor());
        });
    }
    // Only the value 1, with or without blanks around it, switches the fitting on; "2", an empty
    // text or a missing gSystem gives 0. The file name is appended directly, so gFirmenPath must
    // end with a separator.
    PassOver([this] {
        const QString autosize = gSystem ? gSystem->ReadProfileString(QStringLiteral("KUNDEN"),
                                                                      QStringLiteral("AutosizePicture"),
                                                                      gFirmenPath + QStringLiteral("Config.ini"))
                                         : QString();
        m_picture->setPictureFit(autosize.trimmed() == QLatin1String("1") ? 1 : 0);
    });
    m_newKunde->setEnabled(true);
    m_rabatt->setValue(0.0);
    // The 14 days stand only until clearMore sets 0 or showMore sets the customer's own value.
    m_zahlZiel->setValue(14);
    // clearMore and showMore use the member widgets without a null check, so the widgets must all
    // exist before the base class completes the setup.
    finish(owner);
}

frmKundenSearch::~frmKundenSearch() = default;

// Counterpart of showMore: a field filled there needs its reset here, or the previous customer's
// value could stay visible.
void frmKundenSearch::clearMore()
{
    PassOver([this] { m_picture->clearPicture(); });
    PassOver([this] { m_steuerBar->setChecked(false); });
    PassOver([this] { m_zahlZiel->setValue(0); });
    PassOver([this] { m_rabatt->setValue(0.0); });
    PassOver([this] { m_preisGruppe->setText(QString()); });
}

void frmKundenSearch::showMore(const ado::Recordset &rs)
{
    const auto value = [&rs](const char *column) { return GetFieldValue(rs.Fields(QString::fromLatin1(column))); };
    // The word before the value is why this field is not a plain addPreview: a stored 2 is shown
    // as "Preisgruppe 2".
    PassOver([&] { m_preisGruppe->setText(QStringLiteral("Preisgruppe ") + mdlDezuzorurodu50::TextOf(value("PreisGruppe"))); });
    PassOver([&] { m_rabatt->setValue(value("Rabatt").toDouble()); });
    PassOver([&] { m_zahlZiel->setValue(value("ZahlZiel").toDouble()); });
    // Tests for non-zero rather than for 1, so a stored -1 ticks the box too.
    PassOver([&] { m_steuerBar->setChecked(value("IsSteuerBar").toDouble() != 0); });
    PassOver([&] { showPicture(rs); });
}

void frmKundenSearch::showPicture(const ado::Recordset &rs)
{
    // Reads the raw value so that Null can be told from an empty name. Only a stored name that is
    // empty or blank gets the first message; Null goes on to the folder lookup with an empty name.
    const ado::Variant fileName = rs.Fields(QStringLiteral("FileName")).Value();
    // Clearing comes first so that the early returns below do not leave the former customer's
    // picture beside the message.
    m_picture->clearPicture();
    const QString name = fileName.isNull() ? QString() : mdlDezuzorurodu50::TextOf(fileName).trimmed();
    if (!fileName.isNull() && name.isEmpty()) {
        m_picture->setCaption(QStringLiteral("Kein Kundenbild vorhanden."));
        return;
    }
    // A bare name of a readable picture inside the customer picture folder, as the list shows it.
    const std::optional<QString> path = mdlDezuzorurodu50::PictureInFolder(gPictureKundenPath, name);
    if (!path) {
        m_picture->setCaption(QStringLiteral("Kkundenbild kann nicht angezeigt werden."));
        return;
    }
    // Removes a message left by an earlier customer before the picture is shown.
    m_picture->setCaption(QString());
    m_picture->setPicture(*path);
}

void frmKundenSearch::cmdNewKunde_Click()
{
    try {
        if (!CheckRecht(Rechte::Kunden, QStringLiteral("Kundenverwaltung..."), this))
            return;
        auto rs = std::make_shared<ado::Recordset>();
        rs->setCursorLocation(ado::adUseClient);
        // The condition is there to select no row: the dialog needs just the columns and, through
        // optimistic locking, a writable recordset to which it can add the customer.
        rs->Open(QStringLiteral("SELECT * FROM tbKunden WHERE KundenNr=0;"), gConnection, ado::adOpenDynamic,
                 ado::adLockOptimistic);
        // Starting from a fresh record drops values of an earlier call, such as bCopy or an old
        // KundenNr. bFromList stays False, so the dialog has no list to requery and no listChanged
        // callback is passed.
        gKundenDetail = KundenDetailRecord{};
        gKundenDetail.bNew = true;
        gKundenDetail.RS_Kunde = rs;
        ShowKundenDetail(this);
        // Gives up the global's reference only; rs still holds the recordset for the Close below,
        // and bOK and KundenNr remain readable.
        gKundenDetail.RS_Kunde.reset();
        PassOver([&rs] { rs->Close(); });
        // After a cancelled entry the search stays open and gSuche is untouched.
        if (!gKundenDetail.bOK)
            return;
        // gSuche is filled before done, so the result is complete when the dialog closes.
        gSuche.szValue = Praefix + QString::number(gKundenDetail.KundenNr);
        gSuche.bOK = true;
        done(QDialog::Accepted);
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmKundenSearch.cmdNewKunde_Click"));
    }
}
