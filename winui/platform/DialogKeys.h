// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

// A text box of the form, of either kind, answers WM_GETDLGCODE with what its control would
// (`code`, every key for itself) less Tab and Escape: the form's Tab order moves on with Tab and
// Shift+Tab, and Ctrl+Tab stays the box's. Nor does it claim to take a selection: the dialog keys
// would select its text as Tab enters it (Wine's in UTF-16 units, which Scintilla reads as bytes:
// part of a Chinese list), and Tab into a box leaves the caret and selection as they were.
inline LRESULT leavingTabAndEscapeToTheForm(LRESULT code, LPARAM lParam) {
    code &= ~DLGC_HASSETSEL;
    const auto* keyMessage = reinterpret_cast<const MSG*>(lParam);
    if (keyMessage != nullptr &&
        (keyMessage->message == WM_KEYDOWN || keyMessage->message == WM_CHAR) &&
        (keyMessage->wParam == VK_TAB || keyMessage->wParam == VK_ESCAPE) &&
        (keyMessage->wParam != VK_TAB || ::GetKeyState(VK_CONTROL) >= 0)) {
        code &= ~(DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTMESSAGE);
    }
    return code;
}
