#pragma once

#include <QByteArray>
#include <QtGlobal>

// The receive side of the ZVT frame on the line, one byte at a time:
//   outside a frame, ACK (06h) and NAK (15h) are the terminal's acknowledgements and every
//   other byte is dropped; DLE STX begins a frame, also inside a frame (the begun one is
//   dropped);
//   inside a frame, DLE DLE is one data byte 10h, DLE ETX ends the data and the next two
//   bytes are the CRC whatever their values; any other byte after a single DLE damages the
//   frame; 06h and 15h are data.
// The scanner also tells each byte's part in the frame, so that a log can show the framing,
// the header and the CRC and mask the data.
namespace VyxZVTBase::Internal {

// The control bytes of the frame and of the acknowledgements.
namespace FrameBytes {
constexpr char Dle = 0x10;
constexpr char Stx = 0x02;
constexpr char Etx = 0x03;
constexpr char Ack = 0x06;
constexpr char Nak = 0x15;
} // namespace FrameBytes

enum class ByteRole : quint8 {
    Outside, // not part of a frame
    Framing, // DLE STX, DLE ETX
    Header,  // class, instruction, length (the extended length's two bytes included)
    Data,
    Crc,
    Pending // a DLE inside a frame whose part the next byte tells
};

class FrameScanner
{
public:
    enum class Event {
        None,
        AckByte,
        NakByte,
        Dropped,      // a byte outside a frame that is no acknowledgement
        FrameBegins,
        FrameRestarts, // DLE STX inside a frame: the begun frame is dropped, a new one begins
        TooLong,      // the data passed MaxData bytes: the frame is dropped
        FrameEnds     // the second CRC byte: Data(), Damaged() and ReceivedCrc() tell the rest
    };

    struct Result
    {
        ByteRole role = ByteRole::Outside;
        // The part of the byte before (a Pending DLE) once this byte has told it; Pending
        // when this byte tells nothing about it.
        ByteRole previousRole = ByteRole::Pending;
        Event event = Event::None;
        // A stray DLE before this byte was dropped.
        bool droppedBefore = false;
    };

    static constexpr int MaxData = 32767;

    Result Step(quint8 byte);
    // Between DLE STX and the last CRC byte.
    bool InFrame() const { return m_state != State::Outside && m_state != State::OutsideDle; }
    // Forgets a begun frame.
    void Drop();

    // The frame from DLE STX on, as received.
    const QByteArray &Raw() const { return m_raw; }
    // Its APDU, DLE doubling undone.
    const QByteArray &Data() const { return m_data; }
    bool Damaged() const { return m_damaged; }
    quint16 ReceivedCrc() const { return m_crc; }

    // The part of each byte of bytes when the scanner goes through them from its present
    // state; a DLE at the end whose part is not told yet counts as data.
    QByteArray Roles(const QByteArray &bytes) const;

private:
    enum class State { Outside, OutsideDle, Data, DataDle, Crc1, Crc2 };
    void begin();
    Result appendData(quint8 byte);

    State m_state = State::Outside;
    QByteArray m_raw;
    QByteArray m_data;
    bool m_damaged = false;
    quint16 m_crc = 0;
};

// CRC-16/KERMIT (the CCITT polynomial reflected, 8408h, start 0, no final exclusive-or) of
// the APDU, DLE doubling undone, followed by ETX.
quint16 FrameCrc(const QByteArray &apduAndEtx);

} // namespace VyxZVTBase::Internal
