// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "batching/ListCommands.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "batching/LineRule.h"

namespace {

using namespace std::string_literals;

// Tests three commands that work on pasted text: extracting links, removing duplicate lines and
// removing blank lines. Each command returns an optional text, where no value means the input
// stands as it was, so the checks fall back to the input through value_or. Small cases sit in
// tables that GoogleTest feeds to parameterised fixtures. The property tests at the end build
// seeded random lists together with the expected result and compare the commands against that. The
// helpers here read a result back as lines and check which breaks it holds.
std::vector<std::string> linesOf(std::string_view text) {
    const batching::TextLines lines(text);
    std::vector<std::string> result;
    for (std::size_t i = 0; i < lines.count(); ++i) {
        result.emplace_back(lines.line(i));
    }
    return result;
}

// Each LF needs a CR before it and each CR an LF after it, so "a\r\n" passes while "a\n", "a\r"
// and "a\n\r" fail. Text without breaks passes, the empty text included.
bool hasOnlyCrLfBreaks(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\n' && (at == 0 || text[at - 1] != '\r')) {
            return false;
        }
        // The end test comes first, so a CR as the last byte fails without reading past the view.
        if (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n')) {
            return false;
        }
    }
    return true;
}

// The empty test must stay in front, because back() on an empty view is undefined. A lone CR or LF
// counts as a break here, since inputs may end in either.
bool endsWithBreak(std::string_view text) {
    return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

// ---- 提取链接: the rule, as a table of what users paste

struct LinkCase {
    // Becomes the last part of the test's name, so it must be unique within its table and hold
    // only letters, digits and underscores, as GoogleTest demands.
    const char* name;
    // A std::string rather than a C string, so that a case can carry a NUL byte.
    std::string text;
    // In text order, with repeats kept and &amp; already turned into &. An empty list says that
    // the command must leave the text alone.
    std::vector<std::string> links; // as 提取链接 writes them
};

// GoogleTest finds this overload through the argument's type and uses it in failure messages;
// without it the struct would be dumped as raw bytes.
void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name;
}

class LinkRule : public testing::TestWithParam<LinkCase> {};

// Checks count, content and order. How the written text breaks its lines is left to the Extraction
// cases, as linesOf accepts lone breaks too.
TEST_P(LinkRule, FindsTheseLinksInOrder) {
    const LinkCase& c = GetParam();
    const batching::LinkExtraction extraction = batching::extractLinks(c.text);
    EXPECT_EQ(extraction.linksFound, c.links.size());
    // An unchanged text means that the input already is the list of links, so its own lines are
    // then the ones to compare.
    const std::string written = extraction.text.value_or(c.text);
    // With no links expected both sides are empty vectors and this passes by itself; the unchanged
    // input would otherwise be compared as if its lines were links. The check on changed() below
    // does the work in that case.
    EXPECT_EQ(c.links.empty() ? std::vector<std::string>{} : linesOf(written), c.links);
    if (c.links.empty()) {
        EXPECT_FALSE(extraction.changed());
    }
}

std::string caseName(const testing::TestParamInfo<LinkCase>& info) {
    return info.param.name;
}

// 32 hex digits, spliced into the ed2k cases. It is a std::string so that + can join it to the
// literals around it.
const std::string kHash = "0123456789ABCDEF0123456789ABCDEF";

