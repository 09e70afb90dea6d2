// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/BoxMemory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDirectory.h"
#include "batching/Counters.h"
#include "batching/GenerationPass.h"
#include "batching/ListFile.h"

namespace {

using batching::TextLines;

std::string links(std::size_t count, const std::string& prefix = "a") {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += "http://" + prefix + ".example/" + std::to_string(i) + "\r\n";
    }
    return text;
}

// What the box held at the import (if any) and at the run (if any), and what it holds when the
// user imports again or leaves: how many of its lines no file holds.
struct UnwrittenCase {
    const char* name;
    std::string imported;
    std::string generated;
    std::string box;
    std::size_t unwritten;
};

void PrintTo(const UnwrittenCase& c, std::ostream* os) {
    *os << c.name;
}

class Unwritten : public testing::TestWithParam<UnwrittenCase> {};

TEST_P(Unwritten, CountsTheLinesNoFileHolds) {
    const UnwrittenCase& c = GetParam();
    const testing_support::TempDirectory folder;
    const testing_support::WorkingDirectory inside(folder.path());
    form::BoxMemory memory;
    if (!c.imported.empty()) {
        memory.imported(TextLines(c.imported));
    }
    if (!c.generated.empty()) {
        const TextLines lines(c.generated);
        batching::LineGroup group;
        batching::PlainCounters counters;
        batching::runGenerationPass(lines, group, counters, memory.written(), nullptr);
    }
    const TextLines box(c.box);
    EXPECT_EQ(memory.unwrittenLines(box), c.unwritten);
    const auto question = form::unwrittenQuestion(memory, box, form::Leaving::Import);
    EXPECT_EQ(question.has_value(), c.unwritten != 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Unwritten,
    testing::Values(
        UnwrittenCase{"EmptyBox", "", "", "", 0}, UnwrittenCase{"Pasted", "", "", links(600), 600},
        UnwrittenCase{"ExactlyTheImportedList", links(2500), "", links(2500), 0},
        UnwrittenCase{"LinksAddedToTheImportedList", links(2500), "", links(2500) + links(7, "b"),
                      7},
        UnwrittenCase{"ImportedListEditedInTheMiddle", links(3), "",
                      "http://a.example/0\r\nhttp://fixed\r\nhttp://a.example/2\r\n", 3},
        UnwrittenCase{"AllGenerated", "", links(2500), links(2500), 0},
        UnwrittenCase{"AllGeneratedWithoutTheLastBreak", "", links(2500),
                      links(2500).substr(0, links(2500).size() - 2), 0},
        UnwrittenCase{"LinksAddedAfterARun", "", links(2500), links(2500) + links(3, "b"), 3},
        UnwrittenCase{"LastFileChangedAfterARun", "", links(2500), links(1998) + "http://fixed\r\n",
                      1},
        UnwrittenCase{"ReplacedAfterARun", "", links(2500), links(40, "b"), 40},
        UnwrittenCase{"GeneratedAfterTheImport", links(10), links(10) + links(5, "b"),
                      links(10) + links(5, "b"), 0},
        UnwrittenCase{"CutBackAfterARun", "", links(2500), links(1000), 1000}),
    [](const testing::TestParamInfo<UnwrittenCase>& info) { return info.param.name; });

TEST(UnwrittenQuestion, NamesTheCountInChinese) {
    EXPECT_EQ(form::unwrittenQuestionText(600, form::Leaving::Import),
              "文本框中有 600 条链接尚未生成下载列表，仍要导入吗？");
    EXPECT_EQ(form::unwrittenQuestionText(1, form::Leaving::Exit),
              "文本框中有 1 条链接尚未生成下载列表，仍要退出吗？");
    form::BoxMemory memory;
    const std::string pasted = links(600);
    EXPECT_EQ(form::unwrittenQuestion(memory, TextLines(pasted), form::Leaving::Exit),
              form::unwrittenQuestionText(600, form::Leaving::Exit));
}

} // namespace
