/*
 * Runs print jobs from templates and declared values and delivers the pages to a printer, a
 * preview or a PDF file. Starting a job loads the template, settles printer and destination, and
 * creates a page store with a layout that fills it. While the job is open the caller may choose
 * the output, set export options and print pages and lines. endJob finishes the layout and hands
 * the store to deliver. One job can be open at a time, whereas declarations, chosen printers and
 * previews outlast it. Methods report by result code, and lastError holds the text of the latest
 * recorded failure.
 */
#include "Engine.h"

#include "Declarations.h"
#include "EngineDialogs.h"
#include "JobLayout.h"
#include "PageStore.h"
#include "PrintConstants.h"
#include "PrinterBackend.h"
#include "StationPrinterStore.h"
#include "TemplateFiles.h"

#include <DesktopComposer.h>
#include <DialogSeam.h>
#include <Folders.h>
#include <MailAddress.h>
#include <SmtpClient.h>
#include <SpecialFolders.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QPointer>
#include <QStandardPaths>
#include <QWidget>

#include <cerrno>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcEngine, "vyx.print.engine")

namespace print {

using namespace Constants;

namespace {

const QString MessageTitle = QStringLiteral("Systemmeldung...");

// Tells several engines of one process apart, since their folders share the process id.
int nextInstanceNumber()
{
    static int counter = 0;
    return ++counter;
}

bool processAlive(qint64 pid)
{
    // Signal 0 sends nothing and merely tests whether the process exists. EPERM means that it
    // exists but belongs to another user. Zero and negative ids are excluded because kill takes
    // them as process groups.
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

// Removes the folders of engine instances whose process is gone (a crash, a kill).
void removeLeftovers(const QString &root)
{
    const QDir dir(root);
    const QStringList entries = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool ok = false;
        // Folders are named process id, hyphen, instance number, so "4711-2" yields 4711. Names
        // that don't begin with a number are left alone.
        const qint64 pid = entry.section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
        if (ok && !processAlive(pid))
            QDir(dir.filePath(entry)).removeRecursively();
    }
}

// The engine's temporary folder of a job (and the root above it): the user's alone, also where
// an older version left it open to others. False when it cannot be had.
bool makeTemporaryFolder(const QString &folder)
{
    if (!platform::file::MakeFolder(folder, nullptr, S_IRWXU))
        return false;
    // MakeFolder may find the folders already there, so owner and rights are checked on both
    // levels afterwards.
    for (const QString &level : {EngineTemporaryRoot(), folder}) {
        const QByteArray native = QFile::encodeName(level);
        struct stat status{};
        // lstat examines the entry itself, so a symbolic link is refused instead of followed.
        if (::lstat(native.constData(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::geteuid())
            return false;
        // The mask includes the set-id and sticky bits, so anything other than plain 0700 is
        // reset.
        if ((status.st_mode & 07777) != S_IRWXU && ::chmod(native.constData(), S_IRWXU) != 0)
            return false;
    }
    return true;
}

// The key a template path has in the instance's maps: the file found for it, absolute.
QString templateKey(const QString &path)
{
    if (const std::optional<QString> found = ResolveExistingPath(path))
        return QFileInfo(*found).absoluteFilePath();
    // A template that doesn't exist yet still gets a key, from its normalised path, so a printer
    // can be set for it.
    return QFileInfo(NormaliseTemplatePath(path)).absoluteFilePath();
}

// Accepts a name without any path part, so that joining it to the export folder can't lead to
// another folder. Both kinds of slash are refused, as are control characters.
bool isPlainFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20)
            return false;
    }
    return true;
}

void showFailure(const QString &text)
{
    platform::ui::MsgBox(text, platform::ui::vbOKOnly | platform::ui::vbCritical, MessageTitle);
}

} // namespace

QString EngineTemporaryRoot()
{
    QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        cache = platform::win::TempFolder();
    return QDir(cache).filePath(QStringLiteral("vyx-print"));
}

