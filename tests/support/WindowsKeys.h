// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Input to the Windows window as the user gives it, through the program's own message loop: for
// the window's suite and the model's Windows driver (both link the window).

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <string_view>

#include "platform/Application.h"

namespace testing_support {

// Runs what is waiting in the thread's queue, as the program's loop would.
inline void runPostedMessages() {
    MSG message{};
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TApplication::dispatch(message);
    }
}

// A key pressed and let go on the focused control with Ctrl and Shift held as given.
inline void pressOnFocused(UINT key, bool ctrl, bool shift) {
    BYTE before[256] = {};
    ::GetKeyboardState(before);
    BYTE held[256] = {};
    std::copy(std::begin(before), std::end(before), std::begin(held));
    held[VK_CONTROL] = held[VK_LCONTROL] = ctrl ? 0x80 : 0;
    held[VK_SHIFT] = held[VK_LSHIFT] = shift ? 0x80 : 0;
    ::SetKeyboardState(held);
    const HWND focused = ::GetFocus();
    ::PostMessageW(focused, WM_KEYDOWN, key, 1);
    ::PostMessageW(focused, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
    runPostedMessages();
    ::SetKeyboardState(before);
}

// Characters as they reach the focused control: WM_CHAR from the keyboard, WM_IME_CHAR from an
// input method's finished composition. One message for each UTF-16 unit, as Windows sends them.
inline void sendCharacters(std::wstring_view text, UINT message = WM_CHAR) {
    const HWND focused = ::GetFocus();
    for (const wchar_t unit : text) {
        ::PostMessageW(focused, message, unit, 1);
    }
    runPostedMessages();
}

} // namespace testing_support
