// The article grid's events: picture and detail pane on a row change, the cell texts of a
// drawn row, the context menu, Enter, and the in-place edit with its checks, its stock and
// price protocol rows and the gross/net handling of sales prices.
#include "frmArtikel.h"
#include "ArtikelLoeschung.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/LagerBewegung.h"
#include "common/ListenFenster.h"
#include "common/PassOver_p.h"
#include "common/PrintContainer.h"
#include "common/Protokolle.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <CommandBar.h>
#include <Connection.h>
#include <Currency.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <GermanFormat.h>
#include <GridHooks.h>
#include <Panel.h>
#include <Recordset.h>
#include <TransactionGuard.h>
#include <TreeView.h>

#include <algorithm>
#include <array>

using mdlDezuzorurodu50::Internal::PassOver;

namespace {

// The origin written into the stock and price protocol rows of this grid.
const QString Modul = QStringLiteral("Artikelverwaltung");
const QString CurrencyFormat = QStringLiteral("Currency");
// The sales prices, kept net and shown gross where the company keeps its prices gross; the
// deposit price is one of them, at the deposit's rate.
const std::array<QString, 4> VKPreise = {QStringLiteral("VKPreis1"), QStringLiteral("VKPreis2"), QStringLiteral("VKPreis3"),
                                         QStringLiteral("PfandVKPreis")};
// The price columns of the list: amounts with two decimals.
const std::array<QString, 5> PreisSpalten = {QStringLiteral("VKPreis1"), QStringLiteral("VKPreis2"), QStringLiteral("VKPreis3"),
                                             QStringLiteral("PfandVKPreis"), QStringLiteral("EKPreis")};

// True for the deposit price too. A branch that treats the deposit differently therefore has to
// test for PfandVKPreis before it asks this function, as sevArtikel_BeforeUpdate does.
bool isVKPreis(const QString &key)
{
    return std::find(VKPreise.cbegin(), VKPreise.cend(), key) != VKPreise.cend();
}

// The column of the rate a sales price is gross by.
QString satzSpalte(const QString &key)
{
    // The deposit is taxed by its own column, so gross and net have to be worked out with this
    // lookup and not with SteuerSatz throughout.
    return key == QLatin1String("PfandVKPreis") ? QStringLiteral("PfandSteuerSatz") : QStringLiteral("SteuerSatz");
}

// A number in German notation; grouping, a sign and the currency symbol are taken.
std::optional<double> numberOf(QString text)
{
    // The euro sign goes first and the blanks after it: "12,50 €" becomes "12,50 " and then
    // "12,50", which gives 12.5. An empty result means the text is no number.
    text.remove(QChar(0x20AC));
    return GermanFormat::CDbl(text.trimmed());
}

// Counts null and empty as 0 so that sums and texts can be built without a check. Where a missing
// price has to stay missing, the caller tests for null itself.
double doubleOf(const ado::Variant &value)
{
    return value.isNull() || value.isEmpty() ? 0.0 : value.toDouble();
}

Currency amountOf(double value)
{
    // Halves are rounded away from zero, for negative amounts as well.
    return Currency::fromDouble(value, RoundingMode::HalfAwayFromZero);
}

// Gives 0 while no company record is there. The callers then treat prices as net and refuse an
// edit of the actual stock.
int firmenWert(const char *column)
{
    if (!gFirmenDaten)
        return 0;
    return mdlDezuzorurodu50::GetFieldValue(gFirmenDaten->Fields(QString::fromLatin1(column))).toInt();
}

// Thrown inside sevArtikel_BeforeUpdate, whose catch drops the open transaction; that is what
// makes the message's second half true.
platform::Error protocolError(const QString &which)
{
    return platform::Error(3146, QStringLiteral("frmArtikel"),
                           QStringLiteral("Das %1 konnte nicht geschrieben werden; die Änderung wurde zurückgenommen.").arg(which));
}

} // namespace

