// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "batching/CodePage.h"

namespace batching {

enum class TextEncoding { Utf8WithMark, Utf16LittleEndian, Utf16BigEndian, Utf8, AnsiCodePage };

// An imported file read as text.
struct DecodedLinkList {
    std::string text; // UTF-8, every line break CR LF
    TextEncoding encoding = TextEncoding::AnsiCodePage;
    std::size_t replacements = 0;      // places that could not be read and became U+FFFD
    std::size_t firstReplacedLine = 0; // 1-based line of the first of them; 0 when none
};

// How the file is read. A byte-order mark decides. Without one (plain ASCII counts as the
// code page, which reads it the same):
// - valid in exactly one of UTF-8 and the code page: that one;
// - valid in both: the more plausible reading by the characters each gives, UTF-8 on a tie
//   (detail/ReadingPlausibility.cpp);
// - valid in neither: the reading with fewer replacements, then the more plausible, then UTF-8.
TextEncoding detectEncoding(std::string_view bytes, const std::string& codePage = ansiCodePage());

// The file's bytes read by that rule as UTF-8 text with every line break made CR LF. Whatever
// cannot be read (a malformed sequence, a dangling UTF-16 byte) becomes U+FFFD and is counted.
// Taking the bytes: when they are already in that form (UTF-8 or ASCII with CR LF breaks, the
// usual case) their buffer is handed back, so a large list is never copied.
DecodedLinkList readLinkList(std::string bytes, const std::string& codePage = ansiCodePage());

// The text of readLinkList, from a view of the bytes.
std::string decodeLinkList(std::string_view bytes, const std::string& codePage = ansiCodePage());

// The text of readLinkList.
std::string decodeLinkListInPlace(std::string bytes, const std::string& codePage = ansiCodePage());

} // namespace batching
