// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/ImportIntoBox.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "TempDirectory.h"
#include "batching/FileIo.h"
#include "batching/TextCapacity.h"

namespace {

using testing_support::TempDirectory;
using testing_support::WorkingDirectory;
using testing_support::writeBytes;

// A box as the windows' boxes are to the import: a new text filled in pieces, taken whole.
struct FakeBox {
    struct NewText {
        explicit NewText(std::size_t expected) : expectedBytes(expected) {}
        void append(std::string_view piece) { text += piece; }
        std::size_t expectedBytes;
        std::string text;
    };
    void useNewText(NewText& made) {
        expectedBytes = made.expectedBytes;
        if (refuses) {
            throw batching::CapacityError();
        }
        shown = made.text;
    }
    std::string_view utf8View() const { return shown; }

    std::string shown = "typed\r\n";
    bool refuses = false;
    std::size_t expectedBytes = 0;
};

class ImportIntoBox : public testing::Test {
  protected:
    ImportIntoBox() : inWorking_(working_.path()) {
        writeBytes(lists_.file("list.txt"), "a\r\nb\r\n");
        writeBytes(lists_.file("4.downlist"), "x\r\n");
    }

    TempDirectory working_;
    TempDirectory lists_;
    WorkingDirectory inWorking_;
    FakeBox box_;
    batching::PlainCounters counters_{"7", "1998"};
    form::BoxMemory memory_;
};

TEST_F(ImportIntoBox, ShowsTheListNumbersAfterItsFolderAndEntersTheFolder) {
    const form::ImportedList shown =
        form::importIntoBox({lists_.file("list.txt")}, box_, counters_, memory_);
    EXPECT_EQ(box_.shown, "a\r\nb\r\n");
    EXPECT_EQ(box_.expectedBytes, 6U);
    EXPECT_EQ(counters_.listNumberText(), "5");
    EXPECT_EQ(counters_.resumeIndexText(), "0");
    EXPECT_EQ(shown.lineCount, form::lineCountText(2));
    EXPECT_FALSE(shown.notice);
    EXPECT_EQ(batching::workingFolder(), batching::fullPath(lists_.path()));
    // The box is the imported list: nothing in it is unwritten.
    EXPECT_EQ(memory_.unwrittenLines(batching::TextLines(box_.utf8View())), 0U);
}

// Whatever fails, the user sees what they saw: the box, the counters, the folder, the memory.
TEST_F(ImportIntoBox, AFailureChangesNothing) {
    const auto refusingBox = [](FakeBox& box) { box.refuses = true; };
    const std::string missing = lists_.file("missing.txt");
    struct Case {
        const char* name;
        std::vector<std::string> paths;
        std::function<void(FakeBox&)> prepare;
        form::ListLoader load;
    };
    const Case cases[] = {
        {"a file that cannot be read", {lists_.file("list.txt"), missing}, nullptr, nullptr},
        {"a box that refuses the text", {lists_.file("list.txt")}, refusingBox, nullptr},
        {"a loader that fails half way",
         {lists_.file("list.txt")},
         nullptr,
         [](const std::vector<std::string>&, const batching::TextPieceSink& sink) {
             sink("half\r\n");
             throw std::runtime_error("stopped");
             return batching::LinkListReport{};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeBox box;
        if (c.prepare) {
            c.prepare(box);
        }
        const auto run = [&] {
            if (c.load) {
                form::importIntoBox(c.paths, box, counters_, memory_, c.load);
            } else {
                form::importIntoBox(c.paths, box, counters_, memory_);
            }
        };
        EXPECT_ANY_THROW(run());
        EXPECT_EQ(box.shown, "typed\r\n");
        EXPECT_EQ(counters_.listNumberText(), "7");
        EXPECT_EQ(counters_.resumeIndexText(), "1998");
        EXPECT_EQ(batching::workingFolder(), batching::fullPath(working_.path()));
        EXPECT_EQ(memory_.unwrittenLines(batching::TextLines(box.utf8View())), 1U);
    }
}

TEST_F(ImportIntoBox, NamesTheFileOfThePlacesItCouldNotRead) {
    writeBytes(lists_.file("bad.txt"), "ok\r\n\xff\xfe\xfd\x80\r\n");
    const form::ImportedList shown = form::importIntoBox(
        {lists_.file("bad.txt")}, box_, counters_, memory_,
        [](const std::vector<std::string>& paths, const batching::TextPieceSink& sink) {
            sink("ok\r\n\xEF\xBF\xBD\r\n");
            batching::LinkListReport report;
            report.replacements = 1;
            report.firstReplacedLine = 2;
            report.lineCount = 2;
            report.folder = batching::parentFolder(batching::fullPath(paths.front()));
            return report;
        });
    ASSERT_TRUE(shown.notice);
    EXPECT_EQ(*shown.notice,
              form::replacementNotice(batching::fullPath(lists_.file("bad.txt")), 1, 2));
}

} // namespace