INSTANTIATE_TEST_SUITE_P(
    ForumPosts, LinkRule,
    testing::Values(
        LinkCase{"FullWidthColonAndCommaAround",
                 "下载地址：http://pan.example.com/s/1AbCdE，提取码：8x7k。",
                 {"http://pan.example.com/s/1AbCdE"}},
        LinkCase{"HanziInsideTheLinkStay",
                 "第一集：http://example.com/电影/第01集.mkv；第二集：http://example.com/电影/"
                 "第02集.mkv！",
                 {"http://example.com/电影/第01集.mkv", "http://example.com/电影/第02集.mkv"}},
        LinkCase{"HanziRightBeforeTheScheme",
                 "下载https://example.com/a.zip 谢谢",
                 {"https://example.com/a.zip"}},
        LinkCase{"FullWidthParentheses",
                 "（备用链接https://mirror.example.org/file.rar）谢谢楼主！",
                 {"https://mirror.example.org/file.rar"}},
        LinkCase{"CornerBrackets",
                 "链接「magnet:?xt=urn:btih:0123456789ABCDEF0123456789ABCDEF01234567&dn=某某电影」"
                 "『http://example.com/b』【http://example.com/c】《http://example.com/d》",
                 {"magnet:?xt=urn:btih:0123456789ABCDEF0123456789ABCDEF01234567&dn=某某电影",
                  "http://example.com/b", "http://example.com/c", "http://example.com/d"}},
        LinkCase{"CurlyQuotesAndEllipsis",
                 "楼主说“http://example.com/a.zip”已经失效了…",
                 {"http://example.com/a.zip"}},
        LinkCase{"DashAndEllipsisStuckToTheLink",
                 "地址http://example.com/x.iso——转自论坛\nhttp://example.com/y.iso……",
                 {"http://example.com/x.iso", "http://example.com/y.iso"}},
        LinkCase{"EnumerationComma",
                 "http://a.example.com/1.zip、http://a.example.com/2.zip",
                 {"http://a.example.com/1.zip", "http://a.example.com/2.zip"}},
        LinkCase{"AsciiCommasJoinSeveral",
                 "分卷：http://a.example.com/1.part1.rar,http://a.example.com/1.part2.rar;"
                 "ftp://a.example.com/1.part3.rar",
                 {"http://a.example.com/1.part1.rar", "http://a.example.com/1.part2.rar",
                  "ftp://a.example.com/1.part3.rar"}},
        LinkCase{"CommaInsideALinkStays",
                 "http://example.com/a,b/c?x=1,2 完",
                 {"http://example.com/a,b/c?x=1,2"}},
        LinkCase{
            "ForumTags",
            "[url=http://example.com/a.zip]点击下载[/url] [url]https://example.com/b.zip[/"
            "url][img]http://example.com/c.jpg[/img]",
            {"http://example.com/a.zip", "https://example.com/b.zip", "http://example.com/c.jpg"}},
        LinkCase{"Ed2kNameWithSpacesAndChineseAfter",
                 "ed2k://|file|[中文名称] 某某电影 第1集.mkv|734003200|" + kHash + "|/下一集见楼下",
                 {"ed2k://|file|[中文名称] 某某电影 第1集.mkv|734003200|" + kHash + "|/"}},
        LinkCase{"Ed2kNameWithFullWidthPunctuation",
                 "资源：ed2k://|file|电影（国语），高清！.mkv|1024|" + kHash + "|/。",
                 {"ed2k://|file|电影（国语），高清！.mkv|1024|" + kHash + "|/"}}),
    caseName);

// Pins that &amp; is undone exactly once: "a=1&amp;amp;b" gives "a=1&amp;b", not "a=1&b". Other
// entities, and &amp without its semicolon, keep their bytes. A link found in both the attribute
// and the tag's text is listed twice, because extraction removes no repeats.
INSTANTIATE_TEST_SUITE_P(
    HtmlSource, LinkRule,
    testing::Values(
        LinkCase{"AmpEntityInAnAttribute",
                 R"(<a href="http://example.com/get?id=1&amp;type=zip&amp;n=2">下载</a>)",
                 {"http://example.com/get?id=1&type=zip&n=2"}},
        LinkCase{
            "AttributeAndTextGiveTheLinkTwice",
            "<a href='ftp://files.example.com/pub/a.iso'>ftp://files.example.com/pub/a.iso</a>",
            {"ftp://files.example.com/pub/a.iso", "ftp://files.example.com/pub/a.iso"}},
        LinkCase{"SelfClosingTag",
                 R"(<img src="https://example.com/a.jpg"/><br>)",
                 {"https://example.com/a.jpg"}},
        LinkCase{"OnlyOneEntityUndone",
                 R"(<a href="http://example.com/?a=1&amp;amp;b">)",
                 {"http://example.com/?a=1&amp;b"}},
        LinkCase{"OtherEntitiesStay",
                 "<p>http://example.com/?a=1&lt;2&amp</p>",
                 {"http://example.com/?a=1&lt;2&amp"}}),
    caseName);

// Colons in times and after names must not start a link. Trailing = signs belong to the link and
// must survive the trimming of end punctuation, while the closing parenthesis after "&abc" has no
// partner inside the link and goes.
INSTANTIATE_TEST_SUITE_P(
    ChatLogs, LinkRule,
    testing::Values(
        LinkCase{"TimestampsAreNoLinks",
                 "[2026-12-31 23:59:01] 小王: 新年快乐 http://example.com/hny.mp4\r\n"
                 "[2026-12-31 23:59:30] 小李: 收到!\r\n",
                 {"http://example.com/hny.mp4"}},
        LinkCase{"ThunderKeepsItsPadding",
                 "12:30 <张三> thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vYS56aXBaWg== 速度快",
                 {"thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vYS56aXBaWg=="}},
        LinkCase{"QqdlOnTheNextLine",
                 "张三 14:02:11\r\n看这个qqdl://aHR0cDovL2V4YW1wbGUuY29tL2EuemlwIHRlc3Q=\r\n",
                 {"qqdl://aHR0cDovL2V4YW1wbGUuY29tL2EuemlwIHRlc3Q="}},
        LinkCase{"FlashgetInParentheses",
                 "(flashget://W0ZMQVNIR0VUXWh0dHA6Ly9leGFtcGxlLmNvbS9hLnppcFtGTEFTSEdFVF0=&abc)",
                 {"flashget://W0ZMQVNIR0VUXWh0dHA6Ly9leGFtcGxlLmNvbS9hLnppcFtGTEFTSEdFVF0=&abc"}}),
    caseName);

