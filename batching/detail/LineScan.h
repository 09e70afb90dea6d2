// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>

#include "detail/ByteScan.h"

namespace batching::scan {

// The one rule of where a line ends, for everything that walks the lines of a text: CR LF, a
// lone CR and a lone LF each end a line, and a final break opens no further line.

inline bool endsWithLineBreak(std::string_view text) {
    return !text.empty() && isLineBreak(static_cast<unsigned char>(text.back()));
}

// Calls onBreak(offset just past the break) for each break, CR LF counting as one.
template <typename OnBreak> void forEachLineBreak(std::string_view text, OnBreak onBreak) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* from = begin;
    while (true) {
        const char* lineBreak = findLineBreak(from, end);
        if (lineBreak == end) {
            return;
        }
        if (*lineBreak == '\r' && lineBreak + 1 != end && lineBreak[1] == '\n') {
            ++lineBreak;
        }
        from = lineBreak + 1;
        onBreak(static_cast<std::size_t>(from - begin));
    }
}

// Calls onLine(line) for each line in order, its break excluded; the views point into the text.
template <typename OnLine> void forEachLine(std::string_view text, OnLine onLine) {
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    const char* from = begin;
    while (from != end) {
        const char* const lineBreak = findLineBreak(from, end);
        onLine(std::string_view(from, static_cast<std::size_t>(lineBreak - from)));
        if (lineBreak == end) {
            return;
        }
        from = lineBreak + 1;
        if (*lineBreak == '\r' && from != end && *from == '\n') {
            ++from;
        }
    }
}

} // namespace batching::scan
