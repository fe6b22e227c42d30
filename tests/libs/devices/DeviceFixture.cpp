/*
 * Sets up a private device environment for one test and puts the process back afterwards. The
 * constructor fills the temporary folder with definition files and Ports.ini, points the
 * environment variable at it, installs the printer backend and the pause hooks, and then creates
 * the application. Files placed by the write helpers reach the devices' settings through load(),
 * and what a job printed is read back with written() and made readable by Transcript().
 */
#include "DeviceFixture.h"

#include <DevicePause.h>

#include <QDir>
#include <QFile>

namespace devicetest {

namespace {

const char *DefinitionVariable = "VYX_DEVICE_DEFINITIONS";
const char *PortsIni = "commonappdata/Vyx Group/Vyx Group Tessaro 6.0/Ports.ini";

} // namespace

QString Transcript(const QByteArray &bytes)
{
    QString text;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Unsigned, so a byte above 127 shows as 128 to 255: 0xFC gives <252>.
        const quint8 c = quint8(bytes.at(i));
        // Only the pair ends a row; a lone CR becomes <13> and a lone LF <10>.
        if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n') {
            text += QStringLiteral("<CR><LF>\n");
            ++i;
        } else if (c >= 0x20 && c < 0x7F && c != '<') {
            text += QLatin1Char(char(c));
        } else {
            // "<" itself lands here as <60>, so it cannot be mistaken for the start of an escape.
            text += QStringLiteral("<%1>").arg(c);
        }
    }
    return text;
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

DeviceTest::DeviceTest()
    : printers(env.path(QStringLiteral("Drucker")), {QStringLiteral("Bondrucker"), QStringLiteral("Etiketten")},
               QStringLiteral("Bondrucker"))
{
    // The optional stays empty when the variable was unset, which lets the destructor tell "unset"
    // from "set to an empty value".
    if (qEnvironmentVariableIsSet(DefinitionVariable))
        m_savedDefinitions = qgetenv(DefinitionVariable);
    QDir().mkpath(definitions());
    for (const char *name : {"Printers.ini", "CashDrawer.ini", "LineDisplay.ini", "Terminal.ini"})
        QFile::copy(QStringLiteral(VYX_SHIPPED_DEVICES "/") + QLatin1String(name), definitions() + QLatin1String(name));
    qputenv(DefinitionVariable, definitions().toUtf8());
    QByteArray ports = "[Ports]\n";
    for (int n = 1; n <= 10; ++n)
        ports += "COM" + QByteArray::number(n) + "=" + env.path(QStringLiteral("no-device-%1").arg(n)).toUtf8() + "\n";
    env.writeFile(QString::fromLatin1(PortsIni), ports);
    QDir().mkpath(env.path(QStringLiteral("Firma")));
    print::SetPrinterBackend(&printers);
    VyxOposDllExt::SetPause([](int) {});
    VyxOposDllExt::SetStartDelay(0);
    app = std::make_unique<VyxOposDllExt::CApplication>();
    app->setConfigFileName(configFile());
}

DeviceTest::~DeviceTest()
{
    // The application goes first, while the backend and the pause hook it may use are still
    // installed.
    app.reset();
    VyxOposDllExt::SetPause({});
    VyxOposDllExt::SetStartDelay(-1);
    print::SetPrinterBackend(nullptr);
    if (m_savedDefinitions)
        qputenv(DefinitionVariable, *m_savedDefinitions);
    else
        qunsetenv(DefinitionVariable);
}

QString DeviceTest::definitions() const
{
    // Callers append file names directly, so the closing slash is required.
    return env.path(QStringLiteral("Geraete/"));
}

void DeviceTest::writeDefinition(const QString &name, const QByteArray &content) const
{
    env.writeFile(QStringLiteral("Geraete/") + name, content);
}

void DeviceTest::writeConfig(const QByteArray &content) const
{
    env.writeFile(QStringLiteral("Firma/OposConfig.ini"), content);
}

void DeviceTest::load()
{
    app->LoadConfig();
}

QString DeviceTest::filePort(const QString &name) const
{
    return env.path(name);
}

QByteArray DeviceTest::written(const QString &name) const
{
    return ReadFile(filePort(name));
}

} // namespace devicetest
