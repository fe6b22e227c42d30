// The one reader of voucher codes: what the input line, the posting, the cancellation and the
// voucher routines take for a voucher number.
#include "common/GutscheinCode.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The prefix is matched in any letter case, and what follows must be ASCII digits to the very end,
// within qint32. Leading zeros are allowed.
TEST(GutscheinCode, ReadsWGSAndDigitsOnly)
{
    const struct
    {
        const char *code;
        std::optional<qint32> nummer;
    } cases[] = {
        {"WGS17", 17},
        {"wgs17", 17},
        {"WgS00017", 17},
        {"WGS0", 0},
        {"WGS2147483647", 2147483647},
        {"WGS2147483648", std::nullopt},
        {"WGS99999999999999999999", std::nullopt},
        {"WGS", std::nullopt},
        {"WGS 17", std::nullopt},
        {"WGS17 ", std::nullopt},
        {"WGS+17", std::nullopt},
        {"WGS-17", std::nullopt},
        {"WGS1,5", std::nullopt},
        {"WGS1.000", std::nullopt},
        {"WGS12A", std::nullopt},
        {"WGSWGS17", std::nullopt},
        {"WGS\u0661\u0662", std::nullopt}, // Arabic-Indic digits
        {"17", std::nullopt},
        {"4000000000017", std::nullopt},
    };
    // WGS0 yields a number, so a caller must tell 0 from nullopt. 2147483647 still fits, and one
    // more gives nullopt instead of wrapping round.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(GutscheinCode::Nummer(QString::fromUtf8(c.code)), c.nummer);
    }
    // IstGutschein looks at the prefix alone: wgsX passes although it holds no number, so a true
    // answer does not promise that Nummer finds one.
    EXPECT_TRUE(GutscheinCode::IstGutschein(QStringLiteral("wgsX")));
    EXPECT_FALSE(GutscheinCode::IstGutschein(QStringLiteral("WG17")));
    EXPECT_EQ(GutscheinCode::Code(17), QStringLiteral("WGS17"));
    EXPECT_EQ(GutscheinCode::Nummer(GutscheinCode::Code(2147483647)), 2147483647);
}

} // namespace
