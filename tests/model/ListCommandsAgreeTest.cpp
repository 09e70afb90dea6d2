// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The model's three commands held against the program's on texts of the model's own mix and on
// texts full of links as forums, pages and chats hold them: the same text and the same notice.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Action.h"
#include "ModelListCommands.h"
#include "ModelText.h"
#include "Random.h"
#include "batching/ListCommands.h"
#include "form/ListCommands.h"

namespace {

using model::Random;

template <std::size_t N> const char* anyOf(Random& random, const std::array<const char*, N>& all) {
    return all[random.below(N)];
}

// A scheme as people write it: mostly lower case, now and then shouted or mixed.
std::string scheme(Random& random, const char* name) {
    std::string out = name;
    const std::size_t how = random.pick({80, 10, 10});
    for (char& c : out) {
        const bool upper = how == 1 || (how == 2 && random.chance(50));
        if (upper && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::string hex(Random& random, std::size_t digits) {
    static const char symbols[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < digits; ++i)
        out += symbols[random.below(16)];
    return out;
}

std::string webLink(Random& random) {
    static const std::array<const char*, 4> schemes = {"http://", "https://", "ftp://", "qqdl://"};
    static const std::array<const char*, 9> hosts = {
        "example.com", "dl.example.org:8080",  "例子.cn",        "[2001:db8::1]:8080", "[::1]",
        "192.0.2.1",   "user@ftp.example.net", "[fe80::1%eth0]", "[2001:db8::"};
    static const std::array<const char*, 16> paths = {"/电影/第01集.mkv",
                                                      "/a_(b).html",
                                                      "/wiki/Foo_(bar)",
                                                      "/x?a=1&amp;b=2",
                                                      "/f.zip",
                                                      "/get?id=7&name=x%20y",
                                                      "/a,b;c",
                                                      "/~user/",
                                                      "/😀/",
                                                      "/\xD6\xD0\xCE\xC4",
                                                      "/a.b.c.",
                                                      "/q?u=http://other.example/",
                                                      "/a&amp;amp;b",
                                                      "/é",
                                                      "/x·y～z",
                                                      "/#frag"};
    std::string link = scheme(random, anyOf(random, schemes)) + anyOf(random, hosts);
    for (std::uint64_t n = random.below(4); n > 0; --n)
        link += anyOf(random, paths);
    return link;
}

std::string ed2kLink(Random& random) {
    static const std::array<const char*, 11> names = {
        "Ubuntu 24.04 desktop.iso", "电影 第01集.mkv", "a(1).mkv",       "【高清】片名.mkv",
        "name，with，commas.avi",   "plain.rar",       "  spaced  .zip", "a&amp;b.mp3",
        "[字幕组] 第02集.mp4",      "say \"hi\".mp3",  "a<b>\tc.txt"};
    std::string link = scheme(random, "ed2k://") + "|file|" + anyOf(random, names) + "|" +
                       std::to_string(random.below(5000000000ULL)) + "|" + hex(random, 32) + "|";
    switch (random.pick({50, 15, 15, 10, 10})) {
    case 0:
        return link + "/";
    case 1:
        return link + "h=" + hex(random, 8) + "|/";
    case 2:
        return link + "/|sources,192.0.2." + std::to_string(random.below(256)) + ":4662|/";
    case 3:
        return link; // cut short
    default:
        return scheme(random, "ed2k://") + "|server|192.0.2.1|4661|/";
    }
}

std::string otherLink(Random& random) {
    switch (random.below(4)) {
    case 0:
        return scheme(random, "magnet:?") + "xt=urn:btih:" + hex(random, 40) +
               (random.chance(50) ? "&amp;dn=名字" : "&dn=name") + "&tr=udp://tracker.example:80";
    case 1:
        return scheme(random, "thunder://") + "QUFodHRwOi8vZXhhbXBsZS5jb20v" + hex(random, 6) +
               "WlpaWg==";
    case 2:
        return scheme(random, "flashget://") + "W0ZMQVNIR0VUXQ==&" + hex(random, 4);
    default:
        return scheme(random, "magnet:?");
    }
}

std::string anyLink(Random& random) {
    switch (random.pick({50, 25, 25})) {
    case 0:
        return webLink(random);
    case 1:
        return ed2kLink(random);
    default:
        return otherLink(random);
    }
}

// What stands around links in posts, page sources and chat logs: Chinese text, full-width
// punctuation stuck to them, HTML, bare and glued schemes, brackets, blank lines.
std::string linkText(Random& random) {
    static const std::array<const char*, 64> pieces = {"看这个",
                                                       "下载地址",
                                                       "电影",
                                                       "第01集",
                                                       "回复：",
                                                       "楼主好人",
                                                       "，",
                                                       "。",
                                                       "：",
                                                       "！",
                                                       "？",
                                                       "、",
                                                       "（",
                                                       "）",
                                                       "【",
                                                       "】",
                                                       "「",
                                                       "」",
                                                       "『",
                                                       "』",
                                                       "《",
                                                       "》",
                                                       "“",
                                                       "”",
                                                       "…",
                                                       "—",
                                                       " ",
                                                       "\t",
                                                       "　",
                                                       "\r\n",
                                                       "\n",
                                                       "\r",
                                                       ",",
                                                       ";",
                                                       ".",
                                                       "!",
                                                       "?",
                                                       ")",
                                                       "(",
                                                       "\"",
                                                       "'",
                                                       "<",
                                                       ">",
                                                       "[",
                                                       "]",
                                                       "`",
                                                       "&amp;",
                                                       "<a href=\"",
                                                       "\">",
                                                       "</a>",
                                                       "xhttp://a",
                                                       "http://",
                                                       "HTTP://",
                                                       "magnet:?",
                                                       "ed2k://",
                                                       "1",
                                                       "a",
                                                       "_",
                                                       "#",
                                                       "\xC2\xA0",
                                                       "\xE2\x80\xA8",
                                                       "\xEF\xBB\xBF",
                                                       "\xFF",
                                                       "～"};
    std::string text;
    for (std::uint64_t n = random.between(1, 40); n > 0; --n) {
        switch (random.pick({55, 30, 8, 7})) {
        case 0:
            text += anyOf(random, pieces);
            break;
        case 1:
            text += anyLink(random);
            break;
        case 2: {
            // Links joined by punctuation.
            static const std::array<const char*, 4> joins = {",", ";", "，", ", "};
            text += anyLink(random) + anyOf(random, joins) + anyLink(random);
            break;
        }
        default: {
            // The end of a sentence after a link.
            static const std::array<const char*, 6> ends = {".", "!?", ").", "))", ":", ";"};
            text += webLink(random) + anyOf(random, ends);
            break;
        }
        }
    }
    // Lines again, for the repeats, and blank ones.
    if (random.chance(30)) {
        const std::vector<std::string> lines = model::splitLines(text);
        if (!lines.empty())
            text += "\r\n" + lines[random.below(lines.size())];
    }
    return text;
}

// A text of the model's own mix, now and then with a run of its lines again after it.
std::string mixText(Random& random) {
    static const std::array<char, 5> mixes = {'a', 'c', 'p', 'f', 'l'};
    static const std::array<char, 4> breaks = {'w', 'n', 'r', 'm'};
    model::TextRecipe recipe;
    recipe.lines = static_cast<std::uint32_t>(random.chance(90) ? random.between(1, 40)
                                                                : random.between(41, 300));
    recipe.seed = random.next() >> 16;
    recipe.breaks = breaks[random.below(breaks.size())];
    recipe.finalBreak = random.chance(70);
    recipe.mix = mixes[random.pick({60, 10, 10, 10, 10})];
    std::string text = model::textOf(recipe);
    if (random.chance(40)) {
        model::TextRecipe again = recipe;
        again.lines = static_cast<std::uint32_t>(random.between(1, recipe.lines));
        again.finalBreak = random.chance(50);
        if (!recipe.finalBreak)
            text += "\r\n";
        text += model::textOf(again);
    }
    // As the box holds it, or as it was given.
    return random.chance(70) ? model::toCrLf(text) : text;
}

// A text in a report: quoted, with breaks, controls, spaces of other kinds and bytes that are
// no UTF-8 written out, so that what no terminal shows is seen.
std::string shown(const std::string& text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const model::Utf8Char c = model::readUtf8(text, i);
        char escaped[16];
        if (!c.valid) {
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[i]));
            out += escaped;
        } else if (c.codePoint >= 0x80 && (c.codePoint < 0x2E80 || c.codePoint == 0xFEFF)) {
            std::snprintf(escaped, sizeof escaped, "\\u{%X}", static_cast<unsigned>(c.codePoint));
            out += escaped;
        } else if (c.codePoint < 0x20 || c.codePoint == 0x7F || c.codePoint == '"' ||
                   c.codePoint == '\\') {
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(c.codePoint));
            out += escaped;
        } else {
            out += text.substr(i, c.length);
        }
        i += c.length;
    }
    return out + "\"";
}

