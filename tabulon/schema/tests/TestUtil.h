#pragma once
// Comparison of built JSON values with expected JSON texts (member order included).

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "json/Json.h"

namespace ensdf::testing {

inline ::testing::AssertionResult sameJson(const Json& actual, std::string_view expected) {
    const std::string want = Json::parse(expected).dump(0);
    const std::string got = actual.dump(0);
    if (want == got) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << want << "\n     got " << got;
}

}  // namespace ensdf::testing
