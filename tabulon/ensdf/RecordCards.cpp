#include "ensdf/RecordCards.h"

#include <optional>
#include <string_view>
#include <unordered_map>

#include "ensdf/CardReader.h"
#include "ensdf/Text.h"

namespace ensdf {

namespace {

constexpr long kDataset = -1;  // owner of the comments attached to no record

std::string_view withoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    return line;
}

char column(std::string_view line, std::size_t n) { return n <= line.size() ? line[n - 1] : ' '; }

}  // namespace

// Follows the reader's rules: a record continuation belongs to the last record, a comment
// continuation to the comment it continues, and every card that starts something is found by
// its index among the records and comments the reader made.
RecordCards::RecordCards(const EnsdfDataset& dataset, const std::vector<std::string>& lines)
    : lines_(lines), byRecord_(dataset.records.size()) {
    struct Start {
        long owner = kDataset;
        bool comment = false;
    };
    std::unordered_map<std::size_t, Start> starts;
    for (std::size_t r = 0; r < dataset.records.size(); ++r) {
        const EnsdfRecord& record = dataset.records[r];
        starts[record.cardIndex] = Start{static_cast<long>(r), false};
        for (const EnsdfComment& comment : record.comments)
            starts[comment.cardIndex] = Start{static_cast<long>(r), true};
    }
    for (const EnsdfComment& comment : dataset.comments) starts[comment.cardIndex] = Start{kDataset, true};

    std::optional<long> lastRecord;
    std::optional<long> commentOwner;  // owner of the comment a comment continuation extends
    bool started = false;
    std::string buffer;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (trim(withoutLineEnd(lines[i])).empty()) {
            if (started) break;
            continue;
        }
        started = true;
        // Columns are taken from the card as the reader takes them: bytes repaired, control
        // characters blank; a raw line's columns can say comment where the reader's say record.
        const std::string_view line = cardView(lines[i], buffer);
        if (line.empty()) continue;  // blank within its 80 columns: the reader leaves it out
        std::optional<long> owner;
        if (auto found = starts.find(i); found != starts.end()) {
            owner = found->second.owner;
            if (found->second.comment) {
                commentOwner = owner;
            } else {
                lastRecord = owner;
                commentOwner.reset();
            }
        } else if (isCommentLetter(column(line, 7))) {
            owner = commentOwner;
        } else {
            owner = lastRecord;  // none for a continuation before any record, which is dropped
            commentOwner.reset();
        }
        if (owner && *owner >= 0) byRecord_[static_cast<std::size_t>(*owner)].push_back(i);
    }
}

std::vector<std::string> RecordCards::of(std::size_t record) const {
    std::vector<std::string> cards;
    if (record >= byRecord_.size()) return cards;
    for (std::size_t i : byRecord_[record]) {
        // The card as the reader read it, so that a card kept as its text compares with its
        // rendering, which is written from that text.
        cards.push_back(cardAsRead(withoutLineEnd(lines_[i])));
    }
    return cards;
}

}  // namespace ensdf
