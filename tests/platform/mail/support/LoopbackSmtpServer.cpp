/*
 * Plays the server's side of an SMTP dialogue and takes received messages apart for assertions.
 * The listener's thread runs session() for each connection, which gathers login, sender and
 * recipients in one Delivery and copies it to the shared list at the end of each DATA. The test's
 * thread reads that list and the connection counter under the same mutex. ParseReceivedMail needs
 * no server: it takes a message's bytes, splits them at the MIME boundary and decodes the parts.
 */
#include "LoopbackSmtpServer.h"

#include "LoopbackBase.h"

#include <QRegularExpression>

#include <atomic>
#include <mutex>
#include <optional>

namespace vyxtest {

struct LoopbackSmtpServer::Private
{
    Options options;
    mutable std::mutex mutex;
    std::vector<Delivery> deliveries;
    int connections = 0;
    // Atomic because the test's thread sets it while a session reads it, without the mutex.
    std::atomic<int> dropAfter{0};
    std::unique_ptr<LoopbackCertificate> certificate;
    // Last, so that it stops before the state its connections use goes away.
    std::unique_ptr<LoopbackListener> listener;

    void session(LoopbackConnection &c)
    {
        // With implicit TLS the handshake precedes the greeting. A client that breaks it off is
        // not counted in connections.
        if (options.tls == Tls::Implicit && !c.startTls(certificate->context()))
            return;
        c.sendLine("220 localhost ESMTP test server");
        Delivery current;
        {
            std::lock_guard lock(mutex);
            // Numbered under the lock: the first session gets 1, and all its deliveries carry that
            // number.
            current.connection = ++connections;
        }
        // Both start afresh with each connection, so a client that reconnects has to log in again.
        int delivered = 0;
        bool authenticated = false;
        while (auto line = c.readLine()) {
            // Commands are matched in upper case, but their arguments are taken from the original
            // line, since base64 and addresses must keep their case.
            const QByteArray upper = line->toUpper();
            if (upper.startsWith("EHLO") || upper.startsWith("HELO")) {
                c.sendLine("250-localhost");
                // STARTTLS disappears from the list once the connection is encrypted, and in that
                // mode AUTH appears only then. A client therefore has to send EHLO again after the
                // handshake to see the login offered.
                if (options.tls == Tls::StartTls && !c.encrypted())
                    c.sendLine("250-STARTTLS");
                if (options.requireLogin && (c.encrypted() || options.tls == Tls::None))
                    c.sendLine("250-AUTH PLAIN LOGIN");
                // A hyphen after the code announces further lines and a space marks the last one,
                // so this line has to stay at the end whichever of the others are sent.
                c.sendLine("250 SIZE 50000000");
            } else if (upper == "STARTTLS") {
                if (options.tls != Tls::StartTls || c.encrypted()) {
                    c.sendLine("502 not offered");
                    continue;
                }
                // Sent in the clear before the handshake, because the client starts TLS only after
                // reading it.
                c.sendLine("220 go ahead");
                if (!c.startTls(certificate->context()))
                    return;
            } else if (upper.startsWith("AUTH PLAIN")) {
                // The credentials may follow on the same line (10 is the length of "AUTH PLAIN")
                // or come on a line of their own after an empty 334 prompt.
                QByteArray encoded = line->mid(10).trimmed();
                if (encoded.isEmpty()) {
                    c.sendLine("334 ");
                    encoded = c.readLine().value_or(QByteArray());
                }
                // The decoded text is identity, NUL, user, NUL, password. With an empty identity
                // it splits into "", user and password, hence the indexes 1 and 2; missing parts
                // become empty strings.
                const QList<QByteArray> parts = QByteArray::fromBase64(encoded).split('\0');
                current.authUser = QString::fromUtf8(parts.value(1));
                current.authPassword = QString::fromUtf8(parts.value(2));
                authenticated = checkLogin(current);
                c.sendLine(authenticated ? "235 ok" : "535 invalid credentials");
            } else if (upper.startsWith("AUTH LOGIN")) {
                c.sendLine("334 VXNlcm5hbWU6");
                // Each prompt is answered by one base64 line; a peer that has gone counts as an
                // empty answer.
                current.authUser =
                    QString::fromUtf8(QByteArray::fromBase64(c.readLine().value_or(QByteArray())));
                c.sendLine("334 UGFzc3dvcmQ6");
                current.authPassword =
                    QString::fromUtf8(QByteArray::fromBase64(c.readLine().value_or(QByteArray())));
                authenticated = checkLogin(current);
                c.sendLine(authenticated ? "235 ok" : "535 invalid credentials");
            } else if (upper.startsWith("MAIL FROM:")) {
                // Encryption is checked before the login, so a client that skipped both is told
                // about STARTTLS first.
                if (options.tls == Tls::StartTls && !c.encrypted()) {
                    c.sendLine("530 issue STARTTLS first");
                } else if (options.requireLogin && !authenticated) {
                    c.sendLine("530 authentication required");
                } else {
                    current.mailFrom = address(*line);
                    // A second mail on the same connection must not inherit the recipients of the
                    // first. The login stays in current, so later deliveries carry it too.
                    current.recipients.clear();
                    c.sendLine("250 ok");
                }
            } else if (upper.startsWith("RCPT TO:")) {
                const QString to = address(*line);
                // An empty rejectRecipient refuses nobody. The comparison is exact, including
                // case, and a refused address is not recorded, while the mail can go on with the
                // others.
                if (!options.rejectRecipient.isEmpty() && to == options.rejectRecipient) {
                    c.sendLine("550 no such user");
                } else {
                    current.recipients.append(to);
                    c.sendLine("250 ok");
                }
            } else if (upper == "DATA") {
                c.sendLine("354 end with .");
                QByteArray data;
                while (auto dataLine = c.readLine()) {
                    if (*dataLine == ".")
                        break;
                    // The sender doubles a dot at the start of a line so that it is not taken for
                    // the end mark; "..x" becomes ".x" again. readLine() strips the line end, so
                    // it is put back.
                    data += (dataLine->startsWith("..") ? dataLine->mid(1) : *dataLine) + "\r\n";
                }
                current.data = data;
                current.encrypted = c.encrypted();
                {
                    std::lock_guard lock(mutex);
                    // Stored before the reply, so a client that has read "250 queued" finds its
                    // mail in deliveries().
                    deliveries.push_back(current);
                }
                c.sendLine("250 queued");
                // The cut comes after the reply: with a limit of 2 the second mail is still
                // confirmed, and the client notices the loss only when it next uses the
                // connection. Mails sent while the limit is 0 are not counted.
                if (const int cut = dropAfter.load(); cut > 0 && ++delivered == cut)
                    return;
            } else if (upper == "RSET" || upper == "NOOP") {
                c.sendLine("250 ok");
            } else if (upper == "QUIT") {
                c.sendLine("221 bye");
                return;
            } else {
                c.sendLine("502 unknown command");
            }
        }
    }

