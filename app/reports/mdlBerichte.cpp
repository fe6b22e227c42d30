/*
 * Turns the placeholders in a report's SQL text into values the user enters. ResolveAll runs one
 * step per token: a step whose token is absent does nothing, otherwise it shows a modal dialog,
 * converts the answer to the form SQL needs and replaces the token in the caller's string. The
 * dialogs hand their answers back through the global records gBerichtInputBox and gDatumBetween. A
 * cancelled prompt sets gBerichtInputCancel, which ends the run; an error inside a step does not.
 * The date steps also return a report title.
 */
#include "mdlBerichte.h"

#include "reports/frmBerichtInputBox.h"

#include "common/Globals.h"
#include "common/frmDatumBetween.h"

#include <Connection.h>
#include <Error.h>
#include <GermanFormat.h>
#include <SqlDate.h>

#include <QDate>
#include <functional>
#include <optional>
#include <vector>
#include <QLocale>

// Set by a cancelled prompt and cleared only at the start of ResolveAll. Whoever calls a single
// Replace routine must clear it first to tell a cancel from a token that was not there.
bool gBerichtInputCancel = false;

namespace {

using Types = frmBerichtInputBox::InputTypes;
using Modes = frmBerichtInputBox::InputModes;

// One placeholder: its token, how it is asked and the dialog's texts.
struct Placeholder
{
    // Searched and replaced case-sensitively, with its "#" signs: "#dlg_land#" would not be found.
    const char *token;
    int mode;
    // Tells the dialog what to accept and substitute() how the answer is written into the SQL.
    int type;
    // Copied to the dialog's ListKind; entries typed in by hand carry NoList.
    const char *listKind;
    const char *title;
    const char *text;
    const char *label;
};

// The entries name no list; a word that is none of the dialog's list kinds.
constexpr const char *NoList = "EINGABE";

// Text answers get no quotes of their own, only doubled inner ones, so the SQL must already have
// the token inside a string literal: '#DLG_WarenGruppe#'.
const Placeholder WarenGruppe{"#DLG_WarenGruppe#", Modes::ModeList, Types::TypeText, "WarenGruppe",
                              "Warengruppe auswählen...",
                              "Wählen Sie die gewünschte Warengruppe aus und klicken Sie auf 'Übernehmen'.", "Warengruppe"};
// Chosen from a list, yet of number type: the answer goes in as a bare number, so the token stands
// in the SQL without quotes.
const Placeholder Mitarbeiter{"#DLG_Mitarbeiter#", Modes::ModeList, Types::TypeNumber, "Mitarbeiter",
                              "Mitarbeiter auswählen...",
                              "Wählen Sie den gewünschten Mitarbeiter aus und klicken Sie auf 'Übernehmen'.", "Mitarbeiter"};
const Placeholder Land{"#DLG_Land#", Modes::ModeList, Types::TypeText, "Land", "Land auswählen...",
                       "Wählen Sie das gewünschte Land aus und klicken Sie auf 'Übernehmen'.", "Land"};
const Placeholder Station{"#DLG_Station#", Modes::ModeList, Types::TypeText, "Station", "Station auswählen...",
                          "Wählen Sie die gewünschte Station aus und klicken Sie auf 'Übernehmen'.", "Station"};
const Placeholder Zahlart{"#DLG_Zahlart#", Modes::ModeList, Types::TypeText, "Zahlart", "Zahlart auswählen...",
                          "Wählen Sie die gewünschte Zahlart aus und klicken Sie auf 'Übernehmen'.", "Zahlart"};
// Resolved by ReplaceDLGDatum instead of resolve(), because its answer also goes into the report
// title.
const Placeholder Datum{"#DLG_Datum#", Modes::ModeEntry, Types::TypeDate, NoList, "Datum eingeben...",
                        "Geben Sie das gewünschte Datum ein und klicken Sie auf 'Übernehmen'.", "Datum"};
const Placeholder BuchungsKonto{"#DLG_BuchungsKonto#", Modes::ModeList, Types::TypeText, "Buchungskonto",
                                "Buchungskonto auswählen...",
                                "Wählen Sie das gewünschte Buchungskonto aus und klicken Sie auf 'Übernehmen'.",
                                "Buchungskonto"};
const Placeholder KartenTyp{"#DLG_KartenTyp#", Modes::ModeList, Types::TypeText, "KartenTyp", "Kriditkarte auswählen...",
                            "Wählen Sie die gewünschte Kreditkarte aus und klicken Sie auf 'Übernehmen'.", "Kreditkarte"};
const Placeholder PreisGruppe{"#INP_PreisGruppe#", Modes::ModeEntry, Types::TypeNumber, NoList, "Preisgruppe eingeben...",
                              "Geben Sie die gewünschte Preisgruppe ein und klicken Sie auf 'Übernehmen'.", "Preisgruppe"};
const Placeholder SerienNummer{"#INP_SerienNummer#", Modes::ModeEntry, Types::TypeText, NoList,
                               "Seriennummer eingeben...",
                               "Geben Sie die gewünschte Seriennummer ein und klicken Sie auf 'Übernehmen'.", "Seriennummer"};
const Placeholder Kundennummer{"#INP_Kundennummer#", Modes::ModeEntry, Types::TypeNumber, NoList, "Kunden Nr. eingeben...",
                               "Geben Sie die gewünschte Kunden Nummer ein und klicken Sie auf 'Übernehmen'.", "Nummer"};
const Placeholder Lieferantnummer{"#INP_Lieferantnummer#", Modes::ModeEntry, Types::TypeNumber, NoList,
                                  "Lieferanten Nr. eingeben...",
                                  "Geben Sie die gewünschte Lieferanten Nummer ein und klicken Sie auf 'Übernehmen'.",
                                  "Nummer"};
const Placeholder EAN{"#INP_EAN#", Modes::ModeEntry, Types::TypeText, NoList, "EAN / Artikel-Nr. eingeben...",
                      "Geben Sie die gewünschte EAN / Artikel-Nr. ein und klicken Sie auf 'Übernehmen'.",
                      "EAN / Artikel-Nr."};
const Placeholder PLZ{"#INP_PLZ#", Modes::ModeEntry, Types::TypeText, NoList, "PLZ eingeben...",
                      "Geben Sie die gewünschte PLZ ein und klicken Sie auf 'Übernehmen'.", "PLZ"};
const Placeholder Ort{"#INP_Ort#", Modes::ModeEntry, Types::TypeText, NoList, "Ort eingeben...",
                      "Geben Sie den gewünschten Ort ein und klicken Sie auf 'Übernehmen'.", "Ort"};
const Placeholder Bezeichnung{"#INP_Bezeichnung#", Modes::ModeEntry, Types::TypeText, NoList, "Bezeichnung eingeben...",
                              "Geben Sie die gewünschte Bezeichnung ein und klicken Sie auf 'Übernehmen'.", "Bezeichnung"};
const Placeholder WertNumber{"#INP_WertNumber#", Modes::ModeEntry, Types::TypeNumber, NoList, "Nummer eingeben...",
                             "Geben Sie die gewünschte Nummer ein und klicken Sie auf 'Übernehmen'.", "Nummer"};
const Placeholder WertText{"#INP_WertText#", Modes::ModeEntry, Types::TypeText, NoList, "Text eingeben...",
                           "Geben Sie den gewünschten Text ein und klicken Sie auf 'Übernehmen'.", "Text"};

// No Placeholder entry: this token asks for two days at once and has a dialog of its own.
const QString Between = QStringLiteral("#DLG_Between#");

QString titleDate(QDate day)
{
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}

// Dereferences gConnection, so the connection object must exist before a date token is resolved.
// The connection is passed along because the literal is written for it.
QString dateLiteral(QDate day)
{
    return ado::SqlDate(*gConnection, day);
}

// Asks the placeholder's value; the answer as text, or nothing when the token is absent or
// the prompt was cancelled (the flag then set).
std::optional<QString> ask(const QString &sqlCode, const Placeholder &p, const ado::Variant &preset, QWidget *owner)
{
    // Tested first, so the user is asked only for values the query uses.
    if (!sqlCode.contains(QLatin1String(p.token), Qt::CaseSensitive))
        return std::nullopt;
    // Starts from a fresh record, so no value of the previous prompt carries over into this one.
    gBerichtInputBox = BerichtInputBoxRecord{};
    gBerichtInputBox.bOK = false;
    gBerichtInputBox.Caption = QStringLiteral("Kriterienauswahl");
    gBerichtInputBox.Title = QString::fromUtf8(p.title);
    gBerichtInputBox.Text = QString::fromUtf8(p.text);
    gBerichtInputBox.Label = QString::fromUtf8(p.label);
    gBerichtInputBox.InputMode = p.mode;
    gBerichtInputBox.InputType = p.type;
    gBerichtInputBox.ListKind = QString::fromUtf8(p.listKind);
    gBerichtInputBox.Value = preset;
    {
        frmBerichtInputBox dialog(owner);
        dialog.exec();
    }
    // An absent token and a cancel both return nothing; the flag is what tells them apart. An
    // empty answer that was confirmed is still an answer and replaces the token.
    if (!gBerichtInputBox.bOK) {
        gBerichtInputCancel = true;
        return std::nullopt;
    }
    return gBerichtInputBox.Value.toString();
}

// The answer in the form of the placeholder's value type.
QString substitute(const Placeholder &p, const QString &answer)
{
    // Examples: for a number, "12,5" becomes 12.5; for a text, "Rock'n'Roll" becomes
    // "Rock''n''Roll", so that the apostrophes do not end the SQL string around it.
    switch (p.type) {
    case Types::TypeNumber:
        return mdlBerichte::NumberLiteral(answer);
    case Types::TypeDate:
        return dateLiteral(GermanFormat::parseDate(answer.trimmed()).value_or(QDate()));
    default:
        return QString(answer).replace(QLatin1Char('\''), QLatin1String("''"));
    }
}

// One prompt serves every occurrence of the token, as replace() changes them all. When the token
// is absent or the prompt is cancelled, sqlCode stays unchanged.
void resolve(QString &sqlCode, const Placeholder &p, const ado::Variant &preset, QWidget *owner)
{
    try {
        if (const auto answer = ask(sqlCode, p, preset, owner))
            sqlCode.replace(QLatin1String(p.token), substitute(p, *answer), Qt::CaseSensitive);
    } catch (const platform::Error &) {
        // A resolver that fails leaves its token; the query then reports it.
    }
}

// For prompts that start empty.
void resolve(QString &sqlCode, const Placeholder &p, QWidget *owner)
{
    resolve(sqlCode, p, ado::Variant(QString()), owner);
}

} // namespace

