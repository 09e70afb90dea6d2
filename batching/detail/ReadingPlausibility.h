// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>

// Which reading of a mark-less file that is valid both as UTF-8 and in the ANSI code page is the
// likely one. A GBK 目录 is also the UTF-8 "Ŀ¼", and a UTF-8 "café" is also the GBK "caf茅".
// The readings are compared by the characters a link list rarely holds, counted: a score summed
// over all characters would favour the reading with more of them, and UTF-8 Chinese read as GBK
// gives half again as many characters, often common hanzi (UTF-8 年度 is GBK 骞村害).
namespace batching::detail {

enum class Script { Other, Latin, Greek, Cyrillic };

struct CharacterKind {
    bool rare;     // seldom in a link list: turns up mostly when bytes are read wrong
    Script script; // letters of Latin, Greek and Cyrillic
};

// The kind of one character, by the table in ReadingPlausibility.cpp.
CharacterKind characterKind(char32_t character);

// The rare characters of a well-formed UTF-8 text: those rare by the table, each letter of
// Latin, Greek or Cyrillic beside a letter of another of them (ASCII letters are Latin), and each
// Greek or Cyrillic letter with no letter on either side (one GBK hanzi read as UTF-8 is one such
// letter; words of those scripts in a link run to several).
std::size_t countRareCharacters(std::string_view utf8);

// Whether the code page's reading wins: only when UTF-8's holds rare characters and it holds
// fewer. UTF-8 wins every tie.
bool codePageReadsBetter(std::string_view codePageReading, std::string_view utf8Reading);

} // namespace batching::detail
