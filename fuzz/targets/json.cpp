// JSON reader and writer: any text that parses is written, read again and
// written again with the same result; a syntax error is an ordinary outcome.

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "FuzzSupport.h"
#include "json/Json.h"

namespace {

// Every number holds the value the C conversion gives for its text.
void checkNumbers(const ensdf::Json& v) {
    if (v.isNumber()) {
        const double expected = std::strtod(std::string(v.asString()).c_str(), nullptr);
        const double got = v.asNumber();
        if (std::memcmp(&expected, &got, sizeof got) != 0)
            fuzz::fail("number value differs from strtod of its text", v.asString());
    } else if (v.isArray()) {
        for (const auto& e : v.items()) checkNumbers(e);
    } else if (v.isObject()) {
        for (const auto& m : v.members()) checkNumbers(m.second);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ensdf::Json doc;
    try {
        doc = ensdf::Json::parse(fuzz::bytes(data, size));
    } catch (const std::runtime_error&) {
        return 0;
    }
    // A freshly read document is unread as a whole.
    auto unused = doc.unusedPaths();
    if (unused.size() != 1 || unused[0] != "$") fuzz::fail("fresh document not reported as unread \"$\"");

    const std::string first = doc.dump(4);
    ensdf::Json again;
    try {
        again = ensdf::Json::parse(first);
    } catch (const std::exception& e) {
        fuzz::fail(std::string("written text does not read back: ") + e.what(), first);
    }
    const std::string second = again.dump(4);
    if (first != second) fuzz::fail("dump(parse(dump(x))) differs from dump(x)", first + "\n----\n" + second);

    checkNumbers(again);

    // A copy is the same tree, and marking the whole tree leaves nothing unread.
    const ensdf::Json copy = doc;
    if (copy.dump(4) != first) fuzz::fail("copy dumps differently");
    copy.markSubtreeUsed();
    if (!copy.unusedPaths().empty()) fuzz::fail("unread paths after markSubtreeUsed");
    return 0;
}
