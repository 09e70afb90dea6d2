// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/ListCommands.h"

#include <utility>

#include "batching/ListCommands.h"

namespace form {

const char* listCommandCaption(ListCommand command) {
    switch (command) {
    case ListCommand::RemoveDuplicateLines:
        return "删除重复行";
    case ListCommand::RemoveBlankLines:
        return "删除空行";
    case ListCommand::ExtractLinks:
        return "提取链接";
    }
    return "";
}

std::string groupedCount(std::size_t count) {
    const std::string digits = std::to_string(count);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (digits.size() - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[i];
    }
    return grouped;
}

namespace {

ListCommandResult removed(batching::LineRemoval removal, const char* what) {
    if (!removal.changed()) {
        return {std::nullopt, std::string("没有") + what + "。"};
    }
    return {std::move(removal.text), "删除了 " + groupedCount(removal.removedLines) + " 行" + what +
                                         "，剩余 " + groupedCount(removal.remainingLines) +
                                         " 行。"};
}

} // namespace

ListCommandResult runListCommand(ListCommand command, std::string_view boxText) {
    switch (command) {
    case ListCommand::RemoveDuplicateLines:
        return removed(batching::removeDuplicateLines(boxText), "重复行");
    case ListCommand::RemoveBlankLines:
        return removed(batching::removeBlankLines(boxText), "空行");
    case ListCommand::ExtractLinks:
        break;
    }
    batching::LinkExtraction links = batching::extractLinks(boxText);
    if (links.linksFound == 0) {
        return {std::nullopt, "没有找到链接。"};
    }
    const std::string found = "找到 " + groupedCount(links.linksFound) + " 条链接";
    if (!links.changed()) {
        return {std::nullopt, found + "，文本没有改变。"};
    }
    return {std::move(links.text), found + "。"};
}

} // namespace form
