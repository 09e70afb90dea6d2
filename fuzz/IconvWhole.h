// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

namespace fuzz {

// glibc iconv called plainly, without the core's replacement and percent-encoding: the outside
// word on what a code page holds.
class IconvWhole {
  public:
    IconvWhole(const std::string& to, const std::string& from);
    IconvWhole(const IconvWhole&) = delete;
    IconvWhole& operator=(const IconvWhole&) = delete;
    ~IconvWhole();

    // Nothing when iconv refuses any part of the input.
    std::optional<std::string> convert(std::string_view in);

    // Each place where iconv stops (undefined, or cut off by the end) becomes `replacement`, and
    // conversion goes on after it. A place is one byte, or two where the first begins some
    // character of two bytes and the second ends some (GB18030's A2 E3 in GBK). `places`, when
    // given, is set to how many there were.
    std::string convertReplacing(std::string_view in, std::string_view replacement,
                                 std::size_t* places = nullptr);

  private:
    // Whether iconv stops for want of more bytes: a character cut off.
    bool cutOff(std::string_view in);
    std::size_t placeLength(std::string_view at);

    iconv_t handle_;
    int leads_[256] = {}; // 0 unknown, 1 begins a character of two, 2 does not
    int trails_[256] = {};
};

} // namespace fuzz