// The eight schemes match in any case, yet the output keeps the case as typed. The Mixed row also
// has a space in "a b.txt", which survives only if "|File|" is recognised in any case too.
INSTANTIATE_TEST_SUITE_P(
    EachSchemeInAnyCase, LinkRule,
    testing::Values(LinkCase{"Upper",
                             "HTTP://EXAMPLE.COM/A HTTPS://EXAMPLE.COM/B FTP://EXAMPLE.COM/C "
                             "ED2K://|FILE|A.TXT|1|" +
                                 kHash +
                                 "|/ MAGNET:?XT=URN:BTIH:ABC THUNDER://QUJD FLASHGET://QUJD "
                                 "QQDL://QUJD",
                             {"HTTP://EXAMPLE.COM/A", "HTTPS://EXAMPLE.COM/B",
                              "FTP://EXAMPLE.COM/C", "ED2K://|FILE|A.TXT|1|" + kHash + "|/",
                              "MAGNET:?XT=URN:BTIH:ABC", "THUNDER://QUJD", "FLASHGET://QUJD",
                              "QQDL://QUJD"}},
                    LinkCase{"Mixed",
                             "Http://a.example/ hTTpS://b.example/ Ftp://c.example/ "
                             "Ed2k://|File|a b.txt|1|" +
                                 kHash +
                                 "|/ Magnet:?xt=urn:btih:abc Thunder://QUJD FlashGet://QUJD "
                                 "QqDl://QUJD",
                             {"Http://a.example/", "hTTpS://b.example/", "Ftp://c.example/",
                              "Ed2k://|File|a b.txt|1|" + kHash + "|/", "Magnet:?xt=urn:btih:abc",
                              "Thunder://QUJD", "FlashGet://QUJD", "QqDl://QUJD"}}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    EndRules, LinkRule,
    testing::Values(
        LinkCase{"TrailingAsciiPunctuation",
                 "See http://example.com/a.zip. Or http://example.com/b?x=1!? "
                 "http://example.com/c: http://example.com/d.zip;, end",
                 {"http://example.com/a.zip", "http://example.com/b?x=1", "http://example.com/c",
                  "http://example.com/d.zip"}},
        // NEL (U+0085) and the other C1 controls end a link as the C0 ones do.
        LinkCase{"ControlCharactersEndIt",
                 "http://example.com/a\x01"
                 "b http://example.com/c\xC2\x85"
                 "d "
                 "http://example.com/e\xC2\x90"
                 "f",
                 {"http://example.com/a", "http://example.com/c", "http://example.com/e"}},
        LinkCase{"BalancedParenthesesStay",
                 "(see http://example.com/a_(b).html) http://example.com/wiki/Foo_(bar)",
                 {"http://example.com/a_(b).html", "http://example.com/wiki/Foo_(bar)"}},
        LinkCase{"UnbalancedParenthesesGo",
                 "(http://example.com/x). http://example.com/y))",
                 {"http://example.com/x", "http://example.com/y"}},
        LinkCase{"QuotesAndAngleBrackets",
                 "\"http://example.com/a\" 'http://example.com/b' <http://example.com/c> "
                 "`http://example.com/d`",
                 {"http://example.com/a", "http://example.com/b", "http://example.com/c",
                  "http://example.com/d"}},
        LinkCase{"WhiteSpaceOfEachKind",
                 "http://example.com/a\thttp://example.com/b\xC2\xA0http://example.com/c"
                 "\xE3\x80\x80http://example.com/d\r\nhttp://example.com/e\rhttp://example.com/f\n",
                 {"http://example.com/a", "http://example.com/b", "http://example.com/c",
                  "http://example.com/d", "http://example.com/e", "http://example.com/f"}},
        LinkCase{"NulEndsALink", "http://example.com/a\0b"s, {"http://example.com/a"}},
        LinkCase{"Ipv6HostInBrackets",
                 "镜像 http://[2001:db8::1]:8080/a.iso，",
                 {"http://[2001:db8::1]:8080/a.iso"}},
        LinkCase{"Ed2kWithFurtherParts",
                 "ed2k://|file|a b.mkv|100|" + kHash + "|h=ABCDEF|/|sources,192.0.2.1:4662|/ 后",
                 {"ed2k://|file|a b.mkv|100|" + kHash + "|h=ABCDEF|/|sources,192.0.2.1:4662|/"}},
        LinkCase{"Ed2kClosesBeforeAParenthesis",
                 "(ed2k://|file|a(1).mkv|100|" + kHash + "|/)",
                 {"ed2k://|file|a(1).mkv|100|" + kHash + "|/"}},
        LinkCase{"Ed2kServerLink",
                 "服务器：ed2k://|server|192.0.2.1|4661|/。",
                 {"ed2k://|server|192.0.2.1|4661|/"}},
        LinkCase{"Ed2kCutShortEndsAtWhiteSpace",
                 "ed2k://|file|a b.mkv|100| ed2k://|file|c.mkv|200|" + kHash + "|/",
                 {"ed2k://|file|a", "ed2k://|file|c.mkv|200|" + kHash + "|/"}},
        LinkCase{"Ed2kNameDoesNotRunOnToTheNextLine",
                 "ed2k://|file|a\r\nb.mkv|1|" + kHash + "|/",
                 {"ed2k://|file|a"}},
        LinkCase{"BytesOfAnyKindInsideALinkStay",
                 "http://example.com/🎬/\xD6\xD0\xCE\xC4.mkv http://example.com/\xFF\xFE\x80 "
                 "http://example.com/한국어/ไทย",
                 {"http://example.com/🎬/\xD6\xD0\xCE\xC4.mkv", "http://example.com/\xFF\xFE\x80",
                  "http://example.com/한국어/ไทย"}},
        LinkCase{"AfterAnUnderscoreOrDigitSign",
                 "_http://example.com/a #https://example.com/b",
                 {"http://example.com/a", "https://example.com/b"}},
        LinkCase{"AnotherSchemeInsideALinkStays",
                 "https://web.example.org/2026/http://example.com/a "
                 "magnet:?xt=urn:btih:abc&tr=http://tracker.example:80/announce",
                 {"https://web.example.org/2026/http://example.com/a",
                  "magnet:?xt=urn:btih:abc&tr=http://tracker.example:80/announce"}}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    NotLinks, LinkRule,
    testing::Values(
        LinkCase{"BareSchemes", "http:// https://\r\nmagnet:? ftp://. qqdl://，ed2k://。", {}},
        LinkCase{"SchemeInsideAWord", "xhttp://example.com ahttps://example.com 1ftp://a", {}},
        LinkCase{"SchemesNearlyWritten",
                 "http:/example.com http:example.com https//example.com magnet:xt=urn "
                 "hxxp://example.com http：//example.com",
                 {}},
        LinkCase{"OtherSchemes",
                 "mailto:a@example.com file:///C:/x udp://tracker.example:80 "
                 "emule://a",
                 {}},
        LinkCase{"PlainChineseText", "今天天气很好：我们去公园吧！时间 10:30，地点：门口。", {}},
        LinkCase{"Empty", "", {}}),
    caseName);

// Covers findLinks by itself: it reports the raw bytes, so &amp; is still there, and only
// extractLinks undoes it.
TEST(LinkRule, FoundLinksStandInTheTextAsFound) {
    const std::string text = "看 http://example.com/a?x=1&amp;y=2，和 ftp://example.com/b。";
    const std::vector<std::string_view> links = batching::findLinks(text);
    // An assertion rather than an expectation, because the lines below index the vector.
    ASSERT_EQ(links.size(), 2U);
    EXPECT_EQ(links[0], "http://example.com/a?x=1&amp;y=2");
    // Compares addresses, not content: the views point into the caller's string, which therefore
    // has to outlive them. Here the first link starts at byte 4, after a three-byte Hanzi and a
    // space.
    EXPECT_EQ(links[0].data(), text.data() + text.find("http"));
    EXPECT_EQ(links[1], "ftp://example.com/b");
}

// The scheme test looks back from each colon: a link must be found wherever it starts.
// An empty box hands over a view with no data at all: nothing is read through it.
TEST(ListCommands, EmptyTextChangesNothing) {
    // A default view has a null data pointer as well as size 0, which the "Empty" table rows,
    // built from a std::string, do not give.
    const std::string_view none;
    EXPECT_FALSE(batching::removeDuplicateLines(none).changed());
    EXPECT_FALSE(batching::removeBlankLines(none).changed());
    EXPECT_FALSE(batching::extractLinks(none).changed());
    EXPECT_EQ(batching::extractLinks(none).linksFound, 0U);
}

// The prefix of 0 to 19 dashes moves the colon of "magnet:" from byte 6 to byte 25, so a search
// that steps over several bytes at a time cannot miss some positions unnoticed.
TEST(LinkRule, FindsALinkAtEveryOffset) {
    for (std::size_t length = 0; length < 20; ++length) {
        const std::string text = std::string(length, '-') + "magnet:?xt=1";
        EXPECT_EQ(batching::findLinks(text), std::vector<std::string_view>{"magnet:?xt=1"})
            << "after " << length << " bytes";
    }
}

// ---- 提取链接: the text it writes

struct ExtractionCase {
    const char* name;
    std::string text;
    // No value means that the command must report no change, which differs from writing an empty
    // text.
    std::optional<std::string> written;
    // Counts links even where nothing is written: a finished list of two links has no written text
    // but a count of 2.
    std::size_t found;
};

void PrintTo(const ExtractionCase& c, std::ostream* os) {
    *os << c.name;
}

// Kept apart from LinkRule because it compares the written text byte for byte, breaks included.
class Extraction : public testing::TestWithParam<ExtractionCase> {};

TEST_P(Extraction, WritesTheLinksOneALine) {
    const ExtractionCase& c = GetParam();
    const batching::LinkExtraction extraction = batching::extractLinks(c.text);
    // An empty optional equals only another empty one, so writing out a text identical to the
    // input fails as well.
    EXPECT_EQ(extraction.text, c.written);
    EXPECT_EQ(extraction.linksFound, c.found);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Extraction,
    testing::Values(ExtractionCase{"EndsWithABreakAsTheTextDid",
                                   "看 http://a.example/1 和 http://a.example/2\r\n",
                                   "http://a.example/1\r\nhttp://a.example/2\r\n", 2},
                    ExtractionCase{"EndsWithoutABreakAsTheTextDid", "看 http://a.example/1\r\n完",
                                   "http://a.example/1", 1},
                    ExtractionCase{"LoneBreaksBecomeCrLf",
                                   "http://a.example/1 x\rhttp://a.example/2 y\n",
                                   "http://a.example/1\r\nhttp://a.example/2\r\n", 2},
                    ExtractionCase{"AListOfLinksAlreadyIsLeftAsItIs",
                                   "http://a.example/1\r\nhttp://a.example/2\r\n", std::nullopt, 2},
                    ExtractionCase{"AListWithoutAFinalBreakIsLeftAsItIs",
                                   "http://a.example/1\r\nhttp://a.example/2", std::nullopt, 2},
                    ExtractionCase{"AListWithAnEntityIsWritten", "http://a.example/?x=1&amp;y\r\n",
                                   "http://a.example/?x=1&y\r\n", 1},
                    ExtractionCase{"AListWithLfBreaksIsWritten",
                                   "http://a.example/1\nhttp://a.example/2\n",
                                   "http://a.example/1\r\nhttp://a.example/2\r\n", 2},
                    ExtractionCase{"AListWithMoreOnALineIsWritten",
                                   "http://a.example/1 \r\nhttp://a.example/2.\r\n",
                                   "http://a.example/1\r\nhttp://a.example/2\r\n", 2},
                    ExtractionCase{"AListWithAnotherLineIsWritten",
                                   "http://a.example/1\r\n\r\nhttp://a.example/2",
                                   "http://a.example/1\r\nhttp://a.example/2", 2},
                    ExtractionCase{"NoLinksLeaveTheTextAsItIs", "没有链接。\r\n空 http:// 的\r\n",
                                   std::nullopt, 0}),
    [](const testing::TestParamInfo<ExtractionCase>& info) { return info.param.name; });

// ---- 删除重复行 and 删除空行 on small texts

struct RemovalCase {
    const char* name;
    std::string text;
    // No value means unchanged, while "" means that each line was removed, as in the
    // EveryLineBlank row.
    std::optional<std::string> written;
    // Together with remaining this gives the input's line count: five lines in
    // FirstOccurrencesInOrder are 2 removed and 3 remaining. A final break starts no further line.
    std::size_t removed;
    std::size_t remaining;
};

void PrintTo(const RemovalCase& c, std::ostream* os) {
    *os << c.name;
}

// One generator serves both removal tables; caseName cannot, as its argument type is bound to
// LinkCase.
std::string removalName(const testing::TestParamInfo<RemovalCase>& info) {
    return info.param.name;
}

// Shared by both removal commands. Besides the reported numbers it counts the lines of the
// resulting text anew, so that remainingLines cannot drift from what was written.
void expectRemoval(const batching::LineRemoval& removal, const RemovalCase& c) {
    EXPECT_EQ(removal.text, c.written);
    EXPECT_EQ(removal.removedLines, c.removed);
    EXPECT_EQ(removal.remainingLines, c.remaining);
    EXPECT_EQ(batching::countLines(removal.text.value_or(c.text)), c.remaining);
}

// Duplicates and blanks need separate fixtures although both use RemovalCase: GoogleTest runs each
// TEST_P of a fixture with each table instantiated for it.
class RemoveDuplicates : public testing::TestWithParam<RemovalCase> {};

TEST_P(RemoveDuplicates, KeepsTheFirstOfEachLine) {
    expectRemoval(batching::removeDuplicateLines(GetParam().text), GetParam());
}

// The result ends with a break if the input did, with one exception: "a\r\n\r\na" keeps "a" and an
// empty line, and must be written as "a\r\n\r\n", because "a\r\n" would read back as one line.
// Lines are compared without their breaks but otherwise byte by byte, so a trailing space, another
// case or a NUL makes a different line.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveDuplicates,
    testing::Values(
        RemovalCase{"Empty", "", std::nullopt, 0, 0},
        RemovalCase{"NoRepeats", "a\r\nb\r\nc", std::nullopt, 0, 3},
        RemovalCase{"FirstOccurrencesInOrder", "b\r\na\r\nb\r\nc\r\na\r\n", "b\r\na\r\nc\r\n", 2,
                    3},
        RemovalCase{"LastLineWithoutABreakIsTheSameLine", "a\r\nb\r\na", "a\r\nb", 1, 2},
        RemovalCase{"EndsWithoutABreakWhenTheLastLineWasKept", "a\r\na\r\nb", "a\r\nb", 1, 2},
        RemovalCase{"EndsWithABreakAsTheTextDid", "a\r\nb\r\na\r\n", "a\r\nb\r\n", 1, 2},
        RemovalCase{"AnEmptyLastLineKeepsItsBreak", "a\r\n\r\na", "a\r\n\r\n", 1, 2},
        RemovalCase{"RepeatedEmptyLines", "a\r\n\r\n\r\nb\r\n\r\n", "a\r\n\r\nb\r\n", 2, 3},
        RemovalCase{"LoneBreaksAreBreaksAndBecomeCrLf", "x\na\rx\n\n", "x\r\na\r\n\r\n", 1, 3},
        RemovalCase{"OnlyByteIdenticalLinesAreRepeats",
                    "http://a/1\r\nhttp://a/1 \r\nHTTP://a/1\r\nhttp://a/1\0\r\n"s
                    "http://a/1\r\n",
                    "http://a/1\r\nhttp://a/1 \r\nHTTP://a/1\r\nhttp://a/1\0\r\n"s, 1, 4},
        RemovalCase{"APrefixIsAnotherLine", "abc\r\nab\r\nabc\r\na", "abc\r\nab\r\na", 1, 3}),
    removalName);

class RemoveBlanks : public testing::TestWithParam<RemovalCase> {};

TEST_P(RemoveBlanks, RemovesEmptyAndWhiteLines) {
    expectRemoval(batching::removeBlankLines(GetParam().text), GetParam());
}

// Blank means empty or made only of spaces, tabs and U+3000. No-break space, em space, vertical
// tab, form feed, NUL and a cut-off U+3000 all count as content. In "a\r\n\r\nb\r\n  " the last
// line is blank and has no break, so b loses its own and the result is "a\r\nb".
INSTANTIATE_TEST_SUITE_P(
    Cases, RemoveBlanks,
    testing::Values(
        RemovalCase{"Empty", "", std::nullopt, 0, 0},
        RemovalCase{"NoBlanks", "a\r\n b\r\n", std::nullopt, 0, 2},
        RemovalCase{"EachKindOfBlank",
                    "\r\na\r\n \r\n\t\r\n\xE3\x80\x80\r\n \t\xE3\x80\x80 \r\nb\r\n", "a\r\nb\r\n",
                    5, 2},
        RemovalCase{"EndsWithoutABreakAsTheTextDid", "a\r\n\r\nb\r\n  ", "a\r\nb", 2, 2},
        RemovalCase{"EveryLineBlank", "\r\n \r\n\t", "", 3, 0},
        RemovalCase{"LoneBreaksAreBreaksAndBecomeCrLf", "a\r\rb\n\nc", "a\r\nb\r\nc", 2, 3},
        RemovalCase{"OtherSpacesAndControlsAreNotBlank",
                    "\xC2\xA0\r\n\v\r\n\f\r\n\0\r\n\xE3\x80\r\n \xE2\x80\x83\r\n"s, std::nullopt, 0,
                    6}),
    removalName);

// ---- What every command keeps, on lists of every kind of line

// Lines a box may hold: NUL, emoji, GBK bytes that are no UTF-8, characters GBK lacks, bytes
// that begin nothing, blank ones, and near-copies of one another; with the links in each.
struct LineKind {
    // Must hold no CR or LF, since mixedList adds the breaks and records this as exactly one line.
    std::string line;
    std::vector<std::string> links;
};

// Has to be defined before kLineKinds, which copies it during start-up; objects in one file are
// initialised in the order they are defined.
const std::string kEd2k = "ed2k://|file|电影 第1集.mkv|1|0123456789ABCDEF0123456789ABCDEF|/";

// The links are written by hand, which makes them an independent expectation. The s suffix on the
// two NUL lines keeps the bytes from the NUL on. When adding a blank line that mixes U+3000 with
// spaces or tabs, extend the filter in RemovingBlanksKeepsEveryOtherLine too, as it knows only the
// blank kinds listed here.
const std::vector<LineKind> kLineKinds = {
    {"http://example.com/1", {"http://example.com/1"}},
    {"http://example.com/1 ", {"http://example.com/1"}},
    {"HTTP://example.com/1", {"HTTP://example.com/1"}},
    {"nul\0inside"s, {}},
    {"\0"s, {}},
    {"🎬 " + kEd2k, {kEd2k}},
    {"\xD6\xD0\xCE\xC4 http://example.com/\xD6\xD0.txt", {"http://example.com/\xD6\xD0.txt"}},
    {"한국어 ไทย € http://example.com/한", {"http://example.com/한"}},
    {"\xFF\xFE\x80\xC0", {}},
    {"", {}},
    {" \t", {}},
    {"\xE3\x80\x80", {}},
    {"magnet:?xt=urn:btih:abc&amp;dn=x", {"magnet:?xt=urn:btih:abc&dn=x"}},
};

// The text and what must be found in it, built side by side so that neither is derived from the
// code under test.
struct MixedList {
    std::string text;
    std::vector<std::string> lines; // as the line rule reads them
    std::vector<std::string> links; // as 提取链接 writes them
};

// Lines drawn from kLineKinds, each ended by CR LF, LF or a lone CR, the last with or without one.
MixedList mixedList(unsigned seed, std::size_t lineCount) {
    // A fixed seed repeats the same list on each run. Another standard library may give a
    // different list, because the standard does not fix how uniform_int_distribution maps its
    // draws.
    std::mt19937 random(seed);
    // Both bounds are inclusive, hence the - 1.
    std::uniform_int_distribution<std::size_t> pick(0, kLineKinds.size() - 1);
    MixedList list;
    // CR LF stands twice so that about half of the breaks drawn are the usual kind.
    const std::string_view breaks[] = {"\r\n", "\r\n", "\n", "\r"};
    for (std::size_t k = 0; k < lineCount; ++k) {
        const LineKind& kind = kLineKinds[pick(random)];
        const std::string& line = kind.line;
        const bool last = k + 1 == lineCount;
        list.text += line;
        // Each line before the last needs a break, and the last gets one on an even draw. An empty
        // last line must have one, since without it the text would hold no trace of that line
        // while list.lines counted it.
        if (!last || line.empty() || random() % 2 == 0) {
            std::string_view lineBreak = breaks[random() % 4];
            // An LF right after a lone CR would make the two one break.
            if (lineBreak == "\n" && line.empty() && !list.text.empty() &&
                list.text.back() == '\r') {
                // The bytes become "\r\r\n", which reads as a lone CR followed by CR LF, so the
                // empty line between them survives.
                lineBreak = "\r\n";
            }
            list.text += lineBreak;
        }
        list.lines.push_back(line);
        list.links.insert(list.links.end(), kind.links.begin(), kind.links.end());
    }
    return list;
}

// Takes the command's optional text and checks lines, break style and ending. Breaks are checked
// only when something was written, because an unchanged input may keep its lone CR or LF.
void expectKeptLines(std::string_view input, const std::optional<std::string>& written,
                     const std::vector<std::string>& expected) {
    const std::string_view result = written ? std::string_view(*written) : input;
    EXPECT_EQ(linesOf(result), expected);
    if (written) {
        EXPECT_TRUE(hasOnlyCrLfBreaks(*written));
        const bool emptyLast = !expected.empty() && expected.back().empty();
        // The ending follows the input unless the last kept line is empty, which needs a break to
        // exist at all. After blank removal no kept line is empty, so only the input decides
        // there.
        EXPECT_EQ(endsWithBreak(*written), endsWithBreak(input) || emptyLast);
    }
}

TEST(ListCommandProperties, RemovingRepeatsKeepsFirstOccurrencesInOrderAndIsIdempotent) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // List lengths run from 8 lines at seed 1 to 281 at seed 40; with 13 kinds to draw from,
        // the longer lists are certain to repeat some.
        const MixedList list = mixedList(seed, 1 + seed * 7);
        // Checks the generator against the line rule first. If the two disagreed, the expectations
        // below would mean nothing, so the test stops here.
        ASSERT_EQ(linesOf(list.text), list.lines);
        std::vector<std::string> firsts;
        std::set<std::string> seen;
        for (const std::string& line : list.lines) {
            // insert reports true only for a line not seen before. The order is kept in firsts,
            // because the set sorts its content.
            if (seen.insert(line).second) {
                firsts.push_back(line);
            }
        }
        const batching::LineRemoval removal = batching::removeDuplicateLines(list.text);
        expectKeptLines(list.text, removal.text, firsts);
        EXPECT_EQ(removal.removedLines, list.lines.size() - firsts.size());
        EXPECT_EQ(removal.remainingLines, firsts.size());
        // Lone breaks alone are no reason to write: a list without repeats must come back
        // unchanged even if it mixes CR, LF and CR LF.
        EXPECT_EQ(removal.changed(), firsts.size() < list.lines.size());
        const std::string once = removal.text.value_or(list.text);
        // Runs on the first result, or on the input if there was none; a second pass must find
        // nothing left to remove.
        const batching::LineRemoval twice = batching::removeDuplicateLines(once);
        EXPECT_FALSE(twice.changed());
        EXPECT_EQ(twice.remainingLines, firsts.size());
    }
}

