// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Read before ScintillaWin.cxx, with the system headers as it asks for them: its scroll bars are
// set through scintillaSetScrollInfo.
#pragma once

#if !defined(NOMINMAX)
#define NOMINMAX
#endif
#define _WIN32_WINNT 0x0A00
#define WINVER 0x0A00
#define WIN32_LEAN_AND_MEAN 1
#include <windows.h>

// SetScrollInfo that keeps a scroll bar shown, disabled, when the whole text fits: the plain
// edit's bars are always there, where Scintilla's would come and go with the text.
int WINAPI scintillaSetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw);
#define SetScrollInfo scintillaSetScrollInfo