// Holds the engine's state and the steps shared by the public methods. Everything except job lives
// as long as the engine.
struct Engine::Private
{
    // Becomes null when the window is destroyed, so a later dialog opens without a parent instead
    // of using a dangling one.
    QPointer<QWidget> window;
    Declarations declarations;
    bool engineSwitch = false;
    QString lastError;
    QString folder;
    int jobCounter = 0;
    // Printers set by setTemplatePrinter, by templateKey. They go before the remembered station
    // printer and are forgotten with the engine.
    QHash<QString, QString> templatePrinters;
    // Holds one preview per template, by templateKey. The pages are shared, so the actions of an
    // open preview dialog keep them alive.
    QHash<QString, std::shared_ptr<PageStore>> previews;
    MailSettingsProvider mailSettings;
    StationPrinterStore stationPrinters;

    // Everything that belongs to one open job, from start to dropJob.
    struct Job
    {
        int kind = ProjectList;
        QString path;            // the file found
        QString key;
        Template tpl;
        // A bit mask of the outputs the job was started for, while destination is the one
        // currently selected.
        int mode = ModePrinter;
        int destination = DestinationPrinter;
        QString printer;
        int copies = 1;
        QString paperSource;
        QString pdfPath;
        QHash<QString, QString> exportOptions;
        // Set when the caller selects the export module and cleared when the user picks a file in
        // the output dialog. Mail is sent only while it is set.
        bool exportModule = false;
        bool cancelled = false;
        QPointer<QWidget> owner;
        // Null once deliver has handed the pages to the previews.
        std::unique_ptr<PageStore> store;
        std::unique_ptr<JobLayout> layout;
        std::unique_ptr<ProgressBox> box;
    };
    std::unique_ptr<Job> job;

    // Records the text and returns the code, so that a caller can fail in a single return
    // statement.
    int fail(int code, const QString &text)
    {
        lastError = text;
        qCDebug(lcEngine) << "result" << code << text;
        return code;
    }

    int failNoJob() { return fail(NoJob, QStringLiteral("Es läuft kein Druckauftrag.")); }

    QWidget *ownerOr(QWidget *owner) const { return owner ? owner : window.data(); }

    void dropJob()
    {
        if (!job)
            return;
        // The layout was built on the template and the store, so it goes before both.
        job->layout.reset();
        job->box.reset();
        if (job->store)
            job->store->discard();
        job.reset();
    }

    // Copies the box's state into the job, so that a cancellation stays in force for the rest of
    // the job.
    bool cancelledByBox()
    {
        if (job && job->box && job->box->cancelled())
            job->cancelled = true;
        return job && job->cancelled;
    }

