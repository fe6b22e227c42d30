#pragma once

#include <QString>

class QWidget;

// Set when the user cancels a criteria prompt of a report run; a run clears it before its
// first resolver and stops as soon as it is set.
extern bool gBerichtInputCancel;

// The placeholders of a stored report's SQL text. Each resolver looks for its own token
// (exactly, letter case included); when the text holds it, it asks the value once in the
// criteria dialog (the period in frmDatumBetween), modal over owner, and replaces every
// occurrence. Texts enter with their single quotes doubled, numbers in invariant form (point,
// no grouping), dates as the connection's date literals. A cancelled prompt sets
// gBerichtInputCancel and leaves the text as it was. Failures are dropped quietly.
namespace mdlBerichte {

void ReplaceDLGWarenGruppe(QString &sqlCode, QWidget *owner);
void ReplaceDLGMitarbeiter(QString &sqlCode, QWidget *owner);
void ReplaceDLGLand(QString &sqlCode, QWidget *owner);
void ReplaceDLGStation(QString &sqlCode, QWidget *owner);
void ReplaceDLGZahlart(QString &sqlCode, QWidget *owner);
// Both give the report's title ("<Name> - 05.03.2024", "<Name> - 01.03.2024 bis 31.03.2024"),
// empty when their token is absent or the prompt was cancelled.
QString ReplaceDLGDatum(QString &sqlCode, const QString &name, QWidget *owner);
QString ReplaceDLGBetween(QString &sqlCode, const QString &name, QWidget *owner);
void ReplaceDLGBuchungsKonto(QString &sqlCode, QWidget *owner);
void ReplaceDLGKartenTyp(QString &sqlCode, QWidget *owner);
void ReplaceINPPreisGruppe(QString &sqlCode, QWidget *owner);
void ReplaceINPSerienNummer(QString &sqlCode, QWidget *owner);
void ReplaceINPKundennummer(QString &sqlCode, QWidget *owner);
void ReplaceINPLieferantnummer(QString &sqlCode, QWidget *owner);
void ReplaceINPEAN(QString &sqlCode, QWidget *owner);
void ReplaceINPPLZ(QString &sqlCode, QWidget *owner);
void ReplaceINPOrt(QString &sqlCode, QWidget *owner);
void ReplaceINPBezeichnung(QString &sqlCode, QWidget *owner);
void ReplaceINPWertNumber(QString &sqlCode, QWidget *owner);
void ReplaceINPWertText(QString &sqlCode, QWidget *owner);

// One report run's resolving: clears gBerichtInputCancel and runs the nineteen resolvers in
// their order, stopping after the one whose prompt was cancelled. Gives the title: the period
// resolver's when the period was asked, else the date resolver's (empty when neither was).
QString ResolveAll(QString &sqlCode, const QString &name, QWidget *owner);

// The form a number answer enters the SQL text in: read with the German rules, written with
// a point and without grouping; empty when the text is no number.
QString NumberLiteral(const QString &answer);

} // namespace mdlBerichte
