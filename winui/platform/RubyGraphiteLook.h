// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include "StyleManager.h"

// The Ruby Graphite look drawn with the system's own means: owner-drawn buttons and tabs, a
// painted frame for the tab pages, the group box and the status bar, and control colours for
// the edits and labels. Used only while a style is active.
namespace look {

// One brush per colour for the program's lifetime, as control-colour messages need.
HBRUSH brush(COLORREF colour);

void drawButton(const DRAWITEMSTRUCT& item, const Palette& palette);
void drawTab(const DRAWITEMSTRUCT& item, const Palette& palette);

// Paint these controls in the palette from now on.
void styleButton(HWND button);
void styleTabControl(HWND tabControl);
void styleGroupBox(HWND groupBox);
void styleStatusBar(HWND statusBar);

} // namespace look
