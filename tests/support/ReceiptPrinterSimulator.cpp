/*
 * Parses a printer byte stream into a list of events that the query methods filter. The feed
 * method collects command bytes until missing() gives 0, then hands the whole command to execute;
 * other bytes become line text, or go to the display while that is selected. Styles persist
 * between lines, and endLine turns the collected text into an event. Parser state lives in
 * members, so a command or line may be split over several feed calls.
 */
#include "ReceiptPrinterSimulator.h"

#include <Windows1252.h>

namespace vyxtest {

namespace {

constexpr char ESC = 0x1B;
constexpr char GS = 0x1D;
constexpr char FS = 0x1C;

} // namespace

QStringList ReceiptPrinterSimulator::lines() const
{
    QStringList result;
    for (const Event &e : m_events)
        if (e.kind == Event::Text)
            result << e.line.text;
    return result;
}

QStringList ReceiptPrinterSimulator::styledLines() const
{
    QStringList result;
    for (const Event &e : m_events) {
        if (e.kind != Event::Text)
            continue;
        QString styles;
        if (e.line.bold)
            styles += QLatin1Char('B');
        if (e.line.underline)
            styles += QLatin1Char('U');
        if (e.line.doubleHeight)
            styles += QLatin1Char('H');
        // A bold, underlined line "Total" gives "[BU] Total".
        result << (styles.isEmpty() ? e.line.text : QStringLiteral("[%1] %2").arg(styles, e.line.text));
    }
    return result;
}

int ReceiptPrinterSimulator::cuts() const
{
    int count = 0;
    for (const Event &e : m_events)
        count += e.kind == Event::Cut;
    return count;
}

QList<int> ReceiptPrinterSimulator::drawerPulses() const
{
    QList<int> pins;
    for (const Event &e : m_events)
        if (e.kind == Event::Drawer)
            pins << e.type;
    return pins;
}

QList<QByteArray> ReceiptPrinterSimulator::dataOf(Event::Kind kind) const
{
    QList<QByteArray> codes;
    for (const Event &e : m_events)
        if (e.kind == kind)
            codes << e.data;
    return codes;
}

QList<QByteArray> ReceiptPrinterSimulator::barCodes() const
{
    return dataOf(Event::BarCode);
}

QList<QByteArray> ReceiptPrinterSimulator::qrCodes() const
{
    return dataOf(Event::QRCode);
}

// Needs at least one byte in command. While a length byte is still to come the result is only a
// lower bound; feed asks again after each byte and acts only on 0.
int ReceiptPrinterSimulator::missing(const QByteArray &command) const
{
    const char first = command.at(0);
    if (command.size() < 2)
        return 1;
    const char second = command.at(1);
    auto need = [&](int total) { return std::max(0, total - int(command.size())); };
    if (first == ESC) {
        switch (second) {
        case '@':
            return 0;
        case 't': case 'a': case 'E': case '-': case '=':
            return need(3);
        case 'p':
            return need(5);
        default:
            return 0;
        }
    }
    if (first == FS && second == 'p')
        return need(4);
    if (first == GS) {
        switch (second) {
        case '!': case 'h': case 'w': case 'H':
            return need(3);
        case 'V':
            if (command.size() < 3)
                return 1;
            // With 65 or 66 a fourth byte follows; any other value completes the command at three
            // bytes.
            return (command.at(2) == 65 || command.at(2) == 66) ? need(4) : 0;
        case 'k':
            if (command.size() < 4)
                return need(4);
            // The fourth byte is the data length: with 5 there, the command is 4 + 5 = 9 bytes
            // long.
            return need(4 + quint8(command.at(3)));
        case '(':
            // GS ( fn pL pH and pL + 256 pH bytes.
            if (command.size() < 5)
                return need(5);
            // With pL = 3 and pH = 1 the command takes 5 + 3 + 256 = 264 bytes in all. The casts
            // keep length bytes above 127 from counting as negative.
            return need(5 + quint8(command.at(3)) + 256 * quint8(command.at(4)));
        default:
            return 0;
        }
    }
    return 0;
}

void ReceiptPrinterSimulator::execute(const QByteArray &command)
{
    const char first = command.at(0);
    const char second = command.size() > 1 ? command.at(1) : 0;
    const quint8 n = command.size() > 2 ? quint8(command.at(2)) : 0;
    // Checked before the display branch, since this command must also work while the display is
    // selected: it is the way back to the printer.
    if (first == ESC && second == '=') {
        m_displaySelected = n == 2;
        m_display.feed(command);
        return;
    }
    if (m_displaySelected) {
        m_display.feed(command);
        return;
    }
    if (first == ESC) {
        switch (second) {
        case '@':
            m_style = Line();
            m_events.append({Event::Reset, {}, {}, 0});
            return;
        case 't': case 'a':
            return;
        case 'E':
            // Only the lowest bit counts: 1 and 49 (the digit '1') switch bold on, 0 and 48 switch
            // it off.
            m_style.bold = n & 1;
            return;
        case '-':
            m_style.underline = n != 0;
            return;
        case 'p':
            m_events.append({Event::Drawer, {}, {}, int(n)});
            return;
        default:
            break;
        }
    }
    if (first == FS && second == 'p') {
        m_events.append({Event::Logo, {}, {}, int(n)});
        return;
    }
    if (first == GS) {
        switch (second) {
        case '!':
            // The low four bits hold the height: 0x01 sets it, 0x10 (width alone) does not.
            m_style.doubleHeight = (n & 0x0F) != 0;
            return;
        case 'h': case 'w': case 'H':
            return;
        case 'V':
            m_events.append({Event::Cut, {}, {}, 0});
            return;
        case 'k':
            m_events.append({Event::BarCode, {}, command.mid(4), int(n)});
            return;
        case '(': {
            const quint8 cn = command.size() > 5 ? quint8(command.at(5)) : 0;
            const quint8 fn = command.size() > 6 ? quint8(command.at(6)) : 0;
            // Leaving the switch here, as with an fn not handled below, leads to the unknown()
            // entry at the end.
            if (n != 'k' || cn != 49)
                break;
            if (fn == 65 || fn == 67 || fn == 69)
                return; // model, module size, error level
            if (fn == 80) {
                m_qrData = command.mid(8); // after m
                return;
            }
            if (fn == 81) {
                // The stored data stays, so a further fn 81 prints the same code again.
                m_events.append({Event::QRCode, {}, m_qrData, 0});
                return;
            }
            break;
        }
        default:
            break;
        }
    }
    m_unknown << QString::fromLatin1(command.toHex(' '));
}

void ReceiptPrinterSimulator::endLine()
{
    // An empty line prints as one; the codes alone on a line (initialisation, cut) do not.
    if (!m_text.isEmpty() || !m_lineStarted) {
        // An empty line has no first character to take its style from, and m_lineStyle may still
        // be that of an earlier line, so the current style serves.
        Line line = m_text.isEmpty() ? m_style : m_lineStyle;
        line.text = Windows1252::Decode(m_text);
        m_events.append({Event::Text, line, {}, 0});
    }
    m_text.clear();
    m_lineStarted = false;
}

void ReceiptPrinterSimulator::feed(const QByteArray &bytes)
{
    for (char c : bytes) {
        // A pending command takes every byte first, so an LF or ESC value among its parameters or
        // data is not read as a line end or a new command.
        if (!m_command.isEmpty()) {
            m_command.append(c);
            if (missing(m_command) == 0) {
                const QByteArray command = m_command;
                m_command.clear();
                execute(command);
            }
            continue;
        }
        if (c == ESC || c == GS || c == FS) {
            m_command.append(c);
            // Marks that the line held a command: a cut followed by LF adds no text event, while a
            // lone LF adds an empty line.
            m_lineStarted = true;
            continue;
        }
        // Comes before the CR and LF handling, so those bytes reach the display too and end no
        // printed line.
        if (m_displaySelected) {
            m_display.feed(QByteArray(1, c));
            continue;
        }
        if (c == '\r')
            continue;
        if (c == '\n') {
            endLine();
            continue;
        }
        // Fixes the line's style at its first character; a style change further along shows only
        // from the next line.
        if (m_text.isEmpty())
            m_lineStyle = m_style;
        m_text.append(c);
    }
}

} // namespace vyxtest
