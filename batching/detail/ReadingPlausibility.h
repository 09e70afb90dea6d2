// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// How likely a text is as a reading of a mark-less file that is valid both as UTF-8 and in the
// ANSI code page. A GBK 目录 is also the UTF-8 "Ŀ¼", and a UTF-8 "café" is also the GBK "caf茅":
// the two readings are weighed by the characters each gives, and the higher total wins.
namespace batching::detail {

enum class Script { Other, Latin, Greek, Cyrillic };

struct CharacterWeight {
    int weight;    // what the character adds to its reading's total
    Script script; // letters of Latin, Greek and Cyrillic add more next to their own script
};

// The weight of one character, by the table in ReadingPlausibility.cpp.
CharacterWeight characterWeight(char32_t character);

// What a letter adds for each neighbour that is a letter of its own script.
inline constexpr int kSameScriptNeighbour = 3;

// The total of a well-formed UTF-8 text: each character's weight, and for each letter of a
// script kSameScriptNeighbour per neighbour of that script. ASCII counts 0: both readings
// agree on it.
long readingPlausibility(std::string_view utf8);

} // namespace batching::detail
