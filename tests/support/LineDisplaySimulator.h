#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vyxtest {

// A customer display of two lines of 20 characters, as the shipped display models drive it:
// FF (12) clears and homes, VT (11) homes, ESC @ resets (clears), US 1 sets overwrite mode,
// CR returns to the start of the line, LF goes to the next line; every other byte is a
// character (Windows-1252) written at the cursor, which moves on to the next line after the
// 20th column and from the end of line 2 back to the start of line 1. ESC = n selects the
// display (2) or hands the line to the printer behind it (1): while the printer has it, the
// display ignores the bytes. What the customer reads is line1() and line2().
class LineDisplaySimulator
{
public:
    void feed(const QByteArray &bytes);

    QString line1() const { return m_lines[0]; }
    QString line2() const { return m_lines[1]; }
    // Both lines with their trailing blanks removed.
    QStringList shown() const;
    int clears() const { return m_clears; }
    int resets() const { return m_resets; }
    // Whether the last ESC = selected the display (true before any ESC =).
    bool displaySelected() const { return m_selected; }

private:
    void put(char c);
    void clear();

    QString m_lines[2] = {QString(20, QLatin1Char(' ')), QString(20, QLatin1Char(' '))};
    int m_row = 0;
    int m_column = 0;
    int m_clears = 0;
    int m_resets = 0;
    bool m_selected = true;
    QByteArray m_pending; // an escape sequence not yet complete
};

} // namespace vyxtest
