// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "batching/ListFile.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "GroupText.h"
#include "TempDirectory.h"
#include "batching/CodePage.h"
#include "batching/FileIo.h"

namespace {

using batching::LineGroup;
using batching::listFileName;
using testing_support::readBytes;
using testing_support::TempDirectory;

TEST(ListFile, NameIsTheDecimalNumber) {
    EXPECT_EQ(listFileName(0), "0.downlist");
    EXPECT_EQ(listFileName(12), "12.downlist");
    EXPECT_EQ(listFileName(std::numeric_limits<std::int64_t>::max()),
              "9223372036854775807.downlist");
}

TEST(ListFile, GroupHoldsEachLineWithCrLf) {
    LineGroup group;
    group.add("a");
    group.add("");
    group.add("c");
    EXPECT_EQ(group.count(), 3U);
    EXPECT_EQ(group.text(), "a\r\n\r\nc\r\n");
    group.clear();
    EXPECT_EQ(group.count(), 0U);
    EXPECT_EQ(group.text(), "");
}

struct AssignCase {
    std::string text;
    std::string held;
    std::size_t count;
};

void PrintTo(const AssignCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.text);
}

class AssignCases : public testing::TestWithParam<AssignCase> {};

TEST_P(AssignCases, AssignKeepsTheFormAndCountsLines) {
    LineGroup group;
    group.add("old");
    assignLines(group, GetParam().text);
    EXPECT_EQ(group.text(), GetParam().held);
    EXPECT_EQ(group.count(), GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(Table, AssignCases,
                         testing::Values(AssignCase{"", "", 0}, AssignCase{"\r\n", "\r\n", 1},
                                         AssignCase{"a\r\nb\r\n", "a\r\nb\r\n", 2},
                                         AssignCase{"a\nb", "a\r\nb\r\n", 2},
                                         AssignCase{"a\r\r\n", "a\r\n\r\n", 2}));

struct SaveCase {
    const char* name;
    std::vector<std::string> lines;
    std::string bytes;
};

void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveCases : public testing::TestWithParam<SaveCase> {};

TEST_P(SaveCases, WritesTheLinesInTheCodePage) {
    if (batching::ansiCodePage() != "CP936") {
        GTEST_SKIP() << "the expected bytes are CP936";
    }
    TempDirectory folder;
    LineGroup group;
    for (const std::string& line : GetParam().lines) {
        group.add(line);
    }
    group.saveToFile(folder.file("0.downlist"));
    EXPECT_EQ(readBytes(folder.file("0.downlist")), GetParam().bytes);
    EXPECT_EQ(testing_support::folderNames(folder.path()), std::vector<std::string>{"0.downlist"});
}

INSTANTIATE_TEST_SUITE_P(Table, SaveCases,
                         testing::Values(SaveCase{"Ascii", {"a", "b", "c"}, "a\r\nb\r\nc\r\n"},
                                         SaveCase{"Euro", {"€"}, "\x80\r\n"},
                                         SaveCase{"Chinese", {"中文"}, "\xD6\xD0\xCE\xC4\r\n"},
                                         SaveCase{
                                             "Emoji", {"http://x/😀"}, "http://x/%F0%9F%98%80\r\n"},
                                         SaveCase{"LongLineWhole",
                                                  {std::string(10000, 'm'), "z"},
                                                  std::string(10000, 'm') + "\r\nz\r\n"},
                                         SaveCase{"Empty", {}, ""}));

TEST(ListFile, FailedSaveKeepsTheGroup) {
    TempDirectory folder;
    LineGroup group;
    group.add("a");
    EXPECT_THROW(group.saveToFile(folder.file("missing/0.downlist")), batching::FileError);
    EXPECT_EQ(group.count(), 1U);
    EXPECT_EQ(group.text(), "a\r\n");
}

} // namespace
