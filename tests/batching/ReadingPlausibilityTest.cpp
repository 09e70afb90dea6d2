// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "detail/ReadingPlausibility.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using batching::detail::characterWeight;
using batching::detail::readingPlausibility;
using batching::detail::Script;

struct WeightCase {
    char32_t character;
    int weight;
    Script script;
};

void PrintTo(const WeightCase& c, std::ostream* os) {
    *os << "U+" << std::hex << static_cast<unsigned long>(c.character);
}

class CharacterWeights : public testing::TestWithParam<WeightCase> {};

TEST_P(CharacterWeights, FollowTheTable) {
    const auto weight = characterWeight(GetParam().character);
    EXPECT_EQ(weight.weight, GetParam().weight);
    EXPECT_EQ(weight.script, GetParam().script);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CharacterWeights,
    testing::Values(WeightCase{U'a', 0, Script::Other},       // ASCII
                    WeightCase{U'的', 3, Script::Other},      // GB2312 level 1, B5C4
                    WeightCase{U'啊', 3, Script::Other},      // level 1, B0A1
                    WeightCase{U'座', 3, Script::Other},      // level 1, D7F9, last
                    WeightCase{U'亍', 2, Script::Other},      // level 2, D8A1
                    WeightCase{U'齄', 2, Script::Other},      // level 2, F7FE, last
                    WeightCase{U'丂', -2, Script::Other},     // GBK extension, 8140
                    WeightCase{U'螘', -2, Script::Other},     // GBK extension, CE95
                    WeightCase{U'，', 2, Script::Other},      // full-width comma
                    WeightCase{U'、', 2, Script::Other},      // ideographic comma
                    WeightCase{U'《', 2, Script::Other},      // title mark
                    WeightCase{U'é', 1, Script::Latin},       // Latin-1 letter
                    WeightCase{U'Ŀ', 1, Script::Latin},       // Latin Extended-A
                    WeightCase{U'×', -2, Script::Other},      // a sign among Latin-1 letters
                    WeightCase{U'¼', -2, Script::Other},      // fraction
                    WeightCase{U'\u0085', -4, Script::Other}, // C1 control
                    WeightCase{U'Ƭ', -2, Script::Other},      // Latin Extended-B
                    WeightCase{U'ɐ', -2, Script::Other},      // IPA
                    WeightCase{U'˵', -2, Script::Other},      // modifier letter
                    WeightCase{U'λ', 1, Script::Greek},       // Greek letter
                    WeightCase{U'ά', 1, Script::Greek},       // with tonos
                    WeightCase{U'ϰ', -2, Script::Other},      // Greek kappa symbol
                    WeightCase{U'ͼ', -2, Script::Other},      // archaic Greek
                    WeightCase{U'Ж', 1, Script::Cyrillic},    // Cyrillic letter
                    WeightCase{U'ё', 1, Script::Cyrillic},    // Cyrillic letter
                    WeightCase{U'ѧ', -2, Script::Other},      // archaic Cyrillic
                    WeightCase{U'⅓', -2, Script::Other},      // number form
                    WeightCase{U'\uE000', -4, Script::Other}, // private use
                    WeightCase{U'\uFFFD', -4, Script::Other}, // replacement character
                    WeightCase{U'☃', -1, Script::Other}));    // any other symbol

// The two readings of one file: the first is the one that must score higher.
struct ReadingPair {
    const char* name;
    std::string likely;
    std::string unlikely;
};

void PrintTo(const ReadingPair& c, std::ostream* os) {
    *os << c.name;
}

class Readings : public testing::TestWithParam<ReadingPair> {};

TEST_P(Readings, TheLikelyOneScoresHigher) {
    EXPECT_GT(readingPlausibility(GetParam().likely), readingPlausibility(GetParam().unlikely));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Readings,
    testing::Values(
        // GBK folder names that are also UTF-8, each against its UTF-8 reading.
        ReadingPair{"GbkMulu", "D:/目录/a.zip", "D:/Ŀ¼/a.zip"},
        ReadingPair{"GbkTupian", "/图片/", "/ͼƬ/"}, ReadingPair{"GbkXiaoshuo", "/小说/", "/С˵/"},
        ReadingPair{"GbkXitong", "/系统/", "/ϵͳ/"}, ReadingPair{"GbkXuexi", "/学习/", "/ѧϰ/"},
        ReadingPair{"GbkXiaopin", "/小品/", "/СƷ/"},
        ReadingPair{"GbkBetweenLetters", "abc目录def", "abcĿ¼def"},
        // UTF-8 Latin, Greek and Cyrillic words, each against its GBK reading.
        ReadingPair{"Cafe", "/café/", "/caf茅/"}, ReadingPair{"Mueller", "/Müller/", "/M眉ller/"},
        ReadingPair{"CremeBrulee", "/Crème brûlée/", "/Cr猫me br没l茅e/"},
        ReadingPair{"SaoPaulo", "/São Paulo/", "/S茫o Paulo/"},
        ReadingPair{"Naive", "/naïve/", "/na茂ve/"},
        ReadingPair{"Greek", "/Ελληνικά/", "/螘位位畏谓喂魏维/"},
        ReadingPair{"Russian", "/Русский/", "/袪褍褋褋泻懈泄/"}));

TEST(ReadingPlausibility, LettersGainNextToTheirOwnScriptOnly) {
    // Alone, between ASCII letters, and between letters of another script.
    EXPECT_EQ(readingPlausibility("/é/"), 1);
    EXPECT_EQ(readingPlausibility("aéb"), 1 + 3 + 3);
    EXPECT_EQ(readingPlausibility("λéλ"), 1 + 1 + 1);
    EXPECT_EQ(readingPlausibility("λλ"), (1 + 3) * 2);
    EXPECT_EQ(readingPlausibility("жλ"), 1 + 1);
    // Hanzi get no such gain; ASCII adds nothing.
    EXPECT_EQ(readingPlausibility("目录"), 3 + 3);
    EXPECT_EQ(readingPlausibility("plain ascii"), 0);
    EXPECT_EQ(readingPlausibility(""), 0);
}

} // namespace
