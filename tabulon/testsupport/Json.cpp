/*
 * Compares a JSON value with expected JSON text by dumping both compactly. Member order therefore
 * matters, and a mismatch shows both dumps.
 */
#include "testsupport/Json.h"

#include <string>

namespace ensdf::testing {

::testing::AssertionResult sameJson(const Json& actual, std::string_view expected) {
    const std::string want = Json::parse(expected).dump(0);
    const std::string got = actual.dump(0);
    if (want == got) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << want << "\n     got " << got;
}

}  // namespace ensdf::testing
