// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// The system's conversions between UTF-8 and a code page: what each platform's backend gives.
// The rules of the list files (percent-encoding, malformed input) live above it.
namespace batching::detail {

// One code page's converters, opened once per thread and code page.
class CodePageConverter;

// The code page the system stands for "ANSI" when the caller names none.
const std::string& systemAnsiCodePage();

// Opens the code page's converters, or throws std::runtime_error naming it when the system
// cannot convert it or it does not keep ASCII as it is (links must stay byte-exact).
CodePageConverter& converterFor(const std::string& codePage);

// Appends the code page's bytes for well-formed UTF-8 and returns how much of it was taken: all
// of it, or up to the first character the code page cannot represent.
std::size_t encodeUntilUnmappable(CodePageConverter& converter, std::string_view utf8,
                                  std::string& out);

// Decodes the code page's bytes to UTF-8, handing the output on in pieces. A sequence the code
// page does not define becomes U+FFFD, reported to `replaced` once it has gone to the sink, and
// decoding goes on at the next byte.
void decodeToUtf8(CodePageConverter& converter, std::string_view bytes,
                  const std::function<void(std::string_view)>& sink,
                  const std::function<void()>& replaced);

// Whether every byte is part of a sequence the code page defines. Stops at the first that is
// not: UTF-8 Chinese read as GBK fails within its first line of hanzi.
bool decodesWithoutReplacement(CodePageConverter& converter, std::string_view bytes);

// A well-formed UTF-8 character the system's converter drops without a word instead of
// reporting it as unmappable; it is percent-encoded before reaching the converter.
bool droppedSilently(std::string_view character);

} // namespace batching::detail
