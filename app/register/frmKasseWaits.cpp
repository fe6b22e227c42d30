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

void frmKasse::RunBericht(qint32) { Refuse(QStringLiteral("Bericht ausführen")); }

// Until tickets can be printed, a line of the ticket product group asks nothing and stays, as
// after "No".
bool frmKasse::CanPrintTicket() const { return false; }
void frmKasse::PrintTicket() {}

// ---- Receipt output ---------------------------------------------------------------------------

void frmKasse::OpenKassenLade()
{
    ::OpenKassenLade();
}

// ---- Cash management and closing --------------------------------------------------------------

void frmKasse::AuftragHandling(int nKind)
{
    const char *captions[] = {"", "Rechnung", "Angebot", "Lieferschein", "Kunden Bestellung", "Gutschrift"};
    Refuse(QString::fromUtf8(nKind >= 1 && nKind <= 5 ? captions[nKind] : "Buchungen als Auftrag übergeben"));
}

void frmKasse::PrintEtikettDirect() { Refuse(QStringLiteral("Artikeletikett drucken")); }
void frmKasse::LoadMDEBestellung() { Refuse(QStringLiteral("Daten aus MDE Gerät übernehmen")); }
