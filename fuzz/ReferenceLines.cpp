// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReferenceLines.h"

namespace fuzz {

// Splits text into lines byte by byte and rebuilds it with CR LF breaks: "a\rb\n" gives the lines
// a and b, and becomes "a\r\nb\r\n". The lines are views into the caller's text, which must
// outlive them.
std::vector<std::string_view> referenceLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\r' && text[at] != '\n') {
            continue;
        }
        lines.push_back(text.substr(start, at - start));
        // Steps over the LF of a pair; otherwise it would end a second, empty line.
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
            ++at;
        }
        start = at + 1;
    }
    // After a final break, or in empty text, start equals the size and no line is added.
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

bool endsWithLineBreak(std::string_view text) {
    return !text.empty() && (text.back() == '\r' || text.back() == '\n');
}

std::string referenceCrLf(std::string_view text) {
    const std::vector<std::string_view> lines = referenceLines(text);
    std::string out;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        out.append(lines[k]);
        // The last line gets a break only if the text ended in one.
        if (k + 1 < lines.size() || endsWithLineBreak(text)) {
            out += "\r\n";
        }
    }
    return out;
}

bool hasOnlyCrLfBreaks(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        const bool crWithoutLf =
            text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n');
        const bool lfWithoutCr = text[at] == '\n' && (at == 0 || text[at - 1] != '\r');
        if (crWithoutLf || lfWithoutCr) {
            return false;
        }
    }
    return true;
}

} // namespace fuzz
