#include "ensdf/CardStream.h"

#include <filesystem>
#include <stdexcept>
#include <string_view>


namespace ensdf {

namespace {

bool isBlankChar(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool isBlankLine(std::string_view line) {
    for (char c : line) {
        if (!isBlankChar(c)) return false;
    }
    return true;
}

char column(std::string_view card, std::size_t n) { return n <= card.size() ? card[n - 1] : ' '; }

bool isCommentLetter(char c) {
    return c == 'C' || c == 'D' || c == 'T' || c == 'c' || c == 'd' || c == 't';
}

}  // namespace

CardStream::CardStream(const std::string& path) : path_(path) {
    std::error_code ec;
    // A directory opens as a stream on some systems but has no lines to give.
    if (std::filesystem::is_directory(path, ec)) throw std::runtime_error("cannot open " + path);
    in_.open(path, std::ios::binary);
    if (!in_) throw std::runtime_error("cannot open " + path);
}

bool CardStream::readLine(std::string& line) {
    if (!std::getline(in_, line)) {
        if (in_.bad()) throw std::runtime_error("cannot read " + path_);
        return false;
    }
    ++lineNumber_;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return true;
}

bool CardStream::next(CardBlock& block) {
    block.lines.clear();
    std::string line;
    while (readLine(line)) {
        if (isBlankLine(line)) {
            if (block.lines.empty()) continue;
            return true;
        }
        if (block.lines.empty()) block.firstLine = lineNumber_ - 1;
        block.lines.push_back(std::move(line));
        line = std::string();
    }
    return !block.lines.empty();
}

bool CardStream::moreData() {
    char c = 0;
    while (in_.get(c)) {
        if (!isBlankChar(c)) {
            in_.unget();
            return true;
        }
        if (c == '\n') ++lineNumber_;
    }
    if (in_.bad()) throw std::runtime_error("cannot read " + path_);
    return false;
}

std::optional<std::string> identificationCard(const std::vector<std::string>& lines) {
    bool started = false;
    for (const std::string& line : lines) {
        std::string_view card(line);
        while (!card.empty() && (card.back() == '\r' || card.back() == '\n')) card.remove_suffix(1);
        if (isBlankLine(card)) {
            if (started) break;  // the data set ended before any record
            continue;
        }
        started = true;
        if (isCommentLetter(column(card, 7))) continue;
        if (column(card, 6) != ' ') continue;  // a continuation before any record is dropped
        if (column(card, 7) != ' ' || column(card, 8) != ' ') return std::nullopt;
        return std::string(card);
    }
    return std::nullopt;
}

}  // namespace ensdf
