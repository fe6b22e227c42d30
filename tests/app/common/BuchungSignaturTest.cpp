/*
 * Checks the exchangeable signature object that is reached through a global getter and setter. An
 * empty string from it means no objection, and a text is the reason for refusal.
 */
#include "common/BuchungSignatur.h"

#include <gtest/gtest.h>

using namespace mdlDezuzorurodu50;

namespace {

class RefusingSignatur final : public BuchungSignatur
{
public:
    QString CreateBelegFromBuchung(qint32 BuchungID, bool bStorno, const QString &, const QString &) override
    {
        // The bool is formatted as a number, so true shows up as 1.
        return QStringLiteral("abgelehnt %1 %2").arg(BuchungID).arg(bStorno);
    }
};

TEST(BuchungSignatur, NullImplementationByDefaultAndAfterReset)
{
    ASSERT_TRUE(CurrentBuchungSignatur());
    EXPECT_TRUE(CurrentBuchungSignatur()->CreateBelegFromBuchung(1, false, "01.01.2026", "10:00:00").isEmpty());
    SetBuchungSignatur(std::make_shared<RefusingSignatur>());
    EXPECT_EQ(CurrentBuchungSignatur()->CreateBelegFromBuchung(7, true, "", ""), QStringLiteral("abgelehnt 7 1"));
    // Passing null brings the default back, and also keeps the refusing object from staying in
    // force for later tests.
    SetBuchungSignatur(nullptr);
    EXPECT_TRUE(CurrentBuchungSignatur()->CreateBelegFromBuchung(7, true, "", "").isEmpty());
}

} // namespace
