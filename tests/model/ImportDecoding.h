// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace model {

// What Memo1 must hold after importing a file of these bytes: chosen by the mark (UTF-8,
// UTF-16 LE, UTF-16 BE, skipped); without one, UTF-8 when the bytes are well-formed UTF-8 with a
// non-ASCII byte, else the ANSI code page. Every line break then CR LF.
std::string decodeImportedFile(std::string_view bytes);

} // namespace model
