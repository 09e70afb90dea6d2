// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace batching {

// The code page that stands for the Windows ANSI code page: the one the download manager reads
// list files in. Chosen at build time (PELLORAN_ANSI_CODEPAGE), CP936 unless told otherwise.
const std::string& ansiCodePage();

// Throws std::runtime_error with a clear message when iconv does not know the code page or it
// does not keep ASCII as it is (links must stay byte-exact). Call once at start.
void checkAnsiCodePage(const std::string& name = ansiCodePage());

// UTF-8 to the code page. A character the code page cannot represent becomes its UTF-8 bytes
// percent-encoded with uppercase hex, the form a link can still carry; a byte that is not valid
// UTF-8 is percent-encoded the same way.
std::string encodeToCodePage(std::string_view utf8, const std::string& codePage = ansiCodePage());

// The code page to UTF-8. A byte sequence the code page does not define becomes U+FFFD.
std::string decodeFromCodePage(std::string_view bytes,
                               const std::string& codePage = ansiCodePage());

} // namespace batching
