/*
 * Splits a file of ENSDF cards into data sets without holding the file whole. fill and peek feed a
 * buffer from the stream buffer, readLine cuts lines at any line-end convention lineEndLength
 * handles, and next gathers runs of lines that are not blank. readLine, next and moreData share
 * lineNumber_ and emptyLinesDue_, the empty lines still owed after a bare carriage-return run.
 */
#include "ensdf/CardStream.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "ensdf/CardReader.h"
#include "ensdf/Text.h"
#include "json/Error.h"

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

}  // namespace

std::size_t lineEndLength(std::string_view text, std::size_t& emptyLines) {
    emptyLines = 0;
    // Precondition: text starts at a carriage return or line feed. For "\r\r\rX", k is 3, so 3
    // bytes are returned and emptyLines is 2.
    if (text.empty() || text[0] == '\n') return text.empty() ? 0 : 1;
    std::size_t k = 0;
    while (k < text.size() && text[k] == '\r') ++k;
    if (k < text.size() && text[k] == '\n') return k + 1;  // CR LF, and CR CR LF of a twice converted file
    emptyLines = k - 1;
    return k;
}

CardStream::CardStream(const std::string& path) : path_(path) {
    std::error_code ec;
    // A directory opens as a stream on some systems but has no lines to give.
    if (std::filesystem::is_directory(path, ec)) throw Error(ErrorKind::CannotOpen, "cannot open " + path, ErrorPlace::ofFile(path));
    in_.open(path, std::ios::binary);
    if (!in_) throw Error(ErrorKind::CannotOpen, "cannot open " + path, ErrorPlace::ofFile(path));
}

bool CardStream::fill() {
    // What one read gives, not a whole buffer: a pipe is read no further than the lines used.
    std::streambuf* file = in_.rdbuf();
    if (file->sgetc() == std::char_traits<char>::eof()) return false;
    if (buffer_.empty()) buffer_.resize(1 << 16);
    // in_avail may report 0 or -1. The clamp to at least 1 makes sgetn wait for one byte, not a
    // whole buffer, and the upper bound keeps the read inside buffer_.
    const std::streamsize ready = std::clamp<std::streamsize>(file->in_avail(), 1, static_cast<std::streamsize>(buffer_.size()));
    pos_ = 0;
    end_ = static_cast<std::size_t>(file->sgetn(buffer_.data(), ready));
    return end_ > 0;
}

int CardStream::peek() {
    if (pos_ == end_ && !fill()) return -1;
    return static_cast<unsigned char>(buffer_[pos_]);
}

bool CardStream::readLine(std::string& line) {
    line.clear();
    // These are the empty lines owed by a bare carriage-return run. They are returned one per call
    // without reading the buffer.
    if (emptyLinesDue_ > 0) {
        --emptyLinesDue_;
        ++lineNumber_;
        return true;
    }
    if (peek() < 0) return false;
    for (;;) {
        if (peek() < 0) break;  // the last line, without a line end
        const std::string_view rest(buffer_.data() + pos_, end_ - pos_);
        const std::size_t stop = rest.find_first_of("\r\n");
        line.append(rest.substr(0, stop));
        // The check runs after each appended piece, so a runaway line is refused before it grows
        // more than one buffer piece past the limit.
        if (line.size() > kMaxLineBytes) {
            throw Error(ErrorKind::BadCards,
                        path_ + ":" + std::to_string(lineNumber_ + 1) + ": a line longer than " +
                            std::to_string(kMaxLineBytes) + " bytes: not a file of ENSDF cards",
                        ErrorPlace::ofFile(path_, lineNumber_ + 1));
        }
        // No line end in this piece, so the loop takes all of it and continues. peek refills the
        // buffer.
        if (stop == std::string_view::npos) {
            pos_ = end_;
            continue;
        }
        pos_ += stop;
        // The line end, which may run on into the next piece of the file.
        if (peek() == '\n') {
            ++pos_;
        } else {
            // This follows the same rule as lineEndLength, byte by byte through peek, so a line
            // end split across two pieces still counts once. For "A\r\r\rB" the line is "A" and
            // two empty lines become due.
            std::size_t carriageReturns = 0;
            while (peek() == '\r') {
                ++pos_;
                ++carriageReturns;
            }
            if (peek() == '\n') ++pos_;
            else emptyLinesDue_ = carriageReturns - 1;
        }
        break;
    }
    ++lineNumber_;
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
        // lineNumber_ already counts this line, hence the minus one for a 0-based index.
        if (block.lines.empty()) block.firstLine = lineNumber_ - 1;
        block.lines.push_back(std::move(line));
        line = std::string();
    }
    return !block.lines.empty();
}

bool CardStream::moreData() {
    // Owed empty lines are settled first, because the loop below reads bytes directly. The first
    // byte that is not blank is left unread for next.
    lineNumber_ += emptyLinesDue_;
    emptyLinesDue_ = 0;
    for (int c = peek(); c >= 0; c = peek()) {
        if (!isBlankChar(static_cast<char>(c))) return true;
        ++pos_;
        if (c == '\n') {
            ++lineNumber_;
        } else if (c == '\r') {
            std::size_t carriageReturns = 1;
            while (peek() == '\r') {
                ++pos_;
                ++carriageReturns;
            }
            if (peek() == '\n') {
                ++pos_;
                carriageReturns = 1;
            }
            lineNumber_ += carriageReturns;
        }
    }
    return false;
}

// Gives the card the reader would take as the first record. Blank cards, comments and leading
// continuations are passed over, and a first record with columns 7 or 8 set is no identification
// card.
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
        std::string buffer;
        card = cardView(card, buffer);
        if (card.empty()) continue;  // blank within its 80 columns: the reader leaves it out
        if (isCommentLetter(column(card, 7))) continue;
        if (column(card, 6) != ' ') continue;  // a continuation before any record is dropped
        if (column(card, 7) != ' ' || column(card, 8) != ' ') return std::nullopt;
        return std::string(card);
    }
    return std::nullopt;
}

}  // namespace ensdf
