// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzCheck.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

namespace {

// Turns a broken property into a message on stderr and an abort. For two unequal texts, the offset
// where they part is found first, and a window of this many bytes on either side of it is cut from
// each, so a long input still gives a short report.
constexpr std::size_t kContext = 24;

std::string escaped(std::string_view text, std::size_t from) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    // Clamped so that the unsigned subtraction cannot wrap: 10 begins at 0, 100 begins at 76.
    const std::size_t begin = from > kContext ? from - kContext : 0;
    const std::size_t end = std::min(text.size(), from + kContext);
    std::string out = begin != 0 ? "..." : "";
    for (std::size_t k = begin; k < end; ++k) {
        const auto byte = static_cast<unsigned char>(text[k]);
        // The backslash is escaped too, so a printed \x stands for a byte and not for text: CR
        // shows as \x0D, a backslash as \x5C.
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            out += static_cast<char>(byte);
        } else {
            out += "\\x";
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 0x0F];
        }
    }
    if (end != text.size()) {
        out += "...";
    }
    return out;
}

[[noreturn]] void fail(std::string_view property, const std::string& details) {
    // A string_view need not end in a zero byte, so its length goes along as the precision.
    std::fprintf(stderr, "\nBROKEN: %.*s\n%s", static_cast<int>(property.size()), property.data(),
                 details.c_str());
    std::abort();
}

} // namespace

void require(bool holds, std::string_view property) {
    if (!holds) {
        fail(property, "");
    }
}

void requireEqual(std::string_view expected, std::string_view actual, std::string_view property) {
    if (expected == actual) {
        return;
    }
    // With both ends given, mismatch stops where the shorter text ends: "ab" against "abc" gives
    // 2.
    const auto firstDifference = static_cast<std::size_t>(
        std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end()).first -
        expected.begin());
    fail(property, "first difference at byte " + std::to_string(firstDifference) + " of " +
                       std::to_string(expected.size()) + " expected, " +
                       std::to_string(actual.size()) +
                       " actual\n  expected: " + escaped(expected, firstDifference) +
                       "\n  actual:   " + escaped(actual, firstDifference) + "\n");
}

} // namespace fuzz
