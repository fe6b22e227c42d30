#pragma once

#include <QByteArray>
#include <QList>

namespace vyxtest {

// A cash drawer on its own port: it opens on the pulse command ESC p m t1 t2 (pin m, on and
// off times t1 and t2 in 2 ms steps) and records each pulse. Line ends are ignored; any other
// byte is kept in unknown().
class DrawerSimulator
{
public:
    struct Pulse
    {
        int pin = 0;
        int onMs = 0;
        int offMs = 0;
    };

    void feed(const QByteArray &bytes);

    const QList<Pulse> &pulses() const { return m_pulses; }
    QByteArray unknown() const { return m_unknown; }

private:
    QByteArray m_command;
    QList<Pulse> m_pulses;
    QByteArray m_unknown;
};

} // namespace vyxtest
