#pragma once

#include "output/KasseAccess.h"

#include <Windows.h>

#include <QStringList>
#include <QWidget>

#include <functional>

namespace outputtest {

// The register window as the receipt output sees it: loaded under its name, with a till
// period and a journal the test hands it, recording the calls of the other members.
class KasseDouble : public QWidget, public KasseAccess
{
public:
    KasseDouble()
    {
        setObjectName(QStringLiteral("frmKasse"));
        platform::ui::RegisterForm(this);
    }

    std::shared_ptr<ado::Recordset> period;
    std::shared_ptr<ado::Recordset> journal;
    // What the posting gives; a test may post rows itself first.
    std::function<qint32()> posting = [] { return 0; };
    QStringList calls;

    std::shared_ptr<ado::Recordset> TillPeriod() const override { return period; }
    std::shared_ptr<ado::Recordset> Journal() const override { return journal; }
    qint32 AddBuchung(const QString &szZahlArt, const QString &szKartenTyp, const QString &szSchlussText,
                      Currency curBrutto, Currency curGegeben, Currency curZurueck) override
    {
        calls << QStringLiteral("AddBuchung(%1, %2, %3, %4, %5, %6)")
                     .arg(szZahlArt, szKartenTyp, szSchlussText)
                     .arg(curBrutto.raw())
                     .arg(curGegeben.raw())
                     .arg(curZurueck.raw());
        return posting();
    }
    void RefreshJornal() override { calls << QStringLiteral("RefreshJornal"); }
    void LoadBestellungen() override { calls << QStringLiteral("LoadBestellungen"); }
    void ArtikelNotFound(const QString &text) override { calls << QStringLiteral("ArtikelNotFound(%1)").arg(text); }
    void SetFocusInput() override { calls << QStringLiteral("SetFocusInput"); }
};

} // namespace outputtest