    int start(int kind, const QString &path, int mode, bool withBox, QWidget *owner, const QString &title)
    {
        // A caller that forgot to end its job loses those pages, but can still start the next one.
        if (job) {
            qCWarning(lcEngine) << "a job of" << job->path << "was still open and is aborted";
            dropJob();
        }
        lastError.clear();
        if (kind < ProjectLabel || kind > ProjectCard)
            return fail(BadArgument, QStringLiteral("Unbekannte Projektart %1.").arg(kind));
        if ((mode & (ModePrinter | ModePreview | ModeExport)) == 0)
            return fail(BadArgument, QStringLiteral("Unbekannte Druckart %1.").arg(mode));

        LoadedTemplate loaded = LoadTemplateFile(path);
        if (!loaded.tpl)
            return fail(TemplateMissing, loaded.error);
        // A wrong kind is logged and not refused; the template file decides how the job is laid
        // out.
        if (int(loaded.tpl->kind) != kind)
            qCInfo(lcEngine) << "template" << loaded.path << "is of kind" << int(loaded.tpl->kind)
                             << "but started as" << kind << "- its own kind governs";

        // The job is built on the heap in a local pointer. The template and the store passed to
        // the layout thus keep their addresses when the pointer moves into the member, and a
        // failure on the way leaves no job open.
        auto j = std::make_unique<Job>();
        j->kind = kind;
        j->path = loaded.path;
        j->key = templateKey(loaded.path);
        j->tpl = std::move(*loaded.tpl);
        j->mode = mode;
        // With several outputs allowed, printer goes before preview and preview before file. A job
        // for printer and preview therefore starts with the printer selected, and chooseOutput can
        // change that.
        j->destination = (mode & ModePrinter) ? DestinationPrinter
                         : (mode & ModePreview) ? DestinationPreview : DestinationFile;
        j->owner = ownerOr(owner);

        const std::optional<StationPrinter> station = stationPrinters.find(j->key);
        if (station) {
            j->copies = station->copies;
            j->paperSource = station->paperSource;
        }
        // The printer set for this engine comes first, then the one remembered for this station,
        // then the system default.
        if (templatePrinters.contains(j->key))
            j->printer = templatePrinters.value(j->key);
        else if (station && !station->printer.isEmpty())
            j->printer = MatchPrinterName(station->printer);
        else
            j->printer = DefaultPrinterName();
        // A missing printer matters here only if the mode includes printing. A job for preview or
        // export alone carries on with an empty name.
        if (j->printer.isEmpty() && (mode & ModePrinter)) {
            if ((mode & (ModePreview | ModeExport)) == 0)
                return fail(NoPrinter, QStringLiteral("Es ist kein Drucker eingerichtet."));
            // Started for the output dialog on a machine without a printer: it goes where it can.
            j->destination = (mode & ModePreview) ? DestinationPreview : DestinationFile;
        }

        // The folder is made at each start and not in the constructor, so an engine that prints
        // nothing leaves none behind.
        if (!makeTemporaryFolder(folder))
            return fail(ExportFailed, QStringLiteral("Der Ordner '%1' für die Druckseiten kann nicht angelegt werden.")
                                          .arg(QDir::toNativeSeparators(folder)));
        // The counter gives each job its own file, because the file of an earlier job may still
        // serve a preview.
        j->store = std::make_unique<PageStore>(
            QDir(folder).filePath(QStringLiteral("job-%1.pages").arg(++jobCounter)));
        if (!j->store->isOk()) {
            return fail(ExportFailed, QStringLiteral("Die Druckseiten können nicht angelegt werden: %1")
                                          .arg(j->store->errorString()));
        }
        j->layout = std::make_unique<JobLayout>(j->tpl, declarations, *j->store,
                                                QDateTime::currentDateTime());
        // The box opens after the steps that can fail, so an early return leaves no window on the
        // screen.
        if (withBox)
            j->box = CurrentEngineDialogs().openProgressBox(j->owner, title);
        job = std::move(j);
        return Ok;
    }

    // Sends a PDF that has already been written. A failure here leaves the file in place, and the
    // message tells the user where it is, but the job still returns ExportFailed.
    int deliverMail(const QString &pdfPath)
    {
        const auto &o = job->exportOptions;
        auto failMail = [&](const QString &reason) {
            const QString text = QStringLiteral("Die e-Mail konnte nicht gesendet werden.\n\n%1\n\n"
                                                "Die PDF-Datei wurde gespeichert unter:\n%2")
                                     .arg(reason, QDir::toNativeSeparators(pdfPath));
            showFailure(text);
            return fail(ExportFailed, text);
        };
        QString error;
        const std::optional<QStringList> to =
            mail::ParseRecipients(o.value(QStringLiteral("Export.Mail.To")), &error);
        if (!to)
            return failMail(error);
        mail::Message message;
        message.to = *to;
        message.subject = o.value(QStringLiteral("Export.Mail.Subject"));
        message.body = o.value(QStringLiteral("Export.Mail.Body"));
        message.attachments = {{pdfPath, QStringLiteral("application/pdf")}};

        const bool showDialog = o.value(QStringLiteral("Export.Mail.ShowDialog")) == QLatin1String("1");
        const std::optional<mail::SmtpSettings> settings = mailSettings ? mailSettings() : std::nullopt;
        mail::SendResult result;
        // The mail goes straight to the server if the caller asked for no dialog and the provider
        // returned complete settings. In all other cases it opens in the user's mail program.
        if (!showDialog && settings && settings->isConfigured()) {
            // The returned object keeps the wait box open until this block ends, which is after
            // SendSmtp has returned.
            const std::unique_ptr<QObject> wait = CurrentEngineDialogs().showWaitBox(
                job->owner, QStringLiteral("Die e-Mail wird gesendet. Bitte haben Sie einen Moment Geduld."));
            result = mail::SendSmtp(*settings, message);
        } else {
            result = mail::OpenInComposer(message);
        }
        if (!result.ok)
            return failMail(result.error);
        return Ok;
    }

