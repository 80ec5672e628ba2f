#pragma once
// Properties shared by the targets that read ENSDF cards and make documents.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "ensdf/CardReader.h"
#include "ensdf/CardStream.h"
#include "json/Json.h"
#include "json/Utf8.h"

namespace fuzz {

// The lines of the first data set of a card file, as the program reads them.
inline std::vector<std::string> firstDataSet(const std::string& path) {
    ensdf::CardStream stream(path);
    ensdf::CardBlock block;
    stream.next(block);
    return block.lines;
}

// What the card reader promises about any data set it returns.
inline void checkDataset(const ensdf::EnsdfDataset& ds, std::size_t lineCount) {
    std::size_t previous = 0;
    bool first = true;
    for (const auto& r : ds.records) {
        if (r.type.empty()) fail("record without type", r.card);
        if (ensdf::utf8Length(r.card) > 80) fail("record card longer than 80 columns", r.card);
        if (!r.card.empty() && r.card.back() == ' ') fail("record card not right-trimmed", r.card);
        if (r.cardIndex >= lineCount) fail("record cardIndex past the last line", r.card);
        if (!first && r.cardIndex <= previous) fail("records not in card order", r.card);
        previous = r.cardIndex;
        first = false;
        for (const auto& c : r.comments)
            if (c.lines.empty() || c.cardIndex >= lineCount) fail("comment without lines or index", c.text);
    }
    for (const auto& c : ds.comments)
        if (c.lines.empty() || c.cardIndex >= lineCount) fail("comment without lines or index", c.text);
}

// The two refusals that creation is allowed to raise. The second quotes the
// data set name, so a name holding a NUL byte cuts what() short.
inline bool isCreationRefusal(const std::exception& e, std::string_view input) {
    std::string_view m = e.what();
    if (m == "no identification record" || m.ends_with("is not a decay data set")) return true;
    return m.starts_with("'") && input.find('\0') != std::string_view::npos;
}

// A written document reads back and is written again byte for byte the same.
inline void checkStableText(const ensdf::Json& doc, std::string_view what) {
    const std::string text = doc.dump(4);
    ensdf::Json again;
    try {
        again = ensdf::Json::parse(text);
    } catch (const std::exception& e) {
        fail(std::string(what) + ": written document does not read back: " + e.what(), text);
    }
    if (again.dump(4) != text) fail(std::string(what) + ": written document not stable when read back", text);
}

}  // namespace fuzz
