// The report window's files: report packages (name, SQL, description and template in one
// password-protected archive) in and out, and the result saved to a file.
#include "frmBerichte.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/ListenFenster.h"
#include "common/ListenGrid.h"
#include "reports/frmBerichtDetail.h"
#include "shell/frmMDIMain.h"

#include <AdoConstants.h>
#include <AtomicFile.h>
#include <CommonDialog.h>
#include <DataGrid.h>
#include <DialogSeam.h>
#include <Error.h>
#include <Field.h>
#include <Folders.h>
#include <InstallationSettings.h>
#include <Recordset.h>
#include <TemplateFiles.h>
#include <Windows.h>
#include <Windows1252.h>
#include <ZipArchive.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const QString ImportTitle = QStringLiteral("Import...");
const QString ExportTitle = QStringLiteral("Export...");
const QString PackageFilter = QStringLiteral("Zip Komprimierte Datei (*.zip)|*.zip");
constexpr int OpenFlags = 3692548;
constexpr int SaveFlags = 3688454;
// Import and export share this mark: writeText() appends it and readText() takes it off again, so
// it can change only for both together.
const QByteArray LineEnd = QByteArrayLiteral("\r\n");

void info(const QString &text, const QString &title, int icon = platform::ui::vbInformation)
{
    platform::ui::MsgBox(text, platform::ui::vbOKOnly | icon, title);
}

// One message for an archive that neither password opens, for entries that do not form a package
// and for SQL that does not begin with SELECT.
void invalidPackage()
{
    info(QStringLiteral("Diese Datei ist beschädigt, oder enthält keine gültigen Berichtsdaten."), ImportTitle);
}

// The three entry names of a package by their kind, each without its extension; empty when
// the package does not hold exactly one of each, with one name for all three.
QString packageName(const QList<platform::zip::ZipEntryInfo> &entries)
{
    // Together with the checks below, three entries in total mean one of each kind. With two .sql
    // files and one .lst, dsc stays empty and the comparison fails; an entry of another kind also
    // leaves one of the three empty.
    if (entries.size() != 3)
        return QString();
    QString sql;
    QString lst;
    QString dsc;
    for (const platform::zip::ZipEntryInfo &entry : entries) {
        if (entry.isDirectory)
            return QString();
        const QString kind = entry.name.right(3).toUpper();
        QString stem = entry.name;
        if (kind == QLatin1String("SQL"))
            sql = stem.remove(QStringLiteral(".SQL"), Qt::CaseInsensitive);
        else if (kind == QLatin1String("LST"))
            lst = stem.remove(QStringLiteral(".LST"), Qt::CaseInsensitive);
        else if (kind == QLatin1String("DSC"))
            dsc = stem.remove(QStringLiteral(".DSC"), Qt::CaseInsensitive);
    }
    // Letter case does not matter between the entries: "Umsatz.sql", "UMSATZ.LST" and "umsatz.dsc"
    // belong together, and the spelling of the SQL entry, "Umsatz", becomes the report's name.
    if (sql.trimmed().isEmpty() || sql.toUpper() != lst.toUpper() || sql.toUpper() != dsc.toUpper())
        return QString();
    // Only names of the editor's characters: the name becomes a file name.
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9 ]{1,100}$"));
    // Dots, slashes and umlauts do not match, so an entry inside a subfolder, such as
    // "x/Umsatz.sql", makes the whole package invalid.
    return allowed.match(sql).hasMatch() ? sql : QString();
}

// A text entry: Windows-1252, without the one line break the export appends.
QString readText(const QString &path)
{
    QFile file(path);
    // An unreadable file throws instead of returning an empty text, so Import() ends in its error
    // handler before the catalogue has been touched.
    if (!file.open(QIODevice::ReadOnly))
        throw platform::Error(53, QStringLiteral("frmBerichte"),
                              QStringLiteral("Die Datei '%1' kann nicht gelesen werden.").arg(QFileInfo(path).fileName()));
    QByteArray bytes = file.readAll();
    // Only one line break is removed, so a text that ends in a line break of its own keeps it:
    // "A\r\n" is written as "A\r\n\r\n" and read back as "A\r\n".
    if (bytes.endsWith(LineEnd))
        bytes.chop(LineEnd.size());
    return Windows1252::Decode(bytes);
}

