// The routines of the register's other parts (customer search, vouchers, reports, tickets,
// customer display, payment and journal, receipt output, cash management and closing) in the
// form their callers here need. Until those parts are built, a command refuses through the
// message line, naming its caption (or the direct function's menu entry), and a routine that
// only fills a list or a display leaves it empty. Each part replaces its routines here with the
// real ones.
#include "frmKasse.h"

#include "output/KassenLade.h"

#include <Currency.h>

// ---- Customer search, vouchers, reports, tickets, customer display -----------------------------

// After the register's own check for lines, the customer key refuses until the customer search
// exists; "KD" and a number set the customer meanwhile.
void frmKasse::ShowKundenSearch() { Refuse(QStringLiteral("Kunde (F4)")); }

// ---- Receipt output ---------------------------------------------------------------------------

void frmKasse::OpenKassenLade()
{
    ::OpenKassenLade();
}

// ---- Cash management and closing --------------------------------------------------------------

void frmKasse::KassenAbschluss(bool bAbschluss)
{
    Refuse(bAbschluss ? QStringLiteral("Z-BON Kassenabschluss") : QStringLiteral("X-BON Zwischenbericht"));
}


