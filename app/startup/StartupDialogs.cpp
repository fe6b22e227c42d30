/*
 * Builds the message texts, folder fields and archive list shared by the start-up dialogs, and
 * checks company names. SetUpArchiveList has to run before FillArchiveList, which appends
 * tab-separated rows in the column order fixed there; ArchiveRowFault then reads the reason of a
 * refusal back from the grid. ProgressInto and StatusPercent are a pair too: one writes a
 * percentage as text into a line edit, the other turns such text into a number.
 */
#include "StartupDialogs_p.h"

#include "ProfileAccess.h"
#include "RestoreChecks.h"

#include <CaptionEdit.h>
#include <DataGrid.h>
#include <DatabaseFile.h>
#include <DialogSeam.h>
#include <GermanFormat.h>

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

#include <cmath>

namespace StartupDialogs {

namespace ui = platform::ui;

QString Paragraphs(std::initializer_list<QString> parts)
{
    return QStringList(parts).join(CrLf + CrLf);
}

QString ExistingDatabaseQuestion()
{
    return Paragraphs({QStringLiteral("In diesem Datenbankverzeichnis befindet sich bereits eine entsprechende Datenbank."),
                       QStringLiteral("Möchten Sie sich mit dieser Firma verbinden?")});
}

// Empty when no holder is known, so a caller can append the result to its message unconditionally.
QString HeldBy(const QString &database)
{
    const QString holders = ado::lockHolders(database);
    return holders.isEmpty() ? QString() : CrLf + CrLf + QStringLiteral("Geöffnet von: %1.").arg(holders);
}

QString ConnectionHeldMessage(const QString &databaseFolder)
{
    // Folder and file name are joined as they are, so the separator has to come from one of the
    // two.
    const QString database = databaseFolder + MainDatabase;
    if (!ado::isInUse(database))
        return QString();
    return Paragraphs({QStringLiteral("Die Firma im Verzeichnis '%1' ist bereits von einem anderen Programm geöffnet.")
                           .arg(QDir::toNativeSeparators(databaseFolder)),
                       QStringLiteral("Es wurde keine Firma angelegt. Verbinden Sie die Firma, wenn sie dort "
                                      "geschlossen ist.")})
           + HeldBy(database);
}

bool IsValidCompanyName(const QString &name)
{
    // The limit counts UTF-8 bytes, not characters: 128 times "ü" makes 256 bytes and is refused.
    constexpr int MaxFolderNameBytes = 255;
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.toUtf8().size() > MaxFolderNameBytes)
        return false;
    static const QString signs = QStringLiteral(" &.-',+()");
    bool letterOrDigit = false;
    // "A & B" passes, "&-" fails for want of a letter or digit, and "A/B" fails on the slash, so a
    // name cannot reach into another folder. Marks are let through for letters stored as base
    // letter plus accent. Characters that need two QChars are refused, since neither half is a
    // letter.
    for (const QChar ch : name) {
        if (ch.isLetterOrNumber()) {
            letterOrDigit = true;
            continue;
        }
        if (!ch.isMark() && !signs.contains(ch))
            return false;
    }
    return letterOrDigit;
}

ui::CaptionEdit *FolderField(QWidget *parent, const char *name, const QString &caption, bool typing)
{
    auto *field = new ui::CaptionEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setCaption(caption);
    field->setFormat(ui::CaptionEdit::FormatFolder);
    field->setShowButton(true);
    if (!typing) {
        field->setLocked(true);
        // The handler outlives this call, hence the caption is captured by value; with the field
        // as context, the connection ends with it.
        QObject::connect(field, &ui::CaptionEdit::ButtonClick, field, [field, caption](bool &handled) {
            handled = true;
            // A cancelled choice leaves the text as it was. The lock is lifted only while the
            // chosen folder is written.
            if (const auto folder = ui::BrowseForFolder(caption, field->text())) {
                field->setLocked(false);
                field->setText(*folder);
                field->setLocked(true);
            }
        });
    }
    return field;
}

