/*
 * Runs the modal form in which one article of a stock-taking is created or edited, and saves it
 * into the article recordset owned by the stock-taking window. The global gInventurArtikel is both
 * input and result: the constructor already reads it through Form_Load, so the caller must fill it
 * before constructing the dialog. For an existing article, the load keeps beside each displayed
 * text the stored value it came from, and the save uses that pair to tell typed input from values
 * that were merely shown. Prices are shown gross but stored net, so the tax rate takes part in
 * both directions. The save checks the required fields, then writes the row, its edited mark and
 * the removal of a settled reading in one transaction, and reports success only after the commit.
 */
#include "frmInventurArtikel.h"
#include "frmInventur.h"
#include "frmInventurAssistent.h"

#include "common/DialogLook.h"
#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/PassOver_p.h"

#include <AdoConstants.h>
#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <Currency.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Recordset.h>
#include <TabStrip.h>
#include <Windows.h>
#include <WizardPane.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using mdlDezuzorurodu50::Internal::PassOver;

namespace {

namespace ui = platform::ui;
using Edit = ui::CaptionEdit;

// Preset for both unit fields; for an existing article the loaded units replace it.
const QString Stueck = QStringLiteral("Stück");

// A price as the money columns keep it: four decimals.
Currency money(const ado::Variant &value)
{
    // Null and empty both become zero here, so this comparison cannot tell a missing price from a
    // price of 0. The save therefore compares the null state separately.
    return value.isNull() || value.isEmpty() ? Currency() : value.toCurrency();
}

} // namespace

