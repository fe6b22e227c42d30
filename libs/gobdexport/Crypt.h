#pragma once

#include "vyxgobdexport_export.h"

#include <ComObject.h>

#include <QString>

namespace VyxGoBDExport {

// "VyxGoBDExport.Crypt": the MD5 digest (RFC 1321) of a text. It holds a digest context from
// its creation to its end.
class VYXGOBDEXPORT_EXPORT Crypt : public platform::com::ComObject
{
public:
    // Throws platform::Error -2147171502 ("MD5Hash.Class_Initialize") when no context can be had.
    Crypt();
    ~Crypt() override;

    // The digest of the text's Windows-1252 bytes as 32 hexadecimal digits in capitals. Throws
    // platform::Error with source "MD5Hash": -2147171534 when the digest cannot start,
    // -2147171566 when the bytes cannot be hashed (also for an empty text: there are none),
    // -2147171550 and -2147171548 when its length or value cannot be read.
    QString GetMD5Hash(const QString &Value);

private:
    struct Context;
    Context *m_context;
};

} // namespace VyxGoBDExport
