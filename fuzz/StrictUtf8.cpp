// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "StrictUtf8.h"

#include "Utf8Encoding.h"

#include <algorithm>

namespace fuzz {

namespace {

// Reads UTF-8 one character at a time: the lead byte gives the length, each further byte adds six
// bits, and the finished value is judged last. The loops below step by the returned length, which
// is 1 at a malformed spot, so they keep moving and a bad lead does not swallow the bytes after
// it. The position asked for must lie inside the text.
constexpr CodePointAt kInvalid{0, 1, false};

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace

CodePointAt codePointAt(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    // Decode by the bit patterns first and judge the value afterwards, unlike the core, which
    // narrows the allowed range of each byte as it goes.
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
        smallest = 0x10000;
    } else {
        return kInvalid;
    }
    // Checked before the loop, so a character cut off by the end is refused and not read past it.
    if (text.size() - at < length) {
        return kInvalid;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[at + k]);
        if (!isContinuation(next)) {
            return kInvalid;
        }
        // For E4 B8 AD the value goes 0x4, 0x138, 0x4E2D.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // C0 80 gives 0, below the smallest two-byte value 0x80; ED A0 80 gives the surrogate 0xD800;
    // F4 90 80 80 gives 0x110000.
    if (codePoint < smallest || surrogate || codePoint > 0x10FFFF) {
        return kInvalid;
    }
    return {codePoint, length, true};
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const CodePointAt read = codePointAt(text, at);
        if (!read.valid) {
            return false;
        }
        at += read.length;
    }
    return true;
}

bool hasNonAscii(std::string_view text) {
    // Where char is signed, bytes from 0x80 up are negative, and without the cast none would
    // match.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

std::string toValidUtf8(std::string_view bytes) {
    std::string out;
    for (std::size_t at = 0; at < bytes.size();) {
        const CodePointAt read = codePointAt(bytes, at);
        if (read.valid) {
            out.append(bytes.substr(at, read.length));
        } else {
            // A cut-off E4 B8 becomes two U+FFFD, one for each byte.
            out += "\xEF\xBF\xBD";
        }
        at += read.length;
    }
    return out;
}

std::string encodeUtf8(char32_t codePoint) {
    std::string out;
    testing_support::appendUtf8(out, codePoint);
    return out;
}

} // namespace fuzz
