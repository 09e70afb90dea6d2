// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "batching/LinkListDecoder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "LinkListReadings.h"

namespace {

using batching::decodeLinkList;
using batching::detectEncoding;
using batching::TextEncoding;

const std::string kFffd = "\xEF\xBF\xBD";

struct DecodeCase {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    std::string expected; // UTF-8
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class ImportedFiles : public testing::TestWithParam<DecodeCase> {};

TEST_P(ImportedFiles, DetectsTheEncoding) {
    EXPECT_EQ(detectEncoding(GetParam().bytes), GetParam().encoding);
}

TEST_P(ImportedFiles, DecodesToUtf8WithCrLfBreaks) {
    EXPECT_EQ(decodeLinkList(GetParam().bytes, "CP936"), GetParam().expected);
}

TEST_P(ImportedFiles, TakingTheBytesDecodesTheSame) {
    EXPECT_EQ(batching::decodeLinkListInPlace(GetParam().bytes, "CP936"), GetParam().expected);
}

const std::string kUtf8Mark = "\xEF\xBB\xBF";
const std::string kLeMark = "\xFF\xFE";
const std::string kBeMark = "\xFE\xFF";

std::string le(std::u16string_view units) {
    std::string bytes;
    for (const char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

std::string be(std::u16string_view units) {
    std::string bytes;
    for (const char16_t unit : units) {
        bytes += static_cast<char>(unit >> 8);
        bytes += static_cast<char>(unit & 0xFF);
    }
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    WithoutMark, ImportedFiles,
    testing::Values(
        DecodeCase{"Empty", "", TextEncoding::AnsiCodePage, ""},
        DecodeCase{"AsciiCrLf", "a\r\nb\r\n", TextEncoding::AnsiCodePage, "a\r\nb\r\n"},
        DecodeCase{"AsciiLfOnly", "a\nb\n", TextEncoding::AnsiCodePage, "a\r\nb\r\n"},
        DecodeCase{"AsciiCrOnly", "a\rb\r", TextEncoding::AnsiCodePage, "a\r\nb\r\n"},
        DecodeCase{"AsciiNoFinalBreak", "a\r\nb", TextEncoding::AnsiCodePage, "a\r\nb"},
        DecodeCase{"AsciiMixedBreaks", "a\r\r\nb\n\rc", TextEncoding::AnsiCodePage,
                   "a\r\n\r\nb\r\n\r\nc"},
        DecodeCase{"GbkChinese", "\xD6\xD0\xCE\xC4\n", TextEncoding::AnsiCodePage, "中文\r\n"},
        DecodeCase{"GbkEuro", "\x80", TextEncoding::AnsiCodePage, "€"},
        // One place unreadable in both, and the same text either way: UTF-8 keeps the tie.
        DecodeCase{"GbkUndefinedByte",
                   "a\xFF"
                   "b",
                   TextEncoding::Utf8, "a" + kFffd + "b"},
        DecodeCase{"GbkCutLeadByte", "a\xD6", TextEncoding::Utf8, "a" + kFffd},
        DecodeCase{"Utf8Chinese", "中文\nhttp://x/中\r", TextEncoding::Utf8,
                   "中文\r\nhttp://x/中\r\n"},
        DecodeCase{"Utf8Emoji", "😀\r\n", TextEncoding::Utf8, "😀\r\n"},
        // Valid UTF-8 until a GBK line, and valid GBK as a whole: the whole file is the code page.
        DecodeCase{"Utf8ThenGbk", "\xC3\xA9\n\xD6\xD0", TextEncoding::AnsiCodePage, "茅\r\n中"},
        // UTF-8 Chinese that is valid GBK too, and common hanzi that way (骞村害璇句欢).
        DecodeCase{"Utf8AlsoGbk", "http://edu.example.com/2014年度课件/lesson1.ppt\r\n",
                   TextEncoding::Utf8, "http://edu.example.com/2014年度课件/lesson1.ppt\r\n"},
        // GBK folder names that are valid UTF-8 too, with rare characters that way (Ŀ¼, ͼƬ).
        DecodeCase{"GbkAlsoUtf8", "/\xC4\xBF\xC2\xBC/\xCD\xBC\xC6\xAC/\n",
                   TextEncoding::AnsiCodePage, "/目录/图片/\r\n"},
        // Valid in neither as a whole (UTF-8 中文 is no GBK): each line as it was written,
        // whatever its break, though UTF-8 年度课件 and the GBK 目录 are valid both ways.
        DecodeCase{"Utf8LinesThenGbkLines",
                   "/年度课件/\r\n/中文/\n/\xCF\xC2\xD4\xD8/\r/\xC4\xBF\xC2\xBC/",
                   TextEncoding::ByLine, "/年度课件/\r\n/中文/\r\n/下载/\r\n/目录/"},
        DecodeCase{"GbkLinesThenUtf8Lines",
                   "\xD6\xD0\xCE\xC4\r\nabc\r\n\r\ncafé\r\n价格表\r\n\xC4\xBF\xC2\xBC\r\n",
                   TextEncoding::ByLine, "中文\r\nabc\r\n\r\ncafé\r\n价格表\r\n目录\r\n"},
        // Valid GBK as a whole, UTF-8 下载 with it: the whole file is the code page.
        DecodeCase{"Utf8AndGbkValidGbkAsAWhole", "/下载/\n/\xCF\xC2\xD4\xD8/",
                   TextEncoding::AnsiCodePage, "/涓嬭浇/\r\n/下载/"},
        // A damaged line among them takes the reading with fewer replacements; one that each
        // reading replaces alike takes no side.
        DecodeCase{"MixedWithDamagedLines",
                   "下载\n\xD6\xD0\xCE\xC4\xFF\n\xE4\xB8\xAD\xE6\x96\n\xFF\n", TextEncoding::ByLine,
                   "下载\r\n中文" + kFffd + "\r\n中" + kFffd + "\r\n" + kFffd + "\r\n"},
        DecodeCase{"GbkWithOneDamagedLine", "\xD6\xD0\r\n\xFF\r\n\xCE\xC4\r\n",
                   TextEncoding::AnsiCodePage, "中\r\n" + kFffd + "\r\n文\r\n"},
        // GB18030's € in a GBK file: one place of two bytes, and 价格表 after it stays whole.
        DecodeCase{"GbkUndefinedPair", "\xBC\xDB\xB8\xF1\xB1\xED\xA2\xE3\xBC\xDB\xB8\xF1\xB1\xED",
                   TextEncoding::AnsiCodePage, "价格表" + kFffd + "价格表"},
        // A lead byte before a byte that cannot end a character is one place; the byte stays.
        DecodeCase{"GbkLeadBeforeBreak", "\xD6\xD0\xD6\r\n\xD6\xD0", TextEncoding::AnsiCodePage,
                   "中" + kFffd + "\r\n中"},
        // UTF-16 saved without its mark: every other byte NUL.
        DecodeCase{"Utf16LittleEndianWithoutMark", le(u"http://a/1\r\nb\r\n"),
                   TextEncoding::Utf16LittleEndian, "http://a/1\r\nb\r\n"},
        DecodeCase{"Utf16BigEndianWithoutMark", be(u"a\nb\n"), TextEncoding::Utf16BigEndian,
                   "a\r\nb\r\n"},
        DecodeCase{"Utf16LittleEndianWithoutMarkOddByte", le(u"ab") + "c",
                   TextEncoding::Utf16LittleEndian, "ab" + kFffd},
        // A NUL in a line of 8-bit text, or a file of NULs, is text as it stands.
        DecodeCase{"NulInsideLine", std::string("a\0b\r\n", 5), TextEncoding::AnsiCodePage,
                   std::string("a\0b\r\n", 5)},
        DecodeCase{"OnlyNuls", std::string(4, '\0'), TextEncoding::AnsiCodePage,
                   std::string(4, '\0')}));

INSTANTIATE_TEST_SUITE_P(
    Utf8Mark, ImportedFiles,
    testing::Values(
        DecodeCase{"MarkOnly", kUtf8Mark, TextEncoding::Utf8WithMark, ""},
        DecodeCase{"Chinese", kUtf8Mark + "中文\r\nb\n", TextEncoding::Utf8WithMark,
                   "中文\r\nb\r\n"},
        DecodeCase{"Ascii", kUtf8Mark + "a\rb", TextEncoding::Utf8WithMark, "a\r\nb"},
        // Each maximal subpart of a malformed sequence becomes one U+FFFD.
        DecodeCase{"Overlong", kUtf8Mark + "\xC0\xAF", TextEncoding::Utf8WithMark, kFffd + kFffd},
        DecodeCase{"OverlongThreeBytes", kUtf8Mark + "\xE0\x80\xAF", TextEncoding::Utf8WithMark,
                   kFffd + kFffd + kFffd},
        DecodeCase{"Surrogate", kUtf8Mark + "\xED\xA0\x80x", TextEncoding::Utf8WithMark,
                   kFffd + kFffd + kFffd + "x"},
        DecodeCase{"AboveU10FFFF", kUtf8Mark + "\xF4\x90\x80\x80", TextEncoding::Utf8WithMark,
                   kFffd + kFffd + kFffd + kFffd},
        DecodeCase{"LeadF5",
                   kUtf8Mark + "a\xF5"
                               "b",
                   TextEncoding::Utf8WithMark, "a" + kFffd + "b"},
        DecodeCase{"LoneContinuation", kUtf8Mark + "\x80", TextEncoding::Utf8WithMark, kFffd},
        DecodeCase{"TruncatedAtEnd", kUtf8Mark + "a\xE4\xB8", TextEncoding::Utf8WithMark,
                   "a" + kFffd},
        DecodeCase{"TruncatedBeforeBreak", kUtf8Mark + "\xF0\x9F\x98\n", TextEncoding::Utf8WithMark,
                   kFffd + "\r\n"}));

INSTANTIATE_TEST_SUITE_P(
    Utf16Marks, ImportedFiles,
    testing::Values(
        DecodeCase{"LittleEndianMarkOnly", kLeMark, TextEncoding::Utf16LittleEndian, ""},
        DecodeCase{"LittleEndianBreaks", kLeMark + le(u"a\nb\rc\r\nd"),
                   TextEncoding::Utf16LittleEndian, "a\r\nb\r\nc\r\nd"},
        DecodeCase{"LittleEndianChinese", kLeMark + le(u"中文é"), TextEncoding::Utf16LittleEndian,
                   "中文é"},
        DecodeCase{"LittleEndianSurrogatePair", kLeMark + le(u"😀"), TextEncoding::Utf16LittleEndian,
                   "😀"},
        DecodeCase{"LittleEndianUnpairedHigh",
                   kLeMark + le(u"\xD83D"
                                u"a"),
                   TextEncoding::Utf16LittleEndian, kFffd + "a"},
        DecodeCase{"LittleEndianHighAtEnd", kLeMark + le(u"a\xD83D"),
                   TextEncoding::Utf16LittleEndian, "a" + kFffd},
        DecodeCase{"LittleEndianLoneLow",
                   kLeMark + le(u"\xDE00"
                                u"a"),
                   TextEncoding::Utf16LittleEndian, kFffd + "a"},
        DecodeCase{"LittleEndianDanglingByte", kLeMark + le(u"a") + "b",
                   TextEncoding::Utf16LittleEndian, "a" + kFffd},
        DecodeCase{"BigEndianBreaks", kBeMark + be(u"a\nb\r"), TextEncoding::Utf16BigEndian,
                   "a\r\nb\r\n"},
        DecodeCase{"BigEndianChinese", kBeMark + be(u"中😀"), TextEncoding::Utf16BigEndian, "中😀"},
        DecodeCase{"BigEndianDanglingByte", kBeMark + be(u"中") + "\x4E",
                   TextEncoding::Utf16BigEndian, "中" + kFffd}));

// Iconv hands its output over in pieces; a CR LF split between two of them is still one break.
TEST(LinkListDecoder, CodePageBreaksAcrossIconvPieces) {
    for (const std::string lineBreak : {"\r\n", "\r", "\n"}) {
        std::string gbk;
        std::string expected;
        for (int i = 0; i < 10000; ++i) {
            gbk += "\xD6\xD0" + lineBreak;
            expected += "中\r\n";
        }
        EXPECT_EQ(decodeLinkList(gbk, "CP936"), expected);
    }
}

TEST(LinkListDecoder, UnknownCodePageIsRefused) {
    EXPECT_THROW(decodeLinkList("a", "NO-SUCH-CODEPAGE"), std::runtime_error);
}

bool isWellFormedUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = c < 0x80                 ? 1
                             : c >= 0xC2 && c <= 0xDF ? 2
                             : c >= 0xE0 && c <= 0xEF ? 3
                             : c >= 0xF0 && c <= 0xF4 ? 4
                                                      : 0;
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        char32_t codePoint = length == 1 ? c : c & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < least[length] || codePoint > 0x10FFFF ||
            (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

bool hasOnlyCrLfBreaks(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) {
            return false;
        }
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
            return false;
        }
    }
    return true;
}

// Decodes from a heap block of exactly the input's size, so a sanitizer build sees any read
// past the end.
std::string decodeExactBlock(const std::string& bytes) {
    const auto block = std::make_unique<char[]>(bytes.size());
    std::memcpy(block.get(), bytes.data(), bytes.size());
    return decodeLinkList(std::string_view(block.get(), bytes.size()), "CP936");
}

TEST(LinkListDecoder, EveryCutOfMixedInputDecodesToWellFormedCrLfText) {
    const std::vector<std::string> samples = {
        kUtf8Mark + "中文\r\n😀a\rb\xE4\xB8\nc\xF0\x9F",
        kLeMark + le(u"中\r\n😀a\rb\xD83D\n\xDE00"),
        kBeMark + be(u"中\r\n😀a\rb\xD83D\n\xDE00"),
        "\xD6\xD0\xCE\xC4\r\n\x80\r\xFF\n\xD6",
        "中文\r\n😀\r",
    };
    for (const std::string& sample : samples) {
        for (std::size_t length = 0; length <= sample.size(); ++length) {
            const std::string decoded = decodeExactBlock(sample.substr(0, length));
            EXPECT_TRUE(isWellFormedUtf8(decoded)) << "cut at " << length;
            EXPECT_TRUE(hasOnlyCrLfBreaks(decoded)) << "cut at " << length;
        }
    }
}

TEST(LinkListDecoder, RandomBytesDecodeToWellFormedCrLfText) {
    const unsigned char interesting[] = {'a',  '\r', '\n', 0x00, 0x80, 0xBF, 0xC2, 0xD6, 0xD0,
                                         0xE4, 0xED, 0xEF, 0xBB, 0xF0, 0xF4, 0xFE, 0xFF, 0x9F};
    std::mt19937 random(20260101);
    std::uniform_int_distribution<std::size_t> pick(0, sizeof interesting - 1);
    std::uniform_int_distribution<std::size_t> length(0, 48);
    const std::string marks[] = {"", kUtf8Mark, kLeMark, kBeMark};
    for (int round = 0; round < 4000; ++round) {
        std::string bytes = marks[round % 4];
        const std::size_t size = length(random);
        for (std::size_t k = 0; k < size; ++k) {
            bytes += static_cast<char>(interesting[pick(random)]);
        }
        const std::string decoded = decodeExactBlock(bytes);
        ASSERT_TRUE(isWellFormedUtf8(decoded)) << "round " << round;
        ASSERT_TRUE(hasOnlyCrLfBreaks(decoded)) << "round " << round;
    }
}

// Large enough for the buffers that take huge pages.
TEST(LinkListDecoder, LongAsciiListKeepsEveryLine) {
    std::string lfOnly;
    std::string crLf;
    for (int i = 0; i < 60000; ++i) {
        const std::string link = "http://dl.example.com/files/" + std::to_string(i) + ".zip";
        lfOnly += link + "\n";
        crLf += link + "\r\n";
    }
    EXPECT_EQ(decodeLinkList(lfOnly, "CP936"), crLf);
    EXPECT_EQ(decodeLinkList(crLf, "CP936"), crLf);
    EXPECT_EQ(decodeLinkList(kUtf8Mark + crLf, "CP936"), crLf);
}

// A GBK list of megabytes is read a stretch at a time; the stretches end at breaks of each kind,
// and UTF-8 lines after the first stretch still make the whole file read line by line.
TEST(LinkListDecoder, LongGbkListIsReadAsWrittenWhateverFollows) {
    for (const std::string lineBreak : {"\r\n", "\r", "\n"}) {
        std::string gbk;
        std::string expected;
        for (int i = 0; i < 150000; ++i) {
            gbk += "http://\xD6\xD0\xCE\xC4/" + std::to_string(i) + lineBreak;
            expected += "http://中文/" + std::to_string(i) + "\r\n";
        }
        const batching::DecodedLinkList whole = batching::readLinkList(gbk, "CP936");
        EXPECT_EQ(whole.encoding, TextEncoding::AnsiCodePage);
        EXPECT_EQ(whole.text, expected);
        const batching::DecodedLinkList joined =
            batching::readLinkList(gbk + "http://中文/last\r\n\xFF", "CP936");
        EXPECT_EQ(joined.encoding, TextEncoding::ByLine);
        EXPECT_EQ(joined.text, expected + "http://中文/last\r\n" + kFffd);
        EXPECT_EQ(joined.replacements, 1U);
        EXPECT_EQ(joined.firstReplacedLine, 150002U);
    }
}

// A list that needs no change (CR LF breaks, the usual case) is handed back in its own buffer, not
// copied.
TEST(LinkListDecoder, TakingBytesInFormKeepsTheirBuffer) {
    std::string crLf;
    for (int i = 0; i < 1000; ++i) {
        crLf += "http://dl.example.com/" + std::to_string(i) + "/中文.zip\r\n";
    }
    std::string bytes = crLf;
    const char* const buffer = bytes.data();
    const std::string decoded = batching::decodeLinkListInPlace(std::move(bytes), "CP936");
    EXPECT_EQ(decoded, crLf);
    EXPECT_EQ(decoded.data(), buffer);

    std::string marked = kUtf8Mark + crLf;
    const char* const markedBuffer = marked.data();
    const std::string withoutMark = batching::decodeLinkListInPlace(std::move(marked), "CP936");
    EXPECT_EQ(withoutMark, crLf);
    EXPECT_EQ(withoutMark.data(), markedBuffer);
}

} // namespace

namespace {

struct ReplacementCase {
    const char* name;
    std::string bytes;
    std::size_t replacements;
    std::size_t firstReplacedLine;
};

void PrintTo(const ReplacementCase& c, std::ostream* os) {
    *os << c.name;
}

class Replacements : public testing::TestWithParam<ReplacementCase> {};

TEST_P(Replacements, AreCountedWithTheFirstLine) {
    const batching::DecodedLinkList decoded = batching::readLinkList(GetParam().bytes, "CP936");
    EXPECT_EQ(decoded.replacements, GetParam().replacements);
    EXPECT_EQ(decoded.firstReplacedLine, GetParam().firstReplacedLine);
}

INSTANTIATE_TEST_SUITE_P(
    EveryEncoding, Replacements,
    testing::Values(
        ReplacementCase{"MarkedUtf8Clean", kUtf8Mark + "a\r\n中\r\n", 0, 0},
        ReplacementCase{"MarkedUtf8", kUtf8Mark + "a\r\nb\n\xFF\xFE\r\x80", 3, 3},
        // Lone CR and LF each end a line, and a CR LF ends one.
        ReplacementCase{"MarkedUtf8AfterMixedBreaks", kUtf8Mark + "a\rb\nc\r\nd\xC3", 1, 4},
        ReplacementCase{"Utf16LittleEndianLoneSurrogate", kLeMark + le(u"a\r\nb\xDC00\xD800"), 2,
                        2},
        ReplacementCase{"Utf16BigEndianOddByte", kBeMark + be(u"a\nb\nc") + "x", 1, 3},
        ReplacementCase{"CodePageOnly", "\xD6\xD0\r\n\xD6\xD0\r\n\xD6\xD0\xFF", 1, 3},
        ReplacementCase{"CodePageAfterCrBreaks", "\xD6\xD0\r\r\r\xD6\x7F", 1, 4},
        ReplacementCase{"Ascii", "a\r\nb\n", 0, 0},
        // Read line by line: counted in the whole text, whichever reading each took.
        ReplacementCase{"MixedLines", "下载\r\n\xD6\xD0\r\n中\xFF\r\n\xD6\xD0\xFF\xFF\r\n", 3, 3},
        ReplacementCase{"MixedLoneBreaks", "下载\r\r\xD6\xD0\n\n\xFF", 1, 5},
        ReplacementCase{"GbkUndefinedPairs", "a\r\n\xA2\xE3\xD6\xD0\xA2\xE3", 2, 2},
        ReplacementCase{"Utf16WithoutMarkOddByte", le(u"a\r\nb\r\n") + "x", 1, 3}),
    [](const testing::TestParamInfo<ReplacementCase>& info) { return info.param.name; });

} // namespace
