#pragma once

#include <QString>

// The voucher server: the shared database of tbGutscheine that the stations configured in
// GlobalConfig.ini [GUTSCHEINSERVER] use instead of their main database. Whoever uses it opens
// it right before (OpenGutscheinServer) and closes it right after (CloseGutscheinServer of the
// start-up's CompanyDatabases.h); no connection to it stays open.
namespace mdlDezuzorurodu50 {

// The ODBC connection text of an SQL Server login: with a trusted connection
// "Driver={SQL Server};Server=...;Database=...;Trusted_Connection=Yes;", else with
// ";Uid=...;Pwd=...;" (an empty password leaves nothing between "Pwd=" and ";"). A value that
// contains ';', braces or '=' is enclosed in braces, so it cannot add keys of its own. The text
// holds the password in clear: it is never logged or shown.
QString SqlServerConnectionString(const QString &server, const QString &database, const QString &user,
                                  const QString &password, bool trustedConnection);
// The same from the gGutscheinSQL... settings.
QString GutscheinServerConnectionString();

// Opens a new connection to the voucher server into gGutscheinConnection (replacing the one
// held before); true when it is open. A failure shows, unless bQuiet, "Im Moment konnte keine
// Verbindung mit dem Gutschein Server hergestellt werden." and leaves the unopened connection
// in gGutscheinConnection until CloseGutscheinServer. Never throws.
// Once open, the server has the voucher number circle: the table GutscheinNummernKreisTabelle
// with its one row (column NK_Gutschein, Null until the first number) is created when it is
// missing, outside any transaction, since the server's tables are not the schema upkeep's. A
// station creating it at the same moment makes this one's attempt fail harmlessly; a table
// that cannot be made is logged, and no voucher number can then be drawn on the server.
bool OpenGutscheinServer(bool bQuiet);

// "tbNummernKreise": the voucher server's table of its number circle.
QString GutscheinNummernKreisTabelle();

// Locks (IsGesperrt) every voucher that has a line on the receipt, sold or redeemed: the
// journal's cancellation of a receipt with a negative total.
bool SetGutscheineGesperrt(long BuchungID);

// Frees every voucher redeemed on the receipt (its line booked negatively): IsGesperrt off and
// RetoureDatum emptied, so it can be redeemed again. The cancellation of any other receipt.
//
// Both read the receipt's lines from gConnection; a voucher line is one whose EAN begins with
// "WGS" in any case, followed by the voucher number. The vouchers are changed in the main
// database, or with gUseGutscheinServer on the voucher server, which is opened and closed for
// each line; when it cannot be opened its message shows and the line is skipped. A voucher
// number without a row changes nothing. A failure (a database error, a number part that is no
// whole number) ends the loop: the lines before keep their change. True when every line was
// handled; a line skipped because the server could not be opened was not.
bool SetGutscheineFrei(long BuchungID);

} // namespace mdlDezuzorurodu50
