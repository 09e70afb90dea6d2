// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// UTF-8 sequence checking, decoding and encoding shared by the decoder, the code page encoder,
// the paste's conversion and the form's texts.

#include <cstddef>
#include <string>
#include <string_view>

namespace batching::utf8 {

inline constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

struct Sequence {
    std::size_t length; // of the well-formed sequence, or else of its maximal subpart (>= 1)
    bool wellFormed;
};

// Checks the sequence starting at `at` (before `end`) against the well-formed byte sequences of
// the Unicode standard: no overlongs, no surrogates, nothing above U+10FFFF. A malformed
// sequence reports its maximal subpart, the longest prefix that could still have begun a
// well-formed sequence, so callers replace each maximal subpart with one U+FFFD as WHATWG and
// ICU do; a lone byte that can begin nothing is a subpart of its own.
inline Sequence checkSequence(const char* at, const char* end) {
    const auto lead = static_cast<unsigned char>(*at);
    if (lead < 0x80) {
        return {1, true};
    }
    std::size_t continuations = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuations = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuations = 2;
        if (lead == 0xE0) {
            low = 0xA0; // below: overlong
        } else if (lead == 0xED) {
            high = 0x9F; // above: surrogates
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuations = 3;
        if (lead == 0xF0) {
            low = 0x90; // below: overlong
        } else if (lead == 0xF4) {
            high = 0x8F; // above: past U+10FFFF
        }
    } else {
        return {1, false};
    }
    std::size_t length = 1;
    for (std::size_t k = 0; k < continuations; ++k) {
        if (at + length == end) {
            return {length, false};
        }
        const auto next = static_cast<unsigned char>(at[length]);
        if (next < low || next > high) {
            return {length, false};
        }
        low = 0x80;
        high = 0xBF;
        ++length;
    }
    return {length, true};
}

// The bytes of the character whose first byte is `lead`, in text already well-formed: 1 for
// ASCII (and for a byte that continues a character), else 2 to 4 by its high bits.
inline std::size_t sequenceLength(unsigned char lead) {
    return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// The code point of the character at `at` of well-formed UTF-8 text, and `at` moved past it.
inline char32_t decodeAt(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = sequenceLength(lead);
    char32_t codePoint = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length && at + k < text.size(); ++k) {
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    }
    at += length;
    return codePoint;
}

// Writes the code point as UTF-8 at `out` (room for 4 bytes) and returns the byte count.
inline std::size_t encodeCodePoint(char32_t codePoint, char* out) {
    if (codePoint < 0x80) {
        out[0] = static_cast<char>(codePoint);
        return 1;
    }
    if (codePoint < 0x800) {
        out[0] = static_cast<char>(0xC0 | (codePoint >> 6));
        out[1] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 2;
    }
    if (codePoint < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (codePoint >> 12));
        out[1] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (codePoint & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (codePoint >> 18));
    out[1] = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (codePoint & 0x3F));
    return 4;
}

} // namespace batching::utf8
