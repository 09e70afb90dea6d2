// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModelListCommands.h"

#include <array>

#include "ModelText.h"

namespace model {

namespace {

bool endsWithBreak(std::string_view text) {
    return !text.empty() && (text.back() == '\r' || text.back() == '\n');
}

// The kept lines, each with CR LF but the last, which has its break only where the text ended
// with one, or where it is empty (an empty last line is nothing but its break).
std::string joinedAsTheTextEnded(const std::vector<std::string>& lines, std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += lines[i];
        const bool last = i + 1 == lines.size();
        if (!last || endsWithBreak(text) || lines[i].empty())
            out += "\r\n";
    }
    return out;
}

ModelCommandResult removal(std::string_view text, const std::vector<std::string>& kept,
                           const std::string& what) {
    const std::size_t removed = splitLines(text).size() - kept.size();
    if (removed == 0)
        return {std::nullopt, "没有" + what + "。"};
    return {joinedAsTheTextEnded(kept, text), "删除了 " + withThousands(removed) + " 行" + what +
                                                  "，剩余 " + withThousands(kept.size()) + " 行。"};
}

bool isBlank(const std::string& line) {
    for (std::size_t i = 0; i < line.size();) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
        } else if (line.compare(i, 3, "\xE3\x80\x80") == 0) {
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

struct Scheme {
    const char* name;   // lower case
    bool ed2k;          // closed by |/
    bool bracketedHost; // a host may be an IPv6 address in brackets
};
const std::array<Scheme, 8> kSchemes = {{
    {"http://", false, true},
    {"https://", false, true},
    {"ftp://", false, true},
    {"ed2k://", true, false},
    {"magnet:?", false, false},
    {"thunder://", false, false},
    {"flashget://", false, false},
    {"qqdl://", false, false},
}};

char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The scheme written at `at`, in any case, or nothing.
const Scheme* schemeAt(std::string_view text, std::size_t at) {
    for (const Scheme& scheme : kSchemes) {
        const std::string_view name = scheme.name;
        if (text.size() - at < name.size())
            continue;
        bool same = true;
        for (std::size_t k = 0; k < name.size(); ++k)
            if (lowered(text[at + k]) != name[k])
                same = false;
        if (same)
            return &scheme;
    }
    return nullptr;
}

// A link starts at a scheme that begins a word: after no ASCII letter or digit.
const Scheme* linkStartAt(std::string_view text, std::size_t at) {
    if (at > 0 && isAsciiLetterOrDigit(text[at - 1]))
        return nullptr;
    return schemeAt(text, at);
}

// The characters beyond ASCII that end a link: spaces, and the punctuation Chinese text sets
// against it. The same list as the program's documented table.
struct Range {
    char32_t first;
    char32_t last;
};
const std::array<Range, 25> kEnding = {{
    {0x00A0, 0x00A0}, // no-break space
    {0x2000, 0x200B}, // typographic spaces, zero-width space
    {0x2014, 0x2014}, // —
    {0x2018, 0x2019}, // ‘ ’
    {0x201C, 0x201D}, // “ ”
    {0x2026, 0x2026}, // …
    {0x2028, 0x2029}, // line and paragraph separators
    {0x202F, 0x202F}, // narrow no-break space
    {0x205F, 0x205F}, // medium mathematical space
    {0x3000, 0x3002}, // full-width space, 、 。
    {0x3008, 0x3011}, // 〈 〉 《 》 「 」 『 』 【 】
    {0x3014, 0x301B}, // 〔 〕 〖 〗 〘 〙 〚 〛
    {0x301D, 0x301F}, // 〝 〞 〟
    {0xFEFF, 0xFEFF}, // zero-width no-break space
    {0xFF01, 0xFF02}, // ！ ＂
    {0xFF07, 0xFF09}, // ＇ （ ）
    {0xFF0C, 0xFF0C}, // ，
    {0xFF0E, 0xFF0E}, // ．
    {0xFF1A, 0xFF1C}, // ： ； ＜
    {0xFF1E, 0xFF1F}, // ＞ ？
    {0xFF3B, 0xFF3B}, // ［
    {0xFF3D, 0xFF3D}, // ］
    {0xFF5B, 0xFF5B}, // ｛
    {0xFF5D, 0xFF5D}, // ｝
    {0xFF61, 0xFF64}, // ｡ ｢ ｣ ､
}};

// How many bytes of the text at `at` make one step through a link: a whole character where
// the bytes are one, else a single byte.
std::size_t stepAt(std::string_view text, std::size_t at) {
    const Utf8Char c = readUtf8(text, at);
    return c.valid ? c.length : 1;
}

// Whether the character at `at` is a control character: C0, DEL or C1.
bool isControl(std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x20 || byte == 0x7F)
        return true;
    const Utf8Char c = readUtf8(text, at);
    return c.valid && c.codePoint >= 0x80 && c.codePoint <= 0x9F;
}

// Whether the character at `at` ends a link.
bool endsLink(std::string_view text, std::size_t at) {
    if (isControl(text, at))
        return true; // breaks, tabs and the other control characters
    const auto byte = static_cast<unsigned char>(text[at]);
    switch (byte) {
    case ' ':
    case '"':
    case '\'':
    case '`':
    case '<':
    case '>':
    case '[':
    case ']':
        return true;
    default:
        break;
    }
    if (byte < 0x80)
        return false;
    const Utf8Char c = readUtf8(text, at);
    if (!c.valid)
        return false;
    for (const Range& range : kEnding)
        if (c.codePoint >= range.first && c.codePoint <= range.last)
            return true;
    return false;
}

// Where an ed2k:// link starting at `at` ends: after its closing |/, or after the further parts
// that follow it, each closed by |/ again; nothing where a character that ends a link comes
// first. The file name of an ed2k://|file| link, up to its next |, may hold spaces and the
// punctuation names hold (【高清】片名.mkv, [字幕组]); there only a control character, a double
// quote or an angle bracket, which close a link in a page's source, ends it.
std::optional<std::size_t> ed2kEnd(std::string_view text, std::size_t at) {
    const std::string_view scheme = "ed2k://";
    const std::string_view file = "|file|";
    std::size_t i = at + scheme.size();
    // The parts begin with a bar of their own, which closes nothing.
    if (i >= text.size() || text[i] != '|')
        return std::nullopt;
    bool named = text.size() - i >= file.size();
    for (std::size_t k = 0; named && k < file.size(); ++k)
        named = lowered(text[i + k]) == file[k];
    if (named) {
        i += file.size();
        while (i < text.size() && text[i] != '|') {
            if (isControl(text, i) || text[i] == '"' || text[i] == '<' || text[i] == '>')
                return std::nullopt;
            i += stepAt(text, i);
        }
    } else {
        ++i;
    }
    while (i < text.size()) {
        if (text.compare(i, 2, "|/") == 0) {
            if (i + 2 < text.size() && text[i + 2] == '|') {
                i += 2;
                continue;
            }
            return i + 2;
        }
        if (endsLink(text, i))
            return std::nullopt;
        i += stepAt(text, i);
    }
    return std::nullopt;
}

// Where a bracketed host right after the scheme ends (after its ]), or nothing where the text
// there holds none: the brackets of an IPv6 address are the link's own.
std::optional<std::size_t> bracketedHostEnd(std::string_view text, std::size_t bodyStart) {
    if (bodyStart >= text.size() || text[bodyStart] != '[')
        return std::nullopt;
    for (std::size_t i = bodyStart + 1; i < text.size(); i += stepAt(text, i)) {
        if (text[i] == ']')
            return i + 1;
        if (endsLink(text, i))
            return std::nullopt;
    }
    return std::nullopt;
}

// Trailing ASCII . , ; : ! ? and a ) with no ( to close are not the link's.
std::size_t trimmedEnd(std::string_view text, std::size_t start, std::size_t end) {
    while (end > start) {
        const char last = text[end - 1];
        if (std::string_view(".,;:!?").find(last) != std::string_view::npos) {
            --end;
            continue;
        }
        if (last == ')') {
            std::size_t opened = 0;
            std::size_t closed = 0;
            for (std::size_t i = start; i < end; ++i) {
                if (text[i] == '(')
                    ++opened;
                if (text[i] == ')')
                    ++closed;
            }
            if (closed > opened) {
                --end;
                continue;
            }
        }
        break;
    }
    return end;
}

std::string withAmpersands(const std::string& link) {
    std::string out;
    for (std::size_t i = 0; i < link.size(); ++i) {
        if (link.compare(i, 5, "&amp;") == 0) {
            out += '&';
            i += 4;
        } else {
            out += link[i];
        }
    }
    return out;
}

} // namespace