    // Called by endJob with an intact store holding at least one page. Each failure is shown to
    // the user and also recorded, so a caller needn't show it again.
    int deliver()
    {
        const QString name = QFileInfo(job->path).completeBaseName();
        switch (job->destination) {
        case DestinationPrinter: {
            if (job->printer.isEmpty()) {
                const QString text = QStringLiteral("Es ist kein Drucker eingerichtet.");
                showFailure(text);
                return fail(NoPrinter, text);
            }
            PrintRequest request{job->printer, job->copies, job->paperSource, name};
            QString error;
            if (!CurrentPrinterBackend().print(*job->store, request, &error)) {
                const QString text = QStringLiteral("Der Druck auf '%1' ist fehlgeschlagen.\n\n%2")
                                         .arg(job->printer, error);
                showFailure(text);
                return fail(NoPrinter, text);
            }
            return Ok;
        }
        case DestinationPreview: {
            // Ownership passes from the job to the preview. The job's store is null from here on,
            // which keeps dropJob from discarding the pages.
            std::shared_ptr<PageStore> pages(job->store.release());
            // The earlier preview of the same template is discarded first, because inserting would
            // merely drop the pointer to it.
            if (auto old = previews.take(job->key))
                old->discard();
            previews.insert(job->key, pages);
            return Ok;
        }
        default:
            break;
        }
        // Reached for the file destination. The path comes from setJobOptionText or from the
        // output dialog, so a job that used neither ends here.
        if (job->pdfPath.isEmpty()) {
            const QString text = QStringLiteral("Für den Export wurde keine PDF-Datei angegeben.");
            showFailure(text);
            return fail(ExportFailed, text);
        }
        QString error;
        if (!WritePdf(*job->store, job->pdfPath, name, &error)) {
            const QString text = QStringLiteral("Die PDF-Datei '%1' konnte nicht geschrieben werden.\n\n%2")
                                     .arg(QDir::toNativeSeparators(job->pdfPath), error);
            showFailure(text);
            return fail(ExportFailed, text);
        }
        // Mail needs both the export module and the option. A file that the user chose in the
        // output dialog is saved without being sent.
        if (job->exportModule
            && job->exportOptions.value(QStringLiteral("Export.SendAsMail")) == QLatin1String("1")) {
            return deliverMail(job->pdfPath);
        }
        return Ok;
    }
};

Engine::Engine(QWidget *window)
    : d(std::make_unique<Private>())
{
    d->window = window;
    const QString root = EngineTemporaryRoot();
    // Runs before this engine has a folder. Folders of other engines in this process stay, since
    // their process id is alive.
    removeLeftovers(root);
    d->folder = QDir(root).filePath(
        QStringLiteral("%1-%2").arg(QCoreApplication::applicationPid()).arg(nextInstanceNumber()));
}

Engine::~Engine()
{
    // The job and the previews give up their page files before the folder that contains them is
    // removed.
    d->dropJob();
    for (const auto &preview : std::as_const(d->previews))
        preview->discard();
    d->previews.clear();
    QDir(d->folder).removeRecursively();
}

