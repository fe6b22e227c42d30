/*
 * Collects the stock-taking mirrors of a booking in one program-wide queue and passes them to
 * UpdateInventurBestand on Commit(). The first object alive owns the queue, Defer() fills it, and
 * either Commit() or the owner's destructor ends the hold.
 */
#include "InventurSpiegel.h"

#include "Globals.h"
#include "LagerBewegung.h"

#include <AdoConstants.h>
#include <Connection.h>
#include <TransactionGuard.h>

#include <QList>
#include <QLoggingCategory>

#include <optional>

#include <utility>

namespace mdlDezuzorurodu50 {

namespace {

Q_LOGGING_CATEGORY(lcSpiegel, "vyx.common.stocktaking")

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
    // An object created while a hold is active keeps m_outer false, which turns its Commit() and
    // destructor into no-ops.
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
    // Queue and hold are given up before anything is written: from here Defer() returns false, and
    // the destructor can't clear a hold that another object has started since.
    const QList<Spiegel> waiting = std::exchange(hold().waiting, {});
    hold().active = false;
    m_outer = false;
    if (waiting.isEmpty())
        return;
    // A booking's mirrors land in one transaction of the stock-taking database; each mirror
    // is a savepoint of its own, so a failing one leaves the others.
    std::optional<ado::TransactionGuard> together;
    try {
        if (gInventurConnection && gInventurConnection->State() == ado::adStateOpen)
            together.emplace(*gInventurConnection);
    } catch (const std::exception &e) {
        qCWarning(lcSpiegel) << "mirrors without a common transaction:" << e.what();
    }
    // The order matters because SollBestand is overwritten, not added to: mirrors of 9 and then 8
    // must leave 8.
    for (const Spiegel &s : waiting)
        UpdateInventurBestand(s.ean, s.sollBestand, s.menge, s.zugang);
    if (together) {
        try {
            together->commit();
        } catch (const std::exception &e) {
            qCWarning(lcSpiegel) << "the booking's mirrors were not written:" << e.what();
        }
    }
}

bool InventurSpiegel::Defer(const QString &EAN, double SollBestand, double Menge, bool bZugang)
{
    if (!hold().active)
        return false;
    hold().waiting.append({EAN, SollBestand, Menge, bZugang});
    return true;
}

} // namespace mdlDezuzorurodu50
