// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

// Adds SIF_DISABLENOSCROLL to a copy of the settings, as the caller's structure is const.
int WINAPI scintillaSetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw) {
    SCROLLINFO shown = *info;
    shown.fMask |= SIF_DISABLENOSCROLL;
    // The SetScrollInfo macro of ScrollBars.h must not be in effect here, or this would call
    // itself.
    return ::SetScrollInfo(window, bar, &shown, redraw);
}
