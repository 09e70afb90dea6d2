// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/ListCommands.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using form::ListCommand;

TEST(ListCommandNotice, SaysWhatTheCommandDid) {
    struct Case {
        ListCommand command;
        std::string box;
        std::optional<std::string> text;
        std::string notice;
    };
    std::string repeated;
    for (int i = 0; i < 2500; ++i) {
        repeated += "http://a.example/" + std::to_string(i % 2488) + "\r\n";
    }
    const Case cases[] = {
        {ListCommand::RemoveDuplicateLines, "a\r\nb\r\na\r\n", "a\r\nb\r\n",
         "删除了 1 行重复行，剩余 2 行。"},
        {ListCommand::RemoveDuplicateLines, "a\r\nb\r\n", std::nullopt, "没有重复行。"},
        {ListCommand::RemoveBlankLines, "a\r\n \r\n\t\r\nb\r\n", "a\r\nb\r\n",
         "删除了 2 行空行，剩余 2 行。"},
        {ListCommand::RemoveBlankLines, "", std::nullopt, "没有空行。"},
        {ListCommand::ExtractLinks, "看这个：http://a.example/1，还有 ftp://b.example/2。",
         "http://a.example/1\r\nftp://b.example/2", "找到 2 条链接。"},
        {ListCommand::ExtractLinks, "没有链接的文字\r\n", std::nullopt, "没有找到链接。"},
        {ListCommand::ExtractLinks, "http://a.example/1\r\n", std::nullopt,
         "找到 1 条链接，文本没有改变。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        const form::ListCommandResult result = form::runListCommand(c.command, c.box);
        EXPECT_EQ(result.text, c.text);
        EXPECT_EQ(result.notice, c.notice);
    }
    const form::ListCommandResult many =
        form::runListCommand(ListCommand::RemoveDuplicateLines, repeated);
    EXPECT_EQ(many.notice, "删除了 12 行重复行，剩余 2,488 行。");
}

TEST(ListCommandNotice, GroupsThousands) {
    struct Case {
        std::size_t count;
        const char* shown;
    };
    for (const Case& c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"}, Case{2488, "2,488"},
                          Case{1000000, "1,000,000"}, Case{12345678, "12,345,678"}}) {
        EXPECT_EQ(form::groupedCount(c.count), c.shown);
    }
}

} // namespace
