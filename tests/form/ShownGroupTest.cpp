// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/ShownGroup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "TempDirectory.h"
#include "form/Replaceable.h"

namespace {

using testing_support::folderNames;
using testing_support::readBytes;
using Names = std::vector<std::string>;

// A text box that records every text put in it.
struct FakeBox {
    std::vector<std::string> shown;
    void setUtf8Text(std::string_view text) { shown.emplace_back(text); }
};

std::string numberedLines(int first, int last) {
    std::string text;
    for (int i = first; i < last; ++i) {
        text += "http://example.com/" + std::to_string(i) + "\r\n";
    }
    return text;
}

TEST(ShownGroup, PutsTheLinesInTheBoxOnlyWhenTheyChanged) {
    FakeBox box;
    form::ShownGroup<FakeBox> group(box);
    group.show();
    EXPECT_TRUE(box.shown.empty());
    group.add("a");
    group.add("b");
    EXPECT_TRUE(box.shown.empty()); // nothing while the run goes on
    group.show();
    group.show();
    EXPECT_EQ(box.shown, Names{"a\r\nb\r\n"});
    group.clear();
    group.show();
    EXPECT_EQ(box.shown, (Names{"a\r\nb\r\n", ""}));
}

class ShownPass : public testing::Test {
  protected:
    testing_support::TempDirectory folder_;
    testing_support::WorkingDirectory inside_{folder_.path()};
    FakeBox memo2_;
    batching::PlainCounters counters_;
    batching::WrittenLines written_;
};

TEST_F(ShownPass, HandsBackTheNoticeAndShowsTheGroupOnce) {
    const std::string text = numberedLines(0, 1000);
    const batching::TextLines source(text);
    const std::optional<std::string> notice =
        form::runShownPass(source, memo2_, counters_, written_);
    EXPECT_EQ(notice, std::optional<std::string>("生成完毕"));
    EXPECT_EQ(folderNames("."), (Names{"0.downlist", "1.downlist"}));
    EXPECT_EQ(readBytes("1.downlist"), numberedLines(999, 1000));
    EXPECT_EQ(memo2_.shown, Names{""}); // emptied by the last file's save
    EXPECT_EQ(counters_.listNumberText(), "1");
    EXPECT_EQ(counters_.resumeIndexText(), "999");
    EXPECT_TRUE(written_.sourceStartsWithWritten(source));
}

TEST_F(ShownPass, EmptySourceGivesNoNotice) {
    const batching::TextLines source("");
    EXPECT_EQ(form::runShownPass(source, memo2_, counters_, written_), std::nullopt);
    EXPECT_TRUE(folderNames(".").empty());
}

// A folder whose lists end at the number before the largest: the first file takes the largest,
// and no second file can follow it.
constexpr char kNoSecondFile[] = "9223372036854775806.downlist";

TEST_F(ShownPass, FailedPassShowsTheGroupItHeldAndRaises) {
    testing_support::writeBytes(kNoSecondFile, "another job\r\n");
    const std::string text = numberedLines(0, 1000);
    const batching::TextLines source(text);
    EXPECT_THROW(form::runShownPass(source, memo2_, counters_, written_), std::runtime_error);
    EXPECT_EQ(memo2_.shown, Names{numberedLines(0, 999)});
    EXPECT_EQ(counters_.listNumberText(), "0");
    EXPECT_EQ(folderNames("."), Names{kNoSecondFile});
}

// An edit that counts how often its text was set: each set is a round trip to the window system.
struct CountingEdit {
    std::string text;
    int sets = 0;
};

std::string editText(const CountingEdit* edit) {
    return edit->text;
}

void setEditText(CountingEdit* edit, const std::string& text) {
    edit->text = text;
    ++edit->sets;
}

// The counters in edits move through the pass as plain ones do, and reach each edit once at its
// end: after the last file, or after the write that failed, with the files written before it.
TEST_F(ShownPass, CountersInEditsAreSetOnceAtTheEnd) {
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "a failed write" : "a whole pass");
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
            std::filesystem::remove_all(entry.path());
        }
        if (failing) {
            // The second file takes the largest number, and the third cannot follow.
            testing_support::writeBytes("9223372036854775805.downlist", "another job\r\n");
        }
        CountingEdit edit1{"0"};
        CountingEdit edit2{"0"};
        form::EditCounters<CountingEdit*> counters(&edit1, &edit2);
        batching::WrittenLines written;
        const std::string text = numberedLines(0, 2500);
        const batching::TextLines source(text);
        if (failing) {
            EXPECT_THROW(form::runShownPass(source, memo2_, counters, written), std::runtime_error);
        } else {
            EXPECT_EQ(form::runShownPass(source, memo2_, counters, written),
                      std::optional<std::string>("生成完毕"));
        }
        EXPECT_EQ(edit1.text, failing ? "9223372036854775807" : "2");
        EXPECT_EQ(edit2.text, failing ? "999" : "1998");
        EXPECT_EQ(edit1.sets, 1);
        EXPECT_EQ(edit2.sets, 1);
        // Once the pass is over the edits are read and set again as they are.
        edit2.text = "5";
        EXPECT_EQ(counters.resumeIndex(), 5);
        counters.setListNumberText("9");
        EXPECT_EQ(edit1.text, "9");
    }
}

using Opener = std::function<bool(const std::string&)>;

TEST(Replaceable, CallsTheRealOneUntilAReplacementIsInPlace) {
    form::Replaceable<Opener> opener;
    std::vector<std::string> real;
    std::vector<std::string> replaced;
    const auto openForReal = [&](const std::string& address) {
        real.push_back(address);
        return false;
    };
    EXPECT_FALSE(opener.call(openForReal, "a"));

    const Opener previous = opener.replace([&](const std::string& address) {
        replaced.push_back(address);
        return true;
    });
    EXPECT_FALSE(previous);
    EXPECT_TRUE(opener.call(openForReal, "b"));

    EXPECT_TRUE(opener.replace(nullptr)); // hands back the replacement it took out
    EXPECT_FALSE(opener.call(openForReal, "c"));
    EXPECT_EQ(real, (Names{"a", "c"}));
    EXPECT_EQ(replaced, Names{"b"});
}

} // namespace
