#pragma once
// Comparison of built JSON values with expected JSON texts (member order included).

#include <gtest/gtest.h>

#include <string_view>

#include "json/Json.h"

namespace ensdf::testing {

::testing::AssertionResult sameJson(const Json& actual, std::string_view expected);

}  // namespace ensdf::testing
