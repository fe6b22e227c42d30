// The routines of the register's other parts (sale entry, payment and journal, receipt output,
// cash management and closing) in the form their callers here need. Until those parts are
// built, a command refuses through the message line, naming its caption (or the direct
// function's menu entry), and a routine that only fills a list or a display leaves it empty.
// Each part replaces its routines here with the real ones.
#include "frmKasse.h"

#include "output/KassenLade.h"

#include <Currency.h>

// ---- Sale entry: input line, keypad, lines, customer, parked sales, search -------------------

void frmKasse::cmdEnter_Click() { Refuse(QStringLiteral("Enter")); }
void frmKasse::cmdStorno_Click() { Refuse(QStringLiteral("Fehlbuch. (Entf)")); }
void frmKasse::cmdZwischenSumme_Click() { Refuse(QStringLiteral("Zwischensumme (F5)")); }
void frmKasse::cmdKunde_Click() { Refuse(QStringLiteral("Kunde (F4)")); }
void frmKasse::cmdParken_Click() { Refuse(QStringLiteral("Parken (F6)")); }
void frmKasse::cmdLaden_Click() { Refuse(QStringLiteral("Laden (F7)")); }
void frmKasse::cmdSearch_Click() { Refuse(QStringLiteral("Suche (F3)")); }
void frmKasse::cmdBestellungEdit_Click() { Refuse(QStringLiteral("Position bearb.")); }
void frmKasse::cmdBestellungListe_Click() { Refuse(QStringLiteral("Listeneinst.")); }
void frmKasse::cmdNumber_Click(int Index) { Refuse(QString::number(Index)); }
void frmKasse::cmdDecimal_Click() { Refuse(QStringLiteral(",")); }
void frmKasse::cmdMal_Click() { Refuse(QStringLiteral("*")); }
void frmKasse::cmdPlus_Click() { Refuse(QStringLiteral("+")); }
void frmKasse::cmdMinus_Click() { Refuse(QStringLiteral("-")); }
void frmKasse::cmdClear_Click() { Refuse(QStringLiteral("C")); }
void frmKasse::SetEinzelRabatt() { Refuse(QStringLiteral("Einzelrabatt")); }
void frmKasse::SetGesamtRabatt() { Refuse(QStringLiteral("Gesamtrabatt")); }
void frmKasse::ShowGewinnDialog() { Refuse(QStringLiteral("Gewinnanzeige der Position")); }
void frmKasse::PreisAbfrage() { Refuse(QStringLiteral("Preisabfrage ausführen")); }
void frmKasse::ShowArtikelSearch() { Refuse(QStringLiteral("Artikel hinterlegen")); }

// The sale grid and its total stay empty: nothing writes sale lines yet.
void frmKasse::LoadSQLFieldListBestellung() {}
void frmKasse::LoadBestellungen() {}
void frmKasse::ShowGesamtSumme() {}
void frmKasse::FindKunde(qint32) {}

// ---- Payment, vouchers, journal ---------------------------------------------------------------

void frmKasse::cmdBar_Click() { Refuse(QStringLiteral("BAR (F10)")); }
void frmKasse::cmdKarte_Click() { Refuse(QStringLiteral("Karte (F11)")); }

// Nothing posts a sale before payment exists: nothing was posted.
qint32 frmKasse::AddBuchung(const QString &, const QString &, const QString &, Currency, Currency, Currency)
{
    return 0;
}

qint32 frmKasse::AddGutschein(bool bGeschenkGutschein, Currency, bool bAnzahlung, bool, bool)
{
    Refuse(bAnzahlung ? QStringLiteral("Anzahlung")
                      : (bGeschenkGutschein ? QStringLiteral("Geschenk Gutschein") : QStringLiteral("Verkaufsgutschein")));
    return 0;
}

void frmKasse::GutscheinRetour() { Refuse(QStringLiteral("Gutschein einlösen")); }
void frmKasse::WarenRueckgabe() { Refuse(QStringLiteral("Warenrückgabe")); }
void frmKasse::RechnungToKasse() { Refuse(QStringLiteral("Rechnung bezahlen")); }
void frmKasse::cmdJornalPrint_Click() { Refuse(QStringLiteral("Drucken")); }

// The journal's tab is not offered until receipts are posted.
void frmKasse::LoadSQLFieldListKasseBuchung() {}
void frmKasse::LoadKasseBuchungen() {}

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

void frmKasse::AuftragHandling(int nKind)
{
    const char *captions[] = {"", "Rechnung", "Angebot", "Lieferschein", "Kunden Bestellung", "Gutschrift"};
    Refuse(QString::fromUtf8(nKind >= 1 && nKind <= 5 ? captions[nKind] : "Buchungen als Auftrag übergeben"));
}

void frmKasse::PrintEtikettDirect() { Refuse(QStringLiteral("Artikeletikett drucken")); }
void frmKasse::LoadMDEBestellung() { Refuse(QStringLiteral("Daten aus MDE Gerät übernehmen")); }
