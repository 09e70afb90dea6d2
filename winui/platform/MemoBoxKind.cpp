// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Which kind of box to make, and a box made again in the other kind when a screen reader starts
// or stops.
#include "EditBox.h"
#include "MemoBox.h"
#include "ScreenReader.h"

MemoBox::Kind MemoBox::kindToMake() {
    return screenReaderRuns() ? Kind::SystemEdit : Kind::Scintilla;
}

const wchar_t* MemoBox::className(Kind kind) {
    return kind == Kind::SystemEdit ? editbox::kClassName : kClassName;
}

DWORD MemoBox::style(Kind kind) {
    return kind == Kind::SystemEdit ? editbox::kStyle : 0;
}

bool MemoBox::remakeInKindToMake() {
    const HWND old = handle();
    const Kind wanted = kindToMake();
    if (old == nullptr || wanted == kind()) {
        return false;
    }
    const HWND parent = ::GetParent(old);
    RECT bounds{};
    ::GetWindowRect(old, &bounds);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&bounds), 2);
    // The kind's own style bits are the low word (ES_ for the edit); the window's are kept.
    const DWORD windowStyle =
        (static_cast<DWORD>(::GetWindowLongW(old, GWL_STYLE)) & 0xFFFF0000UL) | style(wanted);
    const auto exStyle = static_cast<DWORD>(::GetWindowLongW(old, GWL_EXSTYLE));
    const HWND made = ::CreateWindowExW(
        exStyle, className(wanted), L"", windowStyle, bounds.left, bounds.top,
        bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(::GetDlgCtrlID(old))),
        reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(old, GWLP_HINSTANCE)), nullptr);
    if (made == nullptr) {
        return false;
    }
    MemoBox remade(made);
    // Text the other kind cannot hold (a NUL in the edit) leaves the box as it was.
    try {
        remade.setUtf8Text(utf8View());
    } catch (...) {
        ::DestroyWindow(made);
        throw;
    }
    ::SendMessageW(made, WM_SETFONT, static_cast<WPARAM>(::SendMessageW(old, WM_GETFONT, 0, 0)),
                   FALSE);
    std::size_t anchor = 0;
    std::size_t caret = 0;
    selection(anchor, caret);
    remade.select(anchor, caret);
    remade.setReadOnly(readOnly());
    // Its place in the Tab order, which is the order of the windows.
    ::SetWindowPos(made, old, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const bool focused = ::GetFocus() == old;
    ::DestroyWindow(old);
    if (focused) {
        ::SetFocus(made);
    }
    std::unique_ptr<ListCommands> listCommands = std::move(listCommands_);
    accessible::Description described = std::move(accessible_);
    *this = std::move(remade);
    listCommands_ = std::move(listCommands);
    publishListCommands();
    accessible_ = std::move(described);
    accessible::describe(made, accessible_);
    return true;
}
