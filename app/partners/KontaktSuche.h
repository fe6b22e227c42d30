#pragma once

#include "common/SuchStruktur.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QEvent;
class QHBoxLayout;
class QWidget;
namespace ado {
class Connection;
class Recordset;
} // namespace ado
namespace platform::ui {
class Button;
class CaptionEdit;
class DataGrid;
class LoadedRow;
class TabStrip;
class TabStripTab;
} // namespace platform::ui
namespace VyxWizardControls { class WizardPane; }

// The flow the contact searches share ("Suchen"): one search text matched against the key and
// several text columns of a table by an OR query with bound values, the hits in a grid with a
// read-only preview on tabs, Enter in the text searching and Enter in the grid taking the row,
// and "Über&nehmen" handing back "<WORD>|<key>" in gSuche.szValue with bOK True. Cancel sets
// bOK False; the close box leaves gSuche as the caller set it. A search adds its preview
// fields to the tabs and gives its line.
// Controls: wizPane, sevSuchBegriff, cmdSearch, sevResult, sevRegister, cmdOK, cmdCancel,
// cmdKelvane and the preview fields.
class KontaktSuche : public QDialog
{
    Q_OBJECT
public:
    // How a text column matches the term.
    enum class Match {
        Anywhere, // wildcard, term, wildcard
        Start,    // term, wildcard: the value begins with the term
        Whole,    // the term alone: the whole value
    };

    struct Line
    {
        QString formName;                 // "frmLieferantenSearch": errors are reported under it
        QString table;                    // "tbLieferanten"
        QString keyColumn;                // "LieferantNr"
        QString resultWord;               // "LIEFERANT|"
        std::vector<std::pair<QString, Match>> columns;  // in the statement's order
        // The grid's shown columns with their widths in twips (0: as it comes), and the one
        // that takes the free width.
        std::vector<std::pair<QString, int>> shownColumns;
        QString fillColumn;
        // The display text of a loaded result row (may be empty).
        std::function<void(platform::ui::LoadedRow &row)> rowLoaded;
        QString title;                    // the header's title
        QString searchCaption = QStringLiteral("&Suchen");
        bool takeOnDoubleClick = false;   // a double click on a row takes it like OK
        bool pointerOnActivate = false;   // the pointer goes to the search button on activation
        // The table's search structure on the embedded database, when it has one: its script
        // (SuchStruktur) and its full-text table of the columns' lower-cased texts by rowid.
        const char *structureScript = nullptr;
        QString structureTable;
    };

    // The statement and its bound values.
    using Statement = SuchStruktur::Abfrage;

    // The search for term, exactly as typed: a numeric term (German form) also as a bound key
    // ("12,5" matches no key), then each column by LIKE with its pattern bound; wildcards the
    // user types keep their meaning. Ordered by the key.
    static Statement Build(const Line &line, const QString &term, const QString &wildCard);
    // The same rows, narrowed through the line's search structure where the connection's
    // database holds it and the term has a run of three characters without wildcards; the
    // plain statement otherwise.
    static Statement Build(ado::Connection &connection, const Line &line, const QString &term,
                           const QString &wildCard);

    // The number of a result "<WORD>|<n>" for the list that moves to it: nothing unless the
    // text splits at "|" into exactly two parts of which the second is numeric.
    static std::optional<qint32> ResultNumber(const QString &result);

    ~KontaktSuche() override;

    const std::shared_ptr<ado::Recordset> &RS_Result() const { return m_rs; }

    void cmdSearch_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void sevResult_RowChange();
    void sevRegister_SelectChanged(platform::ui::TabStripTab *tab);
    void cmdKelvane_Click();
    // With the pointer setting, the pointer onto the search button (when the line asks for it).
    void Form_Activate();

protected:
    KontaktSuche(Line line, QWidget *owner);
    // A tab of the preview, and a read-only preview field on it showing column. Its maximum
    // length limits typing only: a longer stored value shows whole.
    QWidget *addTab(const QString &key, const QString &caption);
    // At row and col of the tab's grid (row -1: below the last), spanning colSpan columns.
    platform::ui::CaptionEdit *addPreview(QWidget *tab, const char *name, const QString &caption, const char *column,
                                          int row = -1, int col = 0, int colSpan = 1);
    // A button before the take-over and cancel buttons.
    void addLeftButton(platform::ui::Button *button);
    // Focus on widget hides the touch button (every control but the search text).
    void hideKelvaneOnFocus(platform::ui::CaptionEdit *field);
    void hideKelvaneOnFocus(platform::ui::Button *button);
    // The search's own preview parts beside the text fields: emptied before each search and
    // filled from the current row after the fields.
    virtual void clearMore() {}
    virtual void showMore(const ado::Recordset &row) { (void)row; }
    platform::ui::Button *searchButton() const { return m_search; }
    platform::ui::CaptionEdit *suchBegriff() const { return m_suchBegriff; }
    bool event(QEvent *event) override;
    // Colours and the result recordset's settings, once the preview fields are in place; then
    // the frame.
    void finish(QWidget *owner);

private:
    void clearPreview();

    Line m_line;
    std::shared_ptr<ado::Recordset> m_rs;
    VyxWizardControls::WizardPane *m_pane = nullptr;
    platform::ui::CaptionEdit *m_suchBegriff = nullptr;
    platform::ui::Button *m_search = nullptr;
    platform::ui::DataGrid *m_result = nullptr;
    platform::ui::TabStrip *m_register = nullptr;
    platform::ui::Button *m_ok = nullptr;
    platform::ui::Button *m_cancel = nullptr;
    platform::ui::Button *m_kelvane = nullptr;
    std::vector<std::pair<platform::ui::CaptionEdit *, QString>> m_preview;
    QHBoxLayout *m_buttons = nullptr;
};
