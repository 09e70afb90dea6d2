// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace fuzz {

// A broken property aborts, which libFuzzer records as a crash with the input that did it.
void require(bool holds, std::string_view property);

// As require(expected == actual), but shows where the two first differ, escaped.
void requireEqual(std::string_view expected, std::string_view actual, std::string_view property);

} // namespace fuzz
