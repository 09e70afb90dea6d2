// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// Whether Windows reports a screen reader running (SPI_GETSCREENREADER). Tests put their own
// answer in place; an empty one restores the system's. Returns what it replaced.
bool screenReaderRuns();
using ScreenReaderQuery = std::function<bool()>;
ScreenReaderQuery setScreenReaderQuery(ScreenReaderQuery query);
