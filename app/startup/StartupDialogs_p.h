#pragma once

#include "CompanyArchives.h"

#include <functional>

#include <QFileInfo>
#include <QList>
#include <QString>

#include <initializer_list>
#include <optional>

class QLineEdit;
class QWidget;
namespace platform::ui {
class CaptionEdit;
class DataGrid;
} // namespace platform::ui

// What the company dialogs of the start-up share: their message title and paragraphs, the
// folder fields, the list of archives and the progress channel of archive operations.
namespace StartupDialogs {

inline const QString SystemTitle = QStringLiteral("Systemmeldung...");
inline const QString CrLf = QStringLiteral("\r\n");
inline const QString MainDatabase = QStringLiteral("dbVyxKasse50.mdb");
inline const QString RightsHint =
    QStringLiteral("Stellen Sie sicher, dass Sie in diesem Ordner schreiben dürfen und genug Platz frei ist.");
inline const QString NoDatabaseFound = QStringLiteral("In diesem Verzeichnis konnte keine gültige Datenbank gefunden werden.");

// The parts separated by an empty line (CR LF twice).
QString Paragraphs(std::initializer_list<QString> parts);

// The question put when the database folder of a new company already holds a main
// database: whether to connect to that company instead.
QString ExistingDatabaseQuestion();

// Who holds the database open, as its lock file names them, as a paragraph of its own to add to
// the message that refuses the work ("Geöffnet von: kasse2 auf kassen-pc."); empty when it
// names nobody.
QString HeldBy(const QString &database);

// For a company to connect to whose main database in databaseFolder another program holds open:
// the message that says the company is open elsewhere and nothing was made, naming the holder
// where its lock file does; empty while nobody holds it.
QString ConnectionHeldMessage(const QString &databaseFolder);

// A company name, as typed, names the company's folder in the data root and is the name the
// program shows: letters of any alphabet (umlauts, ß, é), digits, blanks and the signs
// & . - ' , + ( ); no leading point (a hidden folder), no slash, nothing that is not printed,
// at least one letter or digit, and short enough for a folder name.
bool IsValidCompanyName(const QString &name);
// What a typed company name that is not empty but no valid name is told.
inline const QString CompanyNameSigns =
    QStringLiteral("Die Bezeichnung der Firma darf nur Buchstaben, Ziffern, Leerzeichen und die Zeichen "
                   "& . - ' , + ( ) enthalten und nicht mit einem Punkt beginnen.");

// A captioned folder field with its browse button. Without typing the field takes no input:
// only the folder chooser (through the dialog seam) sets it.
platform::ui::CaptionEdit *FolderField(QWidget *parent, const char *name, const QString &caption, bool typing);

// The list of archives: "Dateiname", "Datum", "Zeit", "Hinweis" and, withFolder, the hidden "Ordner".
void SetUpArchiveList(platform::ui::DataGrid *grid, bool withFolder);
// One row per archive (modification date and time in German form), the first one current; after
// them one per archive that cannot be restored, with the reason under "Hinweis".
void FillArchiveList(platform::ui::DataGrid *grid, const QList<QFileInfo> &archives, const QString &folder,
                     const QList<std::pair<QFileInfo, QString>> &refused = {});
// Why the archive of the row cannot be restored; empty for one that can.
QString ArchiveRowFault(const platform::ui::DataGrid *grid, int row);

// Fills a window's list of archives through list, and once more for each time it is asked for
// again meanwhile (the events of its progress run a change of the folder field): never two
// fillings at once into one list. busy and again are the window's own flags.
void ListWithoutOverlap(bool &busy, bool &again, const std::function<void()> &list);

// Archive progress as whole percentages written into the hidden status field, whose change
// handler moves the dialog's bar; pending window events run with each step.
CompanyArchives::Progress ProgressInto(QLineEdit *status);
// The status field's text as a whole percentage; nothing for a text that is no number.
std::optional<int> StatusPercent(const QString &text);

} // namespace StartupDialogs