// The article grid's line: the record dialog on Enter and on locked columns, the context menu,
// the record tools, the picture, the three article panes, and the delete of the selected
// articles with the rows that hang on them (stock and price protocols stay: they are the
// audit trail), all in one transaction.
void frmArtikel::setUpListenFenster()
{
    // Collects what the list window needs to know about this form. The callbacks hold this form's
    // pointer, so the form has to outlive the ListenFenster it owns.
    ListenFenster::Line line;
    line.formName = QStringLiteral("frmArtikel");
    line.gridName = QStringLiteral("sevArtikel");
    line.openRecord = [this] { OpenArtikel(false, false); };
    // Leaves the locked purchase price to sevArtikel_BeforeEdit, which decides by the number of
    // suppliers whether it may be edited.
    line.ownLockedColumns = {QStringLiteral("EKPreis")};
    line.beforeEdit = [this](int row, int col, QString &editText, bool &cancel) {
        sevArtikel_BeforeEdit(row, col, editText, cancel);
    };
    line.toolBar = m_mainToolBar;
    line.contextBand = QStringLiteral("popArtikel");
    // The tools that act on article records, named by their keys in the main toolbar.
    line.recordTools = {QStringLiteral("FileOpen"),         QStringLiteral("FileSaveAs"),
                        QStringLiteral("FilePrintToContainer"), QStringLiteral("EditCopy"),
                        QStringLiteral("EditDeleteArtikel"), QStringLiteral("EditMoveToWarenGruppe"),
                        QStringLiteral("EditAddGrafik"),     QStringLiteral("EditDeleteGrafik"),
                        QStringLiteral("EditEditGrafik"),    QStringLiteral("AE_IstBestand"),
                        QStringLiteral("AE_LagerAktiv"),     QStringLiteral("AE_LagerInaktiv"),
                        QStringLiteral("AE_RabattAktiv"),    QStringLiteral("AE_RabattInaktiv")};
    // The argument is not used: these two tools depend on the group tree alone. With one node they
    // are off, with two or more they are on.
    line.updateTools = [this](bool) {
        const bool groups = m_tvwGruppe->count() > 1;
        m_mainToolBar->Tools(QStringLiteral("EditDeleteWarenGruppe"))->setEnabled(groups);
        m_mainToolBar->Tools(QStringLiteral("EditRenameWarenGruppe"))->setEnabled(groups);
    };
    line.picture = m_sspPicture;
    line.pictureFolder = [] { return gPictureArtikelPath; };
    line.noPictureText = QStringLiteral("Kein Artikelbild vorhanden.");
    line.badPictureText = QStringLiteral("Artikelbild kann nicht angezeigt werden.");
    line.pictureWord = QStringLiteral("Artikelbild");
    line.detailGrid = m_sevDetail;
    line.detailToolBar = m_mainToolBarDetail;
    // The names are the tags that mainToolBarDetail_Click puts on the detail grid, and the last
    // text is the popup band from buildDetailToolBar. The history has no popup of its own.
    line.detailViews = {
        {QStringLiteral("Lieferant"), [this] { LoadLieferanten(); }, true, QStringLiteral("popLieferant")},
        {QStringLiteral("SerienNummer"), [this] { LoadArtikelSN(); }, true, QStringLiteral("popSN")},
        {QStringLiteral("Historie"), [this] { LoadArtikelHistorie(); }, true, QString()},
        {QStringLiteral("DruckContainer"), [this] { LoadPrintContainer(); }, false, QStringLiteral("popPrint")},
    };
    line.detailFillColumn = QString();
    line.deleteQuestion = QStringLiteral("Möchten Sie die ausgewählten Artikel wirklich löschen?\r\n\r\n"
                                         "ACHTUNG: Diese Daten gehen unwiederbringlich verloren!");
    line.plural = QStringLiteral("Artikel");
    line.cascadeKey = QStringLiteral("EAN");
    line.cascade = ArtikelLoeschung::Cascade();
    // If no article is left in the list, the groups are loaded anew; otherwise it is enough to
    // reload the detail pane for the row that is now current.
    line.afterDelete = [this] {
        if (m_rsArtikel->RecordCount() == 0)
            LoadWarenGruppen(true, QString());
        else
            m_fenster->ReloadDetailView();
        // The station's queue lost the deleted articles' rows.
        if (m_printContainer->isShown())
            LoadPrintContainer();
    };
    // The export: every catalogue column in table order, captions in the header row, but the
    // clean-up mark, which is the program's own and no article data.
    line.exportColumns = ListenFenster::ExportColumns::AllBut;
    // With AllBut this list names the columns to leave out, so a new catalogue column is exported
    // without a change here.
    line.exportList = {QStringLiteral("CleanUp")};
    line.exportProcedure = QStringLiteral("SaveArtikel");
    // The line is moved into the list window, so every setting has to be made above; nothing may
    // read it afterwards.
    m_fenster = std::make_unique<ListenFenster>(m_liste.get(), std::move(line));
    // Every price column of the export holds what the list shows: the amount to the cent, and
    // the sales and deposit prices, stored net, gross where the company keeps them gross.
    for (const QString &key : PreisSpalten)
        platform::ui::GridHooks::SetExportCents(*m_sevArtikel, key);
    // Covers the four sales and deposit prices; EKPreis is missing on purpose, since it is shown
    // as stored and needs only the cents set above.
    for (const QString &key : VKPreise) {
        // The key is captured as a copy because the callback runs long after the loop. A null or
        // empty price is handed back as it is, so it does not turn into 0 in the export.
        platform::ui::GridHooks::SetExportValue(*m_sevArtikel, key, [this, key](int row, const ado::Variant &stored) {
            if (stored.isNull() || stored.isEmpty())
                return stored;
            // Rounds after the tax is added: 8.39 net at 19 percent is 9.9841 and is exported as
            // 9.98.
            return ado::Variant(amountOf(mdlDezuzorurodu50::RoundValue(shownPrice(key, stored.toDouble(), row), 2)));
        });
    }
}