// True only if opening, writing and flushing all worked. The flush brings a late write error, such
// as a full disk, into the result; left to the destructor it would go unnoticed. The file is
// opened without text mode, so line breaks are written as they stand.
bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(Windows1252::Encode(text) + LineEnd) >= 0
           && file.flush();
}

// Encodes the text and decodes it again: a character that the code page lacks, a Cyrillic letter
// for instance, does not come back the same. Export() can thus refuse a text instead of altering
// it.
bool fitsWindows1252(const QString &text)
{
    return Windows1252::Decode(Windows1252::Encode(text)) == text;
}

// The file among the entries whose name ends in the extension, in the folder.
QString entryFile(const QString &folder, const QList<platform::zip::ZipEntryInfo> &entries, const char *extension)
{
    // The first match is taken, which is enough because packageName() has already accepted only
    // lists with one entry of each kind. The path is right as long as the archive is unpacked
    // directly into the folder.
    for (const platform::zip::ZipEntryInfo &entry : entries)
        if (entry.name.right(3).compare(QLatin1String(extension), Qt::CaseInsensitive) == 0)
            return folder + u'/' + entry.name;
    return QString();
}

} // namespace

// ---- Import -------------------------------------------------------------------------------

bool frmBerichte::BerichtExists(const QString &name)
{
    return frmBerichtDetail::BerichtExists(name);
}

