// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "batching/CodePage.h"
#include "BuildConfig.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

using batching::checkAnsiCodePage;
using batching::decodeFromCodePage;
using batching::encodeToCodePage;

#ifdef _WIN32
// Checks the conversion between UTF-8 and a code page: which page is the default, which pages are
// refused, and what becomes of characters and bytes that have no counterpart. Most tests name
// CP936 outright, so their bytes do not depend on the machine's setting. What the page lacks is
// expected as percent-encoded UTF-8 when encoding, and as U+FFFD when decoding.
TEST(CodePage, AnsiCodePageIsTheSystems) {
    EXPECT_EQ(batching::ansiCodePage(), "CP" + std::to_string(::GetACP()));
    EXPECT_NO_THROW(checkAnsiCodePage());
}
#else
// The check without an argument must accept the default page, so a build set to a page it refuses
// fails here.
TEST(CodePage, AnsiCodePageIsTheBuildSetting) {
    EXPECT_EQ(batching::ansiCodePage(), PELLORAN_ANSI_CODEPAGE);
    EXPECT_NO_THROW(checkAnsiCodePage());
}
#endif

// Not every system converts every code page (Wine has no ISO-2022-JP).
bool systemConverts(const std::string& codePage) {
    try {
        checkAnsiCodePage(codePage);
        return true;
    } catch (const std::runtime_error&) {
        // A page refused for not keeping ASCII counts as a no as well, since that error has the
        // same type.
        return false;
    }
}

// Only the start of the message is compared, so an entry may stop before the wording ends.
struct RefusedCase {
    std::string codePage;
    std::string messageStart;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RefusedCase; without it a failure would print the struct's raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.codePage;
}

class RefusedCodePages : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedCodePages, CheckThrowsAClearError) {
    try {
        checkAnsiCodePage(GetParam().codePage);
        FAIL() << "no error for " << GetParam().codePage;
    } catch (const std::runtime_error& error) {
        // rfind from position 0 can match only at the very start, so any other message gives npos.
        EXPECT_EQ(std::string(error.what()).rfind(GetParam().messageStart, 0), 0U) << error.what();
    }
}

// The text is plain ASCII, so the error has to come from the page and not from a character it
// lacks.
TEST_P(RefusedCodePages, EncodingThrowsToo) {
    EXPECT_THROW(encodeToCodePage("a", GetParam().codePage), std::runtime_error);
    EXPECT_THROW(decodeFromCodePage("a", GetParam().codePage), std::runtime_error);
}

#ifdef _WIN32
// Each platform has its own table, as both the refusals and the wording differ: UTF-16 is unknown
// to Windows here, while iconv knows it and it fails on ASCII.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedCodePages,
    testing::Values(
        RefusedCase{"NO-SUCH-CODEPAGE",
                    "Unknown code page 'NO-SUCH-CODEPAGE': Windows cannot convert to or from it"},
        // UTF-16 is not a code page of bytes for Windows' conversions.
        RefusedCase{"UTF-16", "Unknown code page 'UTF-16': Windows cannot convert"},
        RefusedCase{"CP99999", "Unknown code page 'CP99999': Windows cannot convert"},
        // EBCDIC (US and Canada): known to Windows, but ASCII would not survive it.
        RefusedCase{"CP37", "Code page 'CP37' does not keep ASCII"}));
#else
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedCodePages,
    testing::Values(
        RefusedCase{"NO-SUCH-CODEPAGE",
                    "Unknown code page 'NO-SUCH-CODEPAGE': iconv cannot convert to or from it"},
        // Known to iconv, but ASCII would not survive it.
        RefusedCase{"UTF-16", "Code page 'UTF-16' does not keep ASCII"},
        RefusedCase{"EBCDIC-US", "Code page 'EBCDIC-US' does not keep ASCII"}));
#endif

// The strings are built from literals, so a case holding a zero byte would need an explicit
// length.
struct EncodeCase {
    const char* name;
    std::string utf8;
    std::string bytes; // CP936
};

void PrintTo(const EncodeCase& c, std::ostream* os) {
    *os << c.name;
}

class CodePageEncoding : public testing::TestWithParam<EncodeCase> {};

TEST_P(CodePageEncoding, EncodesToCp936) {
    EXPECT_EQ(encodeToCodePage(GetParam().utf8, "CP936"), GetParam().bytes);
}

