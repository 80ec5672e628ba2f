/*
 * Classifies, repairs, measures and cuts UTF-8 text. utf8SequenceAt is the one decoder that every
 * other function here calls, and its result 0 means the byte at that position starts no
 * well-formed sequence. The validator and the repairer step forward by the returned length. On 0
 * the repairer writes U+FFFD and moves one byte. The length and prefix counters count such a byte
 * as one character.
 */
#include "json/Utf8.h"

namespace ensdf {

namespace {

// Continuation bytes have the bit pattern 10xxxxxx.
bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::size_t utf8SequenceAt(std::string_view text, std::size_t i) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char c = at(0);
    if (c < 0x80) return 1;
    const std::size_t left = text.size() - i;
    // Lead bytes 0xC0 and 0xC1 match no range and give 0, because they could only start overlong
    // two-byte forms. The `left` check comes before each at(k) beyond the first.
    if (c >= 0xC2 && c <= 0xDF) return left >= 2 && continuation(at(1)) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (left < 3 || !continuation(at(1)) || !continuation(at(2))) return 0;
        if (c == 0xE0 && at(1) < 0xA0) return 0;   // overlong
        if (c == 0xED && at(1) >= 0xA0) return 0;  // a surrogate
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (left < 4 || !continuation(at(1)) || !continuation(at(2)) || !continuation(at(3))) return 0;
        if (c == 0xF0 && at(1) < 0x90) return 0;   // overlong
        if (c == 0xF4 && at(1) >= 0x90) return 0;  // above U+10FFFF
        return 4;
    }
    return 0;
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        // ASCII bytes skip the decoder call.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = utf8SequenceAt(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string toValidUtf8(std::string_view text, std::size_t* replaced) {
    std::string out;
    out.reserve(text.size());
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = utf8SequenceAt(text, i);
        if (n == 0) {
            // One bad byte gives one replacement, and the scan resumes at the very next byte. For
            // example, C3 41 becomes U+FFFD followed by 'A'.
            out += kReplacementCharacter;
            ++count;
            ++i;
        } else {
            out.append(text, i, n);
            i += n;
        }
    }
    if (replaced != nullptr) *replaced = count;
    return out;
}

std::size_t utf8Boundary(std::string_view text, std::size_t n) {
    if (n >= text.size()) return n;
    std::size_t start = n;
    // A character is at most four bytes long: look back that far for the byte that starts it.
    while (start > 0 && n - start < 3 && continuation(static_cast<unsigned char>(text[start]))) --start;
    if (start == n) return n;
    const std::size_t length = utf8SequenceAt(text, start);
    // For "é" (C3 A9) with n = 1, the loop steps back to start 0, and the length is 2. Since 0 + 2
    // > 1, the cut moves back to 0.
    return length > 0 && start + length > n ? start : n;
}

std::size_t utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const std::size_t n = utf8SequenceAt(text, i);
        // A bad byte still advances by one, so the loop always ends.
        i += n == 0 ? 1 : n;
    }
    return count;
}

std::size_t utf8PrefixBytes(std::string_view text, std::size_t count) {
    std::size_t i = 0;
    // The loop stops at the end of the text, so a count above the character count gives
    // text.size().
    for (std::size_t k = 0; k < count && i < text.size(); ++k) {
        const std::size_t n = utf8SequenceAt(text, i);
        i += n == 0 ? 1 : n;
    }
    return i;
}

void makeValidUtf8(std::string& text) {
    // A copy is made only when the scan finds a bad byte.
    if (!isValidUtf8(text)) text = toValidUtf8(text);
}

}  // namespace ensdf
