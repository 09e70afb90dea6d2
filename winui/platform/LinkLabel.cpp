// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkLabel.h"

#include <commctrl.h>

#include "Application.h"
#include "Dpi.h"
#include "RubyGraphiteLook.h"
#include "StyleManager.h"
#include "form/FormLayout.h"

namespace {

// As a click tells the parent: the window opens the link the one way for the mouse and the keys.
void reportClick(HWND label) {
    ::SendMessageW(::GetParent(label), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(label), STN_CLICKED),
                   reinterpret_cast<LPARAM>(label));
}

// The keyboard's place on the link, as the buttons show theirs: the style's focus colour round
// the caption, or the system's dotted frame.
void drawFocusMark(HWND label, HDC dc) {
    RECT frame{};
    ::GetClientRect(label, &frame);
    if (const Palette* palette = TStyleManager::activePalette()) {
        const int width = form::scaled(1, static_cast<int>(dpi::ofForm(label)));
        const HBRUSH edge = look::brush(palette->buttonFocusEdge);
        for (int i = 0; i < width; ++i) {
            ::FrameRect(dc, &frame, edge);
            ::InflateRect(&frame, -1, -1);
        }
    } else {
        ::DrawFocusRect(dc, &frame);
    }
}

LRESULT CALLBACK linkLabelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR) {
    // Nothing it raises may unwind into the system's code that called it.
    return TApplication::procedure([&]() -> LRESULT {
        switch (message) {
        case WM_SETCURSOR:
            ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        case WM_KEYUP:
            // Space opens it as it presses a button; Enter comes through the dialog keys.
            if (wParam == VK_SPACE) {
                reportClick(window);
                return 0;
            }
            break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS: {
            const LRESULT result = ::DefSubclassProc(window, message, wParam, lParam);
            ::InvalidateRect(window, nullptr, TRUE);
            return result;
        }
        case WM_PAINT: {
            const LRESULT result = ::DefSubclassProc(window, message, wParam, lParam);
            if (::GetFocus() == window) {
                if (const HDC dc = ::GetDC(window); dc != nullptr) {
                    drawFocusMark(window, dc);
                    ::ReleaseDC(window, dc);
                }
            }
            return result;
        }
        case WM_PRINTCLIENT: {
            // A picture of the label (PrintWindow) shows the mark as the screen does.
            const LRESULT result = ::DefSubclassProc(window, message, wParam, lParam);
            if (::GetFocus() == window) {
                drawFocusMark(window, reinterpret_cast<HDC>(wParam));
            }
            return result;
        }
        default:
            break;
        }
        return ::DefSubclassProc(window, message, wParam, lParam);
    });
}

} // namespace

void makeLinkLabel(HWND label) {
    ::SetWindowLongPtrW(label, GWL_STYLE,
                        ::GetWindowLongPtrW(label, GWL_STYLE) | SS_NOTIFY | WS_TABSTOP);
    ::SetWindowSubclass(label, linkLabelProc, 1, 0);
}