void Engine::clearVariables()
{
    d->declarations.variables.clear();
}

void Engine::clearFields()
{
    d->declarations.fields.clear();
}

int Engine::declareVariable(const QString &name, const QString &contents, int type)
{
    if (!IsKnownType(type))
        qCInfo(lcEngine) << "variable" << name << "has unknown type" << Qt::hex << type << "- printed as text";
    // An unknown type is logged and still accepted, so the result is Ok in either case.
    d->declarations.variables.set(name, DeclaredValue{contents, type, QImage()});
    return Ok;
}

int Engine::declareField(const QString &name, const QString &contents, int type)
{
    if (!IsKnownType(type))
        qCInfo(lcEngine) << "field" << name << "has unknown type" << Qt::hex << type << "- printed as text";
    d->declarations.fields.set(name, DeclaredValue{contents, type, QImage()});
    return Ok;
}

int Engine::declarePicture(const QString &name, const QImage &image)
{
    // Pictures in memory share the name space of the variables, so one replaces a variable of the
    // same name.
    d->declarations.variables.set(name, DeclaredValue{QString(), TypePictureMemory, image});
    return Ok;
}

int Engine::openDesigner(QWidget *owner, const QString &title, int kind, const QString &path)
{
    d->lastError.clear();
    const LoadedTemplate loaded = LoadTemplateFile(path);
    TemplateKind templateKind = TemplateKind::List;
    // A valid kind from the caller goes before the file extension, and a list is the last resort.
    // The result matters only for a new template, as a loaded one brings its own kind.
    if (kind >= ProjectLabel && kind <= ProjectCard)
        templateKind = TemplateKind(kind);
    else if (const std::optional<TemplateKind> byName = KindFromExtension(path))
        templateKind = *byName;

    DesignerRequest request;
    // For a missing file the normalised path is where saving will create it.
    request.path = loaded.missing ? NormaliseTemplatePath(path) : loaded.path;
    request.title = QStringLiteral("%1 - %2").arg(title, QFileInfo(request.path).fileName());
    if (loaded.tpl) {
        request.tpl = *loaded.tpl;
    } else {
        // A file that exists but can't be read needs a warning, because saving the empty template
        // replaces it. A missing file is simply a new template.
        if (!loaded.missing) {
            platform::ui::MsgBox(loaded.error + QStringLiteral("\n\nDie Vorlage wird als neue, leere Vorlage "
                                                               "geöffnet. Die Datei wird erst beim Speichern ersetzt."),
                                 platform::ui::vbOKOnly | platform::ui::vbExclamation, MessageTitle);
        }
        request.tpl = NewTemplate(templateKind);
        request.isNew = true;
    }
    request.declarations = &d->declarations;
    request.printers = PrinterNames();
    const QString key = templateKey(request.path);
    const std::optional<StationPrinter> station = d->stationPrinters.find(key);
    request.printer = station ? MatchPrinterName(station->printer) : DefaultPrinterName();
    request.copies = station ? station->copies : 1;
    const QString savePath = request.path;
    // The path is captured by value, so the function stays usable after the request has gone.
    request.save = [savePath](const Template &tpl, QString *error) {
        return SaveTemplateFile(savePath, tpl, error);
    };
    // This one captures the engine, so it must not be called after the engine is destroyed.
    request.rememberPrinter = [this, key](const QString &printer, int copies) {
        StationPrinter p;
        p.printer = printer;
        p.copies = qMax(1, copies);
        d->stationPrinters.remember(key, p);
    };
    CurrentEngineDialogs().openDesigner(d->ownerOr(owner), request);
    return Ok;
}