// Builds the controls from top to bottom in the order in which they are to appear, then loads the
// data. The window is kept as a reference, so it must outlive the dialog.
frmInventurArtikel::frmInventurArtikel(frmInventur &window, QWidget *parent)
    : QDialog(parent)
    , m_window(window)
{
    setObjectName(QStringLiteral("frmInventurArtikel"));
    setWindowTitle(QStringLiteral("Artikel"));
    const DialogLook::Frame frame = DialogLook::BuildFrame(
        this, QStringLiteral("Artikel anlegen..."),
        QStringLiteral("Geben Sie die Stammdaten für diesen Artikel ein. Nach Abschluss der Inventur wird dieser Artikel "
                       "automatisch in Ihr Kassensystem mit den vorgegebenen Werten eingepflegt."));
    m_wizPane = frame.pane;
    // Appends a finished field to the vertical layout and hands it back, so creating, placing and
    // storing a control fit in one line. Fields that share a row are created without it and go
    // into a row layout instead.
    const auto place = [&](Edit *edit) {
        frame.fields->addWidget(edit);
        return edit;
    };
    m_sevEAN = place(field("sevEAN", QStringLiteral("EAN / Art-Nr"), 30));
    // The code identifies the article and cannot be typed here: a new row takes it from the
    // record, and an edited row keeps its own.
    m_sevEAN->setEnabled(false);
    m_sevEAN->setAlignment(Qt::AlignHCenter);
    m_sevWarenGruppe = place(field("sevWarenGruppe", QStringLiteral("Warengruppe"), 50));
    m_sevWarenGruppe->setListStyle(Edit::ListEditable);
    m_sevBezeichnung = place(field("sevBezeichnung", QStringLiteral("Bezeichnung"), 100));
    m_sevLangText = place(field("sevLangText", QStringLiteral("Langtext"), 5000));
    m_sevLangText->setMultiLine(true);
    for (int i = 0; i < 3; ++i) {
        // The temporary Latin-1 buffer lives until the end of the whole statement, and field
        // copies the name into a QString, so the pointer is not used after the buffer is gone.
        m_sevZusatz[i] = place(field(QStringLiteral("sevZusatz%1").arg(i + 1).toLatin1().constData(),
                                     QStringLiteral("Zusatz %1").arg(i + 1), 50));
    }
    auto *mengeRow = new QHBoxLayout;
    m_sevMenge = field("sevMenge", QStringLiteral("Menge / Einheit"), 12);
    m_sevEinheit = field("sevEinheit", QString(), 20);
    m_sevEinheit->setListStyle(Edit::ListEditable);
    mengeRow->addWidget(m_sevMenge, 2);
    mengeRow->addWidget(m_sevEinheit, 1);
    frame.fields->addLayout(mengeRow);
    auto *veRow = new QHBoxLayout;
    m_sevVEEinheit = field("sevVEEinheit", QStringLiteral("Verpackungseinheit"), 20);
    m_sevVEEinheit->setListStyle(Edit::ListEditable);
    m_sevVEMenge = field("sevVEMenge", QStringLiteral("a"), 12);
    veRow->addWidget(m_sevVEEinheit, 2);
    veRow->addWidget(m_sevVEMenge, 1);
    frame.fields->addLayout(veRow);
    for (Edit *number : {m_sevMenge, m_sevVEMenge}) {
        number->setFormat(Edit::FormatNumber);
        number->setDecimals(2);
        number->setAlignment(Qt::AlignRight);
        // Zero is only a starting value: the save refuses a quantity of 0 in either field, so a
        // new article needs both filled in.
        number->setValue(0.0);
    }

    m_sevRegister = new ui::TabStrip(m_wizPane);
    m_sevRegister->setObjectName(QStringLiteral("sevRegister"));
    QWidget *page = m_sevRegister->AddTab(QStringLiteral("Preise"), QStringLiteral("Preise && Lager"))->page();
    auto *prices = new QVBoxLayout(page);
    m_lblInfo = new QLabel(QStringLiteral("Geben Sie den aktuellen Steuersatz, EK Preis und VK Preise für diesen Artikel ein."),
                           page);
    m_lblInfo->setObjectName(QStringLiteral("lblInfo"));
    m_lblInfo->setWordWrap(true);
    prices->addWidget(m_lblInfo);
    // Price fields belong to the tab's page and its layout, not to the pane, which is why they are
    // not made with field.
    const auto priceField = [&](const char *name, const QString &caption, int format, int maxLength) {
        auto *edit = new Edit(page);
        edit->setObjectName(QLatin1String(name));
        edit->setCaption(caption);
        edit->setFormat(format);
        edit->setMaxLength(maxLength);
        prices->addWidget(edit);
        return edit;
    };
    m_sevSteuerSatz = priceField("sevSteuerSatz", QStringLiteral("Steuersatz"), Edit::FormatPercent, 5);
    m_sevEKPreis = priceField("sevEKPreis", QStringLiteral("EK Preis Netto"), Edit::FormatCurrency, 12);
    for (int i = 0; i < 3; ++i) {
        m_sevVKPreis[i] = priceField(QStringLiteral("sevVKPreis%1").arg(i + 1).toLatin1().constData(),
                                     QStringLiteral("VK Preis %1 Brutto").arg(i + 1), Edit::FormatCurrency, 12);
    }
    // Unlike the quantities, prices may stay at 0; the save does not check them.
    for (Edit *price : {m_sevEKPreis, m_sevVKPreis[0], m_sevVKPreis[1], m_sevVKPreis[2]})
        price->setValue(0.0);
    frame.fields->addWidget(m_sevRegister);

    const DialogLook::Buttons buttons = DialogLook::AddButtons(frame, QStringLiteral("S&peichern"), false);
    m_cmdOK = buttons.ok;
    m_cmdCancel = buttons.cancel;
    m_cmdCancel->setText(QStringLiteral("A&bbrechen"));
    // With both switched off, pressing Enter in an input field does not trigger this button and
    // save a half-filled form.
    m_cmdOK->setAutoDefault(false);
    m_cmdOK->setDefault(false);
    connect(m_cmdOK, &QPushButton::clicked, this, &frmInventurArtikel::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmInventurArtikel::cmdCancel_Click);
    DialogLook::FinishFrame(this, parent, QSize(11415, 6585), true);
    // Has to come last, since loading writes into nearly every control created above.
    Form_Load();
}

frmInventurArtikel::~frmInventurArtikel() = default;

// Creates a field on the pane but leaves placing it in a layout to the caller. The name is needed
// only during the call.
Edit *frmInventurArtikel::field(const char *name, const QString &caption, int maxLength)
{
    auto *edit = new Edit(m_wizPane);
    edit->setObjectName(QLatin1String(name));
    edit->setCaption(caption);
    edit->setMaxLength(maxLength);
    return edit;
}

// The order matters: InitGUI writes presets for group, units and tax rate, so the stored article
// must be loaded after it. The other way round, the presets would replace the article's values,
// and the changed texts would count as user input on save.
void frmInventurArtikel::Form_Load()
{
    m_sevEAN->setText(gInventurArtikel.EAN);
    LoadWarenGruppen();
    LoadEinheiten();
    LoadVEEinheiten();
    InitGUI();
    if (!gInventurArtikel.bNew)
        LoadArtikelDaten();
}

