// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "batching/LineRule.h"
#include "batching/WrittenLines.h"

namespace form {

// What a window remembers of the lines in Memo1 that some file already holds: the lines its runs
// wrote (for the next run's decision too) and the list it last imported. The lines after those
// are the user's own, pasted, typed or edited, and no file holds them.
class BoxMemory {
  public:
    // What the generation pass reads and keeps up to date.
    batching::WrittenLines& written() { return written_; }
    const batching::WrittenLines& written() const { return written_; }

    // Memo1 now holds a list just imported from files: nothing of it is written, all of it is
    // in those files.
    void imported(const batching::TextLines& box);

    // The lines of the box that no file holds, counted from the longest start of it that an
    // import or this window's runs put in files; 0 for an empty box.
    std::size_t unwrittenLines(const batching::TextLines& box) const;

  private:
    batching::WrittenLines written_;
    batching::WrittenLines::Lines imported_;
};

// What replacing or closing the box would throw away.
enum class Leaving { Import, Exit };

// The question to ask before an import replaces the box or the window closes, naming how many
// lines would be lost; nothing where no line would be.
std::optional<std::string> unwrittenQuestion(const BoxMemory& memory,
                                             const batching::TextLines& box, Leaving leaving);

// The question's text for `lines` unwritten lines.
std::string unwrittenQuestionText(std::size_t lines, Leaving leaving);

} // namespace form
