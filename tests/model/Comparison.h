// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "WindowDriver.h"
#include "WindowModel.h"

namespace model {

// Every way the window and the folders differ from the model, each said in a line; empty when
// they agree.
std::vector<std::string> differences(const WindowModel& expected, const Observation& seen);

// Text for a report: printable, cut in the middle when long.
std::string shown(const std::string& text, std::size_t limit = 160);

} // namespace model
