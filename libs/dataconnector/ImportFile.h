#pragma once

#include "ImportData.h"

#include <functional>

namespace VyxDataConnector {

// Reading the import file into the source grid's data, the same for the four wizards.
struct ImportFileOutcome
{
    bool ok = false;
    QString message;   // what the wizard shows when ok is false (empty: nothing)
    SourceData data;
};

// separatorIndex is the separator box's list index: 0 "TAB", anything else ";".
VYXDATACONNECTOR_EXPORT ImportFileOutcome ReadImportFile(
    const QString &fileName, int separatorIndex,
    const std::function<void(qint64 done, qint64 total)> &progress = {});

// Page 1's line on the records passed over, with their reasons: "<n> Zeilen wurden übergangen
// (falsche Anzahl Felder).", "(... nicht lesbar in der Kodierung der Datei)" or both, counted.
VYXDATACONNECTOR_EXPORT QString SkippedText(const SourceData &data);

// The first message of each refusal.
namespace ImportFileText {
inline const char *NoColumns = "Import ist nicht möglich, da keine Spalteninformationen in der ersten Zeile stehen. "
                               "Bitte korrigieren Sie diese Datei.";
inline const char *CommaSeparated =
    "Import ist nicht möglich: Die Datei scheint durch Kommas getrennt zu sein. Der Import liest Dateien, deren "
    "Felder durch \";\" oder TAB getrennt sind. Bitte speichern Sie die Datei mit \";\" oder TAB als Trennzeichen.";
inline const char *TabSeparated =
    "Import ist nicht möglich: Die Datei scheint durch TAB getrennt zu sein. Bitte wählen Sie als Trennzeichen "
    "\"TAB\".";
// Followed by the first line's text and TitleLineEnd.
inline const char *TitleLine = "Import ist nicht möglich: Vor der Zeile mit den Spaltennamen steht eine andere Zeile (";
inline const char *TitleLineEnd = "). Die Spaltennamen müssen in der ersten Zeile stehen. Bitte löschen Sie die "
                                  "Zeilen davor.";
inline const char *NoData = "In dieser Datei sind keine Daten zum Imporieren vorhanden.";
inline const char *NotText = "Import ist nicht möglich: Die Datei ist keine Textdatei. Der Import liest Textdateien "
                             "(CSV), deren Felder durch \";\" oder TAB getrennt sind. Bitte speichern Sie die Datei "
                             "als CSV oder Text.";
} // namespace ImportFileText

} // namespace VyxDataConnector
