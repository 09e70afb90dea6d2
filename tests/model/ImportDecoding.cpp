// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImportDecoding.h"

#include <vector>

#include <cstddef>

#include "ModelCodePage.h"
#include "ModelText.h"
// Which of two valid readings is the more plausible is a weighing, not a rule the model could
// restate more plainly: it asks the core's weights rather than keep a copy of them. Validity,
// replacements and the readings themselves stay the model's own.
#include "detail/ReadingPlausibility.h"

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

// A byte, or a byte and the next, that the code page reads is that character; any other byte
// is U+FFFD. The model's code page marks its own: U+FFFD is no character of it.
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

// Without a mark: the code page's reading only when it is the better one.
Reading readWithoutMark(std::string_view bytes) {
    if (isAscii(bytes))
        return Reading{std::string(bytes), {}};
    Reading asUtf8 = decodeUtf8(bytes);
    Reading inCodePage = decodeCodePage(bytes);
    if (asUtf8.replaced.size() != inCodePage.replaced.size())
        return asUtf8.replaced.size() < inCodePage.replaced.size() ? asUtf8 : inCodePage;
    return batching::detail::codePageReadsBetter(inCodePage.text, asUtf8.text) ? inCodePage
                                                                               : asUtf8;
}

} // namespace

ImportedText decodeImportedFile(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return finished(decodeUtf8(bytes.substr(3)));
    if (bytes.starts_with("\xFF\xFE"))
        return finished(decodeUtf16(bytes.substr(2), false));
    if (bytes.starts_with("\xFE\xFF"))
        return finished(decodeUtf16(bytes.substr(2), true));
    return finished(readWithoutMark(bytes));
}

} // namespace model