// Literals such as "a\xFF" "b" are split because a hex escape takes in every hex digit after it,
// and b is one. \U takes exactly eight digits and needs no split. Percent signs already in the
// text stay as they are: %20 does not become %2520.
INSTANTIATE_TEST_SUITE_P(
    Table, CodePageEncoding,
    testing::Values(
        EncodeCase{"Empty", "", ""},
        EncodeCase{"AsciiAsIs", "http://a/b?c=%20&d\r\n", "http://a/b?c=%20&d\r\n"},
        EncodeCase{"Euro", "€", "\x80"}, EncodeCase{"Chinese", "中文", "\xD6\xD0\xCE\xC4"},
        EncodeCase{"EmojiPercentEncoded", "😀", "%F0%9F%98%80"},
        EncodeCase{"EmojiBetweenAscii", "a😀b", "a%F0%9F%98%80b"},
        EncodeCase{"EmojiBetweenChinese", "中😀文", "\xD6\xD0%F0%9F%98%80\xCE\xC4"},
        EncodeCase{"ReplacementCharacter", "\xEF\xBF\xBD", "%EF%BF%BD"},
        // Tag characters U+E0000..U+E007F, which iconv drops without an error (found by the
        // list-file fuzzer: flag emoji lost their tags without a trace).
        EncodeCase{"TagCharacter",
                   "a\xF3\xA0\x80\x81"
                   "b",
                   "a%F3%A0%80%81b"},
        EncodeCase{"TagFirstOfTheBlock", "a\U000E0000b", "a%F3%A0%80%80b"},
        EncodeCase{"TagLetterG", "a\U000E0067b", "a%F3%A0%81%A7b"},
        EncodeCase{"TagCancel", "a\U000E007Fb", "a%F3%A0%81%BFb"},
        // The flag of Scotland: a waving black flag, the tags "gbsct" and the cancel tag.
        EncodeCase{"TagsOfTheFlagOfScotland",
                   "http://x/\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074"
                   "\U000E007F",
                   "http://x/%F0%9F%8F%B4%F3%A0%81%A7%F3%A0%81%A2%F3%A0%81%B3%F3%A0%81%A3"
                   "%F3%A0%81%B4%F3%A0%81%BF"},
        EncodeCase{"TagBetweenChineseCharacters", "中\U000E0067文", "\xD6\xD0%F3%A0%81%A7\xCE\xC4"},
        EncodeCase{"TagCharacterAmongChinese", "中\xF3\xA0\x81\xBF文",
                   "\xD6\xD0%F3%A0%81%BF\xCE\xC4"},
        EncodeCase{"InvalidByte",
                   "a\xFF"
                   "b",
                   "a%FFb"},
        EncodeCase{"TruncatedSequence", "\xE4\xB8", "%E4%B8"},
        EncodeCase{"InvalidAfterChinese",
                   "中\xC0"
                   "a",
                   "\xD6\xD0%C0a"},
        EncodeCase{"LongAsciiBetweenChinese", "中" + std::string(40, 'a') + "文\r\n",
                   "\xD6\xD0" + std::string(40, 'a') + "\xCE\xC4\r\n"},
        EncodeCase{"ShortAsciiBetweenChinese", "[中文]第12集.mkv",
                   "[\xD6\xD0\xCE\xC4]\xB5\xDA"
                   "12\xBC\xAF.mkv"}));

// Runs of present and missing characters in every arrangement up to twelve characters, and long
// ones: the converter finds the first missing character of a run without being told where.
TEST(CodePage, EveryArrangementOfPresentAndMissingCharactersEncodesEachInPlace) {
    struct Piece {
        std::string utf8;
        std::string cp936;
    };
    // 中 and € both take three bytes in UTF-8, but two and one in CP936, so a place in the output
    // cannot be worked out from the input's length alone.
    const Piece present[] = {{"中", "\xD6\xD0"}, {"€", "\x80"}, {"文", "\xCE\xC4"}};
    const Piece missing[] = {{"😀", "%F0%9F%98%80"}, {"\xEF\xBF\xBD", "%EF%BF%BD"}};
    // Bit k set puts a missing character at place k, so 4096 patterns cover all arrangements of
    // twelve places. Pattern 5 has bits 0 and 2 set, and its text begins 😀€😀中.
    for (unsigned pattern = 0; pattern < (1U << 12); ++pattern) {
        std::string text;
        std::string expected;
        for (unsigned k = 0; k < 12; ++k) {
            const Piece& piece = (pattern >> k) & 1U ? missing[k % 2] : present[k % 3];
            text += piece.utf8;
            expected += piece.cp936;
        }
        // Stops at the first failing pattern instead of reporting thousands.
        ASSERT_EQ(encodeToCodePage(text, "CP936"), expected) << "pattern " << pattern;
    }
    std::string text;
    std::string expected;
    // Places 3, 10, 17 and so on hold the missing character, with six present ones between. Each 😀
    // grows from 4 bytes to 12, so 62,857 bytes of input become 68,570: output room equal to the
    // input's size would not do.
    for (int k = 0; k < 20000; ++k) {
        text += k % 7 == 3 ? "😀" : "中";
        expected += k % 7 == 3 ? "%F0%9F%98%80" : "\xD6\xD0";
    }
    EXPECT_EQ(encodeToCodePage(text, "CP936"), expected);
}

