#pragma once

#include <QDialog>
#include <QString>

#include <memory>
#include <optional>

namespace ado { class Recordset; }
namespace platform::ui { class TabStripTab; }

// "Suchen": the one dialog through which the program picks a customer (the register's
// customer key, the customer list's find command, later the order editor). The caller sets
// gSuche.bOK False and gSuche.szValue empty and shows a fresh dialog modally; one search
// text is matched against the number and ten text columns of tbKunden, the hits are listed
// with a read-only preview on three tabs, and "Über&nehmen" hands back "KUNDEN|<KundenNr>"
// in gSuche.szValue with bOK True. "Neuer &Kunde" (right Kunden) creates a customer through
// frmKundenDetail and hands its number back the same way. "A&bbrechen" sets bOK False; the
// close box leaves gSuche as the caller set it.
// Controls: wizPane, sevSuchBegriff, cmdSearch, sevResult, sevRegister, cmdOK, cmdCancel,
// cmdNewKunde, cmdKelvane, the preview fields (sevKundenNr ... sevBIC), chkIsSteuerBar,
// lblIsSteuerFrei, sspPicture.
class frmKundenSearch : public QDialog
{
    Q_OBJECT
public:
    explicit frmKundenSearch(QWidget *owner = nullptr);
    ~frmKundenSearch() override;

    // The customer number of a result "KUNDEN|<KundenNr>": nothing unless the text splits
    // at "|" into exactly two parts of which the second is numeric.
    static std::optional<qint32> SplitKey(const QString &result);

    // The result recordset (closed before the first search).
    const std::shared_ptr<ado::Recordset> &RS_Result() const;

    void Form_Load();
    void Form_Activate();
    void cmdSearch_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdNewKunde_Click();
    void cmdKelvane_Click();
    void sevResult_RowChange();
    void sevRegister_SelectChanged(platform::ui::TabStripTab *tab);

protected:
    bool event(QEvent *event) override;

private:
    struct Fields;
    std::unique_ptr<Fields> m_f;
};
