// Validity of UTF-8 text, for the writers of the plot and the JSON twin, which
// copy names and texts from the input files.
#pragma once

#include <cstddef>
#include <string_view>

// Length of the valid UTF-8 sequence at s[i], 0 when the byte there starts none
// (a stray continuation byte, an overlong form, a surrogate, or past U+10FFFF).
inline std::size_t Utf8Length(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    unsigned lowest = 0;
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) { n = 2; lowest = 0x80; }
    else if (c >= 0xE0 && c <= 0xEF) { n = 3; lowest = 0x800; }
    else if (c >= 0xF0 && c <= 0xF4) { n = 4; lowest = 0x10000; }
    else return 0;
    if (i + n > s.size()) return 0;
    unsigned cp = c & (0xFF >> (n + 1));
    for (std::size_t k = 1; k < n; ++k) {
        const auto d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (d & 0x3F);
    }
    if (cp < lowest || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}
