// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The line rule done the slow, obvious way, byte by byte, to hold the core's word-at-a-time
// scanning against: CR LF, a lone CR and a lone LF each end a line; a final break opens no
// further line.

#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

std::vector<std::string_view> referenceLines(std::string_view text);

bool endsWithLineBreak(std::string_view text);

// The lines joined by CR LF, with a final CR LF where the text had a final break.
std::string referenceCrLf(std::string_view text);

// No lone CR and no lone LF.
bool hasOnlyCrLfBreaks(std::string_view text);

} // namespace fuzz
