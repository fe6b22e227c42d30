/*
 * Opens a mail in the desktop's mail program by running xdg-email. OpenInComposer checks the
 * recipients, turns the message into an argument list and gives it to the current launcher, whose
 * yes or no becomes the result. That launcher is the installed one or, by default, one built on
 * QProcess that blocks the caller while it waits for the program.
 */
#include "DesktopComposer.h"

#include "MailAddress.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>

#include <memory>

Q_LOGGING_CATEGORY(lcComposer, "vyx.mail.composer")

namespace mail {

namespace {

// How long a hand-over may take before a program still running counts as the mail program
// itself, open in the foreground.
constexpr int HandOverMs = 5000;

class QProcessLauncher final : public ProcessLauncher
{
public:
    bool handOver(const QString &program, const QStringList &arguments) override
    {
        // Owned here so that the early returns delete it. A program still running needs the
        // release() further down, because the destructor of QProcess kills its process.
        auto process = std::make_unique<QProcess>();
        process->setProgram(program);
        process->setArguments(arguments);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start();
        if (!process->waitForStarted(HandOverMs)) {
            qCWarning(lcComposer) << program << "could not be started:" << process->errorString();
            return false;
        }
        // This wait follows the one for the start, so a call can block for about 10 seconds in the
        // worst case.
        if (process->waitForFinished(HandOverMs)) {
            if (process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0)
                return true;
            qCWarning(lcComposer) << program << "ended with" << process->exitCode()
                                  << QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
            return false;
        }
        // Still running: the mail program in the foreground. It keeps running; its process
        // object goes when it ends.
        QProcess *running = process.release();
        // Throws the error output away, which would otherwise pile up in the QProcess buffer for
        // as long as the program runs.
        QObject::connect(running, &QProcess::readyReadStandardError, running,
                         [running] { running->readAllStandardError(); });
        QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
        return true;
    }
};

// Not owned and read at each hand-over, so an installed launcher must stay alive until it is
// replaced or reset.
ProcessLauncher *g_launcher = nullptr;

ProcessLauncher &currentLauncher()
{
    static QProcessLauncher qt;
    return g_launcher ? *g_launcher : qt;
}

} // namespace

ProcessLauncher::~ProcessLauncher() = default;

void SetProcessLauncher(ProcessLauncher *launcher)
{
    g_launcher = launcher;
}

QStringList ComposerArguments(const Message &message)
{
    QStringList arguments{QStringLiteral("--utf8")};
    if (!message.subject.isEmpty())
        arguments << QStringLiteral("--subject") << message.subject;
    if (!message.body.isEmpty())
        arguments << QStringLiteral("--body") << message.body;
    // Relative paths are resolved against this process's current directory, so the other program
    // need not share it.
    for (const Attachment &attachment : message.attachments)
        arguments << QStringLiteral("--attach") << QFileInfo(attachment.path).absoluteFilePath();
    arguments << message.to;
    return arguments;
}

SendResult OpenInComposer(const Message &message)
{
    // Recipients become bare arguments without an option name, so they are checked before the list
    // is built. An empty list passes and opens a mail without recipient.
    for (const QString &address : message.to) {
        if (!IsValidAddress(address))
            return {false, QStringLiteral("Die e-Mail Adresse '%1' ist ungültig.").arg(address)};
    }
    if (!currentLauncher().handOver(QStringLiteral("xdg-email"), ComposerArguments(message))) {
        return {false, QStringLiteral("Das e-Mail Programm des Arbeitsplatzes konnte nicht "
                                      "gestartet werden. Ist auf diesem Arbeitsplatz ein e-Mail Programm "
                                      "eingerichtet?")};
    }
    return {true, QString()};
}

} // namespace mail
