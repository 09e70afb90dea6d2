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
    if (encoding == "ansi")
        return ansiCodePage().encode(text);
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
    const bool utf16 = action.encoding == "utf16le" || action.encoding == "utf16be";
    std::string bytes = encoded(text, action.encoding);
    // Damage right after the mark, where it is sure to fall between characters.
    const std::size_t markLength = action.encoding == "utf8-bom" ? 3 : utf16 ? 2 : 0;
    if (action.damage == "odd-byte")
        bytes += utf16 ? "A" : "\x80";
    else if (action.damage == "lone-surrogate" && utf16)
        bytes.insert(markLength, action.encoding == "utf16le" ? "\x3D\xD8" : "\xD8\x3D");
    else if (action.damage == "bad-utf8" && !utf16)
        bytes.insert(markLength, action.encoding == "ansi" ? "\xFF" : "\xE4\xB8");
    return bytes;
}

} // namespace model
