// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "detail/ReadingPlausibility.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using batching::detail::characterKind;
using batching::detail::codePageReadsBetter;
using batching::detail::countRareCharacters;
using batching::detail::Script;

struct KindCase {
    char32_t character;
    bool rare;
    Script script;
};

void PrintTo(const KindCase& c, std::ostream* os) {
    *os << "U+" << std::hex << static_cast<unsigned long>(c.character);
}

class CharacterKinds : public testing::TestWithParam<KindCase> {};

TEST_P(CharacterKinds, FollowTheTable) {
    const auto kind = characterKind(GetParam().character);
    EXPECT_EQ(kind.rare, GetParam().rare);
    EXPECT_EQ(kind.script, GetParam().script);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CharacterKinds,
    testing::Values(KindCase{U'a', false, Script::Other},     // ASCII
                    KindCase{U'的', false, Script::Other},    // GB2312 level 1, B5C4
                    KindCase{U'啊', false, Script::Other},    // level 1, B0A1
                    KindCase{U'座', false, Script::Other},    // level 1, D7F9, last
                    KindCase{U'亍', false, Script::Other},    // level 2, D8A1
                    KindCase{U'齄', false, Script::Other},    // level 2, F7FE, last
                    KindCase{U'丂', true, Script::Other},     // GBK extension, 8140
                    KindCase{U'螘', true, Script::Other},     // GBK extension, CE95
                    KindCase{U'，', false, Script::Other},    // full-width comma
                    KindCase{U'、', false, Script::Other},    // ideographic comma
                    KindCase{U'《', false, Script::Other},    // title mark
                    KindCase{U'é', false, Script::Latin},     // Latin-1 letter
                    KindCase{U'ř', false, Script::Latin},     // Latin Extended-A, Czech
                    KindCase{U'ł', false, Script::Latin},     // Latin Extended-A, Polish
                    KindCase{U'Ŀ', true, Script::Other},      // Latin Extended-A, seldom used
                    KindCase{U'ĥ', true, Script::Other},      // Esperanto
                    KindCase{U'¿', false, Script::Other},     // Spanish question mark
                    KindCase{U'º', false, Script::Latin},     // ordinal, as in 1º
                    KindCase{U'×', true, Script::Other},      // a sign among Latin-1 letters
                    KindCase{U'¼', true, Script::Other},      // fraction
                    KindCase{U'\u0085', true, Script::Other}, // C1 control
                    KindCase{U'Ƭ', true, Script::Other},      // Latin Extended-B
                    KindCase{U'ɐ', true, Script::Other},      // IPA
                    KindCase{U'˵', true, Script::Other},      // modifier letter
                    KindCase{U'λ', false, Script::Greek},     // Greek letter
                    KindCase{U'ά', false, Script::Greek},     // with tonos
                    KindCase{U'ϰ', true, Script::Other},      // Greek kappa symbol
                    KindCase{U'ͼ', true, Script::Other},      // archaic Greek
                    KindCase{U'Ж', false, Script::Cyrillic},  // Cyrillic letter
                    KindCase{U'ё', false, Script::Cyrillic},  // Cyrillic letter
                    KindCase{U'ѧ', true, Script::Other},      // archaic Cyrillic
                    KindCase{U'⅓', true, Script::Other},      // number form
                    KindCase{U'\uE000', true, Script::Other}, // private use
                    KindCase{U'\uFFFD', true, Script::Other}, // replacement character
                    KindCase{U'☃', true, Script::Other}));    // any other symbol

// The two readings of one file, as the code page and as UTF-8, and the one that must win.
struct ReadingPair {
    const char* name;
    std::string inCodePage;
    std::string asUtf8;
    bool codePageWins;
};

void PrintTo(const ReadingPair& c, std::ostream* os) {
    *os << c.name;
}

class Readings : public testing::TestWithParam<ReadingPair> {};

