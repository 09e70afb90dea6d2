// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "batching/TextCapacity.h"

#include <cstring>

namespace batching {

namespace {

// Whether a line may be longer than the limit, looking backwards from a line start plus the
// limit for the last break: a stretch of limit + 1 bytes without a break holds most of such a
// line. A million short lines then cost some eighty searches, not a million.
bool mayHoldALongLine(std::string_view text) {
    std::size_t lineStart = 0;
    while (text.size() - lineStart > kLineCapacity) {
        const std::size_t lastBreak = text.rfind('\n', lineStart + kLineCapacity);
        if (lastBreak == std::string_view::npos || lastBreak < lineStart) {
            return true;
        }
        lineStart = lastBreak + 1;
    }
    return false;
}

} // namespace

void checkTextCapacity(std::string_view text) {
    if (text.size() > kTextCapacity) {
        throw CapacityError();
    }
    if (!mayHoldALongLine(text)) {
        return;
    }
    // Line by line, to name the line.
    std::size_t lineStart = 0;
    std::size_t lineNumber = 1;
    while (lineStart < text.size()) {
        const auto* found = static_cast<const char*>(
            std::memchr(text.data() + lineStart, '\n', text.size() - lineStart));
        const std::size_t breakAt =
            found ? static_cast<std::size_t>(found - text.data()) : text.size();
        std::size_t length = breakAt - lineStart;
        if (found && length > 0 && text[breakAt - 1] == '\r') {
            --length;
        }
        if (length > kLineCapacity) {
            throw CapacityError(
                "line " + std::to_string(lineNumber) + " is " + std::to_string(length) +
                " bytes long, and a line may have at most " + std::to_string(kLineCapacity));
        }
        lineStart = breakAt + 1;
        ++lineNumber;
    }
}

} // namespace batching
