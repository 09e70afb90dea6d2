// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

#include "batching/LineRule.h"

namespace batching {

// The lines a run has already written before the resume point, remembered by their count, size
// and hash. Resuming is only right while the list still begins with them: a list replaced by
// paste or edited above the resume point would otherwise be skipped in part without a word.
class WrittenLines {
  public:
    // Remembers lines [0, count) of the source as it stands at the end of a run.
    void remember(const TextLines& source, std::size_t count);
    // Nothing of the current list has been written before its resume point, as after an import.
    void forget();
    // Whether the source still begins with the remembered lines.
    bool stillLead(const TextLines& source) const;

  private:
    std::size_t count_ = 0;
    std::size_t bytes_ = 0;
    std::uint64_t hash_ = 0;
};

} // namespace batching
