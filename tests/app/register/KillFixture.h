#pragma once

#include "SaleFixture.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace ado {
class Connection;
}

namespace registertest {

// The station's part of a kill test, run as a mode of StationProcess: the register loaded as the
// program loads it (devices off, every message answered with its default button and reported as
// "MSG <title>: <text>"), then `command`. The data layer's statement probe counts the statements
// from the command's start and kills the process (SIGKILL) after the killAfter-th, saying "KILL"
// first; 0 runs to the end. It says "START" before the command and "STATEMENTS <n>" after it.
void RunKilledCommand(int killAfter, const std::function<void(KasseDouble &kasse)> &command);

// Cash payment of the open sale through the wait form, whose work starts at once instead of
// after its timer's pause.
void BarZahlen(KasseDouble &kasse);

// Numbered sales for a station posting without end: the number n of a sale named
// "Verkauf n" (else 0), the highest number in the Bezeichnung column of a table, and the lines
// of the open sale.
int VerkaufNr(const QString &bezeichnung);
int HighestVerkauf(ado::Connection &connection, const QString &table);
qint64 OffeneZeilen();
// A line of the open sale: one unit at these prices.
void Zeile(const QString &ean, const QString &bezeichnung, double netto, double brutto, double satz, bool lager);
// Posts numbered sales of one unit of the stock article ean each (1,19 at 19 %), paid in cash:
// a sale left open by an earlier run first, then "Verkauf n+1", "Verkauf n+2", ...; stops after
// `sales` (0: never). Says "POSTED <n>" after each sale, with the number of statements it ran.
// With the voucher server each sale also redeems voucher n of 1,00, issued on the server when
// the sale is entered; a voucher the posting finds blocked (left by a kill between its block on
// the server and the main commit) is taken off the sale, as the cashier would.
void VerkaufenNummeriert(KasseDouble &kasse, const QString &ean, int sales);

// A booking killed in a second station: the company made ready once and kept as a copy of its
// files, every run starting from that copy; afterwards the company opened again as the program
// opens it and its state compared with the states the booking may leave.
class KillTest : public SaleTest
{
protected:
    // The rows a booking may change, as text (without clock columns): one line per row of the
    // receipts and their lines, stock and stock protocol, promotion counters, serial numbers,
    // vouchers, the sale and the payment marker, and the receipt counter.
    static QStringList zustand();

    // Closes the company and keeps a copy of its files: the state every run starts from.
    void keepPrepared();
    // reopenCompany (the register's load settles an interrupted payment); both databases pass
    // SQLite's integrity check.
    virtual void reopen();
    // The company's files as kept, nothing of an earlier run left.
    void restorePrepared();

    // The kept company started in a second station in `mode`, killed after statement killAfter
    // (0: to its end), then opened again. The statement count when it ran to its end, else 0.
    int runStation(const QString &mode, int killAfter);
    // The kept company opened without any run: its state.
    QStringList stateBefore();

    // Every kill of the mode: the run to the end first (its state is the one of a booking done
    // once), then a kill after each of its statements; each state must equal the state before,
    // the one done once or one of `between` (states a booking of several steps may rest in).
    // `done` checks the end state beyond the comparison. Returns the statement count.
    int killAfterEveryStatement(const QString &mode, const std::function<void(const QStringList &before)> &done,
                                const QList<QStringList> &between = {});
    // Starts a station posting without end in `mode` `runs` times, each killing itself right
    // after a statement drawn at random: half the kills fall into its first posting, half into
    // its second (a posting as long as the station last said with "POSTED <n>"), so that sales
    // get posted between the kills. No run may leave a sale "NOT POSTED"; check then looks at
    // the company, closed before and after, with the station's output.
    void killPostingAtRandom(const QString &mode, int runs, const std::function<void(const QByteArray &output)> &check);
    // Kills at random moments of the mode's run (the pause after the station's "START" drawn
    // from the length of a whole run); each state must be the one before or the one done once.
    void killAtRandomMoments(const QString &mode, int kills);

    // Which state a run left: 0 nothing changed, 1 done once, 2 + i the i-th of between; fails
    // the test and gives -1 otherwise.
    static int which(const QStringList &state, const QStringList &before, const QStringList &after,
                     const QList<QStringList> &between, const std::string &what);

    // A copy of a folder with everything in it.
    static void copyFolder(const QString &from, const QString &to);

private:
    QString m_kept;
};

} // namespace registertest
