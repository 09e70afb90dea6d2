// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImportDecoding.h"

#include <cstddef>
#include <string_view>
#include <vector>

#include "ModelCodePage.h"
#include "ModelText.h"

namespace model {

namespace {

// A reading before its breaks are made CR LF, with where each U+FFFD it put in went.
struct Reading {
    std::string text;
    std::vector<std::size_t> replaced; // offsets in text
};

void replace(Reading& reading) {
    reading.replaced.push_back(reading.text.size());
    appendUtf8(reading.text, 0xFFFD);
}

void append(Reading& to, const Reading& part) {
    for (const std::size_t at : part.replaced)
        to.replaced.push_back(to.text.size() + at);
    to.text += part.text;
}

// Unpaired surrogates and a final odd byte become U+FFFD.
Reading decodeUtf16(std::string_view bytes, bool bigEndian) {
    const auto unitAt = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    Reading out;
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t unit = unitAt(i);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t next = unitAt(i + 2);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                appendUtf8(out.text, 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                i += 2;
                continue;
            }
        }
        if (unit >= 0xD800 && unit <= 0xDFFF)
            replace(out);
        else
            appendUtf8(out.text, unit);
    }
    if (i < bytes.size())
        replace(out);
    return out;
}

// Malformed sequences become U+FFFD, one for each maximal well-formed prefix.
Reading decodeUtf8(std::string_view bytes) {
    Reading out;
    for (std::size_t i = 0; i < bytes.size();) {
        const Utf8Char c = readUtf8(bytes, i);
        if (c.valid)
            out.text.append(bytes.substr(i, c.length));
        else
            replace(out);
        i += c.length;
    }
    return out;
}

// The model's code page marks what it cannot read: U+FFFD is no character of it.
Reading decodeCodePage(std::string_view bytes) {
    Reading out;
    const std::string text = ansiCodePage().decode(bytes);
    for (const std::string& character : utf8Characters(text)) {
        if (character == "\xEF\xBF\xBD")
            out.replaced.push_back(out.text.size());
        out.text += character;
    }
    return out;
}

// The line, from 1, that holds the offset: CR LF, CR and LF each end one.
std::size_t lineAt(std::string_view text, std::size_t offset) {
    std::size_t line = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')))
            ++line;
    }
    return line;
}

ImportedText finished(const Reading& reading) {
    ImportedText imported;
    imported.text = toCrLf(reading.text);
    imported.replacements = reading.replaced.size();
    if (!reading.replaced.empty())
        imported.firstLine = lineAt(reading.text, reading.replaced.front());
    return imported;
}

// The letters whose scripts are told apart: a letter next to one of another script is rare.
enum class Script { None, Latin, Greek, Cyrillic };

// Latin Extended-A letters that few languages use; the rest of that block is Central and Eastern
// Europe's.
const std::u32string kSeldomLatin = U"ĈĉĊċĔĕĜĝĠġĤĥĦħĨĩĬĭĲĳĴĵĸĿŀŉŊŋŎŏŜŝŦŧŨũŬŭŴŵŶŷſ";

Script scriptOf(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == U'ª' || c == U'º')
        return Script::Latin;
    if (c >= 0xC0 && c <= 0xFF && c != U'×' && c != U'÷')
        return Script::Latin;
    if (c >= 0x100 && c <= 0x17F && kSeldomLatin.find(c) == std::u32string::npos)
        return Script::Latin;
    if (c == U'Ά' || (c >= 0x388 && c <= 0x3CE && c != 0x3A2) || (c >= 0x1F00 && c <= 0x1FFF))
        return Script::Greek;
    if ((c >= 0x400 && c <= 0x45F) || c == U'Ґ' || c == U'ґ')
        return Script::Cyrillic;
    return Script::None;
}

// A hanzi of GB2312, the common ones: in GBK, those whose two bytes lie in GB2312's rows.
bool isCommonHanzi(char32_t c) {
    if (c < 0x4E00 || c > 0x9FFF)
        return false;
    std::string character;
    appendUtf8(character, c);
    const std::string bytes = ansiCodePage().encode(character);
    return bytes.size() == 2 && static_cast<unsigned char>(bytes[0]) >= 0xB0 &&
           static_cast<unsigned char>(bytes[0]) <= 0xF7 &&
           static_cast<unsigned char>(bytes[1]) >= 0xA1;
}