// Offers the values already in use in one column of the article master as suggestions. Grouping
// yields each value once, in ascending order. The column name becomes part of the statement's
// text, so callers pass fixed column names.
void frmInventurArtikel::fillList(Edit *list, const char *column)
{
    list->ClearList();
    PassOver([&] {
        const auto rows = gConnection->Execute(
            QStringLiteral("SELECT %1 FROM tbArtikel GROUP BY %1 ORDER BY %1 ASC;").arg(QLatin1String(column)));
        for (; rows && !rows->Eof(); rows->MoveNext()) {
            const ado::Variant value = rows->Fields(0).Value();
            // Articles without a value form a group of their own with a null key, which would be
            // no useful suggestion.
            if (!value.isNull())
                list->AddItem(value.toString());
        }
    });
}

void frmInventurArtikel::LoadWarenGruppen()
{
    fillList(m_sevWarenGruppe, "WarenGruppe");
}

void frmInventurArtikel::LoadEinheiten()
{
    fillList(m_sevEinheit, "Einheit");
}

void frmInventurArtikel::LoadVEEinheiten()
{
    fillList(m_sevVEEinheit, "VEEinheit");
}

// Applies colours, captions and presets. It does not look at bNew, so the presets are set for an
// existing article too and are then overwritten by the load.
void frmInventurArtikel::InitGUI()
{
    QList<Edit *> fields{m_sevEAN,    m_sevWarenGruppe, m_sevBezeichnung, m_sevLangText, m_sevZusatz[0],
                         m_sevZusatz[1], m_sevZusatz[2], m_sevMenge,     m_sevEinheit,  m_sevVEEinheit,
                         m_sevSteuerSatz, m_sevEKPreis,  m_sevVKPreis[0], m_sevVKPreis[1], m_sevVKPreis[2]};
    // Without a colour object the controls keep their standard look; the captions and presets
    // below do not depend on it.
    if (const std::shared_ptr<VyxUtils::CColor> color = gColor) {
        DialogLook::ApplyColors(m_wizPane, {}, {m_cmdOK, m_cmdCancel}, {m_lblInfo});
        PassOver([&] { m_sevRegister->setBackColor(color->PanelBackColor()); });
        PassOver([&] { m_sevRegister->setBackColor2(color->BackColor()); });
        PassOver([&] { m_sevRegister->setForeColor(color->ButtonForeColor()); });
        for (Edit *edit : std::as_const(fields))
            PassOver([&] { color->SetSevEingabeColor(edit, 1, true); });
        PassOver([&] { color->SetSevEingabeColor(m_sevVEMenge, 1, false); });
    }
    // The captions follow the user's names of the grid's columns.
    const struct
    {
        Edit *edit;
        const char *column;
    } captions[] = {{m_sevEAN, "EAN"},         {m_sevWarenGruppe, "WarenGruppe"}, {m_sevBezeichnung, "Bezeichnung"},
                    {m_sevLangText, "LangText"}, {m_sevZusatz[0], "Zusatz1"},     {m_sevZusatz[1], "Zusatz2"},
                    {m_sevZusatz[2], "Zusatz3"}, {m_sevVEEinheit, "VEEinheit"}};
    ui::DataGrid *grid = m_window.sevArtikel();
    for (const auto &c : captions) {
        PassOver([&] {
            if (grid->IndexOf(QLatin1String(c.column)) > 0)
                c.edit->setCaption(grid->Column(QLatin1String(c.column))->caption());
        });
    }
    PassOver([&] {
        // One caption covers two fields, so it is replaced only if the grid has both columns;
        // otherwise the built-in text stays.
        if (grid->IndexOf(QStringLiteral("Menge")) > 0 && grid->IndexOf(QStringLiteral("Einheit")) > 0)
            m_sevMenge->setCaption(grid->Column(QStringLiteral("Menge"))->caption() + QStringLiteral(" / ")
                                   + grid->Column(QStringLiteral("Einheit"))->caption());
    });
    m_sevVEMenge->setVisible(true);
    m_sevVEEinheit->setVisible(true);
    m_sevEinheit->setText(Stueck);
    m_sevVEEinheit->setText(Stueck);
    m_sevWarenGruppe->setText(gInventurArtikel.WarenGruppe);
    // The full tax rate is the preset, taken from the colour object if there is one and from the
    // global otherwise.
    m_sevSteuerSatz->setValue(gColor ? gColor->FullSteuerSatz() : gFullSteuerSatz);
}