namespace mdlBerichte {

// Reads the German notation and writes one that SQL understands; text that is no number gives an
// empty string.
QString NumberLiteral(const QString &answer)
{
    const auto number = GermanFormat::parseDouble(answer.trimmed());
    if (!number)
        return QString();
    // The C locale writes a decimal point and no group separators, whatever the system's language;
    // a decimal comma would split the value in two in SQL. The precision of 15 keeps longer
    // numbers whole: 1234567 stays "1234567", where the default of 6 digits would give
    // "1.23457e+06".
    return QLocale::c().toString(*number, 'g', 15);
}

// The routines from here to ReplaceINPWertText differ in their placeholder alone, apart from the
// preset of the price group. Each changes sqlCode in place and reports a cancel through
// gBerichtInputCancel.
void ReplaceDLGWarenGruppe(QString &sqlCode, QWidget *owner) { resolve(sqlCode, WarenGruppe, owner); }
void ReplaceDLGMitarbeiter(QString &sqlCode, QWidget *owner) { resolve(sqlCode, Mitarbeiter, owner); }
void ReplaceDLGLand(QString &sqlCode, QWidget *owner) { resolve(sqlCode, Land, owner); }
void ReplaceDLGStation(QString &sqlCode, QWidget *owner) { resolve(sqlCode, Station, owner); }
void ReplaceDLGZahlart(QString &sqlCode, QWidget *owner) { resolve(sqlCode, Zahlart, owner); }
void ReplaceDLGBuchungsKonto(QString &sqlCode, QWidget *owner) { resolve(sqlCode, BuchungsKonto, owner); }
void ReplaceDLGKartenTyp(QString &sqlCode, QWidget *owner) { resolve(sqlCode, KartenTyp, owner); }
// The one prompt of this group with a preset: it opens with 1 instead of an empty field.
void ReplaceINPPreisGruppe(QString &sqlCode, QWidget *owner) { resolve(sqlCode, PreisGruppe, ado::Variant(1), owner); }
void ReplaceINPSerienNummer(QString &sqlCode, QWidget *owner) { resolve(sqlCode, SerienNummer, owner); }
void ReplaceINPKundennummer(QString &sqlCode, QWidget *owner) { resolve(sqlCode, Kundennummer, owner); }
void ReplaceINPLieferantnummer(QString &sqlCode, QWidget *owner) { resolve(sqlCode, Lieferantnummer, owner); }
void ReplaceINPEAN(QString &sqlCode, QWidget *owner) { resolve(sqlCode, EAN, owner); }
void ReplaceINPPLZ(QString &sqlCode, QWidget *owner) { resolve(sqlCode, PLZ, owner); }
void ReplaceINPOrt(QString &sqlCode, QWidget *owner) { resolve(sqlCode, Ort, owner); }
void ReplaceINPBezeichnung(QString &sqlCode, QWidget *owner) { resolve(sqlCode, Bezeichnung, owner); }
void ReplaceINPWertNumber(QString &sqlCode, QWidget *owner) { resolve(sqlCode, WertNumber, owner); }
void ReplaceINPWertText(QString &sqlCode, QWidget *owner) { resolve(sqlCode, WertText, owner); }

// Presets today, replaces the token and returns the title: name, " - " and the day as dd.MM.yyyy.
// The result is empty when the token is absent, the prompt is cancelled or an error occurs;
// ResolveAll uses that to choose the title.
QString ReplaceDLGDatum(QString &sqlCode, const QString &name, QWidget *owner)
{
    try {
        const auto answer = ask(sqlCode, Datum, ado::Variant(QDate::currentDate()), owner);
        if (!answer)
            return QString();
        const QDate day = GermanFormat::parseDate(answer->trimmed()).value_or(QDate());
        // Comes before the title is built: if the literal cannot be made, the error leaves both
        // the SQL text and the title untouched.
        sqlCode.replace(QLatin1String(Datum.token), dateLiteral(day), Qt::CaseSensitive);
        return name + QStringLiteral(" - ") + titleDate(day);
    } catch (const platform::Error &) {
        return QString();
    }
}

// Works like ReplaceDLGDatum, but with a first and a last day, both preset to today. The title
// then reads: name, " - ", first day, " bis ", last day.
QString ReplaceDLGBetween(QString &sqlCode, const QString &name, QWidget *owner)
{
    try {
        if (!sqlCode.contains(Between, Qt::CaseSensitive))
            return QString();
        // Cleared here because the record is global: a True from an earlier use would otherwise
        // pass for a confirmation.
        gDatumBetween.bOK = false;
        gDatumBetween.DatumVon = QDate::currentDate();
        gDatumBetween.DatumBis = QDate::currentDate();
        {
            frmDatumBetween dialog(owner);
            dialog.exec();
        }
        if (!gDatumBetween.bOK) {
            gBerichtInputCancel = true;
            return QString();
        }
        const QDate von = gDatumBetween.DatumVon;
        const QDate bis = gDatumBetween.DatumBis;
        // Inserts just the two literals with AND between them, so the SQL must supply the column
        // and the BETWEEN in front of the token.
        sqlCode.replace(Between, dateLiteral(von) + QStringLiteral(" AND ") + dateLiteral(bis), Qt::CaseSensitive);
        return name + QStringLiteral(" - ") + titleDate(von) + QStringLiteral(" bis ") + titleDate(bis);
    } catch (const platform::Error &) {
        return QString();
    }
}

// Returns the title with its date or period, or an empty string when neither was asked; the plain
// name is not returned, so the caller has to fall back on it. After a cancel, sqlCode is left
// partly resolved: tokens answered earlier are replaced, the others still stand. The caller must
// therefore test gBerichtInputCancel before running the query.
QString ResolveAll(QString &sqlCode, const QString &name, QWidget *owner)
{
    // Without this, a cancel in an earlier report would end the run after the first step.
    gBerichtInputCancel = false;
    QString datumTitel;
    QString betweenTitel;
    using Step = std::function<void()>;
    // The order here is the order in which the user sees the prompts. The lambdas hold references
    // to the parameters and local titles, so they must not outlive this call.
    const std::vector<Step> steps = {
        [&] { ReplaceDLGWarenGruppe(sqlCode, owner); },
        [&] { ReplaceDLGMitarbeiter(sqlCode, owner); },
        [&] { ReplaceDLGLand(sqlCode, owner); },
        [&] { ReplaceDLGStation(sqlCode, owner); },
        [&] { ReplaceDLGZahlart(sqlCode, owner); },
        [&] { datumTitel = ReplaceDLGDatum(sqlCode, name, owner); },
        [&] { betweenTitel = ReplaceDLGBetween(sqlCode, name, owner); },
        [&] { ReplaceDLGBuchungsKonto(sqlCode, owner); },
        [&] { ReplaceDLGKartenTyp(sqlCode, owner); },
        [&] { ReplaceINPPreisGruppe(sqlCode, owner); },
        [&] { ReplaceINPSerienNummer(sqlCode, owner); },
        [&] { ReplaceINPKundennummer(sqlCode, owner); },
        [&] { ReplaceINPLieferantnummer(sqlCode, owner); },
        [&] { ReplaceINPEAN(sqlCode, owner); },
        [&] { ReplaceINPPLZ(sqlCode, owner); },
        [&] { ReplaceINPOrt(sqlCode, owner); },
        [&] { ReplaceINPBezeichnung(sqlCode, owner); },
        [&] { ReplaceINPWertNumber(sqlCode, owner); },
        [&] { ReplaceINPWertText(sqlCode, owner); },
    };
    // The flag is tested after each step, so no further dialog follows a cancel. A step that fails
    // with an error does not set it, and the loop goes on with the next token.
    for (const Step &step : steps) {
        step();
        if (gBerichtInputCancel)
            break;
    }
    // One title: the period's when it was asked, else the date's.
    return betweenTitel.isEmpty() ? datumTitel : betweenTitel;
}

} // namespace mdlBerichte
