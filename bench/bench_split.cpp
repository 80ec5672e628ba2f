// The creation's limit: what any converter of the cards must do at least, and nothing more.
// Reads the cards with the project's own card stream (ensdf::CardStream), cuts each record card into
// its fixed fields by the project's layouts (ensdf::recordLayout), splits the NAME=VALUE items
// of continuation cards, converts every value and uncertainty that reads as a number, and
// writes nothing. Prints a checksum (fields, numbers, their sum) so that none of the work can
// be optimised away.
//   bench_split FILE.ens [REPEAT]

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ensdf/CardReader.h"
#include "ensdf/CardStream.h"

namespace {

struct Tally {
    std::size_t fields = 0;
    std::size_t numbers = 0;
    double sum = 0;
};

std::string_view trimmed(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && text[begin] == ' ') ++begin;
    while (end > begin && text[end - 1] == ' ') --end;
    return text.substr(begin, end - begin);
}

// Columns first..last (1-based, inclusive) of a card, clipped and trimmed.
std::string_view field(std::string_view card, int first, int last) {
    const auto from = static_cast<std::size_t>(first - 1);
    if (from >= card.size()) return {};
    return trimmed(card.substr(from, static_cast<std::size_t>(last - first + 1)));
}

void convert(std::string_view text, Tally& tally) {
    ++tally.fields;
    if (text.empty()) return;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc() && end != text.data()) {
        ++tally.numbers;
        tally.sum += value;
    }
}

// A continuation card: items "NAME=VALUE UNC" separated by '$' in columns 10-80.
void splitItems(std::string_view text, Tally& tally) {
    while (!text.empty()) {
        const std::size_t dollar = text.find('$');
        const std::string_view item = trimmed(text.substr(0, dollar));
        text = dollar == std::string_view::npos ? std::string_view() : text.substr(dollar + 1);
        const std::size_t op = item.find_first_of("=<>");
        if (op == std::string_view::npos) continue;
        std::string_view rest = trimmed(item.substr(op + 1));
        const std::size_t blank = rest.find(' ');
        convert(rest.substr(0, blank), tally);
        if (blank != std::string_view::npos) convert(trimmed(rest.substr(blank + 1)), tally);
    }
}

void splitCard(std::string_view card, Tally& tally) {
    if (card.size() < 8) return;
    const char c6 = card[5], c7 = card[6], c8 = card[7];
    const bool prodNorm = c7 == 'P' && c8 == 'N';
    if (c7 != ' ' && !prodNorm) return;  // comments and documentation: text, no fields
    if (c6 != ' ' && c6 != '1') {
        if (card.size() > 9) splitItems(card.substr(9), tally);
        return;
    }
    std::string_view type(&card[7], 1);
    if (c8 == ' ') type = "ID";
    if (prodNorm) type = "PN";
    for (const ensdf::FieldColumns& f : ensdf::recordLayout(type)) {
        convert(field(card, f.first, f.last), tally);
        if (f.uncFirst != 0) convert(field(card, f.uncFirst, f.uncLast), tally);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_split FILE.ens [REPEAT]\n");
        return 2;
    }
    const int repeat = argc > 2 ? std::atoi(argv[2]) : 1;
    Tally tally;
    for (int i = 0; i < repeat; ++i) {
        ensdf::CardStream stream(argv[1]);
        for (ensdf::CardBlock block; stream.next(block);)
            for (const std::string& card : block.lines) splitCard(card, tally);
    }
    std::printf("%zu fields, %zu numbers, sum %.6g\n", tally.fields, tally.numbers, tally.sum);
    return 0;
}