int Engine::setTemplatePrinter(int kind, const QString &path, const QString &printer)
{
    Q_UNUSED(kind);
    const QString match = MatchPrinterName(printer);
    if (match.isEmpty())
        return d->fail(NoPrinter, QStringLiteral("Es ist kein Drucker installiert."));
    // Needs no open job. It affects jobs started later, since start reads this map and an open job
    // keeps the printer it has.
    d->templatePrinters.insert(templateKey(path), match);
    return Ok;
}

int Engine::startJob(int kind, const QString &path, int mode)
{
    return d->start(kind, path, mode, false, nullptr, QString());
}

int Engine::startJobWithBox(int kind, const QString &path, int mode, int boxKind, QWidget *owner,
                            const QString &title)
{
    if (boxKind != BoxKindPercent)
        qCInfo(lcEngine) << "progress box kind" << boxKind << "shown as text and percentage";
    return d->start(kind, path, mode, true, owner, title.isEmpty() ? QStringLiteral("Drucken...") : title);
}

int Engine::chooseOutput(QWidget *owner, const QString &prompt)
{
    if (!d->job)
        return d->failNoJob();
    if (d->cancelledByBox())
        return Cancelled;
    Private::Job &job = *d->job;
    OutputChoice choice;
    choice.destination = job.destination;
    choice.printers = PrinterNames();
    choice.printer = job.printer.isEmpty() ? DefaultPrinterName() : job.printer;
    choice.copies = job.copies;
    choice.printerAllowed = !choice.printers.isEmpty();
    // A path from an earlier choice or from the export options is offered again. Otherwise the
    // template's name is proposed in the export or documents folder, so "Rechnung.xyz" gives
    // "Rechnung.pdf".
    if (!job.pdfPath.isEmpty()) {
        choice.pdfPath = job.pdfPath;
    } else {
        const QString folder = job.exportOptions.contains(QStringLiteral("Export.Path"))
                                   ? NormaliseTemplatePath(job.exportOptions.value(QStringLiteral("Export.Path")))
                                   : platform::win::DocumentsFolder();
        choice.pdfPath = QDir(folder).filePath(QFileInfo(job.path).completeBaseName() + QStringLiteral(".pdf"));
    }
    // Cancelling the dialog returns the code but leaves the job open, with its destination
    // unchanged, until it is ended, aborted or replaced by a new start.
    if (!CurrentEngineDialogs().chooseOutput(d->ownerOr(owner), prompt, choice))
        return d->fail(Cancelled, QStringLiteral("Die Ausgabe wurde abgebrochen."));
    job.destination = choice.destination;
    if (choice.destination == DestinationPrinter) {
        job.printer = choice.printer;
        job.copies = qMax(1, choice.copies);
        StationPrinter remembered;
        remembered.printer = job.printer;
        remembered.copies = job.copies;
        remembered.paperSource = job.paperSource;
        // Later starts of the same template on this station begin with this printer and number of
        // copies.
        d->stationPrinters.remember(job.key, remembered);
    } else if (choice.destination == DestinationFile) {
        job.pdfPath = choice.pdfPath;
        job.exportModule = false;
    }
    return Ok;
}

int Engine::setExportOption(int extensionKind, const QString &module, const QString &key, const QString &value)
{
    if (!d->job)
        return d->failNoJob();
    if (extensionKind != ExportKindExport || module.compare(QLatin1String("PDF"), Qt::CaseInsensitive) != 0)
        return d->fail(BadArgument, QStringLiteral("Unbekanntes Exportmodul %1.").arg(module));
    // Options are just stored here, and a repeated key replaces the earlier value. They are read
    // when the module is selected, when the output dialog opens and on delivery.
    d->job->exportOptions.insert(key, value);
    return Ok;
}

