#pragma once

#include "rksv/RksvDEPAT.h"

#include <QString>

#include <memory>
#include <stdexcept>

namespace rksvtest {

// The register's unit as a start makes it ready: the software unit in the company folder, the
// key and the slot rates Null 0, Normal 20, Ermaessigt1 10, Ermaessigt2 13, Besonders 19, its
// DEP opened (which moves waiting records). Throws when the unit does not initialise.
inline std::shared_ptr<RksvDEPAT> ReadyUnit(const QString &kassenId, const QString &key)
{
    auto unit = std::make_shared<RksvDEPAT>();
    unit->setKassenID(kassenId);
    unit->setSteuerSatz_Null(0);
    unit->setSteuerSatz_Normal(20);
    unit->setSteuerSatz_Ermaessigt1(10);
    unit->setSteuerSatz_Ermaessigt2(13);
    unit->setSteuerSatz_Besonders(19);
    unit->SetAesKey(key);
    if (!unit->Initialize())
        throw std::runtime_error("unit: " + unit->ErrorMessage().toStdString());
    unit->OpenDEP();
    return unit;
}

} // namespace rksvtest
