#include "InventurSpiegel.h"

#include "LagerBewegung.h"

#include <QList>

#include <utility>

namespace mdlDezuzorurodu50 {

namespace {

struct Spiegel
{
    QString ean;
    double sollBestand = 0;
    double menge = 0;
    bool zugang = false;
};

struct Hold
{
    bool active = false;
    QList<Spiegel> waiting;
};

Hold &hold()
{
    static Hold h;
    return h;
}

} // namespace

InventurSpiegel::InventurSpiegel()
{
    if (!hold().active) {
        hold().active = true;
        hold().waiting.clear();
        m_outer = true;
    }
}

InventurSpiegel::~InventurSpiegel()
{
    if (m_outer) {
        hold().active = false;
        hold().waiting.clear();
    }
}

void InventurSpiegel::Commit()
{
    if (!m_outer)
        return;
    const QList<Spiegel> waiting = std::exchange(hold().waiting, {});
    hold().active = false;
    m_outer = false;
    for (const Spiegel &s : waiting)
        UpdateInventurBestand(s.ean, s.sollBestand, s.menge, s.zugang);
}

bool InventurSpiegel::Defer(const QString &EAN, double SollBestand, double Menge, bool bZugang)
{
    if (!hold().active)
        return false;
    hold().waiting.append({EAN, SollBestand, Menge, bZugang});
    return true;
}

} // namespace mdlDezuzorurodu50
