// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/EditCounters.h"

#include <gtest/gtest.h>

#include "TempDirectory.h"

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

// An import goes through the edits: the resume point restarts, the number follows the folder's
// lists.
TEST(EditCounters, SourceReplacedRestartsTheResumePointInTheEdits) {
    const testing_support::TempDirectory folder;
    testing_support::writeBytes(folder.file("4.downlist"), "x\r\n");
    FakeEdit edit1{"2"};
    FakeEdit edit2{"1998"};
    form::EditCounters<FakeEdit*> counters(&edit1, &edit2);
    batching::applySourceReplaced(counters, folder.path());
    EXPECT_EQ(edit1.text, "5");
    EXPECT_EQ(edit2.text, "0");
}

} // namespace