struct Command {
    form::ListCommand program;
    model::ModelCommandResult (*model)(std::string_view);
    const char* name;
};
const std::array<Command, 3> kCommands = {{
    {form::ListCommand::RemoveDuplicateLines, model::modelRemoveDuplicates, "删除重复行"},
    {form::ListCommand::RemoveBlankLines, model::modelRemoveBlanks, "删除空行"},
    {form::ListCommand::ExtractLinks, model::modelExtractLinks, "提取链接"},
}};

// What the model and the program make of a text differently; empty where they agree.
std::vector<std::string> disagreements(const std::string& text) {
    std::vector<std::string> found;
    std::vector<std::string> programLinks;
    for (const std::string_view link : batching::findLinks(text))
        programLinks.emplace_back(link);
    const std::vector<std::string> modelLinks = model::modelLinksIn(text);
    if (programLinks != modelLinks) {
        std::string both = "links of " + shown(text) + ": program";
        for (const std::string& link : programLinks) {
            both += ' ';
            both += shown(link);
        }
        both += "; model";
        for (const std::string& link : modelLinks) {
            both += ' ';
            both += shown(link);
        }
        found.push_back(both);
    }
    for (const Command& command : kCommands) {
        const form::ListCommandResult program = form::runListCommand(command.program, text);
        const model::ModelCommandResult model = command.model(text);
        if (program.text == model.text && program.notice == model.notice)
            continue;
        std::string both = command.name;
        both += " on " + shown(text);
        both += ": program ";
        both += program.text ? shown(*program.text) : "(unchanged)";
        both += " " + program.notice;
        both += "; model ";
        both += model.text ? shown(*model.text) : "(unchanged)";
        both += " " + model.notice;
        found.push_back(both);
    }
    return found;
}

