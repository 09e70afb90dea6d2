// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

// The display scale a window is shown at, in dots per inch (96 is 100 %). The calls that give it
// per window came with Windows 10; they are looked up when the program runs, so it still starts
// on Windows 7 and 8, where the screen's own scale is the one there is.
namespace dpi {

// The scale Windows shows the window at: GetDpiForWindow where the system has it, else its
// monitor's (GetDpiForMonitor, Windows 8.1), else the screen's LOGPIXELSY.
UINT ofWindow(HWND window);

// The scale the form laid the control's top window out at, as it recorded it (set), which the
// controls that draw themselves follow; the window's own where none was recorded. Setting 0
// removes the record, as the window goes.
UINT ofForm(HWND control);
void set(HWND topWindow, UINT dotsPerInch);

// The outer size of a window of that style whose client area is width × height at the scale:
// AdjustWindowRectExForDpi where the system has it.
SIZE frameFor(int width, int height, DWORD style, DWORD exStyle, UINT dotsPerInch);

// Makes this process aware of each monitor's scale, as the program's manifest makes it: for a
// helper without the manifest that reads the program's windows.
void becomeAware();

} // namespace dpi