// The sales or deposit price as the list shows it: the stored net price, times its rate where
// the company keeps its prices gross (the deposit by its own rate).
double frmArtikel::shownPrice(const QString &key, double netto, int row) const
{
    // Only the value 1 means gross prices; with any other value, or without a company record, the
    // net price is shown.
    if (firmenWert("VKBrutto") != 1)
        return netto;
    // The rate is read from the given grid row. A net price of 10 at 19 percent gives 10 * 1.19 =
    // 11.90; a missing rate counts as 0 and leaves the price net.
    return netto * (1 + doubleOf(m_sevArtikel->CellValue(row, satzSpalte(key))) / 100);
}

void frmArtikel::SaveArtikel()
{
    // The export runs first, and only then is the choice between all and selected articles taken
    // over into the form.
    m_fenster->Export(&m_main);
    bOnlySelected = m_fenster->onlySelected();
}

void frmArtikel::sevArtikel_RowChange(int)
{
    // Picture and detail pane of the current row, by the list-window framework.
    m_fenster->RowChange();
}

// Sets the texts of a row while its stored values stay untouched, so edits and protocols still
// work with net numbers. Each text has a PassOver of its own, which keeps the steps independent of
// each other.
void frmArtikel::sevArtikel_RowLoaded(int row, platform::ui::LoadedRow &rowObject)
{
    try {
        PassOver([&] { rowObject.SetRowHeaderText(1, QString::number(row)); });
        // Used for the rate's own text only; 19 is shown as "19,0 %". The prices below look up
        // their rate by column.
        const double satz = doubleOf(rowObject.Value(QStringLiteral("SteuerSatz")));
        PassOver([&] { rowObject.SetText(QStringLiteral("SteuerSatz"), GermanFormat::Format(satz, u"0.0") + QStringLiteral(" %")); });
        PassOver([&] {
            rowObject.SetText(QStringLiteral("EKPreis"),
                              GermanFormat::Format(doubleOf(rowObject.Value(QStringLiteral("EKPreis"))), CurrencyFormat));
        });
        // Read once for the row, since the setting is the same for its four prices.
        const bool brutto = firmenWert("VKBrutto") == 1;
        for (const QString &key : VKPreise)
            PassOver([&] {
                // With gross prices and a rate of 19 the factor is 1.19, so a net 100 is shown as
                // 119. With net prices it is 1. The deposit takes its own rate through satzSpalte.
                const double factor = brutto ? 1 + doubleOf(rowObject.Value(satzSpalte(key))) / 100 : 1;
                rowObject.SetText(key, GermanFormat::Format(doubleOf(rowObject.Value(key)) * factor, CurrencyFormat));
            });
        // Declared outside the steps because both stock columns use it. If the unit cannot be
        // found it stays empty and the numbers are shown without one.
        QString einheit;
        // LagerEinheit asks for its columns by name, so the row is handed over as a lookup
        // function.
        PassOver([&] {
            einheit = mdlDezuzorurodu50::LagerEinheit([&rowObject](const QString &name) { return rowObject.Value(name); });
        });
        for (const char *column : {"SollBestand", "IstBestand"})
            PassOver([&] {
                const QString key = QString::fromLatin1(column);
                rowObject.SetText(key, GermanFormat::Format(doubleOf(rowObject.Value(key)), u"0.00") + QStringLiteral(" ") + einheit);
            });
    } catch (const platform::Error &e) {
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.sevArtikel_RowLoaded"));
    }
}

