// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "batching/Counters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "TempDirectory.h"

namespace {

using batching::ConversionError;
using batching::IntToStr;
using batching::PlainCounters;
using batching::StrToInt;

struct NumberCase {
    std::string text;
    std::int64_t value;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.text);
}

class ValidNumbers : public testing::TestWithParam<NumberCase> {};

TEST_P(ValidNumbers, StrToIntReadsDecimalDigits) {
    EXPECT_EQ(StrToInt(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ValidNumbers,
    testing::Values(NumberCase{"0", 0}, NumberCase{"42", 42}, NumberCase{"007", 7},
                    NumberCase{"9223372036854775807", std::numeric_limits<std::int64_t>::max()}));

class InvalidNumbers : public testing::TestWithParam<std::string> {};

TEST_P(InvalidNumbers, StrToIntThrowsNamingTheText) {
    try {
        StrToInt(GetParam());
        FAIL() << "accepted '" << GetParam() << "'";
    } catch (const ConversionError& error) {
        EXPECT_EQ(std::string(error.what()), "'" + GetParam() + "' is not a valid integer value");
    }
}

INSTANTIATE_TEST_SUITE_P(Table, InvalidNumbers,
                         testing::Values("", "-1", "+1", "abc", " 1", "1 ", "1.0", "0x10",
                                         "99999999999999999999", "9223372036854775808",
                                         "\xEF\xBC\x91" /* fullwidth 1 */));

TEST(Counters, IntToStrWritesDecimal) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(1998), "1998");
    EXPECT_EQ(IntToStr(std::numeric_limits<std::int64_t>::max()), "9223372036854775807");
}

// A new list goes after the folder's lists, whoever wrote them, and only names of the form this
// program writes count.
struct NewListCase {
    const char* name;
    std::vector<std::string> files;
    std::string listNumber;
};

void PrintTo(const NewListCase& c, std::ostream* os) {
    *os << c.name;
}

class SourceReplaced : public testing::TestWithParam<NewListCase> {};

TEST_P(SourceReplaced, NumbersAfterTheHighestListFileInTheFolder) {
    const testing_support::TempDirectory folder;
    for (const std::string& name : GetParam().files) {
        testing_support::writeBytes(folder.file(name), "x\r\n");
    }
    PlainCounters counters("2", "1998");
    batching::applySourceReplaced(counters, folder.path());
    EXPECT_EQ(counters.listNumberText(), GetParam().listNumber);
    EXPECT_EQ(counters.resumeIndexText(), "0");
}

INSTANTIATE_TEST_SUITE_P(
    Table, SourceReplaced,
    testing::Values(NewListCase{"EmptyFolder", {}, "0"},
                    NewListCase{"ThreeLists", {"0.downlist", "1.downlist", "2.downlist"}, "3"},
                    NewListCase{"GapsDoNotCount", {"0.downlist", "17.downlist"}, "18"},
                    NewListCase{"OtherNamesAreNoLists",
                                {"07.downlist", "-1.downlist", "+3.downlist", "5.downlist.tmp",
                                 ".6.downlist.12.0.tmp", "8.txt", "9 .downlist", "x.downlist",
                                 ".downlist", "99999999999999999999.downlist"},
                                "0"},
                    NewListCase{
                        "AtTheLargest", {"9223372036854775806.downlist"}, "9223372036854775807"}));

TEST(Counters, SourceReplacedAfterTheLargestListFileMovesNothing) {
    const testing_support::TempDirectory folder;
    testing_support::writeBytes(folder.file("9223372036854775807.downlist"), "x\r\n");
    PlainCounters counters("2", "17");
    EXPECT_THROW(batching::applySourceReplaced(counters, folder.path()), ConversionError);
    EXPECT_EQ(counters.listNumberText(), "2");
    EXPECT_EQ(counters.resumeIndexText(), "17");
}

} // namespace
