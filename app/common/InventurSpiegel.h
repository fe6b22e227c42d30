#pragma once

#include <QString>

// A booking's hold on the stock-taking mirrors of its stock movements. While a booking holds
// one, UpdateLagerBestand does not write its mirror into an open stock-taking at once but
// leaves it here; the booking calls Commit() right after its own commit to write them, and a
// booking that rolls back drops them with the hold. Without a hold a movement mirrors at once.
// Holds do not nest: an inner hold leaves its mirrors to the outer one.
namespace mdlDezuzorurodu50 {

class InventurSpiegel
{
public:
    InventurSpiegel();
    ~InventurSpiegel(); // drops whatever still waits
    InventurSpiegel(const InventurSpiegel &) = delete;
    InventurSpiegel &operator=(const InventurSpiegel &) = delete;

    // Writes the waiting mirrors in the order of the movements; a failing mirror is logged
    // and leaves the movement in place, as a mirror without a hold does.
    void Commit();

    // Leaves a mirror with the hold of the running booking: true when one holds it, false
    // when the caller should mirror at once.
    static bool Defer(const QString &EAN, double SollBestand, double Menge, bool bZugang);

private:
    bool m_outer = false;
};

} // namespace mdlDezuzorurodu50
