// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace model {

struct ImportedText {
    std::string text;             // what Memo1 must hold
    std::size_t replacements = 0; // places that became U+FFFD
    std::size_t firstLine = 0;    // the line of the first, from 1; 0 when none
};

// What importing a file of these bytes must give: read by its mark (UTF-8, UTF-16 LE, UTF-16 BE,
// skipped), or as UTF-16 without one when every other byte is NUL. Otherwise in UTF-8 or the
// ANSI code page, whichever reads it without a replacement; when both do, UTF-8 unless the code
// page's reading holds fewer rare characters; when neither does, each line so, a line neither
// reads taking the reading with fewer replacements. Every line break then CR LF.
ImportedText decodeImportedFile(std::string_view bytes);

} // namespace model
