#pragma once

#include <QString>

namespace VyxUtils { class CSystem; }

namespace VyxOposDllExt::Internal {

// One section of the company's device configuration file. Every value is trimmed; missing
// and empty read alike.
class SectionReader
{
public:
    SectionReader(const VyxUtils::CSystem &sys, const QString &section, const QString &file)
        : m_sys(sys), m_section(section), m_file(file)
    {
    }
    QString text(const QString &key, const QString &fallback = QString()) const;
    // A numeric text as a 32-bit number (a fraction rounded half to even); anything else,
    // the empty text included, gives fallback.
    qint32 number(const QString &key, qint32 fallback) const;

private:
    const VyxUtils::CSystem &m_sys;
    QString m_section;
    QString m_file;
};

namespace Constants {
constexpr const char *Deaktiviert = "Deaktiviert";
} // namespace Constants

// The line set-up of a COM port in the order the port library took it: baud rate, data bits,
// parity code, stop-bit code. Nothing is reported.
void SetUpComLine(const QString &portName, qint32 baud, qint32 dataBits, qint32 parity, qint32 stopBits);

} // namespace VyxOposDllExt::Internal
