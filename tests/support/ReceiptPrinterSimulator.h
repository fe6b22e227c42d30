#pragma once

#include "LineDisplaySimulator.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace vyxtest {

// A receipt printer of the kind the shipped printer models drive (ESC/POS), reading the
// stream a register sends and keeping what comes out of it: printed lines with their styles,
// cuts, logos, bar codes and drawer pulses, in order. It knows ESC @ (reset), ESC t n (code
// page; the text is read as Windows-1252), ESC a n (alignment), FS p n m (stored logo),
// ESC E n (bold), ESC - n (underline), GS ! n (character size), GS h / GS w / GS H (bar-code
// settings), GS k m n d1..dn (bar code with a length byte), GS ( k pL pH 49 fn ... (QR code:
// model, size and error level settings, fn 80 stores the data, fn 81 prints what is stored),
// GS V m n (cut), ESC p m t1 t2
// (drawer pulse on pin m) and ESC = n (the display behind the printer: while it is selected
// the bytes go to display()). CR is ignored; LF ends a line. Anything it does not know is
// noted in unknown().
class ReceiptPrinterSimulator
{
public:
    struct Line
    {
        QString text;
        bool bold = false;
        bool underline = false;
        bool doubleHeight = false;
    };
    struct Event
    {
        enum Kind { Text, Cut, Logo, BarCode, Drawer, Reset, QRCode } kind = Text;
        Line line;           // Text
        QByteArray data;     // BarCode, QRCode: the data
        int type = 0;        // BarCode: the symbology m; Drawer: the pin
    };

    void feed(const QByteArray &bytes);

    const QList<Event> &events() const { return m_events; }
    // The printed lines' texts (trailing blanks kept), in order.
    QStringList lines() const;
    // The printed lines with their styles, one per line: "B" bold, "U" underlined, "H" double
    // height, as a prefix "[BU] " before the text; plain lines have no prefix.
    QStringList styledLines() const;
    int cuts() const;
    QList<int> drawerPulses() const;
    QList<QByteArray> barCodes() const;
    // The data of each QR code printed, in order.
    QList<QByteArray> qrCodes() const;
    QStringList unknown() const { return m_unknown; }
    LineDisplaySimulator &display() { return m_display; }

private:
    // The data of the events of a kind, in order.
    QList<QByteArray> dataOf(Event::Kind kind) const;
    // How many more bytes the command that starts the buffer needs; 0 when it is complete.
    int missing(const QByteArray &command) const;
    void execute(const QByteArray &command);
    void endLine();

    QList<Event> m_events;
    QByteArray m_text;
    Line m_style;        // the styles now in force
    Line m_lineStyle;    // the styles of the line's first character
    bool m_lineStarted = false;
    bool m_displaySelected = false;
    QByteArray m_command;
    QStringList m_unknown;
    QByteArray m_qrData; // the QR code's data stored, printed by fn 81
    LineDisplaySimulator m_display;
};

} // namespace vyxtest
