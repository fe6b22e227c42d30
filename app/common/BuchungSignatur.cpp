#include "BuchungSignatur.h"

namespace mdlDezuzorurodu50 {

BuchungSignatur::~BuchungSignatur() = default;

namespace {

// Germany signs nothing at the register: every booking passes.
class NullBuchungSignatur final : public BuchungSignatur
{
public:
    QString CreateBelegFromBuchung(qint32, bool, const QString &, const QString &) override { return {}; }
};

std::shared_ptr<BuchungSignatur> &installed()
{
    static std::shared_ptr<BuchungSignatur> signatur = std::make_shared<NullBuchungSignatur>();
    return signatur;
}

} // namespace

void SetBuchungSignatur(std::shared_ptr<BuchungSignatur> signatur)
{
    installed() = signatur ? std::move(signatur) : std::make_shared<NullBuchungSignatur>();
}

std::shared_ptr<BuchungSignatur> CurrentBuchungSignatur()
{
    return installed();
}

} // namespace mdlDezuzorurodu50
