// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImportFile.h"

#include "ModelCodePage.h"
#include "ModelText.h"

namespace model {

namespace {

std::string toUtf16(const std::string& utf8, bool bigEndian) {
    std::string out;
    const auto unit = [&](char32_t u) {
        const char high = static_cast<char>(u >> 8);
        const char low = static_cast<char>(u & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Char c = readUtf8(utf8, i);
        i += c.length;
        const char32_t point = c.valid ? c.codePoint : 0xFFFD;
        if (point >= 0x10000) {
            unit(0xD800 + ((point - 0x10000) >> 10));
            unit(0xDC00 + ((point - 0x10000) & 0x3FF));
        } else {
            unit(point);
        }
    }
    return out;
}

std::string encoded(const std::string& text, const std::string& encoding) {
    if (encoding == "utf8-bom")
        return "\xEF\xBB\xBF" + text;
    if (encoding == "utf16le")
        return "\xFF\xFE" + toUtf16(text, false);
    if (encoding == "utf16be")
        return "\xFE\xFF" + toUtf16(text, true);
    if (encoding == "utf16le-nomark")
        return toUtf16(text, false);
    if (encoding == "utf16be-nomark")
        return toUtf16(text, true);
    if (encoding == "ansi")
        return ansiCodePage().encode(text);
    if (encoding == "mixed") {
        // A UTF-8 list and a list in the code page joined: the lines take turns.
        std::string out;
        bool inCodePage = false;
        for (std::size_t start = 0; start < text.size();) {
            std::size_t end = text.find_first_of("\r\n", start);
            end = end == std::string::npos ? text.size() : end + 1;
            const std::string line = text.substr(start, end - start);
            out += inCodePage ? ansiCodePage().encode(line) : line;
            inCodePage = !inCodePage;
            start = end;
        }
        return out;
    }
    return text;
}

// A line of exactly `bytes` bytes in UTF-8: Chinese where the file's encoding makes it shorter
// or longer than that, so the limit shows it counts the box's bytes, not the file's.
std::string lineOfBytes(std::size_t bytes, bool chinese) {
    std::string line = "http://example.com/long/";
    if (chinese)
        while (line.size() + 3 <= bytes)
            line += "中";
    line.append(bytes - line.size(), 'a');
    return line;
}

} // namespace

std::string importFileBytes(const Action& action) {
    std::string text = textOf(action.text);
    if (action.failure == "long-line" || action.failure == "at-limit") {
        if (!text.empty() && text.back() != '\n' && text.back() != '\r')
            text += "\r\n";
        const bool chinese = action.encoding != "utf8" && action.encoding != "utf8-bom";
        text += lineOfBytes(kLineCapacity + (action.failure == "long-line" ? 1 : 0), chinese);
        text += "\r\nhttp://example.com/after-the-long-line\r\n";
    }
    const bool utf16 = action.encoding.starts_with("utf16");
    const bool littleEndian = action.encoding.starts_with("utf16le");
    std::string bytes = encoded(text, action.encoding);
    // Damage right after the mark, where it is sure to fall between characters.
    const std::size_t markLength = action.encoding == "utf8-bom"                   ? 3
                                   : utf16 && !action.encoding.ends_with("nomark") ? 2
                                                                                   : 0;
    if (action.damage == "odd-byte")
        bytes += utf16 ? "A" : "\x80";
    else if (action.damage == "lone-surrogate" && utf16)
        bytes.insert(markLength, littleEndian ? "\x3D\xD8" : "\xD8\x3D");
    else if (action.damage == "bad-utf8" && !utf16)
        bytes.insert(markLength, action.encoding == "ansi" ? "\xFF" : "\xE4\xB8");
    return bytes;
}

} // namespace model
