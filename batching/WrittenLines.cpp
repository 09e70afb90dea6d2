// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "batching/WrittenLines.h"

#include <string_view>

#include "detail/TextHash.h"

namespace batching {

namespace {

// 64 bits in every build: with std::hash's 32 in the 32-bit one, an edited list would pass
// for the written one once in four billion.
std::uint64_t hashOf(std::string_view text) {
    return detail::textHash(text);
}

// Without the break after the last line: by the line rule a list cut back to these lines is the
// same whether or not its last line kept its break.
std::string_view withoutLastBreak(std::string_view text) {
    if (!text.empty() && text.back() == '\n') {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.back() == '\r') {
        text.remove_suffix(1);
    }
    return text;
}

// Lines [first, first + count) of the source; the caller has checked that it holds them.
std::string_view linesOf(const TextLines& source, std::size_t first, std::size_t count) {
    std::string_view text = source.leadingText(first + count);
    text.remove_prefix(source.leadingText(first).size());
    return withoutLastBreak(text);
}

} // namespace

WrittenLines::Lines WrittenLines::Lines::of(const TextLines& source, std::size_t first,
                                            std::size_t count) {
    const std::string_view text = linesOf(source, first, count);
    return Lines{count, text.size(), hashOf(text)};
}

void WrittenLines::remember(const TextLines& source, std::size_t count, std::size_t lastFileCount) {
    before_ = Lines::of(source, 0, count);
    lastFile_ = Lines::of(source, count, lastFileCount);
    remembered_ = true;
}

std::size_t WrittenLines::writtenLeadingLines(const TextLines& source) const {
    if (!remembered_ || !sourceStartsWithWritten(source)) {
        return 0;
    }
    return sourceResumesWithLastFile(source) ? before_.count + lastFile_.count : before_.count;
}

void WrittenLines::forget() {
    *this = WrittenLines();
}

bool WrittenLines::Lines::heldAt(const TextLines& source, std::size_t first) const {
    if (count == 0) {
        return true;
    }
    if (source.count() < first + count) {
        return false;
    }
    const std::string_view text = linesOf(source, first, count);
    return text.size() == bytes && hashOf(text) == hash;
}

bool WrittenLines::sourceStartsWithWritten(const TextLines& source) const {
    return before_.heldAt(source, 0);
}

bool WrittenLines::sourceResumesWithLastFile(const TextLines& source) const {
    return lastFile_.heldAt(source, before_.count);
}

} // namespace batching
