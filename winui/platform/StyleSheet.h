// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The rules of a Qt style sheet, read just far enough to take colours from it: the Windows window
// paints with the palette of the same Ruby Graphite sheet the Linux window applies.
class StyleSheet {
  public:
    explicit StyleSheet(std::string_view text);

    // The value a rule gives the property for exactly this selector (the last rule wins), e.g.
    // value("QPushButton:hover", "border-color").
    std::optional<std::string> value(std::string_view selector, std::string_view property) const;

    // The colour in that value: the last "#rrggbb" in it, as 0x00BBGGRR (a Windows COLORREF).
    std::optional<unsigned long> colour(std::string_view selector, std::string_view property) const;

  private:
    std::map<std::pair<std::string, std::string>, std::string, std::less<>> values_;
};
