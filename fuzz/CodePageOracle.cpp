// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CodePageOracle.h"

#include "StrictUtf8.h"

namespace fuzz {

// Finds what becomes of a character taken into a code page and back, remembering each answer in a
// table with one slot per code point up to 0x10FFFF; Unknown marks a slot not worked out yet.
CodePageOracle::CodePageOracle(const std::string& codePage)
    : toCodePage_(codePage, "UTF-8"), fromCodePage_("UTF-8", codePage),
      fates_(0x110000, Fate::Unknown) {}

Fate CodePageOracle::fateOf(char32_t codePoint) {
    // A reference, so the assignments below fill the table.
    Fate& fate = fates_.at(codePoint);
    if (fate != Fate::Unknown) {
        return fate;
    }
    const std::string character = encodeUtf8(codePoint);
    const std::optional<std::string> bytes = toCodePage_.convert(character);
    if (!bytes) {
        fate = Fate::Unavailable;
    } else if (bytes->empty()) {
        fate = Fate::Dropped;
    } else {
        // Getting bytes is not enough: a substitute such as "?" comes back as another character
        // and counts as Unavailable.
        fate = fromCodePage_.convert(*bytes) == character ? Fate::Kept : Fate::Unavailable;
    }
    return fate;
}

} // namespace fuzz
