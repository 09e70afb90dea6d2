// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace batching {

// The text would not fit in a text box.
class CapacityError : public std::runtime_error {
  public:
    CapacityError() : std::runtime_error("Text exceeds memo capacity") {}
    explicit CapacityError(const std::string& detail)
        : std::runtime_error("Text exceeds memo capacity: " + detail) {}
};

// The most text a text box takes, in bytes. Checked before a file is read, so a huge file is
// refused before memory runs out.
inline constexpr std::size_t kTextCapacity = std::size_t{512} << 20;

// The longest line a text box takes, in bytes. The box lays a line out whole to show it, at
// about ten bytes a character: a line of 100 MB would take a gigabyte and most of a minute.
// Links are far shorter; a magnet link with many trackers is a few kilobytes.
inline constexpr std::size_t kLineCapacity = std::size_t{1} << 20;

// Throws CapacityError when text as the box holds it (lines ended by CR LF) is larger than a box
// takes or has a line longer than it takes; the message names the line.
void checkTextCapacity(std::string_view text);

} // namespace batching
