// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "batching/ListFile.h"

namespace batching {

// Replaces the group with the lines of `text` by the line rule, each then followed by CR LF.
void assignLines(LineGroup& group, std::string_view text);

} // namespace batching