std::string withThousands(std::size_t count) {
    std::string digits = std::to_string(count);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const std::size_t left = digits.size() - i; // digits from here to the end
        if (i > 0 && left % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

ModelCommandResult modelRemoveDuplicates(std::string_view text) {
    std::vector<std::string> kept;
    for (const std::string& line : splitLines(text)) {
        bool seen = false;
        for (const std::string& earlier : kept)
            if (earlier == line)
                seen = true;
        if (!seen)
            kept.push_back(line);
    }
    return removal(text, kept, "重复行");
}

ModelCommandResult modelRemoveBlanks(std::string_view text) {
    std::vector<std::string> kept;
    for (const std::string& line : splitLines(text))
        if (!isBlank(line))
            kept.push_back(line);
    return removal(text, kept, "空行");
}

std::vector<std::string> modelLinksIn(std::string_view text) {
    std::vector<std::string> links;
    std::size_t at = 0;
    while (at < text.size()) {
        const Scheme* scheme = linkStartAt(text, at);
        if (!scheme) {
            ++at;
            continue;
        }
        const std::size_t bodyStart = at + std::string_view(scheme->name).size();
        std::size_t end = bodyStart;
        if (const auto closed = scheme->ed2k ? ed2kEnd(text, at) : std::nullopt) {
            end = *closed;
        } else {
            if (const auto host =
                    scheme->bracketedHost ? bracketedHostEnd(text, bodyStart) : std::nullopt)
                end = *host;
            while (end < text.size() && !endsLink(text, end)) {
                // Links joined by a comma or a semicolon are two.
                if ((text[end] == ',' || text[end] == ';') && linkStartAt(text, end + 1))
                    break;
                end += stepAt(text, end);
            }
            end = trimmedEnd(text, bodyStart, end);
        }
        if (end == bodyStart) {
            ++at; // a scheme and nothing after it
            continue;
        }
        links.emplace_back(text.substr(at, end - at));
        at = end;
    }
    return links;
}

ModelCommandResult modelExtractLinks(std::string_view text) {
    const std::vector<std::string> found = modelLinksIn(text);
    if (found.empty())
        return {std::nullopt, "没有找到链接。"};
    std::vector<std::string> links;
    for (const std::string& link : found)
        links.push_back(withAmpersands(link));
    const std::string out = joinedAsTheTextEnded(links, text);
    const std::string counted = "找到 " + withThousands(links.size()) + " 条链接";
    if (out == text)
        return {std::nullopt, counted + "，文本没有改变。"};
    return {out, counted + "。"};
}

} // namespace model
