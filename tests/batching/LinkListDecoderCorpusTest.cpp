// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Mark-less files that two encodings could both claim: link lists built here, read whole, with
// and without one damaged byte.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "LinkListReadings.h"
#include "batching/LinkListDecoder.h"

namespace {

using batching::TextEncoding;

const std::string kFffd = "\xEF\xBF\xBD";

// A word as the file holds it and as the box must show it.
struct Word {
    const char* name;
    std::string bytes;
    std::string text;
};

// Three links, the word in the second; `lineBreak` between and after them.
std::string listOf(const std::string& word, const std::string& lineBreak) {
    return "http://example.com/a/1.zip" + lineBreak + "http://example.com/" + word + "/2.zip" +
           lineBreak + "ed2k://|file|3.zip|1024|0123456789ABCDEF0123456789ABCDEF|/" + lineBreak;
}

// The byte the damaged files have overwritten by FF: the 'x' of example in line 2, readable in
// neither UTF-8 nor the code page.
std::string damaged(std::string list, const std::string& with) {
    const std::size_t line2 = list.find('\n') + 1;
    list.replace(list.find('x', line2), 1, with);
    return list;
}

struct CorpusCase {
    std::string name;
    std::string bytes;
    TextEncoding encoding;
    std::string text; // with CR LF breaks
    std::size_t replacements;
    std::size_t firstReplacedLine;
};

void PrintTo(const CorpusCase& c, std::ostream* os) {
    *os << c.name;
}

const std::vector<Word> kUtf8Chinese = {
    {"Utf8Dianying", "电影/第01集", "电影/第01集"},
    {"Utf8Xiazai", "下载/链接列表", "下载/链接列表"},
};
const std::vector<Word> kGbkChinese = {
    {"GbkDianying", "\xB5\xE7\xD3\xB0/\xB5\xDA\x30\x31\xBC\xAF", "电影/第01集"},
    {"GbkXiazai", "\xCF\xC2\xD4\xD8", "下载"},
};
// Only a short GBK folder name, and it is valid UTF-8 too.
const std::vector<Word> kGbkAlsoUtf8 = {
    {"GbkMulu", "\xC4\xBF\xC2\xBC", "目录"},     {"GbkTupian", "\xCD\xBC\xC6\xAC", "图片"},
    {"GbkXiaoshuo", "\xD0\xA1\xCB\xB5", "小说"}, {"GbkXitong", "\xCF\xB5\xCD\xB3", "系统"},
    {"GbkXuexi", "\xD1\xA7\xCF\xB0", "学习"},    {"GbkXiaopin", "\xD0\xA1\xC6\xB7", "小品"},
};
// UTF-8 words that are valid GBK too.
const std::vector<Word> kUtf8AlsoGbk = {
    {"Utf8Cafe", "café", "café"},
    {"Utf8Mueller", "Müller", "Müller"},
    {"Utf8CremeBrulee", "Crème brûlée", "Crème brûlée"},
    {"Utf8SaoPaulo", "São Paulo", "São Paulo"},
    {"Utf8Naive", "naïve", "naïve"},
    {"Utf8Greek", "Ελληνικά", "Ελληνικά"},
    {"Utf8Russian", "Русский", "Русский"},
};

std::vector<CorpusCase> corpus() {
    std::vector<CorpusCase> cases;
    const auto add = [&cases](const std::vector<Word>& words, TextEncoding encoding) {
        for (const Word& word : words) {
            const std::string bytes = listOf(word.bytes, "\r\n");
            const std::string text = listOf(word.text, "\r\n");
            cases.push_back({word.name, bytes, encoding, text, 0, 0});
            cases.push_back({std::string(word.name) + "Damaged", damaged(bytes, "\xFF"), encoding,
                             damaged(text, kFffd), 1, 2});
        }
    };
    add(kUtf8Chinese, TextEncoding::Utf8);
    add(kGbkChinese, TextEncoding::AnsiCodePage);
    add(kGbkAlsoUtf8, TextEncoding::AnsiCodePage);
    add(kUtf8AlsoGbk, TextEncoding::Utf8);
    // Cut inside its last character: the two bytes left of 集 are one place.
    const std::string whole = "http://example.com/电影/第01集";
    cases.push_back({"Utf8CutInLastCharacter", "a\r\n" + whole.substr(0, whole.size() - 1),
                     TextEncoding::Utf8, "a\r\n" + whole.substr(0, whole.size() - 3) + kFffd, 1,
                     2});
    return cases;
}

class LinkListDecoderCorpus : public testing::TestWithParam<CorpusCase> {};

TEST_P(LinkListDecoderCorpus, ReadsTheLikelyEncodingAndCountsTheReplacements) {
    const CorpusCase& c = GetParam();
    const batching::DecodedLinkList decoded = batching::readLinkList(c.bytes, "CP936");
    EXPECT_EQ(decoded.encoding, c.encoding);
    EXPECT_EQ(decoded.text, c.text);
    EXPECT_EQ(decoded.replacements, c.replacements);
    EXPECT_EQ(decoded.firstReplacedLine, c.firstReplacedLine);
    EXPECT_EQ(batching::detectEncoding(c.bytes, "CP936"), c.encoding);
    EXPECT_EQ(batching::decodeLinkList(c.bytes, "CP936"), c.text);
}

TEST_P(LinkListDecoderCorpus, LineFeedsAloneGiveTheSameLines) {
    const CorpusCase& c = GetParam();
    std::string lineFeeds = c.bytes;
    for (std::size_t at = lineFeeds.find("\r\n"); at != std::string::npos;
         at = lineFeeds.find("\r\n", at)) {
        lineFeeds.erase(at, 1);
    }
    const batching::DecodedLinkList decoded = batching::readLinkList(lineFeeds, "CP936");
    EXPECT_EQ(decoded.encoding, c.encoding);
    EXPECT_EQ(decoded.text, c.text);
    EXPECT_EQ(decoded.replacements, c.replacements);
    EXPECT_EQ(decoded.firstReplacedLine, c.firstReplacedLine);
}

INSTANTIATE_TEST_SUITE_P(Generated, LinkListDecoderCorpus, testing::ValuesIn(corpus()),
                         [](const testing::TestParamInfo<CorpusCase>& info) {
                             return info.param.name;
                         });

} // namespace
