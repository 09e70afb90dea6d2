// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "batching/CodePage.h"

namespace batching {

enum class TextEncoding { Utf8WithMark, Utf16LittleEndian, Utf16BigEndian, Utf8, AnsiCodePage };

// Byte-order mark first; without one, valid UTF-8 with a non-ASCII byte is UTF-8 (what today's
// editors save), anything else is the ANSI code page.
TextEncoding detectEncoding(std::string_view bytes);

// The imported file's bytes as UTF-8 text with every line break made CR LF. Malformed sequences
// and a dangling UTF-16 byte become U+FFFD.
std::string decodeLinkList(std::string_view bytes, const std::string& codePage = ansiCodePage());

// The same, taking the file's bytes: when they are already in that form (UTF-8 or ASCII with
// CR LF breaks, the usual case) their buffer is handed back, so a large list is never copied.
std::string decodeLinkListInPlace(std::string bytes, const std::string& codePage = ansiCodePage());

} // namespace batching