// Selecting the PDF module fixes the target, so Export.File and Export.Path have to be set before
// this call. The folder is created right away, which reports a bad path before any page is
// printed.
int Engine::setJobOptionText(int option, const QString &value)
{
    if (!d->job)
        return d->failNoJob();
    if (option != OptionExportModule || value.compare(QLatin1String("PDF"), Qt::CaseInsensitive) != 0)
        return d->fail(BadArgument, QStringLiteral("Unbekanntes Exportmodul %1.").arg(value));
    Private::Job &job = *d->job;
    if (!(job.mode & ModeExport))
        return d->fail(BadArgument, QStringLiteral("Der Druckauftrag wurde nicht für den Export gestartet."));
    const QString file = job.exportOptions.value(QStringLiteral("Export.File"));
    const QString folder = NormaliseTemplatePath(job.exportOptions.value(QStringLiteral("Export.Path")));
    if (!isPlainFileName(file))
        return d->fail(ExportFailed, QStringLiteral("Der Dateiname '%1' für den Export ist ungültig.").arg(file));
    if (folder.isEmpty() || !platform::file::MakeFolder(folder))
        return d->fail(ExportFailed, QStringLiteral("Der Ordner '%1' für den Export kann nicht angelegt werden.")
                                         .arg(QDir::toNativeSeparators(folder)));
    job.pdfPath = QDir(folder).filePath(file);
    // Overrides the destination chosen at the start and allows the mail step in deliver.
    job.exportModule = true;
    job.destination = DestinationFile;
    return Ok;
}

int Engine::getJobOption(int option)
{
    if (!d->job)
        return d->failNoJob();
    if (option != OptionDestination)
        return d->fail(BadArgument, QStringLiteral("Unbekannte Druckoption %1.").arg(option));
    // The destination is itself the return value, in the same int that carries the error codes.
    return d->job->destination;
}

int Engine::printPage()
{
    if (!d->job)
        return d->failNoJob();
    // Cancelled comes back without an error text here; endJob records one when it closes the job.
    if (d->cancelledByBox())
        return Cancelled;
    d->job->layout->printPage();
    return Ok;
}

int Engine::printLine()
{
    if (!d->job)
        return d->failNoJob();
    if (d->cancelledByBox())
        return Cancelled;
    // The layout's result is passed on unchanged, so a caller has to examine it and not just test
    // for a missing job.
    return d->job->layout->printLine();
}

int Engine::setProgressText(const QString &text, int percent)
{
    // Without a job or a box there is nothing to show, and that is no error, so callers can report
    // progress regardless of how the job was started.
    if (!d->job || !d->job->box)
        return Ok;
    d->job->box->setProgress(text, qBound(0, percent, 100));
    return Ok;
}

int Engine::abortJob()
{
    d->dropJob();
    return Ok;
}

int Engine::endJob(int pageCount)
{
    Q_UNUSED(pageCount);
    if (!d->job)
        return Ok;
    // Checked before anything is finished or delivered, so a cancelled job puts out none of its
    // pages.
    if (d->cancelledByBox()) {
        d->dropJob();
        return d->fail(Cancelled, QStringLiteral("Der Druck wurde abgebrochen."));
    }
    // The layout has to finish before the store is asked for errors and page count, so that both
    // answers cover the whole job.
    d->job->layout->finish();
    // The progress box closes before delivery, which may show messages of its own.
    d->job->box.reset();
    int result = Ok;
    if (!d->job->store->isOk()) {
        const QString text = QStringLiteral("Die Druckseiten konnten nicht geschrieben werden: %1")
                                 .arg(d->job->store->errorString());
        showFailure(text);
        // Pages that couldn't be written completely are not delivered, not even in part.
        result = d->fail(ExportFailed, text);
    } else if (d->job->store->pageCount() > 0) {
        result = d->deliver();
    } else if (d->job->destination == DestinationPreview) {
        // An empty job has no preview; an older one of the same template is stale now.
        if (auto old = d->previews.take(d->job->key))
            old->discard();
    }
    // Runs after success and failure alike. Pages that became a preview are no longer in the job
    // and survive this.
    d->dropJob();
    return result;
}

