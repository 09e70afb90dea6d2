// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The line rule decides how many links there are and which bytes make each one, on any bytes
// the box may hold, including text not yet made CR LF.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "ReferenceLines.h"
#include "batching/LineRule.h"
#include "detail/CrLfAppender.h"

namespace {

void requireSameLines(const std::vector<std::string_view>& expected,
                      const batching::TextLines& actual, std::string_view property) {
    fuzz::require(actual.count() == expected.size(), property);
    for (std::size_t k = 0; k < expected.size(); ++k) {
        fuzz::requireEqual(expected[k], actual.line(k), property);
    }
}

bool refusesLinePastTheLast(const batching::TextLines& lines) {
    try {
        static_cast<void>(lines.line(lines.count()));
    } catch (const std::out_of_range&) {
        return true;
    }
    return false;
}

// The decoder feeds CrLfAppender in pieces; a CR LF may fall across any two of them.
std::string appendedInPieces(std::string_view text) {
    std::string out;
    batching::CrLfAppender appender(out);
    std::size_t pieceLength = text.empty() ? 0 : static_cast<unsigned char>(text[0]) % 5;
    while (!text.empty()) {
        const std::size_t taken = std::min(pieceLength, text.size());
        appender.append(text.substr(0, taken));
        text.remove_prefix(taken);
        pieceLength = (pieceLength * 3 + 1) % 7; // includes empty pieces
    }
    appender.finish();
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> expectedLines = fuzz::referenceLines(text);

    // The word-at-a-time scan finds the same breaks as a byte-by-byte one.
    fuzz::require(batching::countLines(text) == expectedLines.size(),
                  "countLines counts the lines of the byte-by-byte rule");
    const batching::TextLines lines(text);
    requireSameLines(expectedLines, lines, "TextLines gives the lines of the byte-by-byte rule");
    fuzz::require(refusesLinePastTheLast(lines), "TextLines refuses a line past the last");

    // Making the breaks CR LF keeps every line as it was and adds none.
    const std::string crLf = batching::toCrLf(text);
    fuzz::requireEqual(fuzz::referenceCrLf(text), crLf, "toCrLf changes the breaks only");
    fuzz::require(fuzz::hasOnlyCrLfBreaks(crLf), "toCrLf leaves no lone CR or LF");
    fuzz::require(batching::countLines(crLf) == expectedLines.size(),
                  "toCrLf keeps the line count");
    const batching::TextLines crLfLines(crLf);
    requireSameLines(expectedLines, crLfLines, "toCrLf keeps every line");
    fuzz::requireEqual(crLf, batching::toCrLf(crLf), "toCrLf is idempotent");

    fuzz::requireEqual(crLf, appendedInPieces(text), "CrLfAppender in pieces equals toCrLf");
    return 0;
}
