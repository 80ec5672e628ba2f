/*
 * Decides which ENSDF data sets count as decay data sets, builds a unique JSON document name for
 * each from its identification card, and turns the warning counts of a run into a summary text.
 * OutputNames remembers every name it has handed out, together with the reserved names it was
 * given, so the same name is never returned twice within one run. The WarningKind overload maps
 * each kind to its summary words and passes the counts on to the string overload.
 */
#include "main/BatchNames.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "ensdf/CardReader.h"
#include "ensdf/Text.h"

namespace ensdf {

namespace {

// The NUCID and DSID words arrive in upper case, so lower-case letters never reach this test; a
// blank or "(" becomes "_".
std::string namePart(std::string_view text) {
    std::string part;
    for (char c : text) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-';
        part += keep ? c : '_';
    }
    return part;
}

// A summary is read, not searched: the long tail of rare kinds is one line.
constexpr std::size_t kListedKinds = 25;

// The leading blank keeps a word that only ends in DECAY, such as "XDECAY", from matching.
std::size_t decayAt(const std::string& upperName) { return upperName.find(" DECAY"); }

}  // namespace

bool isDecayDataset(std::string_view identificationCard) {
    return decayAt(toUpper(cols(identificationCard, 10, 39))) != std::string::npos;
}

std::string OutputNames::next(std::string_view identificationCard) {
    const std::string nucleus = toUpper(cols(identificationCard, 1, 5));
    const std::string name = toUpper(cols(identificationCard, 10, 39));
    const std::size_t at = decayAt(name);
    const std::string head = trim(std::string_view(name).substr(0, at == std::string::npos ? name.size() : at));
    // The DSID reads "<parent> <mode> DECAY ..."; the mode is the word before DECAY.
    const std::size_t firstBlank = head.find(' ');
    // Example: head "100NB B-" gives parent "100NB" and mode "B-"; with NUCID "100MO" the name is
    // "100MO_100NB_B-.json". A one-word head such as "B-" gives no parent and the mode "B-".
    const std::size_t lastBlank = head.rfind(' ');
    const std::string parent = firstBlank == std::string::npos ? std::string() : head.substr(0, firstBlank);
    const std::string mode = lastBlank == std::string::npos ? head : head.substr(lastBlank + 1);

    std::string stem;
    for (const std::string& part : {nucleus, parent, mode}) {
        if (part.empty()) continue;
        if (!stem.empty()) stem += '_';
        stem += namePart(part);
    }
    // Empty parts are skipped above; only a card with none of the three falls back to "dataset".
    if (stem.empty()) stem = "dataset";
    std::string candidate = stem + ".json";
    // Also steps past reserved names: a second "100MO_100NB_B-.json" becomes
    // "100MO_100NB_B-_2.json".
    for (int n = 2; used_.count(candidate) != 0; ++n) candidate = stem + "_" + std::to_string(n) + ".json";
    used_.insert(candidate);
    return candidate;
}

std::string warningSummary(const std::map<std::string, std::size_t>& kinds) {
    std::vector<std::pair<std::string, std::size_t>> sorted(kinds.begin(), kinds.end());
    // Stable, so kinds with equal counts keep the map's alphabetical order.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::size_t total = 0;
    for (const auto& [kind, count] : sorted) total += count;
    if (total == 0) return {};
    auto countColumn = [](std::size_t count) {
        std::string number = std::to_string(count);
        // Right-aligned in eight columns; a longer number is left as it is.
        if (number.size() < 8) number.insert(0, 8 - number.size(), ' ');
        return number;
    };
    std::string text = std::to_string(total) + " warning(s) by kind:\n";
    std::size_t listed = 0;
    std::size_t shown = 0;
    for (const auto& [kind, count] : sorted) {
        if (shown == kListedKinds) break;
        text += countColumn(count) + "  " + kind + "\n";
        listed += count;
        ++shown;
    }
    // With 30 kinds, 25 lines are listed and then one line holding the other counts' total and "(5
    // other kind(s))".
    if (shown < sorted.size()) {
        text += countColumn(total - listed) + "  (" + std::to_string(sorted.size() - shown) + " other kind(s))\n";
    }
    return text;
}

std::string warningSummary(const std::map<WarningKind, std::size_t>& kinds) {
    std::map<std::string, std::size_t> named;
    // Kinds sharing the same summary words are added into one line.
    for (const auto& [kind, count] : kinds) named[std::string(warningKindInfo(kind).summary)] += count;
    return warningSummary(named);
}

}  // namespace ensdf
