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

    // Each byte where iconv stops (undefined, or cut off by the end) becomes `replacement`, and
    // conversion goes on at the next byte.
    std::string convertReplacing(std::string_view in, std::string_view replacement);

  private:
    iconv_t handle_;
};

} // namespace fuzz