bool disagree(const std::string& text) {
    return !disagreements(text).empty();
}

// The shortest text found by dropping pieces of it on which the two still disagree: what a
// report of a disagreement shows.
std::string shrunk(std::string text) {
    for (std::size_t piece = text.size() / 2; piece >= 1; piece /= 2) {
        for (std::size_t at = 0; at + piece <= text.size();) {
            const std::string shorter = text.substr(0, at) + text.substr(at + piece);
            if (disagree(shorter))
                text = shorter;
            else
                at += piece;
        }
    }
    return text;
}

TEST(ListCommandsAgree, OnTheModelsMixAndOnTextsFullOfLinks) {
    Random random(20261228);
    std::size_t texts = 0;
    std::size_t withLinks = 0;
    std::vector<std::string> found;
    for (; texts < 20000; ++texts) {
        const std::string text = texts % 5 < 2 ? mixText(random) : linkText(random);
        if (!model::modelLinksIn(text).empty())
            ++withLinks;
        if (found.size() < 10 && disagree(text))
            for (std::string& problem : disagreements(shrunk(text)))
                found.push_back(std::move(problem));
    }
    for (const std::string& problem : found)
        ADD_FAILURE() << problem;
    // The texts drawn are what they are meant to be: most hold links.
    EXPECT_GT(withLinks, texts / 2);
}