TEST(ListCommandProperties, RemovingBlanksKeepsEveryOtherLine) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const MixedList list = mixedList(seed, 1 + seed * 7);
        std::vector<std::string> kept;
        for (const std::string& line : list.lines) {
            // The search finds nothing in an empty line or one of spaces and tabs. It works on
            // single bytes, so the three-byte U+3000 is compared as a whole line instead.
            if (line.find_first_not_of(" \t") != std::string::npos && line != "\xE3\x80\x80") {
                kept.push_back(line);
            }
        }
        const batching::LineRemoval removal = batching::removeBlankLines(list.text);
        expectKeptLines(list.text, removal.text, kept);
        EXPECT_EQ(removal.removedLines, list.lines.size() - kept.size());
        EXPECT_FALSE(batching::removeBlankLines(removal.text.value_or(list.text)).changed());
    }
}

TEST(ListCommandProperties, ExtractedLinksKeepTheirBytes) {
    // With 300 draws from 13 kinds, lines without a link or with text beside it turn up, so the
    // command has to write a new text.
    const MixedList list = mixedList(7, 300);
    const std::vector<std::string>& expected = list.links;
    const batching::LinkExtraction extraction = batching::extractLinks(list.text);
    // Must stop the test on failure, since the optional is dereferenced below.
    ASSERT_TRUE(extraction.changed());
    EXPECT_EQ(linesOf(*extraction.text), expected);
    EXPECT_EQ(extraction.linksFound, expected.size());
    EXPECT_TRUE(hasOnlyCrLfBreaks(*extraction.text));
}

// A list of a million lines is indexed in one table; repeats far apart must still be found.
TEST(ListCommandProperties, RepeatsAreFoundAcrossALongList) {
    std::string text;
    // Writes the same 100000 distinct lines three times over, so each repeat stands 100000 lines
    // after the one before it.
    for (int k = 0; k < 300000; ++k) {
        text += "http://example.com/" + std::to_string(k % 100000) + "\r\n";
    }
    const batching::LineRemoval removal = batching::removeDuplicateLines(text);
    ASSERT_TRUE(removal.changed());
    EXPECT_EQ(removal.removedLines, 200000U);
    EXPECT_EQ(removal.remainingLines, 100000U);
    // The three rounds have identical bytes, so a third of the size is exactly the first round
    // with its final CR LF. This proves that the first occurrences were kept, in order.
    EXPECT_EQ(*removal.text, text.substr(0, text.size() / 3));
}

} // namespace
