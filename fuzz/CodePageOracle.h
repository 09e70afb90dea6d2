// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "IconvWhole.h"

namespace fuzz {

enum class Fate : std::uint8_t {
    Unknown,
    Kept,        // iconv writes bytes that read back as the same character
    Unavailable, // iconv refuses it, or its bytes read back as something else
    Dropped,     // iconv reports success but writes nothing (glibc skips the Unicode tag
                 // characters U+E0000..U+E007F)
};

// What the code page does to each character, asked of iconv one character at a time and
// remembered, since most inputs repeat a few characters.
class CodePageOracle {
  public:
    explicit CodePageOracle(const std::string& codePage);
    Fate fateOf(char32_t codePoint);

  private:
    IconvWhole toCodePage_;
    IconvWhole fromCodePage_;
    std::vector<Fate> fates_;
};

} // namespace fuzz
