// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The system's own words for an error, in UTF-8, as the program's file errors end with them. It
// uses nothing of the program's, so that the model may take it as the tests of the core do.

#include <windows.h>

#include <algorithm>
#include <string>

namespace testing_support {

inline std::string systemReason(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message(text, length);
    ::LocalFree(text);
    while (!message.empty() &&
           (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' ')) {
        message.pop_back();
    }
    const int units = static_cast<int>(message.size());
    const int bytes =
        ::WideCharToMultiByte(CP_UTF8, 0, message.data(), units, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(std::max(bytes, 0)), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, message.data(), units, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

} // namespace testing_support
