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

// The first `count` lines without the break after the last of them: by the line rule a list
// cut back to those lines is the same whether or not its last line kept its break.
std::string_view leadingLines(const TextLines& source, std::size_t count) {
    std::string_view text = source.leadingText(count);
    if (!text.empty() && text.back() == '\n') {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.back() == '\r') {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

void WrittenLines::remember(const TextLines& source, std::size_t count) {
    const std::string_view text = leadingLines(source, count);
    count_ = count;
    bytes_ = text.size();
    hash_ = hashOf(text);
}

void WrittenLines::forget() {
    *this = WrittenLines();
}

bool WrittenLines::stillLead(const TextLines& source) const {
    if (count_ == 0) {
        return true;
    }
    if (source.count() < count_) {
        return false;
    }
    const std::string_view text = leadingLines(source, count_);
    return text.size() == bytes_ && hashOf(text) == hash_;
}

} // namespace batching
