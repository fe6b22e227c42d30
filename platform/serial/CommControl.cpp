/*
 * Controls one serial port through properties and reports failures by throwing platform::Error.
 * Port number and line settings are stored first and reach the SerialPort when setPortOpen(true)
 * is called; after that, new settings are applied at once, while the port number cannot change
 * until the port is closed. Output needs an open port.
 */
#include "CommControl.h"

#include "PortOutput.h"
#include "SerialPort.h"

#include <Error.h>

namespace platform::serial {

namespace {

const QString Source = QStringLiteral("MSComm");

[[noreturn]] void raise(long number, const QString &text)
{
    throw platform::Error(number, Source, text);
}

} // namespace

// settings is the text as the caller gave it, line its parsed form. setSettings replaces both
// together, so that they describe the same line.
class CommControl::Private
{
public:
    int commPort = 1;
    QString settings = QStringLiteral("9600,n,8,1");
    LineSettings line {9600, 8, Parity::None, StopBits::OneAndHalf};
    SerialPort port;
};

CommControl::CommControl(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
}

// Defined here because the unique_ptr needs the complete Private type to delete it.
CommControl::~CommControl() = default;

int CommControl::CommPort() const
{
    return d->commPort;
}

void CommControl::setCommPort(int port)
{
    // The number is only read when opening, so a change now would no longer name the port in use.
    if (d->port.IsOpen())
        raise(8005, QStringLiteral("Die Schnittstelle ist bereits geöffnet."));
    if (port < 1)
        raise(8002, QStringLiteral("Die Schnittstellennummer %1 ist ungültig.").arg(port));
    d->commPort = port;
}

QString CommControl::Settings() const
{
    return d->settings;
}

void CommControl::setSettings(const QString &settings)
{
    const QStringList parts = settings.split(QLatin1Char(','));
    const auto invalid = [&] {
        raise(380, QStringLiteral("Die Einstellungen '%1' sind ungültig.").arg(settings));
    };
    if (parts.size() != 4)
        invalid();
    bool ok = false;
    // Parsing goes into a local value, and invalid() throws, so a bad text leaves the stored
    // settings as they were.
    LineSettings line;
    line.baudRate = parts[0].trimmed().toInt(&ok);
    if (!ok)
        invalid();
    const QString parity = parts[1].trimmed().toLower();
    static const QString letters = QStringLiteral("noems");
    // The length check is needed because contains() would also accept an empty text or a pair such
    // as "no".
    if (parity.size() != 1 || !letters.contains(parity))
        invalid();
    // The position in letters is the number stored: "n" gives 0, "o" 1, "e" 2, "m" 3 and "s" 4.
    // The order of the letters must therefore stay as it is.
    line.parity = int(letters.indexOf(parity));
    line.dataBits = parts[2].trimmed().toInt(&ok);
    if (!ok)
        invalid();
    line.stopBits = parts[3].trimmed().toInt(&ok);
    if (!ok)
        invalid();
    d->settings = settings;
    d->line = line;
    // A closed port gets the new line in setPortOpen instead.
    if (d->port.IsOpen() && !d->port.SetLine(line))
        raise(380, d->port.ErrorText());
}

bool CommControl::PortOpen() const
{
    return d->port.IsOpen();
}

void CommControl::setPortOpen(bool open)
{
    if (!open) {
        d->port.Close();
        return;
    }
    if (d->port.IsOpen())
        raise(8005, QStringLiteral("Die Schnittstelle ist bereits geöffnet."));
    // The line is handed over before opening, and a refusal here means that Open is not tried.
    if (!d->port.SetLine(d->line))
        raise(PortOutput::ErrorUnavailable, d->port.ErrorText());
    if (!d->port.Open(d->commPort))
        raise(PortOutput::ErrorUnavailable, d->port.ErrorText());
}

void CommControl::Output(const QByteArray &bytes)
{
    if (!d->port.IsOpen())
        raise(8012, QStringLiteral("Die Schnittstelle ist nicht geöffnet."));
    if (!d->port.Write(bytes))
        raise(PortOutput::ErrorWrite, d->port.ErrorText());
}

LineSettings CommControl::Line() const
{
    return d->line;
}

} // namespace platform::serial
