// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A UTF-8 reader of our own, written apart from the core's, so that the fuzzers do not check
// the core against itself.

#include <cstddef>
#include <string>
#include <string_view>

namespace fuzz {

struct CodePointAt {
    char32_t codePoint; // meaningful only when valid
    std::size_t length; // 1 when not valid: the reader moves on byte by byte
    bool valid;
};

// The character encoded at `at`: shortest form only, no surrogates, nothing past U+10FFFF.
CodePointAt codePointAt(std::string_view text, std::size_t at);

bool isValidUtf8(std::string_view text);

bool hasNonAscii(std::string_view text);

// Each byte that begins no well-formed character becomes U+FFFD.
std::string toValidUtf8(std::string_view bytes);

std::string encodeUtf8(char32_t codePoint);

} // namespace fuzz
