// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "batching/TextCapacity.h"

#include <cstring>

namespace batching {

void checkTextCapacity(std::string_view text) {
    if (text.size() > kTextCapacity) {
        throw CapacityError();
    }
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
