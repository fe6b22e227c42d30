#pragma once

#include "partners/KontaktSuche.h"

#include <QString>

#include <optional>

class QCheckBox;
class QLabel;
namespace platform::ui { class Panel; }

// The statement of one customer search and its bound values.
using KundenSuche = KontaktSuche::Statement;

// "Suchen": the one dialog through which the program picks a customer (the register's
// customer key, the customer list's find command, later the order editor), on the contact
// searches' shared flow. One search text is matched against the number and ten text columns of
// tbKunden, the hits are listed with a read-only preview on three tabs, and "Über&nehmen" (or a
// double click) hands back "KUNDEN|<KundenNr>" in gSuche.szValue with bOK True. "Neuer &Kunde"
// (right Kunden) creates a customer through frmKundenDetail and hands its number back the same
// way. "A&bbrechen" sets bOK False; the close box leaves gSuche as the caller set it.
// Controls: wizPane, sevSuchBegriff, cmdSearch, sevResult, sevRegister, cmdOK, cmdCancel,
// cmdNewKunde, cmdKelvane, the preview fields (sevKundenNr ... sevBIC), chkIsSteuerBar,
// lblIsSteuerFrei, sspPicture.
class frmKundenSearch : public KontaktSuche
{
    Q_OBJECT
public:
    explicit frmKundenSearch(QWidget *owner = nullptr);
    ~frmKundenSearch() override;

    // The customer number of a result "KUNDEN|<KundenNr>": nothing unless the text splits
    // at "|" into exactly two parts of which the second is numeric.
    static std::optional<qint32> SplitKey(const QString &result);

    // The search over tbKunden for term, exactly as typed: a numeric term (German form) also
    // as a bound KundenNr, then the ten text columns by LIKE, each pattern bound with the
    // wildcard around the term (PLZ: after it only). Wildcards the user types keep their
    // meaning. Ordered by KundenNr.
    static KundenSuche Statement(const QString &term, const QString &wildCard);
    static Line SearchLine();

    void cmdNewKunde_Click();

protected:
    void clearMore() override;
    void showMore(const ado::Recordset &row) override;

private:
    void showPicture(const ado::Recordset &row);

    platform::ui::CaptionEdit *m_preisGruppe = nullptr;
    platform::ui::CaptionEdit *m_rabatt = nullptr;
    platform::ui::CaptionEdit *m_zahlZiel = nullptr;
    QCheckBox *m_steuerBar = nullptr;
    QLabel *m_steuerFrei = nullptr;
    platform::ui::Panel *m_picture = nullptr;
    platform::ui::Button *m_newKunde = nullptr;
};
