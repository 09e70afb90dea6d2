// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkLabel.h"

#include <commctrl.h>

#include "Application.h"

namespace {

LRESULT CALLBACK linkLabelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR) {
    // Nothing it raises may unwind into the system's code that called it.
    return TApplication::procedure([&]() -> LRESULT {
        if (message == WM_SETCURSOR) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        }
        return ::DefSubclassProc(window, message, wParam, lParam);
    });
}

} // namespace

void makeLinkLabel(HWND label) {
    ::SetWindowLongPtrW(label, GWL_STYLE, ::GetWindowLongPtrW(label, GWL_STYLE) | SS_NOTIFY);
    ::SetWindowSubclass(label, linkLabelProc, 1, 0);
}
