// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/EditCounters.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// An edit as a toolkit would hold it, with the two calls a window gives for its own.
struct FakeEdit {
    std::string text;
};

std::string editText(const FakeEdit* edit) {
    return edit->text;
}

void setEditText(FakeEdit* edit, const std::string& text) {
    edit->text = text;
}

TEST(EditCounters, ReadAndWriteTheTextOfTheirOwnEdit) {
    FakeEdit edit1{"7"};
    FakeEdit edit2{"1998"};
    form::EditCounters<FakeEdit*> counters(&edit1, &edit2);
    EXPECT_EQ(counters.listNumber(), 7);
    EXPECT_EQ(counters.resumeIndex(), 1998);

    counters.setListNumberText("8");
    EXPECT_EQ(edit1.text, "8");
    EXPECT_EQ(edit2.text, "1998");
    counters.setResumeIndexText("0");
    EXPECT_EQ(edit1.text, "8");
    EXPECT_EQ(edit2.text, "0");

    // What the edit holds now is what counts, whoever wrote it.
    edit2.text = "999";
    EXPECT_EQ(counters.resumeIndex(), 999);
}

TEST(EditCounters, TextThatIsNoNumberIsAConversionError) {
    FakeEdit edit1{"abc"};
    FakeEdit edit2{"0"};
    const form::EditCounters<FakeEdit*> counters(&edit1, &edit2);
    EXPECT_THROW(counters.listNumber(), batching::ConversionError);
    EXPECT_EQ(counters.resumeIndex(), 0);
}

struct ReplacedCase {
    std::string name;
    bool lastFileWritten;
    std::string listNumberAfter;
};

// By name, so a case's test name does not carry the bytes of its strings.
void PrintTo(const ReplacedCase& c, std::ostream* out) {
    *out << c.name;
}

class SourceReplaced : public testing::TestWithParam<ReplacedCase> {};

// An import goes through the edits: the resume point restarts, the number moves past a written
// file.
TEST_P(SourceReplaced, RestartsTheResumePointInTheEdits) {
    FakeEdit edit1{"2"};
    FakeEdit edit2{"1998"};
    form::EditCounters<FakeEdit*> counters(&edit1, &edit2);
    if (GetParam().lastFileWritten) {
        counters.recordWritten(2);
    }
    batching::applySourceReplaced(counters);
    EXPECT_EQ(edit1.text, GetParam().listNumberAfter);
    EXPECT_EQ(edit2.text, "0");
}

INSTANTIATE_TEST_SUITE_P(Table, SourceReplaced,
                         testing::Values(ReplacedCase{"LastFileWritten", true, "3"},
                                         ReplacedCase{"NothingWritten", false, "2"}),
                         [](const testing::TestParamInfo<ReplacedCase>& info) {
                             return info.param.name;
                         });

} // namespace
