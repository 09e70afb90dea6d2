// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "batching/WideText.h"

#include <windows.h>

#include "win32/ApiLength.h"

namespace batching {

// Both conversions call the API twice: first without an output buffer, which only returns the
// length needed, then into a string of exactly that size. Lengths are passed explicitly, so no
// terminator is needed or counted.
std::wstring toWide(std::string_view utf8) {
    if (utf8.empty()) {
        // The API treats a length of zero as an error, so empty text never reaches it.
        return {};
    }
    const int length = detail::apiLength(utf8.size());
    const int units = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, wide.data(), units);
    return wide;
}

std::string toUtf8(std::wstring_view wide) {
    if (wide.empty()) {
        return {};
    }
    const int length = detail::apiLength(wide.size());
    const int bytes =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    // The byte count can exceed the unit count: "é" is one unit but two bytes.
    std::string utf8(static_cast<std::size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

} // namespace batching
