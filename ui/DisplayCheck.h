// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

// An environment variable's value, empty when it is unset.
using Environment = std::function<std::string(const std::string& name)>;

// Says on err that the window needs a display and returns the exit status when Qt could only
// abort for want of one; nothing when Qt may run, which is then left to find out.
std::optional<int> answerWithoutDisplay(const Environment& variable, std::ostream& err);
