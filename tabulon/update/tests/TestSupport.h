#pragma once
// Helpers shared by the update suites: documents created from card lines, card edits.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "create/Create.h"
#include "ensdf/CardReader.h"
#include "json/Json.h"
#include "testsupport/Cards.h"
#include "update/Update.h"

namespace ensdf::testing {

inline std::string corpusFile(const std::string& name) {
    return (std::filesystem::path(ENSDF_CORPUS_DIR) / name).string();
}

inline bool haveCorpusFile(const std::string& name) { return std::filesystem::exists(corpusFile(name)); }

// The document created from the cards, written and read back as the command line would.
inline Json createdDocument(const std::vector<std::string>& cards) {
    CreateReport report;
    const Json doc = createJsonFromEnsdf(cards, CreateOptions{"", "", "2020-01-01", false}, report);
    return Json::parse(doc.dump(4));
}

// Index of the first line that begins with prefix; fails the test when there is none.
inline std::size_t lineStarting(const std::vector<std::string>& cards, const std::string& prefix) {
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (cards[i].rfind(prefix, 0) == 0) return i;
    ADD_FAILURE() << "no card begins with '" << prefix << "'";
    return cards.size();
}

// Puts text into columns first..last (1-based) of a card, padded with blanks.
inline void setColumns(std::string& card, int first, int last, const std::string& text) {
    if (card.size() < 80) card.resize(80, ' ');
    std::string field = text;
    field.resize(static_cast<std::size_t>(last - first + 1), ' ');
    card.replace(static_cast<std::size_t>(first - 1), field.size(), field);
}

}  // namespace ensdf::testing
