/*
 * Runs the byte stream through a small state machine. feed() collects escape sequences in
 * m_pending, which outlives the call, and hands the remaining bytes to put() while the display is
 * selected; put() moves the cursor and writes into two lines that keep their 20 characters.
 */
#include "LineDisplaySimulator.h"

#include <Windows1252.h>

namespace vyxtest {

QStringList LineDisplaySimulator::shown() const
{
    QStringList result;
    for (const QString &line : m_lines) {
        QString text = line;
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        result << text;
    }
    return result;
}

void LineDisplaySimulator::clear()
{
    m_lines[0] = QString(20, QLatin1Char(' '));
    m_lines[1] = QString(20, QLatin1Char(' '));
    m_row = 0;
    m_column = 0;
}

void LineDisplaySimulator::feed(const QByteArray &bytes)
{
    for (char c : bytes) {
        if (!m_pending.isEmpty()) {
            m_pending.append(c);
            const char command = m_pending.size() >= 2 ? m_pending.at(1) : 0;
            if (m_pending.at(0) == 0x1B && command == '@') {
                if (m_selected) {
                    clear();
                    ++m_resets;
                }
                m_pending.clear();
            } else if (m_pending.at(0) == 0x1B && command == '=' && m_pending.size() == 3) {
                m_selected = m_pending.at(2) == 2;
                m_pending.clear();
            } else if (m_pending.at(0) == 0x1F && m_pending.size() == 2) {
                m_pending.clear(); // US n: the writing mode
            } else if (m_pending.at(0) == 0x1B && command != '=' && command != 0) {
                m_pending.clear(); // an escape the display does not know
            }
            continue;
        }
        if (c == 0x1B || c == 0x1F) {
            m_pending.append(c);
            continue;
        }
        // Tested after the escape bytes, so that ESC = 2 can select the display again while the
        // printer has the line.
        if (!m_selected)
            continue;
        put(c);
    }
}

void LineDisplaySimulator::put(char c)
{
    switch (c) {
    case 0x0C:
        clear();
        ++m_clears;
        return;
    case 0x0B:
        m_row = 0;
        m_column = 0;
        return;
    case '\r':
        m_column = 0;
        return;
    case '\n':
        m_row = (m_row + 1) % 2;
        return;
    default:
        break;
    }
    // Wrapping waits for the next character: after 20 of them the column is 20, and a CR still
    // returns to the start of the same line.
    if (m_column >= 20) {
        m_column = 0;
        m_row = (m_row + 1) % 2;
    }
    m_lines[m_row][m_column] = Windows1252::Decode(QByteArray(1, c)).at(0);
    ++m_column;
}

} // namespace vyxtest
