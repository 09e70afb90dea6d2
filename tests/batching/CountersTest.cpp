// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "batching/Counters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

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

TEST(Counters, SourceReplacedAfterWritingMovesPastTheLastFile) {
    PlainCounters counters("2", "1998");
    counters.recordWritten(2);
    batching::applySourceReplaced(counters);
    EXPECT_EQ(counters.listNumberText(), "3");
    EXPECT_EQ(counters.resumeIndexText(), "0");
}

TEST(Counters, SourceReplacedWithoutWritingKeepsTheListNumber) {
    PlainCounters counters("4", "17");
    counters.recordWritten(3); // an earlier file does not count
    batching::applySourceReplaced(counters);
    EXPECT_EQ(counters.listNumberText(), "4");
    EXPECT_EQ(counters.resumeIndexText(), "0");
}

TEST(Counters, SourceReplacedWithBadListNumberMovesNothing) {
    PlainCounters counters("x1", "17");
    EXPECT_THROW(batching::applySourceReplaced(counters), ConversionError);
    EXPECT_EQ(counters.listNumberText(), "x1");
    EXPECT_EQ(counters.resumeIndexText(), "17");
}

} // namespace
