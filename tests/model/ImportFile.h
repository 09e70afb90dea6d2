// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

#include "Action.h"

namespace model {

// The largest text and the longest line the text box takes, in bytes of its UTF-8 text.
inline constexpr std::size_t kBoxCapacity = std::size_t{512} << 20;
inline constexpr std::size_t kLineCapacity = std::size_t{1} << 20;

// The bytes of the file an import writes before it is chosen: the action's text in its
// encoding, damaged as it says, with a line just over or at the line limit when it asks.
std::string importFileBytes(const Action& action);

} // namespace model
