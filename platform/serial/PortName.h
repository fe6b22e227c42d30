#pragma once

#include "platform_serial_export.h"

#include <QString>

namespace platform::serial {

// A port as the device configurations name it: "ComN:" or "LptN:" (any letter case, the
// colon may be missing, N one or more digits) names port N of the port table (PortTable.h);
// any other text is the path of a file.
class PLATFORM_SERIAL_EXPORT PortName
{
public:
    enum class Kind { Com, Lpt, File };

    explicit PortName(const QString &text);

    Kind kind() const { return m_kind; }
    // The port number of a COM or LPT name; 0 for a file.
    int number() const { return m_number; }
    QString text() const { return m_text; }
    // The device path of a COM or LPT name (see PortTable), the path of a file name; "" for
    // port number 0.
    QString DevicePath() const;

private:
    Kind m_kind = Kind::File;
    int m_number = 0;
    QString m_text;
};

} // namespace platform::serial
