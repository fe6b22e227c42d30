#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <QtEndian>

namespace vyxtest {

// Rewrites the unpacked size that the entry named entry declares, in its local header and in the
// archive's directory, as a made-up archive would declare it: its data and checksum stay as they
// are. False when the archive cannot be read or written or holds no such entry.
inline bool DeclareEntrySize(const QString &archivePath, const QByteArray &entry, quint32 size)
{
    QFile file(archivePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    file.close();
    int patched = 0;
    // (signature, offset of the unpacked size, offset of the name's length, offset of the name)
    const struct
    {
        const char *signature;
        int sizeAt;
        int nameLengthAt;
        int nameAt;
    } headers[] = {{"PK\x03\x04", 22, 26, 30}, {"PK\x01\x02", 24, 28, 46}};
    for (const auto &header : headers) {
        for (qsizetype at = bytes.indexOf(header.signature); at >= 0; at = bytes.indexOf(header.signature, at + 4)) {
            if (at + header.nameAt > bytes.size())
                break;
            const quint16 nameLength = qFromLittleEndian<quint16>(bytes.constData() + at + header.nameLengthAt);
            if (bytes.mid(at + header.nameAt, nameLength) != entry)
                continue;
            qToLittleEndian<quint32>(size, bytes.data() + at + header.sizeAt);
            ++patched;
        }
    }
    if (patched < 2 || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

} // namespace vyxtest
