// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Mark-less link lists by the hundred thousand, each read as one file: names made of GB2312's
// hanzi, Latin-script, Greek and Cyrillic names, and the Chinese of Debian's translators, each
// written as UTF-8 or as GBK and read back. The names are drawn from a fixed seed, so every run
// and both platforms read the same files.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "DecodingCorpus.h"
#include "batching/LinkListDecoder.h"

namespace {

using batching::TextEncoding;

// A name as each encoding writes it.
struct Name {
    std::string utf8;
    std::string gbk;
};

// How the name sits in a file: the file's bytes for a link holding it.
enum class Shape {
    AmongOtherLinks, // the second of three links
    OneLine,         // the one link, without a break
    TwentyLines,     // twenty links to the same folder
};

std::string fileOf(const std::string& name, Shape shape) {
    const auto link = [&name](int n) {
        return "http://dl.example.com/files/" + name + "/" + std::to_string(n) + ".zip";
    };
    switch (shape) {
    case Shape::AmongOtherLinks:
        return "http://dl.example.com/a/1.zip\r\n" + link(2) +
               "\r\ned2k://|file|3.zip|1024|0123456789ABCDEF0123456789ABCDEF|/\r\n";
    case Shape::OneLine:
        return link(1);
    case Shape::TwentyLines: {
        std::string file;
        for (int n = 1; n <= 20; ++n) {
            file += link(n) + "\r\n";
        }
        return file;
    }
    }
    return {};
}

// Breaks already CR LF: the text the box must show is the file's own when read as written.
std::string expectedText(const std::string& name, Shape shape) {
    return fileOf(name, shape);
}

// 100,000 names of 1 to 8 hanzi drawn evenly from GB2312's levels 1 and 2, with ASCII around
// them as folder names have it. The draws take the generator's raw output, which the standard
// fixes, so every library gives the same names.
const std::vector<Name>& hanziNames() {
    static const std::vector<Name> names = [] {
        const std::vector<corpus::Hanzi>& hanzi = corpus::gb2312Hanzi();
        const char* const before[] = {"", "", "", "2014", "HD", "abc", "v2_", "["};
        const char* const after[] = {"", "", "", "01", "HD", ".part", "_x", "]"};
        std::mt19937 random(20270102);
        std::vector<Name> all;
        for (int k = 0; k < 100000; ++k) {
            Name name{before[random() % 8], before[0]};
            name.gbk = name.utf8;
            const std::uint32_t length = 1 + random() % 8;
            for (std::uint32_t c = 0; c < length; ++c) {
                const corpus::Hanzi& one = hanzi[random() % hanzi.size()];
                name.utf8 += one.utf8;
                name.gbk += one.gbk;
            }
            const char* const tail = after[random() % 8];
            name.utf8 += tail;
            name.gbk += tail;
            all.push_back(std::move(name));
        }
        return all;
    }();
    return names;
}

// Names with accents of French, German, Spanish, Portuguese, Czech, Polish and the Nordic
// languages, and Greek and Russian names, in UTF-8.
const std::vector<Name>& latinGreekCyrillicNames() {
    static const std::vector<Name> names = [] {
        const char* const words[] = {
            // French
            "Café",
            "Crème brûlée",
            "Hélène",
            "François",
            "Noël",
            "Zoë",
            "Chloé",
            "Éric",
            "Jérôme",
            "Benoît",
            "Gaëlle",
            "Août",
            "Fête",
            "Élysée",
            "Cœur",
            "Où est-il",
            "Voyage à Paris",
            "Déjà vu",
            "Les Misérables",
            "Amélie",
            "Père Lachaise",
            // German
            "Müller",
            "Schröder",
            "Größe",
            "Straße",
            "Jürgen",
            "Bärbel",
            "Über uns",
            "Köln",
            "München",
            "Düsseldorf",
            "Fußball",
            "Mädchen",
            "Grüße",
            "Äpfel",
            "Österreich",
            // Spanish
            "España",
            "Niño",
            "Señor Pérez",
            "José",
            "María",
            "Canción",
            "Málaga",
            "Córdoba",
            "Años",
            "Peña",
            "Ibáñez",
            "Jesús",
            "Ángel",
            "Información",
            "¿Qué tal?",
            // Portuguese
            "São Paulo",
            "João",
            "Conceição",
            "Açores",
            "Coração",
            "Lições",
            "Brasília",
            "Pão de Açúcar",
            "Guimarães",
            "Avó",
            "Você",
            "Irmãos",
            // Czech
            "Dvořák",
            "Janáček",
            "Čapek",
            "Růžena",
            "Brno město",
            "Plzeň",
            "Ostrava přednášky",
            "Žižkov",
            "Kateřina",
            "Jiří",
            "Děčín",
            "Ústí nad Labem",
            "Šťastný",
            "Hořejší",
            // Polish
            "Łódź",
            "Kraków",
            "Gdańsk",
            "Wrocław",
            "Poznań",
            "Małgorzata",
            "Żółć",
            "Szczęście",
            "Michał",
            "Józef",
            "Wałęsa",
            "Świętokrzyskie",
            "Ząbki",
            "Częstochowa",
            "Bielsko-Biała",
            // Nordic
            "Ångström",
            "Åse",
            "Bjørn",
            "Søren",
            "Ærø",
            "Tromsø",
            "Göteborg",
            "Malmö",
            "Jönköping",
            "Þórsmörk",
            "Reykjavík",
            "Sigurður",
            "Æsir",
            "Blåbærsyltetøy",
            "Hämeenlinna",
            "Jyväskylä",
            "Øresund",
            // Greek
            "Ελληνικά",
            "Αθήνα",
            "Θεσσαλονίκη",
            "Σωκράτης",
            "Ηράκλειο",
            "Ελλάδα",
            "Πλάτων",
            "Ὀδυσσεύς",
            "Αριστοτέλης",
            "Κρήτη",
            "Μουσική",
            "Φωτογραφίες",
            "Ευχαριστώ",
            "Ρόδος",
            // Russian and its neighbours
            "Русский",
            "Москва",
            "Санкт-Петербург",
            "Война и мир",
            "Маша и Медведь",
            "Пушкин",
            "Достоевский",
            "Фильмы",
            "Музыка",
            "Ёлка",
            "Київ",
            "Україна",
            "Беларусь",
            "Чайковский",
            "Щука",
            "Юрий",
            "Съёмка",
            "Новосибирск",
            "София",
        };
        std::vector<Name> all;
        for (const char* const word : words) {
            all.push_back({word, ""});
        }
        return all;
    }();
    return names;
}

const std::vector<Name>& translatorsChinese() {
    static const std::vector<Name> names = [] {
        std::vector<Name> all;
        for (const corpus::TranslatedLine& line : corpus::translatedLines()) {
            all.push_back({line.utf8, line.gbk});
        }
        return all;
    }();
    return names;
}

// A GBK name whose bytes are also UTF-8 with nothing rare in that reading reads as UTF-8: the
// two are truly ambiguous (GBK 莽 is UTF-8 ç), and UTF-8 wins every tie. Nearly all are one
// hanzi alone, read as one Latin letter. These are all that the generated names hold, in their
// order, each with its UTF-8 reading.
const std::vector<std::pair<std::string, std::string>> kGbkReadAsUtf8 = {
    {"abc女", "abcŮ"},
    {"abc蘑01", "abcĢ01"},
    {"[谩.part", "[á.part"},
    {"abc莫挪", "abcĪŲ"},
    {"莽.part", "ç.part"},
    {"猫", "è"},
    {"谩_x", "á_x"},
    {"暮", "ĺ"},
    {"HD木_x", "HDľ_x"},
    {"枚.part", "ö.part"},
    {"暮HD", "ĺHD"},
    {"驴]", "¿]"},
    {"呕HD", "ŻHD"},
    {"女]", "Ů]"},
    {"v2_钮", "v2_ť"},
    {"v2_陋", "v2_ª"},
    {"2014寞01", "2014į01"},
    {"毛.part", "ë.part"},
    {"芒HD", "âHD"},
    {"霉", "ù"},
    {"挪_x", "Ų_x"},
    {"v2_每_x", "v2_ÿ_x"},
    {"藕", "ź"},
    {"2014茫", "2014ã"},
    {"募.part", "ļ.part"},
    {"v2_疟.part", "v2_ű.part"},
    {"沤_x", "Ž_x"},
    {"v2_镁.part", "v2_þ.part"},
    {"募.part", "ļ.part"},
    {"2014幕", "2014Ļ"},
    {"HD每", "HDÿ"},
    {"HD煤.part", "HDú.part"},
    {"陋", "ª"},
    {"矛", "ì"},
    {"谩_x", "á_x"},
    {"HD谋_x", "HDı_x"},
    {"芒]", "â]"},
    {"莽", "ç"},
    {"HD寞]", "HDį]"},
    {"[拧", "[š"},
    {"v2_貌", "v2_ò"},
    {"茂", "ï"},
    {"毛HD", "ëHD"},
    {"v2_煤01", "v2_ú01"},
    {"v2_寞]", "v2_į]"},
    {"abc盲", "abcä"},
    {"谩", "á"},
    {"谩", "á"},
    {"蘑.part", "Ģ.part"},
    {"HD奴", "HDū"},
    {"陌", "İ"},
    {"莫]", "Ī]"},
    {"玫_x", "õ_x"},
    {"HD藕.part", "HDź.part"},
    {"HD谋01", "HDı01"},
    {"钮.part", "ť.part"},
    {"酶.part", "ø.part"},
    {"v2_莫01", "v2_Ī01"},
    {"HD牛_x", "HDţ_x"},
    {"莽", "ç"},
    {"2014暖", "2014ů"},
    {"2014驴", "2014¿"},
    {"[谩", "[á"},
    {"v2_潞", "v2_º"},
    {"v2_陋", "v2_ª"},
    {"媒]", "ý]"},
    {"慕HD", "ĽHD"},
    {"abc牛01", "abcţ01"},
    {"abc偶01", "abcż01"},
    {"HD亩", "HDĶ"},
    {"2014眉]", "2014ü]"},
    {"懦", "ų"},
    {"abc牛]", "abcţ]"},
    {"abc泞HD", "abcŢHD"},
    {"呕_x", "Ż_x"},
    {"abc每_x", "abcÿ_x"},
    {"隆01", "¡01"},
    {"abc姆_x", "abcķ_x"},
    {"2014幕HD", "2014ĻHD"},
    {"貌", "ò"},
    {"HD模", "HDģ"},
    {"鸥", "Ÿ"},
    {"藕]", "ź]"},
    {"泞]", "Ţ]"},
    {"牛]", "ţ]"},
    {"亩", "Ķ"},
    {"2014冒", "2014ð"},
    {"abc猫]", "abcè]"},
    {"abc贸HD", "abcóHD"},
    {"藕.part", "ź.part"},
    {"帽", "ñ"},
    {"abc牛]", "abcţ]"},
    {"2014啪]", "2014ž]"},
    {"HD盲", "HDä"},
    {"HD女HD", "HDŮHD"},
    {"2014钮_x", "2014ť_x"},
    {"2014漠_x", "2014Į_x"},
    {"2014模", "2014ģ"},
    {"2014沤", "2014Ž"},
    {"2014蘑_x", "2014Ģ_x"},
    {"HD藕", "HDź"},
    {"abc没_x", "abcû_x"},
    {"募", "ļ"},
    {"v2_么HD", "v2_ôHD"},
    {"2014芒", "2014â"},
    {"abc慕.part", "abcĽ.part"},
    {"HD眉HD", "HDüHD"},
    {"HD酶]", "HDø]"},
    {"abc钮.part", "abcť.part"},
    {"abc漠", "abcĮ"},
    {"2014姆", "2014ķ"},
    {"萎喂", "ήι"},
    {"钮]", "ť]"},
    {"霉", "ù"},
    {"沤]", "Ž]"},
    {"abc芒_x", "abcâ_x"},
    {"挪01", "Ų01"},
    {"姆HD", "ķHD"},
    {"[募HD", "[ļHD"},
    {"[沤_x", "[Ž_x"},
    {"v2_疟HD", "v2_űHD"},
    {"暮01", "ĺ01"},
    {"2014寞]", "2014į]"},
    {"钮", "ť"},
    {"女01", "Ů01"},
    {"蘑_x", "Ģ_x"},
    {"HD卯", "HDî"},
    {"莽]", "ç]"},
    {"2014扭]", "2014Ť]"},
    {"v2_潞", "v2_º"},
    {"2014没", "2014û"},
    {"2014女_x", "2014Ů_x"},
    {"2014蘑", "2014Ģ"},
    {"谩01", "á01"},
    {"矛.part", "ì.part"},
    {"暮HD", "ĺHD"},
    {"[姆", "[ķ"},
    {"2014陋]", "2014ª]"},
    {"abc茂.part", "abcï.part"},
};

struct Property {
    const char* name;
    const std::vector<Name>& (*names)();
    bool asGbk;
    Shape shape;
    // The names read otherwise, as UTF-8 text: those expected, and at most this many in a
    // hundred thousand.
    const std::vector<std::pair<std::string, std::string>>* listed;
    std::size_t mostInAHundredThousand;
};

void PrintTo(const Property& p, std::ostream* os) {
    *os << p.name;
}

class DecodingCorpus : public testing::TestWithParam<Property> {};

const std::vector<std::pair<std::string, std::string>> kNone;

TEST_P(DecodingCorpus, ReadsEachFileAsItWasWritten) {
    const Property& p = GetParam();
    std::size_t files = 0;
    std::vector<std::pair<std::string, std::string>> misread;
    for (const Name& name : p.names()) {
        const std::string& written = p.asGbk ? name.gbk : name.utf8;
        if (written.empty()) {
            continue; // GBK lacks one of its characters
        }
        ++files;
        const batching::DecodedLinkList read =
            batching::readLinkList(fileOf(written, p.shape), "CP936");
        if (read.text != expectedText(name.utf8, p.shape)) {
            const batching::DecodedLinkList alone = batching::readLinkList(written, "CP936");
            misread.emplace_back(name.utf8, alone.text);
        }
    }
    ASSERT_GT(files, 0U);
    std::string shown;
    for (const auto& [name, reading] : misread) {
        shown += "    {\"" + name + "\", \"" + reading + "\"},\n";
    }
    EXPECT_LE(misread.size() * 100000, p.mostInAHundredThousand * files)
        << misread.size() << " of " << files << " misread";
    EXPECT_EQ(misread, *p.listed) << misread.size() << " of " << files << " misread:\n" << shown;
}

INSTANTIATE_TEST_SUITE_P(
    Names, DecodingCorpus,
    testing::Values(
        // UTF-8 Chinese is never taken for GBK, however short and however often repeated.
        Property{"HanziUtf8AmongOtherLinks", hanziNames, false, Shape::AmongOtherLinks, &kNone, 0},
        Property{"HanziUtf8OneLine", hanziNames, false, Shape::OneLine, &kNone, 0},
        Property{"HanziUtf8TwentyLines", hanziNames, false, Shape::TwentyLines, &kNone, 0},
        // GBK is, but for the few names whose bytes are plain UTF-8 letters too.
        Property{"HanziGbkAmongOtherLinks", hanziNames, true, Shape::AmongOtherLinks,
                 &kGbkReadAsUtf8, 200},
        Property{"HanziGbkOneLine", hanziNames, true, Shape::OneLine, &kGbkReadAsUtf8, 200},
        Property{"HanziGbkTwentyLines", hanziNames, true, Shape::TwentyLines, &kGbkReadAsUtf8, 200},
        Property{"LatinGreekCyrillicUtf8AmongOtherLinks", latinGreekCyrillicNames, false,
                 Shape::AmongOtherLinks, &kNone, 0},
        Property{"LatinGreekCyrillicUtf8OneLine", latinGreekCyrillicNames, false, Shape::OneLine,
                 &kNone, 0},
        Property{"LatinGreekCyrillicUtf8TwentyLines", latinGreekCyrillicNames, false,
                 Shape::TwentyLines, &kNone, 0},
        // Chinese as people write it: the lines of a translation catalogue.
        Property{"TranslatorsUtf8", translatorsChinese, false, Shape::OneLine, &kNone, 0},
        Property{"TranslatorsGbk", translatorsChinese, true, Shape::OneLine, &kNone, 0}),
    [](const testing::TestParamInfo<Property>& info) { return std::string(info.param.name); });

} // namespace
