// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace model {

// An item of a box's right-click menu chosen as a user chooses it: found by its label among
// what the menu shows now, and only if it is enabled. The menu itself is modal, and the item's
// command is what choosing it runs. What went wrong, or nothing.
template <typename Box>
std::optional<std::string> chooseFromMenu(Box& box, const std::string& label) {
    for (const auto& item : box.menuItems()) {
        if (item.label == nullptr || label != item.label) {
            continue;
        }
        if (!item.enabled) {
            return "the menu's " + label + " is greyed out";
        }
        box.runMenuCommand(item.command);
        return std::nullopt;
    }
    return "Memo1's menu has no " + label;
}

} // namespace model
