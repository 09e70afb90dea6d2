// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "batching/LineRule.h"

#include <stdexcept>

#include "detail/CrLfAppender.h"
#include "detail/LargeBuffers.h"
#include "detail/LineScan.h"

namespace batching {

using scan::endsWithLineBreak;
using scan::forEachLineBreak;

std::size_t countLines(std::string_view text) {
    std::size_t breaks = 0;
    forEachLineBreak(text, [&breaks](std::size_t) { ++breaks; });
    return breaks + (text.empty() || endsWithLineBreak(text) ? 0 : 1);
}

std::string toCrLf(std::string_view text) {
    std::string out;
    reserveLarge(out, text.size() + text.size() / 8 + 16);
    CrLfAppender appender(out);
    appender.append(text);
    appender.finish();
    return out;
}

TextLines::TextLines(std::string_view text) : text_(text) {
    if (text.empty()) {
        return;
    }
    // Links run to some tens of bytes: this rarely needs to grow, and room never used costs
    // address space only.
    reserveLarge(starts_, text.size() / 24 + 2);
    starts_.push_back(0);
    forEachLineBreak(text, [this](std::size_t next) { starts_.push_back(next); });
    if (!endsWithLineBreak(text)) {
        starts_.push_back(text.size());
    }
}

std::string_view TextLines::leadingText(std::size_t count) const {
    if (count > this->count()) {
        throw std::out_of_range("The first " + std::to_string(count) +
                                " lines asked of a text of " + std::to_string(this->count()) +
                                " lines");
    }
    return count == 0 ? std::string_view() : text_.substr(0, starts_[count]);
}

std::string_view TextLines::line(std::size_t index) const {
    if (index >= count()) {
        throw std::out_of_range("Line " + std::to_string(index) + " asked of a text of " +
                                std::to_string(count()) + " lines");
    }
    std::string_view line = text_.substr(starts_[index], starts_[index + 1] - starts_[index]);
    // Each line but an unterminated last one ends with exactly one break.
    if (!line.empty() && line.back() == '\n') {
        line.remove_suffix(1);
    }
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

} // namespace batching
