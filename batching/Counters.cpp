// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "batching/Counters.h"

#include <limits>

namespace batching {

std::int64_t StrToInt(const std::string& text) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    if (text.empty()) {
        throw ConversionError("'' is not a valid integer value");
    }
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            throw ConversionError("'" + text + "' is not a valid integer value");
        }
        const int digit = c - '0';
        if (value > (kMax - digit) / 10) {
            throw ConversionError("'" + text + "' is not a valid integer value");
        }
        value = value * 10 + digit;
    }
    return value;
}

std::string IntToStr(std::int64_t value) {
    return std::to_string(value);
}

void moveListNumberPastWritten(CounterStore& counters) {
    const std::int64_t listNumber = counters.listNumber();
    if (!counters.wasWritten(listNumber)) {
        return;
    }
    if (listNumber == std::numeric_limits<std::int64_t>::max()) {
        throw ConversionError("List number " + IntToStr(listNumber) +
                              " is the largest there can be; no list file can follow it");
    }
    counters.setListNumberText(IntToStr(listNumber + 1));
}

void applySourceReplaced(CounterStore& counters) {
    // Throws before it sets anything, so a refused move leaves both counters as they were.
    moveListNumberPastWritten(counters);
    counters.setResumeIndexText("0");
}

} // namespace batching
