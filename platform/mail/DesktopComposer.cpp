#include "DesktopComposer.h"

#include "MailAddress.h"

#include <QFileInfo>
#include <QProcess>

namespace mail {

namespace {

class QProcessLauncher final : public ProcessLauncher
{
public:
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }
};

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
    for (const Attachment &attachment : message.attachments)
        arguments << QStringLiteral("--attach") << QFileInfo(attachment.path).absoluteFilePath();
    arguments << message.to;
    return arguments;
}

SendResult OpenInComposer(const Message &message)
{
    for (const QString &address : message.to) {
        if (!IsValidAddress(address))
            return {false, QStringLiteral("Die e-Mail Adresse '%1' ist ungültig.").arg(address)};
    }
    if (!currentLauncher().startDetached(QStringLiteral("xdg-email"), ComposerArguments(message))) {
        return {false, QStringLiteral("Das e-Mail Programm des Arbeitsplatzes konnte nicht "
                                      "gestartet werden.")};
    }
    return {true, QString()};
}

} // namespace mail
