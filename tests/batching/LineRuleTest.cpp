// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "batching/LineRule.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using batching::countLines;
using batching::TextLines;
using batching::toCrLf;

struct LineCase {
    std::string text;
    std::vector<std::string> lines;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.text);
}

class LineRuleCases : public testing::TestWithParam<LineCase> {};

std::vector<std::string> linesOf(const TextLines& lines) {
    std::vector<std::string> result;
    for (std::size_t i = 0; i < lines.count(); ++i) {
        result.emplace_back(lines.line(i));
    }
    return result;
}

TEST_P(LineRuleCases, TextLinesSplitsAtEachBreakWithoutTheBreak) {
    EXPECT_EQ(linesOf(TextLines(GetParam().text)), GetParam().lines);
}

TEST_P(LineRuleCases, CountLinesAgreesWithTextLines) {
    EXPECT_EQ(countLines(GetParam().text), GetParam().lines.size());
}

INSTANTIATE_TEST_SUITE_P(
    Table, LineRuleCases,
    testing::Values(LineCase{"", {}}, LineCase{"a", {"a"}}, LineCase{"a\n", {"a"}},
                    LineCase{"\n", {""}}, LineCase{"\r", {""}}, LineCase{"\r\n", {""}},
                    LineCase{"a\r\nb\r\n\r\n", {"a", "b", ""}}, LineCase{"a\r\r\n", {"a", ""}},
                    LineCase{"a\rb", {"a", "b"}}, LineCase{"a\n\rb", {"a", "", "b"}},
                    LineCase{"a\n\nb", {"a", "", "b"}}, LineCase{"\r\n\r\n", {"", ""}},
                    LineCase{"a\r\nb", {"a", "b"}},
                    LineCase{"\xE4\xB8\xAD\n\xE6\x96\x87", {"中", "文"}},
                    LineCase{"tab\there\r\n", {"tab\there"}}));

// The scanner reads eight bytes at a time: a break must be found at every position in a word.
TEST(LineRule, FindsBreaksAtEveryOffset) {
    for (const std::string lineBreak : {"\n", "\r", "\r\n"}) {
        for (std::size_t length = 0; length < 40; ++length) {
            const std::string first(length, 'x');
            const std::string text = first + lineBreak + "yyyyy" + lineBreak + first;
            const std::vector<std::string> expected =
                length == 0 ? std::vector<std::string>{"", "yyyyy"}
                            : std::vector<std::string>{first, "yyyyy", first};
            EXPECT_EQ(linesOf(TextLines(text)), expected) << "length " << length;
            EXPECT_EQ(countLines(text), expected.size()) << "length " << length;
        }
    }
}

TEST(LineRule, ManyLinesAreIndexedInOrder) {
    std::string text;
    for (int i = 0; i < 200000; ++i) {
        text += "http://example.com/" + std::to_string(i) + (i % 3 == 0 ? "\n" : "\r\n");
    }
    const TextLines lines(text);
    ASSERT_EQ(lines.count(), 200000U);
    EXPECT_EQ(lines.line(0), "http://example.com/0");
    EXPECT_EQ(lines.line(2999), "http://example.com/2999");
    EXPECT_EQ(lines.line(199999), "http://example.com/199999");
}

TEST(LineRule, LinePastTheEndThrows) {
    const TextLines lines("a\r\nb\r\n");
    EXPECT_THROW(static_cast<void>(lines.line(2)), std::out_of_range);
    EXPECT_THROW(static_cast<void>(TextLines().line(0)), std::out_of_range);
}

struct CrLfCase {
    std::string text;
    std::string expected;
};

void PrintTo(const CrLfCase& c, std::ostream* os) {
    *os << testing::PrintToString(c.text);
}

class ToCrLfCases : public testing::TestWithParam<CrLfCase> {};

TEST_P(ToCrLfCases, MakesEveryBreakCrLf) {
    EXPECT_EQ(toCrLf(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ToCrLfCases,
    testing::Values(CrLfCase{"", ""}, CrLfCase{"a", "a"}, CrLfCase{"a\nb", "a\r\nb"},
                    CrLfCase{"a\rb\r", "a\r\nb\r\n"}, CrLfCase{"a\r\nb", "a\r\nb"},
                    CrLfCase{"\n\r", "\r\n\r\n"}, CrLfCase{"a\r\r\n", "a\r\n\r\n"},
                    CrLfCase{"\n\n\n", "\r\n\r\n\r\n"},
                    CrLfCase{"0123456789abcdefghij\n0123456789abcdefghij\r",
                             "0123456789abcdefghij\r\n0123456789abcdefghij\r\n"}));

} // namespace
