// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Windows builds only (the win32 backend): the core's UTF-8 text and paths to and from the
// UTF-16 of the wide-character API, where wchar_t is a UTF-16 code unit.
namespace batching {

// A malformed UTF-8 sequence becomes U+FFFD.
std::wstring toWide(std::string_view utf8);

// A lone surrogate becomes U+FFFD.
std::string toUtf8(std::wstring_view wide);

} // namespace batching
