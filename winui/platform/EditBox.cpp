// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditBox.h"
#include "DialogKeys.h"

#include <commctrl.h>

#include <stdexcept>

#include "Application.h"
#include "WindowText.h"
#include "batching/LineRule.h"
#include "batching/TextCapacity.h"
#include "batching/WideText.h"

namespace editbox {
namespace {

// The most characters the edit control takes (EM_SETLIMITTEXT's largest value).
constexpr std::size_t kControlLimit = 0x7FFFFFFE;

// The multi-line edit asks the dialog keys for itself, Tab and Escape too; the form's Tab order
// and the plain text box of the form want Tab to move on and Ctrl+A to select all.
LRESULT CALLBACK editProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR) {
    // Nothing it raises may unwind into the system's code that called it.
    return TApplication::procedure([&]() -> LRESULT {
        switch (message) {
        case WM_GETDLGCODE:
            return leavingTabAndEscapeToTheForm(::DefSubclassProc(window, message, wParam, lParam),
                                                lParam);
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
    });
}

std::size_t utf8Offset(const std::wstring& text, DWORD wideOffset) {
    return batching::toUtf8(text.substr(0, wideOffset)).size();
}

DWORD wideOffset(const std::string& text, std::size_t utf8Offset) {
    return static_cast<DWORD>(batching::toWide(text.substr(0, utf8Offset)).size());
}

} // namespace

void setUp(HWND edit) {
    ::SendMessageW(edit, EM_SETLIMITTEXT, kControlLimit, 0);
    ::SetWindowSubclass(edit, editProc, 1, 0);
}

std::string utf8Text(HWND edit) {
    return batching::toUtf8(windowText(edit));
}

// The text as the edit takes it. The edit ends its text at a NUL: the lines after it would be lost
// without a word while the status bar counts them.
namespace {
std::wstring editText(std::string_view utf8) {
    if (const std::size_t nul = utf8.find('\0'); nul != std::string_view::npos) {
        throw std::runtime_error("Line " +
                                 std::to_string(batching::countLines(utf8.substr(0, nul + 1))) +
                                 " holds a NUL character, which the text box cannot hold");
    }
    std::wstring text = batching::toWide(utf8);
    if (text.size() > kControlLimit) {
        throw batching::CapacityError();
    }
    return text;
}
} // namespace

void setUtf8Text(HWND edit, std::string_view utf8) {
    if (!::SetWindowTextW(edit, editText(utf8).c_str())) {
        throw batching::CapacityError();
    }
}

void replaceAll(HWND edit, std::string_view utf8) {
    const std::wstring text = editText(utf8);
    ::SendMessageW(edit, EM_SETSEL, 0, -1);
    ::SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
    ::SendMessageW(edit, EM_SETSEL, 0, 0);
}

void selection(HWND edit, std::size_t& anchor, std::size_t& caret) {
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
    const std::wstring text = windowText(edit);
    // The edit does not say which end the caret is at; it is taken to be the end.
    anchor = utf8Offset(text, start);
    caret = utf8Offset(text, end);
}

void select(HWND edit, std::size_t anchor, std::size_t caret) {
    const std::string text = utf8Text(edit);
    ::SendMessageW(edit, EM_SETSEL, wideOffset(text, anchor),
                   static_cast<LPARAM>(wideOffset(text, caret)));
}

} // namespace editbox
