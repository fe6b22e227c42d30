#include "AdoTestSupport.h"

#include <Backend.h>
#include <Errors.h>

#include <gtest/gtest.h>

namespace {

// An ODBC call can fail without leaving a diagnostic record (a statement handle that could
// not be allocated once the server connection is gone). The failure must still arrive as an
// error with an entry the error report can show, not as a read of an empty list.
TEST(BackendRaise, FailureWithoutDiagnosticsIsAProviderError)
{
    ado::Errors errors;
    ado::ErrorEntry earlier;
    earlier.Number = ado::ErrorNumber::NoCurrentRecord;
    errors.append(earlier);

    const long number = adotest::errorNumberOf([&] { ado::detail::raise(errors, QList<ado::ErrorEntry>()); });

    EXPECT_EQ(number, ado::ErrorNumber::ProviderError);
    ASSERT_EQ(errors.Count(), 1);
    EXPECT_EQ(errors.Item(0).Number, ado::ErrorNumber::ProviderError);
    EXPECT_FALSE(errors.Item(0).Description.isEmpty());
}

} // namespace
