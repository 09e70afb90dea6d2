// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <string_view>

#include "Utf8Encoding.h"
#include "batching/LineRule.h"
#include "batching/PastedText.h"

namespace {

// Small pieces put the cuts among the pairs, the breaks and the multi-byte characters.
constexpr std::size_t kPieceSizes[] = {1, 8, 9, 10, 11, 64, batching::kTextPieceSize};

// The text as UTF-16 units and the exact bytes expected for it: UTF-8 with each break written as
// CR LF.
struct PastedCase {
    const char* name;
    std::u16string text;
    std::string utf8;
};

void PrintTo(const PastedCase& c, std::ostream* os) {
    *os << c.name;
}

// Checks each piece as it is handed over and returns them joined, so callers need only compare the
// result with the whole text.
std::string joinedPieces(std::u16string_view text, std::size_t pieceSize) {
    std::string joined;
    batching::pastePieces(
        text,
        [&](std::string_view piece) {
            EXPECT_FALSE(piece.empty());
            // A size of 1 could not hold a CR LF pair or a three-byte character, so the limit
            // never falls below kSmallestTextPiece.
            EXPECT_LE(piece.size(), std::max(pieceSize, batching::kSmallestTextPiece));
            // Each piece converts on its own: it never ends inside a CR LF pair.
            EXPECT_FALSE(piece.back() == '\r');
            joined += piece;
        },
        pieceSize);
    return joined;
}

class PastedTextTest : public ::testing::TestWithParam<PastedCase> {};

TEST_P(PastedTextTest, PiecesJoinToTheWholeTextAndItsSize) {
    const PastedCase& c = GetParam();
    // The size counts converted bytes, not UTF-16 units: a lone LF counts as two and 中 as three.
    EXPECT_EQ(batching::pastedTextSize(c.text), c.utf8.size());
    for (const std::size_t pieceSize : kPieceSizes) {
        EXPECT_EQ(joinedPieces(c.text, pieceSize), c.utf8) << "pieces of " << pieceSize;
    }
}

// NulStays passes explicit lengths, since a plain literal would end at the NUL. In
// HalfPairsBecomeReplacements, D83D is followed by a letter, and the later DE00 and D83D stand in
// the wrong order, so each of the three becomes its own EF BF BD. That literal is split before "b"
// because b is a hex digit and would be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, PastedTextTest,
    ::testing::Values(
        PastedCase{"Empty", u"", ""},
        PastedCase{"AsciiInForm", u"http://a/1\r\nhttp://a/2\r\n", "http://a/1\r\nhttp://a/2\r\n"},
        PastedCase{"LoneBreaksBecomeCrLf", u"a\rb\nc\r\n\n\r", "a\r\nb\r\nc\r\n\r\n\r\n"},
        PastedCase{"CrThenCrLfIsABlankLine", u"x\r\r\n", "x\r\n\r\n"},
        PastedCase{"NulStays", std::u16string(u"a\0b\r\n", 5), std::string("a\0b\r\n", 5)},
        PastedCase{"TwoAndThreeBytes", u"é中€", "\xC3\xA9\xE4\xB8\xAD\xE2\x82\xAC"},
        PastedCase{"PairIsOneCharacter", u"😀\n", "\xF0\x9F\x98\x80\r\n"},
        PastedCase{"HalfPairsBecomeReplacements",
                   std::u16string{u'a', char16_t(0xD83D), u'b', char16_t(0xDE00), char16_t(0xD83D)},
                   "a\xEF\xBF\xBD"
                   "b\xEF\xBF\xBD\xEF\xBF\xBD"},
        PastedCase{"LastCharacterWithoutBreak", u"链接\r\n链",
                   "\xE9\x93\xBE\xE6\x8E\xA5\r\n\xE9\x93\xBE"}),
    [](const ::testing::TestParamInfo<PastedCase>& info) { return std::string(info.param.name); });

// An independent encoder of the same text: UTF-8 of each code point, then the line rule.
std::string reference(std::u16string_view text) {
    std::string utf8;
    for (std::size_t at = 0; at < text.size(); ++at) {
        char32_t point = text[at];
        if (point >= 0xD800 && point <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
            text[at + 1] <= 0xDFFF) {
            // For D83D DE00 this is 10000 + (3D << 10) + 200 = 1F600, in hex. Stepping past the
            // second half here keeps the loop from taking it for a lone one.
            point = 0x10000 + ((point - 0xD800) << 10) + (text[++at] - 0xDC00);
        } else if (point >= 0xD800 && point <= 0xDFFF) {
            point = 0xFFFD;
        }
        testing_support::appendUtf8(utf8, point);
    }
    // The line rule can run on the encoded bytes because the CR and LF bytes never occur inside a
    // multi-byte UTF-8 character.
    return batching::toCrLf(utf8);
}

TEST(PastedTextRandomTest, MatchesAnIndependentEncoderWhereverThePiecesAreCut) {
    // With both surrogate halves drawn separately, the texts mix whole pairs, lone halves and
    // reversed ones, next to breaks of every kind.
    constexpr char16_t kUnits[] = {u'a', u'\r', u'\n', u'\0', u'é', u'中', 0xD83D, 0xDE00, 0xFFFF};
    // The fixed seed repeats the same texts on each run with the same standard library, so a
    // failing round can be found again by its number.
    std::mt19937 random(20261215);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kUnits) - 1);
    // Zero is in the range, so empty texts can come up too.
    std::uniform_int_distribution<std::size_t> length(0, 200);
    for (int round = 0; round < 500; ++round) {
        std::u16string text(length(random), u'a');
        for (char16_t& unit : text) {
            unit = kUnits[pick(random)];
        }
        const std::string expected = reference(text);
        ASSERT_EQ(batching::pastedTextSize(text), expected.size()) << "round " << round;
        // A unit gives at most three bytes, so 200 units stay within 600: 4096 has room for the
        // whole text, while 8 and 13 cut the longer ones many times.
        for (const std::size_t pieceSize : {std::size_t{8}, std::size_t{13}, std::size_t{4096}}) {
            ASSERT_EQ(joinedPieces(text, pieceSize), expected)
                << "round " << round << ", pieces of " << pieceSize;
        }
    }
}

} // namespace
