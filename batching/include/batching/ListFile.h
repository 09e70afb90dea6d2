// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "batching/LineLists.h"

namespace batching {

inline constexpr std::size_t kGroupSize = 999;

// "0.downlist", "12.downlist": relative, so it lands in the working directory.
std::string listFileName(std::int64_t listNumber);

// The number of a list file's name: plain decimal that fits the counters (no sign, no leading
// zero), then ".downlist" (in any case where the system ignores it). Nothing for other names.
std::optional<std::int64_t> listFileNumber(std::string_view name);

// Where a new list starts in a folder: one after its highest-numbered list file, 0 where it
// holds none. Throws ConversionError where the highest is the largest number there can be.
std::int64_t nextListNumber(const std::string& folder);

// The lines of one list file, held as the file's text: each line followed by CR LF.
class LineGroup : public Group {
  public:
    std::size_t count() const override { return count_; }
    void add(std::string_view line) override;
    void clear() override;
    // UTF-8, every line followed by CR LF.
    const std::string& text() const { return text_; }
    // Encoded in the ANSI code page, no mark, written whole or not at all.
    void saveToFile(const std::string& fileName) override;
    bool saveAsNewFile(const std::string& fileName) override;

  private:
    // Calls `write` with the group's bytes in the code page.
    template <typename Write> auto encodedTo(Write write) const;

    std::string text_;
    std::size_t count_ = 0;
};

} // namespace batching
