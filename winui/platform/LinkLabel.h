// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

// A static text that works like a link: the hand-point cursor over it, a click reported to its
// parent (SS_NOTIFY's STN_CLICKED), and as a Tab stop the same report for Space (Enter comes as
// the dialog's IDOK), with a focus mark while it has the focus.
void makeLinkLabel(HWND label);
