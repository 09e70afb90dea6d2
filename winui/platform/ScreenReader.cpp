// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenReader.h"

#include <windows.h>

#include "form/Replaceable.h"

namespace {

form::Replaceable<ScreenReaderQuery> query;

bool askWindows() {
    BOOL running = FALSE;
    // A failed call counts as no screen reader: its own result is tested before the flag it fills
    // in.
    return ::SystemParametersInfoW(SPI_GETSCREENREADER, 0, &running, 0) != 0 && running != FALSE;
}

} // namespace

bool screenReaderRuns() {
    return query.call(askWindows);
}

ScreenReaderQuery setScreenReaderQuery(ScreenReaderQuery replacement) {
    return query.replace(std::move(replacement));
}