void SetUpArchiveList(ui::DataGrid *grid, bool withFolder)
{
    grid->setCaption(QStringLiteral("verfügbare Sicherungen"));
    grid->setShowCaption(true);
    grid->setGridLines(true);
    grid->setAllowEdit(false);
    grid->setAllowDelete(false);
    grid->Clear(true);
    grid->AddColumn(QStringLiteral("FileName"), QStringLiteral("Dateiname"), 1000);
    // The cells hold dd.mm.yyyy text, which compared as text would put 02.01.2025 before
    // 31.12.2024.
    grid->AddColumn(QStringLiteral("Datum"), QStringLiteral("Datum"), 1300)->setSortKind(ui::Grid::SortAsDate);
    grid->AddColumn(QStringLiteral("Zeit"), QStringLiteral("Zeit"), 1300);
    grid->AddColumn(QStringLiteral("Firma"), QStringLiteral("Firma"), 1500);
    grid->AddColumn(QStringLiteral("Fault"), QStringLiteral("Hinweis"), 3000);
    if (withFolder)
        grid->AddColumn(QStringLiteral("Folder"), QStringLiteral("Ordner"), 0)->setVisible(false);
}

namespace {

// The company an archive names, as the list shows it: "?" where it names none (an older build's).
QString companyOf(const QFileInfo &archive)
{
    const std::optional<RestoreChecks::Owner> owner = RestoreChecks::OwnerOf(archive.absoluteFilePath());
    return owner ? QString(owner->company).replace(QLatin1Char('\t'), QLatin1Char(' ')) : QStringLiteral("?");
}

} // namespace

void FillArchiveList(ui::DataGrid *grid, const QList<QFileInfo> &archives, const QString &folder,
                     const QList<std::pair<QFileInfo, QString>> &refused)
{
    // The hidden folder column is the last one, so its cell can simply be appended to the row when
    // the grid has it.
    const bool withFolder = grid->IndexOf(QStringLiteral("Folder")) > 0;
    const auto add = [&](const QFileInfo &archive, const QString &fault) {
        const QDateTime modified = archive.lastModified();
        // A tab separates cells, so tabs inside the company or the fault become blanks; otherwise
        // the cells after them would shift by one column.
        QString row = archive.fileName() + QLatin1Char('\t')
                      + GermanFormat::Format(modified.date(), QStringLiteral("dd.mm.yyyy")) + QLatin1Char('\t')
                      + GermanFormat::Format(modified.time(), QStringLiteral("hh:nn:ss")) + QLatin1Char('\t')
                      + companyOf(archive) + QLatin1Char('\t')
                      + QString(fault).replace(QLatin1Char('\t'), QLatin1Char(' '));
        if (withFolder)
            row += QLatin1Char('\t') + folder;
        grid->AddRow(row);
    };
    for (const QFileInfo &archive : archives)
        add(archive, QString());
    for (const auto &[archive, fault] : refused)
        add(archive, fault);
    if (grid->rowCount() > 0)
        grid->setRow(1);
}

QString ArchiveRowFault(const ui::DataGrid *grid, int row)
{
    // Empty for a usable archive as well as for no selected data row, so callers must check the
    // row separately.
    return row > 0 ? grid->CellText(row, QStringLiteral("Fault")) : QString();
}

void ListWithoutOverlap(bool &busy, bool &again, const std::function<void()> &list)
{
    // A call that arrives while a listing runs, for instance through events processed in it, only
    // leaves a request. However many arrive during one pass, they lead to a single further pass.
    if (busy) {
        again = true;
        return;
    }
    busy = true;
    do {
        // Cleared before the pass, not after it, so that a request made during the pass is kept.
        again = false;
        list();
    } while (again);
    busy = false;
}

CompanyArchives::Progress ProgressInto(QLineEdit *status)
{
    // The line edit is held by plain pointer and must outlive the returned function. Processing
    // events repaints the window during the work, but also lets clicks through, so callers have to
    // expect re-entry.
    return [status](int percent) {
        status->setText(QString::number(percent));
        QCoreApplication::processEvents();
    };
}

std::optional<int> StatusPercent(const QString &text)
{
    const std::optional<double> number = GermanFormat::CDbl(text.trimmed());
    if (!number)
        return std::nullopt;
    // Rounds to the nearest whole number, halves away from zero: 42.5 gives 43.
    return int(std::lround(*number));
}

} // namespace StartupDialogs