// Runs in a fixed order: choose the archive, find its password, check the entry names, look for a
// report of the same name, unpack and check the contents, and only then add the record and store
// the template. RS_Berichte has to be open, since the new record is added through it.
void frmBerichte::Import()
{
    try {
        platform::ui::CommonDialog &dlg = m_main.mainDlg();
        // With this set, cancelling the dialog raises an error, which the handler at the end
        // recognises by its number and passes over without a message.
        dlg.setCancelError(true);
        dlg.setDialogTitle(QStringLiteral("Öffnen"));
        dlg.setFlags(OpenFlags);
        dlg.setFilter(PackageFilter);
        dlg.setFilterIndex(1);
        // The dialog belongs to the main window and is used for other files too, so each property
        // is set again and the last file name is cleared.
        dlg.setFileName(QString());
        dlg.ShowOpen();
        const QString archive = dlg.fileName();

        // Packages of this program carry the installation's password; older ones the default.
        QString password = InstallationSettings::ArchivePassword();
        // Whichever password passes the check stays in the variable and is used again for
        // unpacking below.
        if (!platform::zip::CheckArchive(archive, password)) {
            password = QString::fromLatin1(platform::zip::Constants::DefaultArchivePassword);
            if (!platform::zip::CheckArchive(archive, password)) {
                invalidPackage();
                return;
            }
        }
        // The entry names are checked before anything is unpacked, so an archive with other
        // contents is turned away without writing a file.
        const std::optional<QList<platform::zip::ZipEntryInfo>> entries = platform::zip::ListEntries(archive);
        const QString name = entries ? packageName(*entries) : QString();
        if (name.isEmpty()) {
            invalidPackage();
            return;
        }
        bool exists = true;
        // The lookup has a handler of its own: a failed query is reported under its own name and
        // ends the import, instead of counting as "not there".
        try {
            exists = BerichtExists(name);
        } catch (const platform::Error &e) {
            mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmBerichte.BerichtExists"));
            return;
        }
        if (exists) {
            info(QStringLiteral("Dieser Bericht ist bereits in Ihrem System vorhanden."), ImportTitle);
            return;
        }

        // Everything is read and checked in a folder of its own; the catalogue and the template
        // folder change only when the package is good.
        QTemporaryDir work;
        platform::zip::ZipOptions options;
        options.password = password;
        // The work folder removes itself and its contents when this block is left, on each return
        // and on an error alike. isValid() is asked first, because without a folder there is no
        // path to unpack into.
        if (!work.isValid() || !platform::zip::Extract(archive, work.path(), QStringLiteral("*"), options)) {
            info(QStringLiteral("Das Zip Archiv konnte nicht entpackt werden!\n\nStellen Sie sicher, dass Sie über "
                                "ausreichende Windows Rechte verfügen."),
                 QStringLiteral("Systemmeldung..."), platform::ui::vbCritical);
            return;
        }
        platform::ui::DoEvents();
        const QString sql = readText(entryFile(work.path(), *entries, "sql"));
        const QString beschreibung = readText(entryFile(work.path(), *entries, "dsc"));
        // Only the first six characters are compared, in any letter case: "select * from x"
        // passes, while a leading blank or line break makes the package invalid.
        if (sql.left(6).toUpper() != QLatin1String("SELECT")) {
            invalidPackage();
            return;
        }
        // A template our engine cannot read (one of the old program) is left out.
        const QString lst = entryFile(work.path(), *entries, "lst");
        // Settled before the record is added, because it decides whether the template step runs at
        // all. An unusable template does not stop the import; it only changes the closing message.
        const bool templateUsable = print::LoadTemplateFile(lst).tpl.has_value();

        // The record comes before the template. If the template cannot be stored, the record is
        // deleted again below, so an import either completes or leaves no report behind.
        RS_Berichte->AddNew();
        RS_Berichte->Fields(QStringLiteral("Name")) = name;
        RS_Berichte->Fields(QStringLiteral("Beschreibung")) = beschreibung;
        RS_Berichte->Fields(QStringLiteral("SQLCode")) = sql;
        RS_Berichte->Update();

        if (templateUsable) {
            const QString target = templatePath(name);
            // Has to be looked up before the new file is written; afterwards the search could find
            // the new one.
            const std::optional<QString> stale = print::ResolveExistingPath(target);
            // The report's earlier template stays until the new one is whole on the disk.
            QFile source(lst);
            // The steps stop at the first failure: no folder, no reading, no writing. The source
            // is the unpacked file, which vanishes with the work folder, so its bytes have to be
            // stored before this block ends.
            const bool moved = platform::file::MakeFolder(berichtFolder()) && source.open(QIODevice::ReadOnly)
                               && platform::file::WriteFileAtomically(target, source.readAll());
            if (moved && stale && *stale != target)
                QFile::remove(*stale); // the same template under its name in another letter case
            // The new record is still the current one after Update(), so Delete() removes just
            // that one. The error thrown next goes to the handler below, which shows it.
            if (!moved) {
                RS_Berichte->Delete();
                throw platform::Error(75, QStringLiteral("frmBerichte"),
                                      QStringLiteral("Die Druckvorlage konnte nicht im Ordner '%1' abgelegt werden.")
                                          .arg(QDir::toNativeSeparators(berichtFolder())));
            }
        }
        QString done = QStringLiteral("Ihr Bericht wurde ordnungsgemäß importiert.");
        if (!templateUsable)
            done += QStringLiteral("\n\nDie Druckvorlage stammt aus einem anderen Programm und wurde nicht übernommen. "
                                   "Legen Sie sie über 'Seite einrichten' neu an.");
        info(done, ImportTitle);
        // The tree is read again so that the new report appears in it.
        LoadBerichte();
    } catch (const platform::Error &e) {
        if (e.number() == platform::ui::CommonDialog::CancelErrorNumber)
            return;
        try {
            // If a field assignment or Update() failed, the recordset is still in the middle of
            // the new record; CancelUpdate() drops it so that later work does not meet a
            // half-filled row. An error raised while doing this is swallowed, so the user sees the
            // one that caused the trouble.
            if (RS_Berichte->State() == ado::adStateOpen && RS_Berichte->EditMode() != ado::adEditNone)
                RS_Berichte->CancelUpdate();
        } catch (const platform::Error &) {
        }
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmBerichte.Import"));
    }
}

// ---- Export -------------------------------------------------------------------------------

