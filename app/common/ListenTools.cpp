/*
 * Holds the constant tables of tool names and German texts from which list windows build their
 * menus, record moves and button rows; there is data here and no logic.
 */
#include "ListenTools.h"

namespace ListenTools {

// The ampersand marks the letter that serves as access key, as D in Datei.
const platform::ui::CommandToolRow MenuTitles[4] = {
    {"mnuFile", "&Datei"}, {"mnuEdit", "&Bearbeiten"}, {"mnuView", "&Ansicht"}, {"mnuExtra", "&Extras"}};

const platform::ui::CommandToolRow DataTools[4] = {
    {"DataFirst", "Erster Datensatz", "Erster Datensatz"},
    {"DataPrevious", "Vorheriger Datensatz", "Vorheriger Datensatz"},
    {"DataNext", "Nächster Datensatz", "Nächster Datensatz"},
    {"DataLast", "Letzter Datensatz", "Letzter Datensatz"},
};

// Apart from ViewRefresh these names are those of DataTools, so a renamed record move has to
// change in both tables.
const platform::ui::CommandBandTool DataRowEnd[5] = {
    {"DataFirst", "Erster Datensatz"}, {"DataPrevious", "Vorheriger Datensatz"}, {"DataNext", "Nächster Datensatz"},
    {"DataLast", "Letzter Datensatz"}, {"ViewRefresh", "Aktualisieren"}};

const platform::ui::CommandToolRow DatabaseTools[4] = {
    {"DatabaseFirst", "Erster Datensatz", "Erster", "Bewegt den Cursor zum ersten Datensatz"},
    {"DatabasePrevious", "einen Datensatz zurück", "Zurück", "Bewegt den Cursor zum vorherigen Datensatz"},
    {"DatabaseNext", "Nächster Datensatz", "Nächster", "Bewegt den Cursor zum nächsten Datensatz"},
    {"DatabaseLast", "Letzter Datensatz", "Letzter", "Bewegt den Cursor zum letzten Datensatz"},
};

} // namespace ListenTools
