// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "StyleSheet.h"

#include <cctype>

namespace {

// Reads just enough style sheet syntax to look up colours. The constructor strips comments, cuts
// the text into selectors and bodies at the braces, and stores one normalised value for each
// selector and property; value() finds it by exact text and colour() decodes its hex digits.
// Comments have to go first, since a brace, comma or semicolon inside one would be taken as
// syntax.
std::string withoutComments(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        const std::size_t start = text.find("/*");
        out.append(text.substr(0, start));
        if (start == std::string_view::npos) {
            break;
        }
        // Starting past the opening mark keeps its star from also serving as the star of the
        // closing one. With no closing mark, the rest of the text is dropped.
        const std::size_t end = text.find("*/", start + 2);
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 2);
    }
    return out;
}

// Trimmed, with every run of white space made one space.
std::string normalised(std::string_view text) {
    std::string out;
    bool space = false;
    for (const char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            // The space is only noted here and written before the next visible character, so
            // trailing white space is never written; the empty test drops leading white space.
            space = !out.empty();
            continue;
        }
        if (space) {
            out += ' ';
            space = false;
        }
        out += c;
    }
    return out;
}

// Passes on empty pieces too: "a;b;" split at ';' gives "a", "b" and "". The constructor skips the
// last one because it has no colon.
template <typename Each> void forEachPart(std::string_view text, char separator, Each&& each) {
    while (true) {
        const std::size_t end = text.find(separator);
        each(text.substr(0, end));
        if (end == std::string_view::npos) {
            return;
        }
        text.remove_prefix(end + 1);
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

} // namespace

StyleSheet::StyleSheet(std::string_view text) {
    const std::string plain = withoutComments(text);
    std::string_view rest = plain;
    while (true) {
        const std::size_t open = rest.find('{');
        const std::size_t close = rest.find('}', open);
        if (open == std::string_view::npos || close == std::string_view::npos) {
            return;
        }
        const std::string_view selectors = rest.substr(0, open);
        const std::string_view body = rest.substr(open + 1, close - open - 1);
        forEachPart(selectors, ',', [&](std::string_view selector) {
            const std::string name = normalised(selector);
            forEachPart(body, ';', [&](std::string_view declaration) {
                // The first colon ends the property name; later ones stay in the value.
                const std::size_t colon = declaration.find(':');
                if (colon == std::string_view::npos || name.empty()) {
                    return;
                }
                // Assigning through [] overwrites an earlier entry, which is what makes the last
                // rule win.
                values_[{name, normalised(declaration.substr(0, colon))}] =
                    normalised(declaration.substr(colon + 1));
            });
        });
        rest.remove_prefix(close + 1);
    }
}

std::optional<std::string> StyleSheet::value(std::string_view selector,
                                             std::string_view property) const {
    const auto found = values_.find(std::pair<std::string, std::string>(selector, property));
    if (found == values_.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<unsigned long> StyleSheet::colour(std::string_view selector,
                                                std::string_view property) const {
    const std::optional<std::string> text = value(selector, property);
    if (!text) {
        return std::nullopt;
    }
    const std::size_t hash = text->rfind('#');
    // The six digits end at hash + 6. In "1px solid #102030" hash is 10 and the size 17, which
    // just fits; a short form such as "#abc" gives nothing.
    if (hash == std::string::npos || hash + 7 > text->size()) {
        return std::nullopt;
    }
    unsigned long rgb = 0;
    for (std::size_t i = hash + 1; i < hash + 7; ++i) {
        const int digit = hexDigit((*text)[i]);
        if (digit < 0) {
            return std::nullopt;
        }
        // Each digit moves the earlier ones up four bits: "#102030" ends as 0x102030, returned as
        // 0x302010.
        rgb = rgb * 16 + static_cast<unsigned long>(digit);
    }
    // 0xRRGGBB to the 0x00BBGGRR of a COLORREF.
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}