// Decides whether a cell may be edited and puts the text to be edited into editText. It has to
// offer sales prices the way the list shows them, because sevArtikel_BeforeUpdate takes the typed
// number as gross where the company keeps gross prices.
void frmArtikel::sevArtikel_BeforeEdit(int row, int col, QString &editText, bool &cancel)
{
    try {
        // Locked columns other than EKPreis are the framework's (record dialog or nothing).
        platform::ui::GridColumn *column = m_sevArtikel->Column(col);
        const QString key = column->key();
        if (column->locked() && key == QLatin1String("EKPreis")) {
            const QString ean = mdlDezuzorurodu50::TextOf(m_sevArtikel->CellValue(row, QStringLiteral("EAN")));
            // With no supplier or one, the article's price and the supplier's price are the same
            // thing; sevArtikel_AfterUpdate writes it through to the supplier.
            if (mdlDezuzorurodu50::GetLieferantenCount(ean) <= 1) {
                // Opens the column for this edit; sevArtikel_AfterUpdate locks it again.
                column->setLocked(false);
            } else {
                // With two or more suppliers there is no single purchase price to type here, so
                // the user is sent to the supplier rows.
                cancel = true;
                platform::ui::MsgBox(QStringLiteral("Für diesen Artikel ist mehr als ein Lieferant hinterlegt.\r\n\r\n"
                                                    "Ändern Sie den EK Preis für den jeweiligen Lieferant."),
                                     platform::ui::vbInformation, QStringLiteral("Systemmeldung..."));
                return;
            }
        }
        // The deposit price gets the deposit's rate, every other column the article's.
        const double satz = doubleOf(m_sevArtikel->CellValue(row, isVKPreis(key) ? satzSpalte(key) : QStringLiteral("SteuerSatz")));
        if (isVKPreis(key)) {
            // Both of the grid's rates are set to the one of this row, so it makes no difference
            // which of the two the grid works with.
            m_sevArtikel->setVatFull(satz);
            m_sevArtikel->setVatHalf(satz);
        }
        // Stock that the company does not allow to be edited is refused without a message. A
        // missing company record counts the same way.
        if (key == QLatin1String("IstBestand") && firmenWert("EnabledBestand") == 0) {
            cancel = true;
            return;
        }
        if (key == QLatin1String("EKPreis"))
            editText = GermanFormat::Format(doubleOf(m_sevArtikel->CellValue(row, key)), CurrencyFormat);
        else if (isVKPreis(key)) {
            // The gross price is offered unrounded. A net 8.4034 at 19 percent is 10.000046 gross;
            // offered as 10,00 and confirmed, it would come back as 8.403361 and change the stored
            // price without any typing.
            const double value = doubleOf(m_sevArtikel->CellValue(row, key));
            editText = firmenWert("VKBrutto") == 1 ? GermanFormat::CStr(value * (1 + satz / 100))
                                                   : GermanFormat::Format(value, CurrencyFormat);
        }
    } catch (const platform::Error &) {
        // If the values cannot be read, the edit does not start; no message is shown.
        cancel = true;
    }
}