// Fills the fields from the window's current row and records in m_loaded what was shown and what
// was stored. For a new article this does not run, m_loaded stays empty, and every field counts as
// typed.
void frmInventurArtikel::LoadArtikelDaten()
{
    try {
        const std::shared_ptr<ado::Recordset> rs = m_window.RS_InventurArtikel();
        // Thrown rather than returned, so that a missing row is reported through the same handler
        // as a database error.
        if (!rs || rs->Eof() || rs->Bof())
            throw platform::Error(3021, QStringLiteral("frmInventurArtikel"),
                                  QStringLiteral("Es ist kein Artikel ausgewählt."));
        const auto stored = [&rs](const char *column) { return rs->Fields(QLatin1String(column)).Value(); };
        const auto show = [&](Edit *edit, const char *column, bool number) {
            const ado::Variant value = stored(column);
            // A null number is displayed as 0, but the null itself is remembered below and written
            // back if the field is left alone.
            if (number)
                edit->setValue(value.isNull() ? ado::Variant(0.0) : value);
            else
                edit->setText(mdlDezuzorurodu50::TextOf(value));
            // The text is read back from the control after setting it, so it already has the
            // control's own formatting. Comparing with the raw value instead could make formatting
            // look like an edit.
            m_loaded.insert(edit, Loaded{edit->text(), value});
        };
        show(m_sevEAN, "EAN", false);
        show(m_sevWarenGruppe, "WarenGruppe", false);
        show(m_sevBezeichnung, "Bezeichnung", false);
        show(m_sevLangText, "LangText", false);
        for (int i = 0; i < 3; ++i)
            show(m_sevZusatz[i], QStringLiteral("Zusatz%1").arg(i + 1).toLatin1().constData(), false);
        show(m_sevMenge, "Menge", true);
        show(m_sevEinheit, "Einheit", false);
        show(m_sevVEMenge, "VEMenge", true);
        show(m_sevVEEinheit, "VEEinheit", false);
        show(m_sevSteuerSatz, "SteuerSatz", true);
        show(m_sevEKPreis, "EKPreis", true);
        // Turns the rate into a factor from net to gross: a rate of 19 gives 1.19, so a stored net
        // price of 10.00 is shown as 11.90.
        const double factor = 1 + mdlDezuzorurodu50::GetFieldValue(rs->Fields(QStringLiteral("SteuerSatz"))).toDouble() / 100;
        for (int i = 0; i < 3; ++i) {
            const ado::Variant net = stored(QStringLiteral("VKPreis%1").arg(i + 1).toLatin1().constData());
            m_sevVKPreis[i]->setValue(net.isNull() ? 0.0 : net.toDouble() * factor);
            // This pair mixes two units: the text is the gross price, the stored value the net
            // price. That is why numberIn must not be used on the sales price fields; for an
            // untouched one it would return the net amount.
            m_loaded.insert(m_sevVKPreis[i], Loaded{m_sevVKPreis[i]->text(), net});
        }
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmInventurArtikel.LoadArtikelDaten"));
    }
}

// Compares texts, so a field that was changed and then set back to its loaded text counts as
// untouched. A field that was never loaded counts as touched.
bool frmInventurArtikel::untouched(const Edit *field) const
{
    const auto found = m_loaded.constFind(field);
    return found != m_loaded.cend() && found->text == field->text();
}

// Prefers the stored value while the field is untouched, so digits that the display does not show
// are not lost. Null counts as 0, which makes the quantity checks refuse it.
double frmInventurArtikel::numberIn(const Edit *field) const
{
    if (untouched(field)) {
        const ado::Variant stored = m_loaded.value(field).stored;
        return stored.isNull() ? 0.0 : stored.toDouble();
    }
    return typedNumber(field);
}

// Reads what the field shows now, without regard to the loaded value; an empty field gives 0.
double frmInventurArtikel::typedNumber(const Edit *field)
{
    const ado::Variant value = field->value();
    return value.isNull() || value.isEmpty() ? 0.0 : value.toDouble();
}