TEST_P(Readings, TheLikelyOneWins) {
    EXPECT_EQ(codePageReadsBetter(GetParam().inCodePage, GetParam().asUtf8),
              GetParam().codePageWins);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Readings,
    testing::Values(
        // GBK folder names that are also UTF-8.
        ReadingPair{"GbkMulu", "D:/目录/a.zip", "D:/Ŀ¼/a.zip", true},
        ReadingPair{"GbkTupian", "/图片/", "/ͼƬ/", true},
        ReadingPair{"GbkXiaoshuo", "/小说/", "/С˵/", true},
        ReadingPair{"GbkXitong", "/系统/", "/ϵͳ/", true},
        ReadingPair{"GbkXuexi", "/学习/", "/ѧϰ/", true},
        ReadingPair{"GbkXiaopin", "/小品/", "/СƷ/", true},
        ReadingPair{"GbkBetweenLetters", "abc目录def", "abcĿ¼def", true},
        // A Greek or Cyrillic letter alone, or glued to Latin: one GBK hanzi.
        ReadingPair{"GbkWei", "/为/", "/Ϊ/", true}, ReadingPair{"GbkXing", "/星/", "/С/", true},
        ReadingPair{"GbkAfterLatin", "abc为", "abcΪ", true},
        // UTF-8 Latin, Greek and Cyrillic words.
        ReadingPair{"Cafe", "/caf茅/", "/café/", false},
        ReadingPair{"Mueller", "/M眉ller/", "/Müller/", false},
        ReadingPair{"CremeBrulee", "/Cr猫me br没l茅e/", "/Crème brûlée/", false},
        ReadingPair{"SaoPaulo", "/S茫o Paulo/", "/São Paulo/", false},
        ReadingPair{"Naive", "/na茂ve/", "/naïve/", false},
        ReadingPair{"Greek", "/螘位位畏谓喂魏维/", "/Ελληνικά/", false},
        ReadingPair{"Russian", "/袪褍褋褋泻懈泄/", "/Русский/", false},
        ReadingPair{"Spanish", "/驴Qu茅 tal?/", "/¿Qué tal?/", false},
        // UTF-8 Chinese read as GBK is common hanzi too: a sum over characters would pick it
        // for having half again as many.
        ReadingPair{"Utf8Niandu", "/2014骞村害璇句欢/", "/2014年度课件/", false},
        ReadingPair{"Utf8Shibai", "/澶辫触/", "/失败/", false}));

TEST(ReadingPlausibility, CountsRareCharactersNotASum) {
    EXPECT_EQ(countRareCharacters(""), 0U);
    EXPECT_EQ(countRareCharacters("plain ascii"), 0U);
    EXPECT_EQ(countRareCharacters("年度课件骞村害璇句欢"), 0U);
    EXPECT_EQ(countRareCharacters("Ŀ¼"), 2U);
    // As many rare characters either way in each line: twenty lines change nothing.
    std::string twenty;
    for (int k = 0; k < 20; ++k) {
        twenty += "/Ŀ¼/目录\r\n";
    }
    EXPECT_EQ(countRareCharacters(twenty), 40U);
}

TEST(ReadingPlausibility, LettersGluedToAnotherScriptOrGreekAndCyrillicAloneAreRare) {
    EXPECT_EQ(countRareCharacters("/é/"), 0U);
    EXPECT_EQ(countRareCharacters("aéb"), 0U);
    EXPECT_EQ(countRareCharacters("λéλ"), 3U);
    EXPECT_EQ(countRareCharacters("λλ"), 0U);
    EXPECT_EQ(countRareCharacters("жλ"), 2U);
    EXPECT_EQ(countRareCharacters("aλλ"), 1U);
    EXPECT_EQ(countRareCharacters("/λ/"), 1U);
    EXPECT_EQ(countRareCharacters("中ж中"), 1U);
    EXPECT_EQ(countRareCharacters("Война и мир"), 1U);
    EXPECT_EQ(countRareCharacters("目录"), 0U);
}

} // namespace
