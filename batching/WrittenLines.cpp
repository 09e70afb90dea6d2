// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "batching/WrittenLines.h"

#include <functional>
#include <string_view>

namespace batching {

namespace {

// Within one process only, so the standard library's hash will do; it takes a 78 MB list in
// a few tens of milliseconds.
std::uint64_t hashOf(std::string_view text) {
    return std::hash<std::string_view>{}(text);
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