// Returns true if the check failed, after showing the message and moving the focus to the field
// concerned. Chained with ||, the checks stop at the first failure, so the user sees one message
// at a time.
bool frmInventurArtikel::refuse(bool failed, const char *message, Edit *focus)
{
    if (!failed)
        return false;
    ui::MsgBox(QString::fromUtf8(message), ui::vbInformation, QStringLiteral("Systemmeldung..."));
    focus->setFocus();
    return true;
}

void frmInventurArtikel::cmdOK_Click()
{
    if (refuse(m_sevWarenGruppe->text().trimmed().isEmpty(),
               "Sie müssen eine Warengruppe für diesen Artikel eingeben / auswählen.", m_sevWarenGruppe)
        || refuse(m_sevBezeichnung->text().trimmed().isEmpty(), "Sie müssen eine Bezeichnung für diesen Artikel eingeben.",
                  m_sevBezeichnung)
        || refuse(numberIn(m_sevMenge) <= 0, "Sie müssen eine gültige Menge für diesen Artikel eingeben.", m_sevMenge)
        || refuse(m_sevEinheit->text().trimmed().isEmpty(), "Sie müssen eine Einheit für diesen Artikel eingeben.",
                  m_sevEinheit)
        || refuse(numberIn(m_sevVEMenge) <= 0, "Sie müssen eine gültige Menge für die Verpackungseinheit eingeben.",
                  m_sevVEMenge)
        || refuse(m_sevVEEinheit->text().trimmed().isEmpty(),
                  "Sie müssen eine Verpackungseinheit für diesen Artikel eingeben.", m_sevVEEinheit))
        return;

    // The save edits the window's own recordset, not a copy, so the row current there is the one
    // that is changed. The transaction runs on gInventurConnection, whereas the suggestion lists
    // are read through gConnection.
    const std::shared_ptr<ado::Recordset> rs = m_window.RS_InventurArtikel();
    ado::Connection &connection = *gInventurConnection;
    bool adding = false;
    try {
        if (!rs)
            throw platform::Error(3021, QStringLiteral("frmInventurArtikel"), QStringLiteral("Die Artikelliste ist nicht geöffnet."));
        const bool isNew = gInventurArtikel.bNew;
        // A new row is marked as edited in any case; an existing one only if one of the writes
        // below finds a difference.
        bool changed = isNew;
        connection.BeginTrans();
        if (isNew) {
            rs->AddNew();
            // Tells the error handler that an appended row is still pending; cleared once Update
            // has gone through.
            adding = true;
            rs->Fields(QStringLiteral("InventurID")).setValue(qint64(gInventur.InventurID));
            rs->Fields(QStringLiteral("EAN")).setValue(m_sevEAN->text().trimmed());
        }
        // Sets the column in any case and notes whether the value differs. Prices are compared as
        // money, so 8.403361 and 8.4034 are equal, while null against 0 is a change. Other columns
        // are compared by their text form.
        const auto write = [&](const char *column, const ado::Variant &value, bool isPrice) {
            ado::Field &target = rs->Fields(QLatin1String(column));
            const ado::Variant before = target.Value();
            if (isPrice ? money(before) != money(value) || before.isNull() != value.isNull()
                        : mdlDezuzorurodu50::TextOf(before) != mdlDezuzorurodu50::TextOf(value))
                changed = true;
            target.setValue(value);
        };
        const auto text = [&](const char *column, const Edit *edit) { write(column, edit->text().trimmed(), false); };
        const auto number = [&](const char *column, const Edit *edit) {
            // An untouched number goes back exactly as it was stored, null included, instead of as
            // the displayed figure.
            write(column, untouched(edit) ? m_loaded.value(edit).stored : ado::Variant(numberIn(edit)), false);
        };
        text("WarenGruppe", m_sevWarenGruppe);
        text("Bezeichnung", m_sevBezeichnung);
        text("LangText", m_sevLangText);
        text("Zusatz1", m_sevZusatz[0]);
        text("Zusatz2", m_sevZusatz[1]);
        text("Zusatz3", m_sevZusatz[2]);
        number("Menge", m_sevMenge);
        text("Einheit", m_sevEinheit);
        number("VEMenge", m_sevVEMenge);
        text("VEEinheit", m_sevVEEinheit);
        number("SteuerSatz", m_sevSteuerSatz);
        write("EKPreis", untouched(m_sevEKPreis) ? m_loaded.value(m_sevEKPreis).stored : ado::Variant(numberIn(m_sevEKPreis)),
              true);
        // Read back from the row after the rate was written above, so the net prices are computed
        // with the rate being saved. Moving this before that write would use the old rate.
        const double satz = mdlDezuzorurodu50::GetFieldValue(rs->Fields(QStringLiteral("SteuerSatz"))).toDouble();
        for (int i = 0; i < 3; ++i) {
            // A gross price left as loaded, under the rate as loaded, keeps its stored net price.
            const Edit *price = m_sevVKPreis[i];
            // If only the rate changes, the gross price shown stays and the net price follows:
            // 11.90 loaded at 19 percent and saved at 7 percent becomes 11.90 / 1.07, about 11.12.
            // Recomputing an untouched price under an unchanged rate could shift its last decimals
            // and mark the row as edited.
            const ado::Variant net = untouched(price) && untouched(m_sevSteuerSatz)
                                         ? m_loaded.value(price).stored
                                         : ado::Variant(typedNumber(price) / (1 + satz / 100));
            write(QStringLiteral("VKPreis%1").arg(i + 1).toLatin1().constData(), net, true);
        }
        if (rs->Fields(QStringLiteral("SollBestand")).Value().isNull())
            rs->Fields(QStringLiteral("SollBestand")).setValue(0.0);
        // The counted quantity comes from the caller's record, since the dialog has no field for
        // it; the quantity field above is the article's content, not the count.
        rs->Fields(QStringLiteral("IstBestand")).setValue(gInventurArtikel.Anzahl);
        // Date and time of the count are set for a new row only; an edited row keeps those it has.
        if (isNew) {
            rs->Fields(QStringLiteral("Datum")).setValue(gInventurArtikel.Datum.isValid() ? ado::Variant(gInventurArtikel.Datum)
                                                                                         : ado::Variant::null());
            // A time alone is stored as a date-time on 30 December 1899, day zero of OLE
            // automation dates, so the day part is 0 and only the time remains.
            rs->Fields(QStringLiteral("Zeit")).setValue(
                gInventurArtikel.Zeit.isValid() ? ado::Variant(QDateTime(QDate(1899, 12, 30), gInventurArtikel.Zeit))
                                                : ado::Variant::null());
        }
        // A count of zero is still a count: an edited row with quantity 0 stays counted if it
        // carries a date, and becomes uncounted only if it has none. A new row is always counted.
        rs->Fields(QStringLiteral("IsGezaehlt"))
            .setValue(isNew || gInventurArtikel.Anzahl > 0 || !rs->Fields(QStringLiteral("Datum")).Value().isNull());
        // Must precede the statements below, because the edited mark is set by the row's ID.
        rs->Update();
        adding = false;
        // The edited mark is no column of the window's list: it is written beside the row.
        if (changed)
            connection.Execute(QStringLiteral("UPDATE tbArtikel SET Geaendert=2 WHERE ID=?;"),
                               {rs->Fields(QStringLiteral("ID")).Value()});
        // A reading settled by this row goes with its save.
        if (isNew && gInventurArtikel.ReadDataID != 0)
            connection.Execute(QStringLiteral("DELETE FROM tbReadData WHERE ID=?;"), {gInventurArtikel.ReadDataID});
        // Up to here nothing is final, so a reading cannot vanish without its row having been
        // saved.
        connection.CommitTrans();
    } catch (const platform::Error &e) {
        PassOver([&] { rs->CancelUpdate(); });
        PassOver([&] {
            // If starting the transaction was what failed, there is none to roll back, hence the
            // check of the level.
            if (connection.transactionLevel() > 0)
                connection.RollbackTrans();
        });
        if (adding || !gInventurArtikel.bNew)
            PassOver([&] { rs->Requery(); });
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmInventurArtikel.cmdOK_Click"));
        return;
    }
    // Hands the chosen group back to the caller, set only after the commit so that the record
    // never reports a save that did not happen.
    gInventurArtikel.WarenGruppe = m_sevWarenGruppe->text();
    gInventurArtikel.bOK = true;
    accept();
}

void frmInventurArtikel::cmdCancel_Click()
{
    gInventurArtikel.bOK = false;
    reject();
}
