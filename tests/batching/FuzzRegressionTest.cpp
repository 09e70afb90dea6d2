// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Faults the fuzzers in fuzz/ found, each kept with the smallest input that shows it.
#include "CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct EncodeCase {
    const char* name;
    std::string utf8;
    std::string bytes; // CP936
};

void PrintTo(const EncodeCase& c, std::ostream* os) {
    *os << c.name;
}

// glibc's iconv skips the Unicode tag characters U+E0000..U+E007F and reports success, so they
// vanished from list files without a trace. CP936 has no bytes for them: like any character it
// lacks, each must arrive percent-encoded.
class TagCharacters : public testing::TestWithParam<EncodeCase> {};

TEST_P(TagCharacters, ArePercentEncodedNotDropped) {
    EXPECT_EQ(batching::encodeToCodePage(GetParam().utf8, "CP936"), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TagCharacters,
    testing::Values(
        EncodeCase{"FirstOfTheBlock", "a\U000E0000b", "a%F3%A0%80%80b"},
        EncodeCase{"TagLetterG", "a\U000E0067b", "a%F3%A0%81%A7b"},
        EncodeCase{"CancelTag", "a\U000E007Fb", "a%F3%A0%81%BFb"},
        // The flag of Scotland: a waving black flag, the tags "gbsct" and the cancel tag.
        EncodeCase{"FlagOfScotland",
                   "http://x/\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074"
                   "\U000E007F",
                   "http://x/%F0%9F%8F%B4%F3%A0%81%A7%F3%A0%81%A2%F3%A0%81%B3%F3%A0%81%A3"
                   "%F3%A0%81%B4%F3%A0%81%BF"},
        // Beside characters CP936 holds, which stay double-byte.
        EncodeCase{"BetweenChineseCharacters", "中\U000E0067文", "\xD6\xD0%F3%A0%81%A7\xCE\xC4"}));

} // namespace