int Engine::showPreview(const QString &path, const QString &folder, QWidget *owner)
{
    if (!folder.isEmpty())
        qCInfo(lcEngine) << "preview folder" << folder << "ignored: previews stay in the engine's own folder";
    const QString key = templateKey(path);
    const std::shared_ptr<PageStore> pages = d->previews.value(key);
    // No preview, or an empty one, shows nothing and returns Ok, so it can't be told from a
    // preview that was closed without output.
    if (!pages || pages->pageCount() == 0)
        return Ok;
    QWidget *parent = d->ownerOr(owner);
    const QString name = QFileInfo(key).completeBaseName();
    // Whether the pages left the preview, which then counts as the document's output.
    const auto putOut = std::make_shared<bool>(false);
    PreviewActions actions;
    // The actions capture pages, name and flag by value and don't refer to the engine or to its
    // job, which may have ended long before.
    actions.print = [pages, name, putOut](QWidget *dialogParent) {
        OutputChoice choice;
        choice.destination = DestinationPrinter;
        choice.printers = PrinterNames();
        choice.printer = DefaultPrinterName();
        choice.previewAllowed = false;
        choice.fileAllowed = false;
        if (choice.printers.isEmpty()) {
            showFailure(QStringLiteral("Es ist kein Drucker eingerichtet."));
            return;
        }
        // The dialog hides the other destinations, but the answer is still checked, because only a
        // printer makes sense here.
        if (!CurrentEngineDialogs().chooseOutput(dialogParent, QStringLiteral("Drucken"), choice)
            || choice.destination != DestinationPrinter) {
            return;
        }
        QString error;
        PrintRequest request{choice.printer, qMax(1, choice.copies), QString(), name};
        if (!CurrentPrinterBackend().print(*pages, request, &error))
            showFailure(QStringLiteral("Der Druck auf '%1' ist fehlgeschlagen.\n\n%2").arg(choice.printer, error));
        else
            *putOut = true;
    };
    actions.saveAsPdf = [pages, name, putOut](QWidget *) {
        platform::ui::FileDialogOptions options;
        options.title = QStringLiteral("Als PDF speichern");
        options.initialDir = platform::win::DocumentsFolder();
        options.fileName = name + QStringLiteral(".pdf");
        options.filter = QStringLiteral("PDF-Dateien (*.pdf)|*.pdf");
        options.defaultExtension = QStringLiteral("pdf");
        const std::optional<QString> target = platform::ui::GetSaveFileName(options);
        if (!target)
            return;
        QString error;
        if (!WritePdf(*pages, *target, name, &error)) {
            showFailure(QStringLiteral("Die PDF-Datei '%1' konnte nicht geschrieben werden.\n\n%2")
                            .arg(QDir::toNativeSeparators(*target), error));
        } else {
            *putOut = true;
        }
    };
    CurrentEngineDialogs().showPreview(parent, QStringLiteral("Vorschau - %1").arg(name), *pages, actions);
    // One successful print or save is enough for PutOut, even if a later attempt in the same
    // preview fails.
    return *putOut ? PutOut : Ok;
}

int Engine::deletePreview(const QString &path, const QString &folder)
{
    Q_UNUSED(folder);
    // Taking the entry out first means that no later showPreview can find discarded pages. A
    // template without a preview is no error.
    if (auto pages = d->previews.take(templateKey(path)))
        pages->discard();
    return Ok;
}

void Engine::setEngineSwitch(bool on)
{
    d->engineSwitch = on;
}

bool Engine::engineSwitch() const
{
    return d->engineSwitch;
}

QString Engine::lastError() const
{
    return d->lastError;
}

void Engine::setMailSettingsProvider(MailSettingsProvider provider)
{
    // The function is kept, not its result, and is called anew for each mail, so it can return the
    // settings that apply at that time.
    d->mailSettings = std::move(provider);
}

const Declarations &Engine::declarations() const
{
    return d->declarations;
}

QString Engine::temporaryFolder() const
{
    return d->folder;
}

} // namespace print