    bool checkLogin(const Delivery &d) const
    {
        return d.authUser == options.user && d.authPassword == options.password;
    }

    static QString address(const QByteArray &line)
    {
        // Whatever follows the closing bracket is dropped: "MAIL FROM:<x> SIZE=9" gives "x", and
        // the empty sender "<>" gives an empty string. Without brackets all text after the first
        // colon is taken.
        const qsizetype open = line.indexOf('<');
        const qsizetype close = line.indexOf('>', open);
        return QString::fromUtf8(open >= 0 && close > open ? line.mid(open + 1, close - open - 1)
                                                           : line.mid(line.indexOf(':') + 1).trimmed());
    }
};

LoopbackSmtpServer::LoopbackSmtpServer(Options options)
    : d(std::make_unique<Private>())
{
    d->options = std::move(options);
    // options has been moved from, so only d->options may be read from here on.
    if (d->options.tls != Tls::None)
        d->certificate = std::make_unique<LoopbackCertificate>();
    // Comes last because sessions may start at once and use the options and the certificate.
    d->listener =
        std::make_unique<LoopbackListener>([this](LoopbackConnection &c) { d->session(c); }, d->options.address);
}

LoopbackSmtpServer::~LoopbackSmtpServer()
{
    d->listener.reset();
}

int LoopbackSmtpServer::port() const
{
    return d->listener->port();
}

QString LoopbackSmtpServer::certificateFile() const
{
    return d->certificate ? d->certificate->file() : QString();
}

std::vector<LoopbackSmtpServer::Delivery> LoopbackSmtpServer::deliveries() const
{
    std::lock_guard lock(d->mutex);
    return d->deliveries;
}

LoopbackSmtpServer::Options LoopbackSmtpServer::StartTlsOptions(const QString &user, const QString &password)
{
    Options o;
    o.tls = Tls::StartTls;
    // Without a user name the server neither offers nor demands a login.
    o.requireLogin = !user.isEmpty();
    o.user = user;
    o.password = password;
    return o;
}

void LoopbackSmtpServer::dropConnectionsAfter(int mails)
{
    // Takes effect with the next mail, even in a session already open.
    d->dropAfter.store(mails);
}

int LoopbackSmtpServer::connections() const
{
    std::lock_guard lock(d->mutex);
    return d->connections;
}

int LoopbackSmtpServer::UnusedPort()
{
    // A listener that is gone leaves its port closed.
    LoopbackListener listener([](LoopbackConnection &) {});
    // The port is read before the listener is destroyed at the end of the scope.
    return listener.port();
}

namespace {

QString decodeWords(const QByteArray &value)
{
    // Matches only UTF-8 words in base64; others stay as they came. White space is swallowed just
    // where another encoded word follows, so "=?UTF-8?B?QQ==?= =?UTF-8?B?Qg==?=" becomes "AB"
    // without a gap.
    static const QRegularExpression word(QStringLiteral("=\\?UTF-8\\?B\\?([^?]*)\\?=(?:\\s+(?==\\?))?"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString text = QString::fromLatin1(value);
    QString out;
    qsizetype last = 0;
    auto it = word.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        out += QString::fromUtf8(QByteArray::fromBase64(m.captured(1).toLatin1()));
        last = m.capturedEnd();
    }
    out += text.mid(last);
    return out;
}

QList<std::pair<QString, QString>> parseHeaders(const QByteArray &block)
{
    QList<std::pair<QString, QString>> headers;
    QByteArray unfolded = block;
    // Continuation lines are joined first, since splitting at line ends would tear a folded header
    // apart.
    unfolded.replace("\r\n ", " ").replace("\r\n\t", " ");
    for (const QByteArray &line : unfolded.split('\n')) {
        const QByteArray l = line.trimmed();
        const qsizetype colon = l.indexOf(':');
        // Skips empty lines and lines without a name before the colon.
        if (colon <= 0)
            continue;
        headers.append({QString::fromLatin1(l.left(colon)), decodeWords(l.mid(colon + 1).trimmed())});
    }
    return headers;
}

QString headerOf(const QList<std::pair<QString, QString>> &headers, const QString &name)
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QString();
}

QString parameterOf(const QString &header, const QString &name)
{
    // The extended form is tried first, as it can carry characters outside ASCII:
    // filename*=UTF-8''%C3%9Cbersicht.pdf gives "Übersicht.pdf". The name goes into the pattern
    // unescaped, so it has to be a plain word.
    const QRegularExpression extended(name + QStringLiteral("\\*=UTF-8''([^;\\s]+)"),
                                      QRegularExpression::CaseInsensitiveOption);
    if (const auto m = extended.match(header); m.hasMatch())
        return QString::fromUtf8(QByteArray::fromPercentEncoding(m.captured(1).toLatin1()));
    const QRegularExpression plain(name + QStringLiteral("=\"([^\"]*)\""),
                                   QRegularExpression::CaseInsensitiveOption);
    if (const auto m = plain.match(header); m.hasMatch())
        return m.captured(1);
    return QString();
}

} // namespace

QString ReceivedMail::header(const QString &name) const
{
    return headerOf(headers, name);
}

ReceivedMail ParseReceivedMail(const QByteArray &data)
{
    ReceivedMail mail;
    const qsizetype split = data.indexOf("\r\n\r\n");
    mail.headers = parseHeaders(data.left(split));
    const QString boundary = parameterOf(mail.header(QStringLiteral("Content-Type")),
                                         QStringLiteral("boundary"));
    // The 4 skips the CR LF CR LF that separates headers from content.
    const QByteArray content = data.mid(split + 4);
    const QList<QByteArray> parts = content.split('\n');
    QByteArray delimiter = "--" + boundary.toLatin1();
    // Split the content at the boundary lines.
    QList<QByteArray> sections;
    QByteArray currentPart;
    bool inside = false;
    for (const QByteArray &rawLine : parts) {
        // The CR is removed so that the check for a closing "--" sees the real end of the line.
        const QByteArray line = rawLine.endsWith('\r') ? rawLine.chopped(1) : rawLine;
        if (line.startsWith(delimiter)) {
            // Text before the first boundary line belongs to no part and is dropped.
            if (inside)
                sections.append(currentPart);
            currentPart.clear();
            // The final boundary line ends in "--" and switches collecting off, so whatever
            // follows it is ignored.
            inside = !line.endsWith("--");
            continue;
        }
        if (inside)
            currentPart += line + "\r\n";
    }
    for (const QByteArray &section : sections) {
        const qsizetype end = section.indexOf("\r\n\r\n");
        const auto headers = parseHeaders(section.left(end));
        QByteArray body = section.mid(end + 4);
        // Other transfer encodings are left as received.
        if (headerOf(headers, QStringLiteral("Content-Transfer-Encoding")).compare(
                QStringLiteral("base64"), Qt::CaseInsensitive) == 0) {
            body = QByteArray::fromBase64(QByteArray(body).replace("\r\n", ""));
        }
        const QString disposition = headerOf(headers, QStringLiteral("Content-Disposition"));
        if (disposition.startsWith(QStringLiteral("attachment"), Qt::CaseInsensitive))
            mail.attachments.append({parameterOf(disposition, QStringLiteral("filename")), body});
        else
            mail.body = QString::fromUtf8(body);
    }
    return mail;
}

} // namespace vyxtest
