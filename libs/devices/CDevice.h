#pragma once

#include "vyxoposdllext_export.h"

#include <ComObject.h>

#include <QString>

namespace VyxOposDllExt {

class CApplication;
namespace Internal { class SectionReader; }

// What the four devices share: the entry object that owns them and the settings of their
// section of the device configuration file: the type, whether the device is active, its
// port and, for the devices on a serial line, the line settings (the card terminal's line
// is set up by the card-payment side).
class VYXOPOSDLLEXT_EXPORT CDevice : public platform::com::ComObject
{
public:
    ~CDevice() override;

    // Usable: a type other than "Deaktiviert" is configured and the devices are not all off.
    virtual bool IsActive() const;
    QString Port() const;
    qint32 Baud() const;
    qint32 Parity() const;
    qint32 DataByte() const;
    qint32 StopBit() const;

    // Library-internal: the owning entry object (not owned; cleared when it ends).
    void SetApplication(CApplication *application);
    CApplication *application() const;

protected:
    CDevice();
    // The type as read ("Deaktiviert" when empty).
    QString deviceType() const;
    // The type rule of every device (inactive for "Deaktiviert" in any letter case, or when
    // all devices are switched off), then the port with its default.
    void readDevice(const Internal::SectionReader &reader, bool disabledAll, const QString &defaultPort);
    // Baud, Parity, Byte and StopBit with their defaults.
    void readLine(const Internal::SectionReader &reader);

private:
    CApplication *m_application = nullptr;
    QString m_type;
    bool m_isActive = false;
    QString m_port;
    qint32 m_baud = 0;
    qint32 m_parity = 0;
    qint32 m_dataByte = 0;
    qint32 m_stopBit = 0;
};

} // namespace VyxOposDllExt
