// The kind table of the warnings: every kind has one entry, at its own place, with a name and
// summary words that no other kind shares (the batch summary counts by those words).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ensdf/Warning.h"

namespace ensdf {
namespace {

TEST(WarningKinds, TheTableHasEveryKindOnceInOrder) {
    const std::vector<WarningKindInfo>& kinds = warningKinds();
    ASSERT_EQ(kinds.size(), kWarningKindCount);
    std::set<std::string_view> names;
    std::set<std::string_view> summaries;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const WarningKindInfo& info = kinds[i];
        EXPECT_EQ(static_cast<std::size_t>(info.kind), i) << info.name;
        EXPECT_EQ(&warningKindInfo(info.kind), &info) << info.name;
        EXPECT_FALSE(info.summary.empty()) << info.name;
        EXPECT_TRUE(summaries.insert(info.summary).second) << "summary given twice: " << info.summary;
        // Lower-case words joined by '-': stable in scripts that read them.
        ASSERT_FALSE(info.name.empty()) << i;
        EXPECT_TRUE(names.insert(info.name).second) << "name given twice: " << info.name;
        EXPECT_NE(info.name.front(), '-') << info.name;
        EXPECT_NE(info.name.back(), '-') << info.name;
        for (char c : info.name) EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-') << info.name;
    }
}

TEST(WarningKinds, TextsInOrder) {
    const std::vector<Warning> warnings = {
        {WarningKind::BlankCard, "card blank within its 80 columns ignored"},
        {WarningKind::NoParent, "no parent record (P): 'parent' is required by the schema"}};
    EXPECT_EQ(warningTexts(warnings),
              (std::vector<std::string>{"card blank within its 80 columns ignored",
                                        "no parent record (P): 'parent' is required by the schema"}));
    EXPECT_TRUE(warningTexts({}).empty());
}

}  // namespace
}  // namespace ensdf
