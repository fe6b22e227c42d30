#include "FrameScanner.h"

#include <array>

namespace VyxZVTBase::Internal {

namespace {

constexpr quint8 Dle = quint8(FrameBytes::Dle);
constexpr quint8 Stx = quint8(FrameBytes::Stx);
constexpr quint8 Etx = quint8(FrameBytes::Etx);
constexpr quint8 Ack = quint8(FrameBytes::Ack);
constexpr quint8 Nak = quint8(FrameBytes::Nak);

std::array<quint16, 256> makeCrcTable()
{
    std::array<quint16, 256> table {};
    for (int i = 0; i < 256; ++i) {
        quint16 value = quint16(i);
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1) ? quint16((value >> 1) ^ 0x8408) : quint16(value >> 1);
        table[i] = value;
    }
    return table;
}

} // namespace

quint16 FrameCrc(const QByteArray &apduAndEtx)
{
    static const std::array<quint16, 256> table = makeCrcTable();
    quint16 crc = 0;
    for (const char byte : apduAndEtx)
        crc = quint16(table[(quint8(byte) ^ crc) & 0xFF] ^ (crc >> 8));
    return crc;
}

void FrameScanner::begin()
{
    m_state = State::Data;
    m_raw = QByteArray("\x10\x02", 2);
    m_data.clear();
    m_damaged = false;
    m_crc = 0;
}

void FrameScanner::Drop()
{
    m_state = State::Outside;
    m_raw.clear();
    m_data.clear();
    m_damaged = false;
}

FrameScanner::Result FrameScanner::appendData(quint8 byte)
{
    Result result;
    const qsizetype index = m_data.size();
    m_data += char(byte);
    const bool extended = m_data.size() > 2 && quint8(m_data[2]) == 0xFF;
    result.role = index < 3 || (extended && index < 5) ? ByteRole::Header : ByteRole::Data;
    if (m_data.size() > MaxData) {
        Drop();
        result.event = Event::TooLong;
    }
    return result;
}

FrameScanner::Result FrameScanner::Step(quint8 byte)
{
    Result result;
    switch (m_state) {
    case State::Outside:
        if (byte == Dle)
            m_state = State::OutsideDle;
        else if (byte == Ack)
            result.event = Event::AckByte;
        else if (byte == Nak)
            result.event = Event::NakByte;
        else
            result.event = Event::Dropped;
        return result;
    case State::OutsideDle:
        if (byte == Stx) {
            begin();
            result.role = ByteRole::Framing;
            result.previousRole = ByteRole::Framing;
            result.event = Event::FrameBegins;
            return result;
        }
        m_state = State::Outside;
        result = Step(byte);
        result.droppedBefore = true;
        return result;
    case State::Data:
        if (byte == Dle) {
            m_raw += char(byte);
            m_state = State::DataDle;
            result.role = ByteRole::Pending;
            return result;
        }
        m_raw += char(byte);
        return appendData(byte);
    case State::DataDle:
        if (byte == Stx) {
            begin();
            result.role = ByteRole::Framing;
            result.previousRole = ByteRole::Framing;
            result.event = Event::FrameRestarts;
            return result;
        }
        m_raw += char(byte);
        if (byte == Etx) {
            m_state = State::Crc1;
            result.role = ByteRole::Framing;
            result.previousRole = ByteRole::Framing;
            return result;
        }
        m_state = State::Data;
        if (byte != Dle)
            m_damaged = true;
        result = appendData(byte);
        // A doubled DLE is one byte of the header or the data; a single one damaged the frame.
        result.previousRole = byte == Dle ? result.role : ByteRole::Data;
        return result;
    case State::Crc1:
        m_raw += char(byte);
        m_crc = byte;
        m_state = State::Crc2;
        result.role = ByteRole::Crc;
        return result;
    case State::Crc2:
        m_raw += char(byte);
        m_crc = quint16(m_crc | quint16(byte) << 8);
        m_state = State::Outside;
        result.role = ByteRole::Crc;
        result.event = Event::FrameEnds;
        return result;
    }
    return result;
}

QByteArray FrameScanner::Roles(const QByteArray &bytes) const
{
    FrameScanner probe = *this;
    QByteArray roles(bytes.size(), char(ByteRole::Outside));
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const Result result = probe.Step(quint8(bytes[i]));
        roles[i] = char(result.role);
        if (i > 0 && result.previousRole != ByteRole::Pending && roles[i - 1] == char(ByteRole::Pending))
            roles[i - 1] = char(result.previousRole);
    }
    for (char &role : roles)
        if (role == char(ByteRole::Pending))
            role = char(ByteRole::Data);
    return roles;
}

} // namespace VyxZVTBase::Internal
