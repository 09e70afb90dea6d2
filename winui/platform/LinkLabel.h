// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

// A static text that clicks like a link: the hand-point cursor over it, and a click reported to
// its parent (SS_NOTIFY's STN_CLICKED).
void makeLinkLabel(HWND label);
