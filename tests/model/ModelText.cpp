// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ModelText.h"

namespace model {

// The LF of a CR LF pair is skipped with its CR, so text already in CR LF form comes back
// unchanged, while "a\n\r\nb" gives two breaks.
std::string toCrLf(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (text[i] == '\n') {
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<std::string> splitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string current;
    bool open = false; // a line has started and not yet ended
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            // Pushed even when empty, so "a\n\nb" gives "a", "" and "b".
            lines.push_back(current);
            current.clear();
            open = false;
        } else {
            current += text[i];
            open = true;
        }
    }
    // Text after the last break is a line too: "a\nb" gives two lines, and so does "a\nb\n".
    if (open)
        lines.push_back(current);
    return lines;
}

// A CR LF pair is counted at its LF, and a CR only when no LF follows. "a\r\nb" has one break,
// plus one for the unended last line, so two lines.
std::size_t countLines(std::string_view text) {
    std::size_t breaks = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')))
            ++breaks;
    const bool endsWithBreak = !text.empty() && (text.back() == '\n' || text.back() == '\r');
    return breaks + (text.empty() || endsWithBreak ? 0 : 1);
}

std::size_t lineStart(std::string_view text, std::size_t index) {
    std::size_t line = 0;
    std::size_t i = 0;
    while (line < index && i < text.size()) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            ++line;
        }
        ++i;
    }
    return i;
}

std::size_t lineEnd(std::string_view text, std::size_t index) {
    std::size_t i = lineStart(text, index);
    while (i < text.size() && text[i] != '\r' && text[i] != '\n')
        ++i;
    return i;
}

std::string joinWithCrLf(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += line + "\r\n";
    return out;
}

// The well-formed byte sequences of UTF-8 as the Unicode standard tables them (Table 3-7).
Utf8Char readUtf8(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // Read without a bounds check, so at must be less than the text's size.
    const unsigned char first = byte(at);
    if (first < 0x80)
        return {first, 1, true};
    std::size_t length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    char32_t value = 0;
    // C0 and C1 could only begin overlong forms of ASCII, and 80 to BF only continue a character,
    // so these fall through to the invalid case.
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
        value = first & 0x1F;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        value = first & 0x0F;
        // A lower second byte would be an overlong form of a code point below U+0800.
        if (first == 0xE0)
            secondLow = 0xA0;
        // A higher second byte would give a surrogate, D800 to DFFF.
        if (first == 0xED)
            secondHigh = 0x9F;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        value = first & 0x07;
        // Below 90 the value would fit in three bytes.
        if (first == 0xF0)
            secondLow = 0x90;
        // Above 8F the value would pass U+10FFFF.
        if (first == 0xF4)
            secondHigh = 0x8F;
    } else {
        return {0, 1, false};
    }
    for (std::size_t k = 1; k < length; ++k) {
        if (at + k >= text.size())
            return {0, k, false};
        const unsigned char next = byte(at + k);
        const unsigned char low = k == 1 ? secondLow : 0x80;
        const unsigned char high = k == 1 ? secondHigh : 0xBF;
        // Only the k bytes that fitted are consumed: E4 B8 41 fails with length 2, and 41 is then
        // read as a character itself.
        if (next < low || next > high)
            return {0, k, false};
        // Six bits from each further byte: E4 B8 AD goes from 4 to 138 to 4E2D, in hex.
        value = (value << 6) | (next & 0x3F);
    }
    return {value, length, true};
}

bool isWellFormedUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char c = readUtf8(text, i);
        if (!c.valid)
            return false;
        i += c.length;
    }
    return true;
}

bool isAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Since a failed read still has length 1 or more, the loop always advances. E4 B8 41 becomes one
// U+FFFD and "A".
std::string repairUtf8(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Char c = readUtf8(text, i);
        if (c.valid)
            out.append(text.substr(i, c.length));
        else
            appendUtf8(out, 0xFFFD);
        i += c.length;
    }
    return out;
}

std::vector<std::string> utf8Characters(std::string_view text) {
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < text.size();) {
        // Validity is not looked at, so a malformed prefix becomes an element with its bytes
        // unchanged.
        const std::size_t length = readUtf8(text, i).length;
        characters.emplace_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

} // namespace model
