// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Utf8Encoding.h"

// The text rules the model checks the window against, written out plainly: slow, short and
// easy to check by eye, and sharing nothing with the program's own code.
namespace model {

// CR LF, a lone CR and a lone LF each become CR LF.
std::string toCrLf(std::string_view text);

// The lines of a text by the line rule: a final break opens no further line, and empty text
// has none. Breaks are not part of the lines.
std::vector<std::string> splitLines(std::string_view text);

// How many lines splitLines would give.
std::size_t countLines(std::string_view text);

// Where line `index` starts in the text; the text's size for index == the line count.
std::size_t lineStart(std::string_view text, std::size_t index);
// Where line `index`'s content ends (before its break).
std::size_t lineEnd(std::string_view text, std::size_t index);

// Each line followed by CR LF: the text of a list file before encoding, and of the group box.
std::string joinWithCrLf(const std::vector<std::string>& lines);

// Appends the UTF-8 form of a code point.
using testing_support::appendUtf8;

// The UTF-8 decoding of one character at `at`: its code point and length, or, for a malformed
// sequence, length the maximal well-formed prefix (at least 1) and valid false.
struct Utf8Char {
    char32_t codePoint = 0;
    std::size_t length = 1;
    bool valid = false;
};
Utf8Char readUtf8(std::string_view text, std::size_t at);

bool isWellFormedUtf8(std::string_view text);
bool isAscii(std::string_view text);

// Malformed sequences replaced by U+FFFD, one for each maximal well-formed prefix.
std::string repairUtf8(std::string_view text);

// The text with its code points; valid UTF-8 is assumed.
std::vector<std::string> utf8Characters(std::string_view text);

} // namespace model
