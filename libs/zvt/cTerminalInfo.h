#pragma once

#include "vyxzvtbase_export.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace VyxZVTBase {

// What the terminal answered to the status enquiry: maker, version and software version,
// read at fixed places of its answer. Made by the library only; callers hold it by
// shared_ptr.
class VYXZVTBASE_EXPORT cTerminalInfo
{
public:
    QString Softwareversion() const { return m_softwareversion; }
    QString Version() const { return m_version; }
    QString Hersteller() const { return m_hersteller; }

    // Library-internal: keeps the answer and fills the texts from it. The data's bytes 1 to
    // 3 are the maker, 4 to 8 the version, the rest the software version, Windows-1252; an
    // answer too short for a text gives what is there. No answer fills nothing.
    void TransferData(const std::optional<QByteArray> &answer);
    std::optional<QByteArray> RawAnswer() const { return m_answer; }

private:
    std::optional<QByteArray> m_answer;
    QString m_hersteller;
    QString m_version;
    QString m_softwareversion;
};

} // namespace VyxZVTBase