// Checks the typed text, turns it into the value to be stored and writes the protocol row, all
// before the grid stores the cell. The transaction opened here stays open on return:
// sevArtikel_AfterUpdate commits it, and sevArtikel_EditError drops it.
void frmArtikel::sevArtikel_BeforeUpdate(int row, int col, QString &newText, bool &cancel)
{
    // Drops a transaction that an earlier edit may have left open, before a new one is started.
    m_gridEdit.reset();
    try {
        const QString key = m_sevArtikel->Column(col)->key();
        // One check per column: either the text has to be a number or it must not be blank.
        struct Rule
        {
            const char *column;
            bool number;
            const char *message;
        };
        // Columns not listed are stored unchecked and leave number empty. Every column whose
        // branch below reads *number therefore needs a row here that is marked as a number.
        static const Rule rules[] = {
            {"Bezeichnung", false, "Sie müssen eine Bezeichnung für diesen Artikel eingeben"},
            {"SteuerSatz", true, "Sie müssen ein gültigen Steuersatz für diesen Artikel eingeben."},
            {"Menge", true, "Sie müssen eine gültige Menge für diesen Artikel eingeben."},
            {"Einheit", false, "Sie müssen eine Mengeneinheit für diesen Artikel eingeben"},
            {"EKPreis", true, "Sie müssen ein gültigen EK Preis für diesen Artikel eingeben."},
            {"VKPreis1", true, "Sie müssen ein gültigen VK Preis für diesen Artikel eingeben."},
            {"VKPreis2", true, "Sie müssen ein gültigen VK Preis für diesen Artikel eingeben."},
            {"VKPreis3", true, "Sie müssen ein gültigen VK Preis für diesen Artikel eingeben."},
            {"PfandVKPreis", true, "Sie müssen ein gültigen Pfand Preis für diesen Artikel eingeben."},
            {"SollBestand", true, "Sie müssen ein gültigen Soll Bestand für diesen Artikel eingeben."},
            {"IstBestand", true, "Sie müssen ein gültigen Ist Bestand für diesen Artikel eingeben."},
        };
        std::optional<double> number;
        for (const Rule &rule : rules) {
            if (key != QLatin1String(rule.column))
                continue;
            // Parsed for text columns as well, but the result counts only where the rule asks for
            // a number.
            number = numberOf(newText);
            // A number rule fails on text that cannot be read, a text rule on text made of blanks
            // only.
            if (rule.number ? !number : newText.trimmed().isEmpty()) {
                platform::ui::MsgBox(QString::fromUtf8(rule.message), platform::ui::vbInformation,
                                     QStringLiteral("Systemmeldung..."));
                // Leaves before the transaction is opened, so a refused text has nothing to take
                // back.
                cancel = true;
                return;
            }
            // Hands the grid a plain number without grouping or currency sign: "1.234,50 €" is
            // stored from "1234,5".
            if (rule.number)
                newText = GermanFormat::CStr(*number);
        }

        // The article's row and its protocol rows land together.
        m_rsArtikel->moveTo(row - 1, false);
        // Started only once the checks are passed and the recordset stands on the edited row; grid
        // rows count from 1, records from 0.
        m_gridEdit = std::make_unique<ado::TransactionGuard>(*gConnection);
        const bool brutto = firmenWert("VKBrutto") == 1;
        const QString ean = mdlDezuzorurodu50::TextOf(m_rsArtikel->Fields(QStringLiteral("EAN")).Value());
        // The rate before this edit. When SteuerSatz itself is edited, this is the old rate and
        // the typed number the new one.
        const double satz = doubleOf(m_rsArtikel->Fields(QStringLiteral("SteuerSatz")).Value());
        // Reads the record's value from before the edit, as the typed text has not been stored
        // yet.
        auto stored = [this](const QString &column) { return doubleOf(m_rsArtikel->Fields(column).Value()); };

        if (key == QLatin1String("IstBestand")) {
            const double alt = stored(key);
            const double neu = *number;
            // An unchanged stock gets no protocol row.
            if (neu != alt) {
                // The direction goes into the text, so the quantity stays positive: from 10 to 7
                // is an Abgang of 3, from 7 to 10 a Zugang of 3. Old and new stock are written
                // beside it.
                const bool abgang = neu < alt;
                if (!mdlDezuzorurodu50::AddLagerProtokoll(
                        Modul, abgang ? QStringLiteral("Lagerkorrektur Abgang") : QStringLiteral("Lagerkorrektur Zugang"), ean,
                        abgang ? alt - neu : neu - alt, mdlDezuzorurodu50::TextOf(m_rsArtikel->Fields(QStringLiteral("Einheit")).Value()),
                        alt, neu))
                    throw protocolError(QStringLiteral("Lagerprotokoll"));
            }
        } else if (key == QLatin1String("PfandVKPreis")) {
            // Typed as the list shows it; the deposit has no price protocol.
            if (brutto)
                newText = GermanFormat::CStr(*number / (1 + stored(satzSpalte(key)) / 100));
        } else if (key == QLatin1String("EKPreis") || isVKPreis(key)) {
            // The typed price, which for gross sales prices still has to be brought back to net.
            double neu = *number;
            if (isVKPreis(key) && brutto) {
                // The reverse of what the list shows: 11.90 typed at 19 percent is stored as 11.90
                // / 1.19 = 10. The protocol below gets the net value too.
                neu = neu / (1 + satz / 100);
                newText = GermanFormat::CStr(neu);
            }
            // Fixed order: purchase price first, then the three sales prices. The index below and
            // the protocol call rely on it.
            std::array<double, 4> alt = {stored(QStringLiteral("EKPreis")), stored(VKPreise[0]), stored(VKPreise[1]),
                                         stored(VKPreise[2])};
            std::array<double, 4> neue = alt;
            // The final 3 stands for VKPreis3. The deposit cannot arrive here, as its branch comes
            // earlier.
            const int at = key == QLatin1String("EKPreis") ? 0 : key == VKPreise[0] ? 1 : key == VKPreise[1] ? 2 : 3;
            neue[at] = neu;
            // The row holds all four prices before and after, though only the edited one differs.
            // If it cannot be written, the throw undoes the edit as well.
            if (!mdlDezuzorurodu50::AddPreisProtokoll(Modul, ean, amountOf(alt[0]), amountOf(neue[0]), amountOf(alt[1]),
                                                       amountOf(neue[1]), amountOf(alt[2]), amountOf(neue[2]),
                                                       amountOf(alt[3]), amountOf(neue[3]), satz))
                throw protocolError(QStringLiteral("Preisprotokoll"));
        } else if (key == QLatin1String("SteuerSatz") && brutto) {
            // The gross prices stay; the new net prices are a price change with its row.
            const double neuSatz = *number;
            // Three entries only: the deposit has its own rate and does not depend on SteuerSatz.
            std::array<double, 3> alt{};
            std::array<double, 3> neue{};
            for (int i = 0; i < 3; ++i) {
                alt[i] = stored(VKPreise[i]);
                // Goes from old net to gross and back to net at the new rate. A net 10 at 19
                // percent is 11.90 gross; at 7 percent the net becomes 11.90 / 1.07 = 11.1215, and
                // the customer's price stays the same.
                neue[i] = alt[i] * (1 + satz / 100) / (1 + neuSatz / 100);
                // An article without this price keeps it null; writing the computed 0 would turn a
                // missing price into a real one. The fields are set directly because the grid
                // stores only the edited cell.
                if (!m_rsArtikel->Fields(VKPreise[i]).Value().isNull())
                    m_rsArtikel->Fields(VKPreise[i]).setValue(neue[i]);
            }
            // The purchase price is not touched by the rate, so the row shows it the same before
            // and after. The rate logged with it is the new one.
            const Currency ek = amountOf(stored(QStringLiteral("EKPreis")));
            if (!mdlDezuzorurodu50::AddPreisProtokoll(Modul, ean, ek, ek, amountOf(alt[0]), amountOf(neue[0]),
                                                       amountOf(alt[1]), amountOf(neue[1]), amountOf(alt[2]),
                                                       amountOf(neue[2]), neuSatz))
                throw protocolError(QStringLiteral("Preisprotokoll"));
        }
    } catch (const platform::Error &e) {
        // Tells the grid not to store the cell, then ends the transaction so that protocol rows
        // already written go with it.
        cancel = true;
        m_gridEdit.reset();
        PassOver([this] {
            // A change of the rate may already have put new prices into the record. They have to
            // be discarded here, or a later update could store them.
            if (m_rsArtikel->EditMode() != ado::adEditNone)
                m_rsArtikel->CancelUpdate();
        });
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.sevArtikel_BeforeUpdate"));
    }
}

