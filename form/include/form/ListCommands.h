// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The commands on the list in Memo1's menu, as both windows run them: the core's rule, and the
// notice that says what it did.
namespace form {

enum class ListCommand { RemoveDuplicateLines, RemoveBlankLines, ExtractLinks };

inline constexpr ListCommand kListCommands[] = {
    ListCommand::RemoveDuplicateLines, ListCommand::RemoveBlankLines, ListCommand::ExtractLinks};

// The menu item's caption: 删除重复行, 删除空行, 提取链接.
const char* listCommandCaption(ListCommand command);

struct ListCommandResult {
    std::optional<std::string> text; // the box's new text; none where nothing changes
    std::string notice;
};

ListCommandResult runListCommand(ListCommand command, std::string_view boxText);

// The command run on a window's box (Box: utf8View, and replaceAsOneStep taking the whole new
// text as one step of undo); the notice to show. A box the command leaves as it is keeps its
// undo history as it was.
template <typename Box> std::string runListCommandIn(Box& box, ListCommand command) {
    ListCommandResult result = runListCommand(command, box.utf8View());
    if (result.text) {
        box.replaceAsOneStep(*result.text);
    }
    return std::move(result.notice);
}

// A count as the notices write it, thousands apart: 2,488.
std::string groupedCount(std::size_t count);

} // namespace form
