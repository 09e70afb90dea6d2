// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "batching/LineLists.h"

namespace batching {

// CR LF, a lone CR and a lone LF each end a line. A final break opens no further line, and
// empty text has no lines.
std::size_t countLines(std::string_view text);

// Every line break becomes CR LF, as the text boxes hold it.
std::string toCrLf(std::string_view text);

// Indexed read-only view of the lines of a text that outlives it. One scan at construction;
// each line is then found in constant time, break excluded.
class TextLines : public SourceLines {
  public:
    TextLines() = default;
    explicit TextLines(std::string_view text);
    explicit TextLines(const char* text) : TextLines(std::string_view(text)) {}
    // The lines point into the text, so a temporary string would leave them dangling.
    explicit TextLines(std::string&&) = delete;

    std::size_t count() const override { return starts_.empty() ? 0 : starts_.size() - 1; }
    std::string_view line(std::size_t index) const override;
    // Lines [0, count) with their breaks, as they stand in the text.
    std::string_view leadingText(std::size_t count) const;

  private:
    std::string_view text_;
    // starts_[i] is where line i begins; the last entry is the end of the text.
    std::vector<std::size_t> starts_;
};

} // namespace batching
