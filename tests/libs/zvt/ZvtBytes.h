#pragma once

#include <QByteArray>

namespace zvttest {

// Bytes written as hexadecimal text, blanks allowed: "06 0F 00".
inline QByteArray bytes(const QByteArray &text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

} // namespace zvttest