// Texts where a rule is easiest to get wrong, each once: the ends of texts, a scheme at the
// text's edges, the pieces of the ed2k form and of a bracketed host.
TEST(ListCommandsAgree, OnTheEdgesOfEachRule) {
    const std::string cases[] = {
        "",
        "\r\n",
        "\r\n\r\n",
        "a",
        "a\r\na",
        "a\r\n\r\na",
        "a\r\na\r\n",
        "a\n\na\r\r",
        " \r\n\t\r\n\xE3\x80\x80\r\n \xE3\x80\x80\t",
        "\xE3\x80\r\n",
        "http://",
        "http://a",
        "xhttp://a 1http://b _http://c",
        "http://a,http://b;ftp://c，http://d",
        "http://a,b;c",
        "http://[2001:db8::1]:8080/a.iso，",
        "http://[]/a http://[ab http://[a b]/",
        "ed2k://|file|a b.mkv|100|0123456789ABCDEF0123456789ABCDEF|/ 后",
        "ed2k://|file|a b.mkv|100| ed2k://|file|c.mkv|200|0123456789ABCDEF0123456789ABCDEF|/",
        "ed2k://|file|a\r\nb.mkv|1|0123456789ABCDEF0123456789ABCDEF|/",
        "ED2K://|FILE|A B|1|2|/",
        "ed2k://|file|a|1|h|/|x y|/ ed2k://abc|/x ed2k://|/|/ ed2k://|file|\"q\" <b>|1|/",
        "ed2k://|file|a b|1|【|/ ed2k://|file|a\tb|1|/ ed2k://|file|a|1|h|/)",
        "ed2k://|file|a b|1|h|/,http://x ed2k://|file|a,http://b|1|/",
        "ed2k://|file|[字幕组] a.mkv|1|/ ed2k://|file|a'b|1|/ ed2k://|file|a`b|1|/",
        "ed2k://|file|a\xE3\x80\x80"
        "b|1|/ ed2k://|file|a\xC2\xA0"
        "b|1|/ ed2k://|file|a>b|1|/",
        "ed2k://|file|a\xE2\x80\xA8"
        "b|1|/ ed2k://|file|a\xEF\xBB\xBF"
        "b|1|/ ed2k://|file|a\x7F"
        "b|1|/",
        "http://[ab]c/d http://[a]]/ ftp://[[a]/ https://[a\xE3\x80\x82"
        "b]/",
        "magnet:?xt=1&amp;amp;dn=2&AMP;x &amp;http://a/&amp; http://a/&amp;;",
        "http://a/))(( http://a/(()) http://a/x)y) http://a/.;:!?,) http://a/\xEF\xBC\x88",
        "\xEF\xBB\xBFhttp://a/\xE2\x80\x8B"
        "b http://a/\xC2\xA0"
        "b http://a/·b～c",
        "Http://A HTTPS://B FtP://C MAGNET:?D THUNDER://E FLASHGET://F QQDL://G ED2K://H",
        "http://a/?x=1&amp;y=2&amp;",
        "(http://a/x). http://a/y)) http://a/(z)",
        "http://a/\xFF\xFE\x80 http://a/\xE2\x80\xA8z",
        "http://a/1\r\nhttp://a/1\r\n",
        "http://a/1\r\nhttp://a/1",
    };
    for (const std::string& text : cases)
        for (const std::string& problem : disagreements(text))
            ADD_FAILURE() << problem;
}

// Counts of thousands and more in the notices: 1,657 repeats (the blank line among them), 1,201
// lines kept, 12,345 links.
TEST(ListCommandsAgree, OnCountsOfThousands) {
    std::string repeats;
    for (int i = 0; i < 2500; ++i)
        repeats += "http://a.example/" + std::to_string(i % 1200) + (i % 7 ? "\r\n" : "\r\n \r\n");
    std::string post;
    for (int i = 0; i < 12345; ++i)
        post += "第" + std::to_string(i) + "集：http://a.example/" + std::to_string(i) + "，";
    for (const std::string& text : {repeats, post})
        for (const std::string& problem : disagreements(text))
            ADD_FAILURE() << problem.substr(0, 300);
    EXPECT_EQ(model::modelRemoveDuplicates(repeats).notice,
              "删除了 1,657 行重复行，剩余 1,201 行。");
}

// Where the program once departed from its own rule.
TEST(ListCommandsAgree, ProgramFaults) {
    const std::string cases[] = {
        // A C1 control character ends a link as the other control characters do: NEL
        // (U+0085, white space as well) and U+0090 were let into the link.
        "http://a/\xC2\x85z",
        "http://a/x\xC2\x90y ftp://b/",
    };
    for (const std::string& text : cases)
        for (const std::string& problem : disagreements(text))
            ADD_FAILURE() << problem;
}

} // namespace