// Not rare in itself: ASCII, letters of the three scripts, common punctuation, kana, full-width
// forms and the common hanzi. Everything else (signs, controls, other scripts, private use,
// U+FFFD) seldom turns up in a link list but for bytes read in the wrong encoding.
bool commonCharacter(char32_t c) {
    return c < 0x80 || scriptOf(c) != Script::None || c == U'¡' || c == U'¿' ||
           (c >= 0x2010 && c <= 0x2026) || (c >= 0x3000 && c <= 0x30FF) ||
           (c >= 0xFF01 && c <= 0xFF5E) || isCommonHanzi(c);
}

// The rare characters of a reading: rare in themselves, a letter beside a letter of another
// script, or a Greek or Cyrillic letter with no letter on either side.
std::size_t rareCharacters(std::string_view text) {
    std::vector<char32_t> characters;
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char c = readUtf8(text, i);
        characters.push_back(c.valid ? c.codePoint : 0xFFFD);
        i += c.length;
    }
    std::size_t rare = 0;
    for (std::size_t k = 0; k < characters.size(); ++k) {
        const char32_t c = characters[k];
        if (c < 0x80)
            continue;
        const Script script = scriptOf(c);
        const Script before = k > 0 ? scriptOf(characters[k - 1]) : Script::None;
        const Script after = k + 1 < characters.size() ? scriptOf(characters[k + 1]) : Script::None;
        const bool glued =
            script != Script::None && ((before != Script::None && before != script) ||
                                       (after != Script::None && after != script));
        const bool alone = (script == Script::Greek || script == Script::Cyrillic) &&
                           before == Script::None && after == Script::None;
        if (!commonCharacter(c) || glued || alone)
            ++rare;
    }
    return rare;
}

// Two readings without replacements, or with as many: UTF-8's unless the code page's holds
// fewer rare characters.
const Reading& likelier(const Reading& asUtf8, const Reading& inCodePage) {
    const std::size_t rareInUtf8 = rareCharacters(asUtf8.text);
    return rareInUtf8 > 0 && rareCharacters(inCodePage.text) < rareInUtf8 ? inCodePage : asUtf8;
}

// Valid in one of UTF-8 and the code page: that one; in both, the likelier; in neither, the one
// with fewer replacements, the likelier when they have as many.
Reading readEitherWay(std::string_view bytes) {
    if (isAscii(bytes))
        return Reading{std::string(bytes), {}};
    const Reading asUtf8 = decodeUtf8(bytes);
    const Reading inCodePage = decodeCodePage(bytes);
    if (asUtf8.replaced.size() != inCodePage.replaced.size())
        return asUtf8.replaced.size() < inCodePage.replaced.size() ? asUtf8 : inCodePage;
    if (asUtf8.text == inCodePage.text)
        return asUtf8;
    return likelier(asUtf8, inCodePage);
}

// Without a mark: the whole file when either reading reads all of it, else each line on its own.
Reading readWithoutMark(std::string_view bytes) {
    if (isWellFormedUtf8(bytes) || decodeCodePage(bytes).replaced.empty())
        return readEitherWay(bytes);
    Reading out;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        append(out, readEitherWay(bytes.substr(start, end - start)));
        std::size_t next = end;
        if (next < bytes.size())
            next +=
                bytes[next] == '\r' && next + 1 < bytes.size() && bytes[next + 1] == '\n' ? 2 : 1;
        out.text += bytes.substr(end, next - end);
        start = next;
    }
    return out;
}

// Every other byte NUL, from the first or from the second, and the others not all NUL.
bool nulAt(std::string_view bytes, std::size_t parity) {
    for (std::size_t i = parity; i < bytes.size(); i += 2)
        if (bytes[i] != '\0')
            return false;
    return true;
}

} // namespace

ImportedText decodeImportedFile(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return finished(decodeUtf8(bytes.substr(3)));
    if (bytes.starts_with("\xFF\xFE"))
        return finished(decodeUtf16(bytes.substr(2), false));
    if (bytes.starts_with("\xFE\xFF"))
        return finished(decodeUtf16(bytes.substr(2), true));
    if (bytes.size() >= 2 && nulAt(bytes, 0) != nulAt(bytes, 1))
        return finished(decodeUtf16(bytes, nulAt(bytes, 0)));
    return finished(readWithoutMark(bytes));
}

} // namespace model