void frmBerichte::Export()
{
    try {
        const QString name = currentName();
        if (!BerichtNameUsable(name))
            return;
        // Without a template there can be no package: packageName() insists on the .lst entry, and
        // the import would refuse the archive.
        const std::optional<QString> lst = print::ResolveExistingPath(templatePath(name));
        if (!lst) {
            info(QStringLiteral("Dieser Bericht kann nicht exportiert werden, da die benötigte Druckvorlage nicht "
                                "vorhanden ist."),
                 ExportTitle, platform::ui::vbExclamation);
            return;
        }
        const QString sql = mdlDezuzorurodu50::TextOf(RS_Berichte->Fields(QStringLiteral("SQLCode")).Value());
        const QString beschreibung = mdlDezuzorurodu50::TextOf(RS_Berichte->Fields(QStringLiteral("Beschreibung")).Value());
        // Tested before the file dialog opens, so the user does not pick a file for an export that
        // cannot be made.
        if (!fitsWindows1252(name) || !fitsWindows1252(sql) || !fitsWindows1252(beschreibung)) {
            info(QStringLiteral("Der Bericht enthält Zeichen, die in einem Berichtspaket nicht gespeichert werden können."),
                 ExportTitle);
            return;
        }

        platform::ui::CommonDialog &dlg = m_main.mainDlg();
        dlg.setCancelError(true);
        dlg.setDialogTitle(QStringLiteral("Speichern"));
        dlg.setFlags(SaveFlags);
        dlg.setFilter(PackageFilter);
        dlg.setFilterIndex(1);
        dlg.setFileName(name);
        dlg.ShowSave();
        QString archive = dlg.fileName();
        // Only a name with no suffix at all gets ".zip"; a suffix that the user typed is kept.
        if (QFileInfo(archive).suffix().isEmpty())
            archive += QStringLiteral(".zip");

        platform::ui::Hourglass hourglass;
        // The package is made whole in a folder of its own; the chosen file is replaced only
        // by a complete archive.
        QTemporaryDir work;
        const QString folder = work.path() + u'/';
        platform::zip::ZipOptions options;
        options.password = InstallationSettings::ArchivePassword();
        // A chain that ends at the first failure, with one message for all steps. The three files
        // are named after the report, as packageName() demands on import; the template is copied
        // under that name even if its own file is spelled in another letter case. The archive gets
        // the installation's password, the first one that Import() tries.
        const bool made = work.isValid() && writeText(folder + name + QStringLiteral(".sql"), sql)
                          && QFile::copy(*lst, folder + name + QStringLiteral(".lst"))
                          && writeText(folder + name + QStringLiteral(".dsc"), beschreibung)
                          && platform::zip::CompressFolder(archive, work.path(), QStringLiteral("*"), false, options);
        if (!made)
            info(QStringLiteral("Beim Erstellen der Exportdatei ist ein Fehler aufgetreten!"), ExportTitle,
                 platform::ui::vbCritical);
    } catch (const platform::Error &e) {
        if (e.number() == platform::ui::CommonDialog::CancelErrorNumber)
            return;
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmBerichte.Export"));
    }
}

// ---- Result export ------------------------------------------------------------------------

void frmBerichte::SaveResult()
{
    // Built on the first call and kept for the window's life. The second object holds a plain
    // pointer to the first, so m_resultListe has to be made first and destroyed last; the order of
    // the two members in the class sees to the latter.
    if (!m_resultFenster) {
        // The result has no column catalogue: the export writes the grid's visible columns.
        ListenGrid::Setup setup;
        setup.connection = gConnection;
        setup.shown = [] { return false; };
        m_resultListe = std::make_unique<ListenGrid>(m_sevResult, setup);
        ListenFenster::Line line;
        line.formName = QStringLiteral("frmBerichte");
        line.gridName = QStringLiteral("sevResult");
        line.exportColumns = ListenFenster::ExportColumns::Visible;
        line.exportOption = 2;
        line.exportFilterIndex = 1;
        line.exportAsk = false;
        line.exportProcedure = QStringLiteral("SaveResult");
        m_resultFenster = std::make_unique<ListenFenster>(m_resultListe.get(), std::move(line));
    }
    // The export works on the grid itself, so the objects built once also serve the results of
    // later runs.
    m_resultFenster->Export(&m_main);
}