// The percent-encoded bytes must not land inside a shifted state of a stateful code page.
TEST(CodePage, StatefulCodePageReturnsToAsciiBeforePercentEncoding) {
    if (!systemConverts("ISO-2022-JP")) {
        GTEST_SKIP() << "this system cannot convert ISO-2022-JP";
    }
    // ESC $ B switches to two-byte characters and ESC ( B back to ASCII; 日 is F| and 本 is K\.
    // Without the switch back, the percent sign and the F after it would be read as one two-byte
    // character.
    EXPECT_EQ(encodeToCodePage("日本😀", "ISO-2022-JP"), "\x1B$BF|K\\\x1B(B%F0%9F%98%80");
    EXPECT_EQ(decodeFromCodePage("\x1B$BF|K\\\x1B(Ba", "ISO-2022-JP"), "日本a");
}

// The byte string comes before the UTF-8 here, the reverse of EncodeCase, and swapped values would
// still compile.
struct DecodeCase {
    const char* name;
    std::string bytes; // CP936
    std::string utf8;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class CodePageDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(CodePageDecoding, DecodesFromCp936) {
    EXPECT_EQ(decodeFromCodePage(GetParam().bytes, "CP936"), GetParam().utf8);
}

// In LeadWithoutTrail only D6 is replaced and the LF survives; were it taken as the second byte,
// the line break would be lost. A lead cut off by the end gives one U+FFFD too.
INSTANTIATE_TEST_SUITE_P(Table, CodePageDecoding,
                         testing::Values(DecodeCase{"Empty", "", ""},
                                         DecodeCase{"Ascii", "a\r\nb", "a\r\nb"},
                                         DecodeCase{"Chinese", "\xD6\xD0\xCE\xC4", "中文"},
                                         DecodeCase{"Euro", "\x80", "€"},
                                         DecodeCase{"UndefinedByte",
                                                    "a\xFF"
                                                    "b",
                                                    "a\xEF\xBF\xBD"
                                                    "b"},
                                         DecodeCase{"LeadWithoutTrail", "\xD6\n", "\xEF\xBF\xBD\n"},
                                         DecodeCase{"LeadAtEnd", "a\xD6", "a\xEF\xBF\xBD"}));

// Every character added here must exist in CP936: one that does not would come back
// percent-encoded and the texts would differ.
TEST(CodePage, ChineseRoundTrips) {
    const std::string text = "ed2k://|file|[中文名称]某某电影第12集.HDTV.1080p.mkv|123|ABC|/\r\n"
                             "€ — “引号” 《书名》 ￥100\r\n";
    EXPECT_EQ(decodeFromCodePage(encodeToCodePage(text, "CP936"), "CP936"), text);
}

// Descriptors are cached per code page; using two in turn must not mix their states.
TEST(CodePage, AlternatingCodePagesStayIndependent) {
    // Later rounds return to each page after the others have been used, which a single round would
    // not show.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(encodeToCodePage("中", "CP936"), "\xD6\xD0");
        EXPECT_EQ(encodeToCodePage("中", "UTF-8"), "中");
        if (systemConverts("ISO-2022-JP")) {
            // The closing ESC ( B belongs to the result: the text must end in ASCII state even
            // with nothing after it.
            EXPECT_EQ(encodeToCodePage("日", "ISO-2022-JP"), "\x1B$BF|\x1B(B");
        }
    }
}

} // namespace
