// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of Memo1's menu as the model's actions: written and read in case files, applied
// to the model's window with their undo step and notice, and drawn only when asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Action.h"
#include "ActionGenerator.h"
#include "Random.h"
#include "WindowModel.h"

namespace {

using model::Action;
using model::WindowModel;

Action action(Action::Kind kind, const std::string& variant = "") {
    Action a;
    a.kind = kind;
    a.variant = variant;
    return a;
}

Action pasted(const std::string& text) {
    Action a = action(Action::Kind::Paste);
    a.text.literal = text;
    return a;
}

void apply(WindowModel& window, const Action& a) {
    window.commit(window.plan(a));
}

TEST(ListCommandActions, AreWrittenAndReadInCaseFiles) {
    struct Case {
        const char* line;
        Action::Kind kind;
        const char* variant;
    };
    for (const Case& c :
         {Case{"remove-duplicates", Action::Kind::RemoveDuplicates, ""},
          Case{"remove-blanks variant=\"shift-f10\"", Action::Kind::RemoveBlanks, "shift-f10"},
          Case{"extract-links", Action::Kind::ExtractLinks, ""}}) {
        SCOPED_TRACE(c.line);
        const Action read = model::parseAction(c.line);
        EXPECT_EQ(read.kind, c.kind);
        EXPECT_EQ(read.variant, c.variant);
        EXPECT_EQ(model::formatAction(read), c.line);
    }
}

TEST(ListCommandActions, ChangeMemo1InOneUndoStepAndSayWhatTheyDid) {
    struct Case {
        Action::Kind kind;
        const char* item;
        std::string before;
        std::string after;
        std::string notice;
    };
    const Case cases[] = {
        {Action::Kind::RemoveDuplicates, "删除重复行", "a\r\nb\r\na\r\n\r\n", "a\r\nb\r\n\r\n",
         "删除了 1 行重复行，剩余 3 行。"},
        {Action::Kind::RemoveBlanks, "删除空行", "a\r\n \r\n\t\xE3\x80\x80\r\nb", "a\r\nb",
         "删除了 2 行空行，剩余 2 行。"},
        {Action::Kind::ExtractLinks, "提取链接",
         "看这个：http://a.example/1，还有 ftp://b.example/2。\r\n",
         "http://a.example/1\r\nftp://b.example/2\r\n", "找到 2 条链接。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        WindowModel window("/session");
        apply(window, pasted(c.before));
        apply(window, action(Action::Kind::Generate));
        const std::string panel = window.panel();
        const std::int64_t listNumber = window.listNumber();
        const std::int64_t resumeIndex = window.resumeIndex();
        const model::FileTree files = window.files();

        const model::Plan plan = window.plan(action(c.kind, "shift-f10"));
        ASSERT_EQ(plan.steps.size(), 1u);
        EXPECT_EQ(plan.steps[0].op, model::UiStep::Op::Key);
        EXPECT_EQ(plan.steps[0].text, "shift-f10");
        EXPECT_EQ(plan.steps[0].menuItem, c.item);
        window.commit(plan);
        EXPECT_EQ(window.memo1(), c.after);
        ASSERT_EQ(window.boxes().size(), 1u);
        EXPECT_FALSE(window.boxes()[0].error);
        EXPECT_FALSE(window.boxes()[0].question);
        EXPECT_EQ(window.boxes()[0].text, c.notice);
        // Memo1 alone changes.
        EXPECT_EQ(window.panel(), panel);
        EXPECT_EQ(window.listNumber(), listNumber);
        EXPECT_EQ(window.resumeIndex(), resumeIndex);
        EXPECT_EQ(window.files(), files);

        apply(window, action(Action::Kind::Undo));
        EXPECT_EQ(window.memo1(), c.before);
        EXPECT_TRUE(window.boxes().empty());
        apply(window, action(Action::Kind::Redo));
        EXPECT_EQ(window.memo1(), c.after);
        // Undo once more takes back the paste, the step before the command.
        apply(window, action(Action::Kind::Undo));
        apply(window, action(Action::Kind::Undo));
        EXPECT_EQ(window.memo1(), "");
    }
}

TEST(ListCommandActions, ThatChangeNothingLeaveTheUndoHistoryAsItWas) {
    struct Case {
        Action::Kind kind;
        std::string text;
        std::string notice;
    };
    const Case cases[] = {
        {Action::Kind::RemoveDuplicates, "a\r\nb\r\n", "没有重复行。"},
        {Action::Kind::RemoveBlanks, "a\r\nb", "没有空行。"},
        {Action::Kind::ExtractLinks, "没有链接的文字\r\n", "没有找到链接。"},
        {Action::Kind::ExtractLinks, "http://a.example/1\r\n", "找到 1 条链接，文本没有改变。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        WindowModel window("/session");
        apply(window, pasted(c.text));
        apply(window, pasted("y\r\n"));
        apply(window, action(Action::Kind::Undo));
        // The command changes nothing: the Redo after it still brings back the text undone,
        // and the Undo after that the text before the paste.
        const model::Plan plan = window.plan(action(c.kind));
        EXPECT_TRUE(plan.undoPoints.empty());
        window.commit(plan);
        EXPECT_EQ(window.memo1(), c.text);
        ASSERT_EQ(window.boxes().size(), 1u);
        EXPECT_FALSE(window.boxes()[0].error);
        EXPECT_EQ(window.boxes()[0].text, c.notice);
        apply(window, action(Action::Kind::Redo));
        EXPECT_EQ(window.memo1(), "y\r\n");
        apply(window, action(Action::Kind::Undo));
        apply(window, action(Action::Kind::Undo));
        EXPECT_EQ(window.memo1(), "");
    }
}

// The lines a run wrote are no longer the list's first lines after the command: the next run
// is a new list, after the folder's highest list file, as after any edit of them.
TEST(ListCommandActions, LeaveTheNextRunToDecideAsAfterAnyEdit) {
    WindowModel window("/session");
    std::string list;
    for (int i = 0; i < 1000; ++i)
        list += "http://a.example/" + std::to_string(i % 998) + "\r\n";
    apply(window, pasted(list));
    apply(window, action(Action::Kind::Generate));
    ASSERT_EQ(window.resumeIndex(), 999);
    apply(window, action(Action::Kind::RemoveDuplicates));
    const model::Plan run = window.plan(action(Action::Kind::Generate));
    EXPECT_TRUE(run.newList);
    ASSERT_EQ(run.run.size(), 1u);
    EXPECT_EQ(run.run[0].number, 2);
    EXPECT_EQ(run.run[0].lines.size(), 998u);
}

bool isListCommand(Action::Kind kind) {
    return kind == Action::Kind::RemoveDuplicates || kind == Action::Kind::RemoveBlanks ||
           kind == Action::Kind::ExtractLinks;
}

// Drawn only with a weight, and then each of the three: a driver not taught them is never
// handed one, and a seed draws what it drew before.
TEST(ListCommandActions, AreDrawnOnlyWhenGivenAWeight) {
    const auto draw = [](unsigned weight) {
        model::GeneratorSettings settings;
        settings.listCommands = weight;
        model::Random random(7);
        WindowModel window("/session");
        std::vector<Action> drawn;
        for (int i = 0; i < 3000; ++i) {
            drawn.push_back(model::nextAction(random, window,
                                              drawn.empty() ? nullptr : &drawn.back(), settings));
            if (isListCommand(drawn.back().kind))
                window.commit(window.plan(drawn.back()));
        }
        return drawn;
    };
    const std::vector<Action> without = draw(0);
    for (const Action& a : without)
        EXPECT_FALSE(isListCommand(a.kind)) << model::formatAction(a);
    // The same draws as with the settings left out.
    model::Random random(7);
    WindowModel window("/session");
    for (std::size_t i = 0; i < 200; ++i)
        EXPECT_EQ(model::formatAction(
                      model::nextAction(random, window, i == 0 ? nullptr : &without[i - 1])),
                  model::formatAction(without[i]));

    std::size_t counts[3] = {0, 0, 0};
    for (const Action& a : draw(10))
        if (isListCommand(a.kind))
            ++counts[static_cast<int>(a.kind) - static_cast<int>(Action::Kind::RemoveDuplicates)];
    for (const std::size_t count : counts)
        EXPECT_GT(count, 10u);
}

} // namespace
