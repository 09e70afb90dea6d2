// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

#include "batching/LineRule.h"

namespace batching {

// The lines a run has already written, remembered by their count, size and hash: those before the
// resume point and those of the last list file. Resuming is only right while the list still
// begins with the first: a list replaced by paste or edited above the resume point would
// otherwise be skipped in part without a word. Rewriting the last file is only right while the
// list from the resume point on still begins with the second, or its old links would be lost.
class WrittenLines {
  public:
    // Remembers lines [0, count) of the source as it stands at the end of a run, and the
    // `lastFileCount` lines after them that the last list file holds.
    void remember(const TextLines& source, std::size_t count, std::size_t lastFileCount = 0);
    // Nothing of the current list has been written, as after an import.
    void forget();
    // Whether the source still begins with the lines before the resume point.
    bool sourceStartsWithWritten(const TextLines& source) const;
    // Whether the source from the resume point on still begins with the last file's lines.
    bool sourceResumesWithLastFile(const TextLines& source) const;
    // Whether a run wrote anything of the current list.
    bool remembersAny() const { return remembered_; }
    // How many of the source's first lines are in the list files, as far as these tell.
    std::size_t writtenLeadingLines(const TextLines& source) const;

    // Some lines of a source, remembered by their count, size and hash.
    struct Lines {
        std::size_t count = 0;
        std::size_t bytes = 0;
        std::uint64_t hash = 0;
        // Lines [first, first + count) of the source, which must hold them.
        static Lines of(const TextLines& source, std::size_t first, std::size_t count);
        // Whether the source holds these lines from line `first` on; none always do.
        bool heldAt(const TextLines& source, std::size_t first) const;
    };

  private:
    Lines before_;
    Lines lastFile_;
    bool remembered_ = false;
};

} // namespace batching
