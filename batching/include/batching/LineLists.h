// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace batching {

// The source lines the generation pass reads, in order.
class SourceLines {
  public:
    virtual ~SourceLines() = default;
    virtual std::size_t count() const = 0;
    virtual std::string_view line(std::size_t index) const = 0;
};

// The group the pass assembles and saves as one list file.
class Group {
  public:
    virtual ~Group() = default;
    virtual std::size_t count() const = 0;
    virtual void add(std::string_view line) = 0;
    virtual void clear() = 0;
    // Writes the group under the name, replacing a file there.
    virtual void saveToFile(const std::string& fileName) = 0;
    // Writes the group under a name nothing has yet; false, writing nothing, where it is taken.
    virtual bool saveAsNewFile(const std::string& fileName) = 0;
};

} // namespace batching
