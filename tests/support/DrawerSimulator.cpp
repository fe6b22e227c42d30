/*
 * Parses drawer commands byte by byte, keeping an unfinished one in m_command so that it may
 * arrive over several feed() calls.
 */
#include "DrawerSimulator.h"

namespace vyxtest {

void DrawerSimulator::feed(const QByteArray &bytes)
{
    for (char c : bytes) {
        if (!m_command.isEmpty()) {
            m_command.append(c);
            if (m_command.size() == 2 && c != 'p') {
                m_unknown += m_command;
                m_command.clear();
            } else if (m_command.size() == 5) {
                // ESC p 0 25 250 gives pin 0, 50 ms, 500 ms; quint8 keeps 250 positive.
                m_pulses.append({quint8(m_command.at(2)), 2 * quint8(m_command.at(3)), 2 * quint8(m_command.at(4))});
                m_command.clear();
            }
            continue;
        }
        if (c == 0x1B)
            m_command.append(c);
        else if (c != '\r' && c != '\n')
            m_unknown.append(c);
    }
}

} // namespace vyxtest