// Finishes the edit after the grid has stored the cell: it brings the supplier's price into line
// and then commits cell, protocol and supplier price together.
void frmArtikel::sevArtikel_AfterUpdate(int row, int, const QString &)
{
    try {
        // Counterpart to the unlocking in sevArtikel_BeforeEdit. It runs after an edit of any
        // column, not just this one.
        PassOver([this] { m_sevArtikel->Column(QStringLiteral("EKPreis"))->setLocked(true); });
        const QString ean = mdlDezuzorurodu50::TextOf(m_rsArtikel->Fields(QStringLiteral("EAN")).Value());
        // With two or more suppliers the second test is skipped and their prices stay untouched.
        // The write comes before the commit, so its failure also takes back the cell and the
        // protocol row.
        if (mdlDezuzorurodu50::GetLieferantenCount(ean) <= 1
            && !mdlDezuzorurodu50::SetLieferantEKPreis(
                ean, amountOf(doubleOf(m_rsArtikel->Fields(QStringLiteral("EKPreis")).Value()))))
            throw platform::Error(3146, QStringLiteral("frmArtikel"),
                                  QStringLiteral("Der Einkaufspreis des Lieferanten konnte nicht gesetzt werden."));
        // The commit is the last step that can fail; after it the guard is released so that the
        // next edit starts without one.
        if (m_gridEdit) {
            m_gridEdit->commit();
            m_gridEdit.reset();
        }
    } catch (const platform::Error &e) {
        m_gridEdit.reset();
        // After the rollback the recordset and the grid may still hold the edited value, so both
        // are read again from the database.
        PassOver([this] {
            m_rsArtikel->Requery();
            m_sevArtikel->Refresh();
        });
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.sevArtikel_AfterUpdate"));
        // The failed edit ends here, without the update of picture and detail pane.
        return;
    }
    // The row has not changed, but its data has, so picture and detail pane are brought up to date
    // the same way.
    sevArtikel_RowChange(row);
}

void frmArtikel::sevArtikel_EditError(int number, const QString &text)
{
    // The grid could not store the cell: the protocol rows go with it.
    m_gridEdit.reset();
    // The same recovery as after a failed commit: read the stored rows again and redraw.
    PassOver([this] {
        m_rsArtikel->Requery();
        m_sevArtikel->Refresh();
    });
    // If the grid gives no text, the number is shown instead, for example "Fehler 13".
    platform::ui::MsgBox(text.isEmpty() ? QStringLiteral("Fehler %1").arg(number) : text, platform::ui::vbInformation,
                         QStringLiteral("Systemmeldung..."));
}
