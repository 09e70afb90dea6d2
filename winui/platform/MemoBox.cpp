// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "MemoBox.h"

#include <commctrl.h>

#include "batching/TextCapacity.h"
#include "batching/WideText.h"

namespace {

// The most characters the edit control takes (EM_SETLIMITTEXT's largest value).
constexpr std::size_t kControlLimit = 0x7FFFFFFE;

// The multi-line edit asks the dialog keys for itself, Tab and Escape too; the form's Tab order
// and the plain text box of the form want Tab to move on and Ctrl+A to select all.
LRESULT CALLBACK memoProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR) {
    switch (message) {
    case WM_GETDLGCODE: {
        LRESULT code = ::DefSubclassProc(window, message, wParam, lParam);
        const auto* keyMessage = reinterpret_cast<const MSG*>(lParam);
        if (keyMessage != nullptr &&
            (keyMessage->message == WM_KEYDOWN || keyMessage->message == WM_CHAR) &&
            (keyMessage->wParam == VK_TAB || keyMessage->wParam == VK_ESCAPE) &&
            (keyMessage->wParam != VK_TAB || ::GetKeyState(VK_CONTROL) >= 0)) {
            code &= ~(DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTMESSAGE);
        }
        return code;
    }
    case WM_CHAR:
        if (wParam == 1) { // Ctrl+A
            ::SendMessageW(window, EM_SETSEL, 0, -1);
            return 0;
        }
        break;
    case WM_KEYDOWN:
        // Ctrl+Tab types the TAB that plain Tab no longer does.
        if (wParam == VK_TAB && ::GetKeyState(VK_CONTROL) < 0) {
            ::SendMessageW(window, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"\t"));
            return 0;
        }
        break;
    default:
        break;
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
}

} // namespace

MemoBox::MemoBox(HWND edit) : edit_(edit) {
    ::SendMessageW(edit_, EM_SETLIMITTEXT, kControlLimit, 0);
    ::SetWindowSubclass(edit_, memoProc, 1, 0);
}

std::string MemoBox::utf8Text() const {
    const auto length = static_cast<std::size_t>(::GetWindowTextLengthW(edit_));
    std::wstring text(length + 1, L'\0');
    const int copied = ::GetWindowTextW(edit_, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return batching::toUtf8(text);
}

void MemoBox::setUtf8Text(std::string_view utf8) {
    const std::wstring text = batching::toWide(utf8);
    if (text.size() > kControlLimit) {
        throw batching::CapacityError();
    }
    if (!::SetWindowTextW(edit_, text.c_str())) {
        throw batching::CapacityError();
    }
}
