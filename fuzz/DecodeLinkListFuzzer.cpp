// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Any file the user imports becomes text the box can hold, and the lines the box shows are the
// lines the counters count and the list files get.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "IconvWhole.h"
#include "LinkListReadings.h"
#include "ReferenceLines.h"
#include "StrictUtf8.h"
#include "batching/CodePage.h"
#include "batching/ImportLinkList.h"
#include "batching/LineRule.h"
#include "batching/LinkListDecoder.h"
#include "detail/ReadingPlausibility.h"

namespace {

using batching::TextEncoding;
using fuzz::IconvWhole;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

struct Expectation {
    std::optional<TextEncoding> encoding; // none where the file is read line by line
    std::string_view body;                // what follows the mark
    IconvWhole* reader; // glibc's reading of the body; none where it is taken as it is
};

// glibc reads UTF-16 a surrogate pair or a unit at a time; a unit it refuses (a lone surrogate)
// and a dangling final byte are U+FFFD.
std::string utf16ByUnits(std::string_view body, IconvWhole& reader) {
    std::string out;
    while (body.size() >= 2) {
        std::size_t taken = body.size() >= 4 ? 4 : 2;
        std::optional<std::string> read = reader.convert(body.substr(0, taken));
        if (!read && taken == 4) {
            taken = 2;
            read = reader.convert(body.substr(0, taken));
        }
        out.append(read.value_or(std::string(kReplacement)));
        body.remove_prefix(taken);
    }
    if (!body.empty()) {
        out.append(kReplacement);
    }
    return out;
}

// Whether the bytes at `parity` (0 or 1) and every second byte after are all NUL.
bool nulEveryOther(std::string_view bytes, std::size_t parity) {
    for (std::size_t at = parity; at < bytes.size(); at += 2) {
        if (bytes[at] != '\0') {
            return false;
        }
    }
    return true;
}

IconvWhole& codePageReader() {
    static IconvWhole codePage("UTF-8", batching::ansiCodePage());
    return codePage;
}

Expectation expectationFor(std::string_view bytes) {
    static IconvWhole littleEndian("UTF-8", "UTF-16LE");
    static IconvWhole bigEndian("UTF-8", "UTF-16BE");
    IconvWhole& codePage = codePageReader();
    if (bytes.starts_with(kUtf8Mark)) {
        return {TextEncoding::Utf8WithMark, bytes.substr(kUtf8Mark.size()), nullptr};
    }
    if (bytes.starts_with(kUtf16LittleEndianMark)) {
        return {TextEncoding::Utf16LittleEndian, bytes.substr(2), &littleEndian};
    }
    if (bytes.starts_with(kUtf16BigEndianMark)) {
        return {TextEncoding::Utf16BigEndian, bytes.substr(2), &bigEndian};
    }
    // Without a mark: every other byte NUL, the others not all, is UTF-16.
    if (bytes.size() >= 2 && nulEveryOther(bytes, 1) != nulEveryOther(bytes, 0)) {
        return nulEveryOther(bytes, 1)
                   ? Expectation{TextEncoding::Utf16LittleEndian, bytes, &littleEndian}
                   : Expectation{TextEncoding::Utf16BigEndian, bytes, &bigEndian};
    }
    if (!fuzz::hasNonAscii(bytes)) {
        return {TextEncoding::AnsiCodePage, bytes, &codePage};
    }
    const std::optional<std::string> inCodePage = codePage.convert(bytes);
    if (fuzz::isValidUtf8(bytes)) {
        if (!inCodePage) {
            return {TextEncoding::Utf8, bytes, nullptr};
        }
        // Valid both ways: the rare characters are the core's own, and not the point here;
        // glibc's reading and the UTF-8 check are.
        return batching::detail::codePageReadsBetter(*inCodePage, bytes)
                   ? Expectation{TextEncoding::AnsiCodePage, bytes, &codePage}
                   : Expectation{TextEncoding::Utf8, bytes, nullptr};
    }
    if (inCodePage) {
        return {TextEncoding::AnsiCodePage, bytes, &codePage};
    }
    return {std::nullopt, bytes, nullptr};
}

// Whether some well-formed UTF-8 sequence begins with these bytes: only the second byte's range
// depends on the first, so a completion by that byte and then 0x80s is enough to try.
bool beginsSomeSequence(std::string_view prefix) {
    const auto completes = [](std::string candidate) {
        const fuzz::CodePointAt read = fuzz::codePointAt(candidate, 0);
        return read.valid && read.length == candidate.size();
    };
    for (std::size_t length = 2; length <= 4; ++length) {
        if (prefix.size() >= length) {
            continue;
        }
        if (prefix.size() >= 2) {
            if (completes(std::string(prefix) + std::string(length - prefix.size(), '\x80'))) {
                return true;
            }
            continue;
        }
        for (int second = 0x80; second <= 0xBF; ++second) {
            std::string candidate(prefix);
            candidate += static_cast<char>(second);
            candidate.append(length - candidate.size(), '\x80');
            if (completes(candidate)) {
                return true;
            }
        }
    }
    return false;
}

// Malformed UTF-8 read with one U+FFFD for each maximal subpart: the longest run of bytes that
// could still have begun a well-formed sequence, or else one byte.
std::string utf8Replacing(std::string_view bytes, std::size_t& places) {
    std::string out;
    places = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        const fuzz::CodePointAt read = fuzz::codePointAt(bytes, at);
        if (read.valid) {
            out.append(bytes.substr(at, read.length));
            at += read.length;
            continue;
        }
        std::size_t subpart = 1;
        while (at + subpart < bytes.size() && subpart < 3 &&
               beginsSomeSequence(bytes.substr(at, subpart + 1))) {
            ++subpart;
        }
        out.append(kReplacement);
        ++places;
        at += subpart;
    }
    return out;
}

// A file valid as a whole in neither UTF-8 nor the code page, read a line at a time by the same
// rules: the text, its replaced places, the first line with one, and the reading the lines took.
struct ByLine {
    std::string text;
    std::size_t replacements = 0;
    std::size_t firstReplacedLine = 0;
    TextEncoding encoding = TextEncoding::Utf8;
};

ByLine readByLine(std::string_view bytes) {
    IconvWhole& codePage = codePageReader();
    ByLine read;
    std::optional<TextEncoding> took;
    bool mixed = false;
    const auto take = [&](TextEncoding encoding) {
        mixed = mixed || (took && *took != encoding);
        took = encoding;
    };
    const std::vector<std::string_view> lines = fuzz::referenceLines(bytes);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string_view line = lines[k];
        std::string text;
        std::size_t replaced = 0;
        if (!fuzz::hasNonAscii(line)) {
            text = line;
        } else {
            const std::optional<std::string> inCodePage = codePage.convert(line);
            if (fuzz::isValidUtf8(line)) {
                const bool codePageWins =
                    inCodePage && batching::detail::codePageReadsBetter(*inCodePage, line);
                text = codePageWins ? *inCodePage : std::string(line);
                take(codePageWins ? TextEncoding::AnsiCodePage : TextEncoding::Utf8);
            } else if (inCodePage) {
                text = *inCodePage;
                take(TextEncoding::AnsiCodePage);
            } else {
                std::size_t inCodePagePlaces = 0;
                std::size_t inUtf8Places = 0;
                const std::string asCodePage =
                    codePage.convertReplacing(line, kReplacement, &inCodePagePlaces);
                const std::string asUtf8 = utf8Replacing(line, inUtf8Places);
                const bool codePageWins =
                    inCodePagePlaces != inUtf8Places
                        ? inCodePagePlaces < inUtf8Places
                        : asCodePage != asUtf8 &&
                              batching::detail::codePageReadsBetter(asCodePage, asUtf8);
                text = codePageWins ? asCodePage : asUtf8;
                replaced = codePageWins ? inCodePagePlaces : inUtf8Places;
                if (asCodePage != asUtf8) {
                    take(codePageWins ? TextEncoding::AnsiCodePage : TextEncoding::Utf8);
                }
            }
        }
        if (replaced != 0 && read.replacements == 0) {
            read.firstReplacedLine = k + 1;
        }
        read.replacements += replaced;
        read.text += text;
        if (k + 1 < lines.size() || fuzz::endsWithLineBreak(bytes)) {
            read.text += "\r\n";
        }
    }
    read.encoding = mixed ? TextEncoding::ByLine : took.value_or(TextEncoding::Utf8);
    return read;
}

// One file of this process, rewritten for each input.
const std::string& fileHolding(std::string_view bytes) {
    static const std::string path =
        (std::filesystem::temp_directory_path() /
         ("pelloran-fuzz-import-" + std::to_string(::getpid()) + ".txt"))
            .string();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = batching::decodeLinkList(bytes);

    // The box, the line rule and the encoder all take UTF-8 on trust.
    fuzz::require(fuzz::isValidUtf8(text), "decoded text is valid UTF-8");
    // The box holds CR LF only; a lone CR or LF is a break the user cannot see or keep.
    fuzz::require(fuzz::hasOnlyCrLfBreaks(text), "decoded text has CR LF breaks only");

    // A list that needs no change is handed back without a copy; that shortcut must not change it.
    fuzz::requireEqual(text, batching::decodeLinkListInPlace(std::string(bytes)),
                       "decoding in place gives the same text");

    // The counters move by countLines, the generation pass reads TextLines: they must agree,
    // and the lines put back together must be the whole text.
    const batching::TextLines lines(text);
    fuzz::require(lines.count() == batching::countLines(text), "TextLines agrees with countLines");
    std::string joined;
    for (std::size_t k = 0; k < lines.count(); ++k) {
        joined.append(k == 0 ? "" : "\r\n").append(lines.line(k));
    }
    if (fuzz::endsWithLineBreak(text)) {
        joined += "\r\n";
    }
    fuzz::requireEqual(text, joined, "the lines joined by CR LF give the text back");

    // The import hands the text on in pieces; put back together they are the whole reading,
    // with its choice, count and first line. Small pieces, their size taken from the input, put
    // the cuts among the characters and the breaks.
    const std::size_t pieceSize =
        batching::kSmallestTextPiece + (size == 0 ? 0 : data[size - 1] % 24);
    std::string fromPieces;
    bool piecesWhole = true;
    const batching::LinkListReport inPieces = batching::readLinkListInPieces(
        bytes,
        [&](std::string_view piece) {
            piecesWhole =
                piecesWhole && !piece.empty() && piece.size() <= pieceSize &&
                fuzz::isValidUtf8(piece) &&
                !(piece.front() == '\n' && !fromPieces.empty() && fromPieces.back() == '\r');
            fromPieces += piece;
        },
        batching::ansiCodePage(), pieceSize);
    fuzz::require(piecesWhole, "each piece holds whole characters and no half of a CR LF");
    fuzz::requireEqual(text, fromPieces, "the pieces put together are the whole text");
    fuzz::require(inPieces.size == text.size(), "the pieces' size is the text's");

    // The import reads the same bytes from a file: plain ASCII lines go on as they are read, and
    // from the first piece that may read otherwise the whole reading gives the rest.
    std::string imported;
    const batching::LinkListReport loaded = batching::importLinkListInPieces(
        fileHolding(bytes), [&imported](std::string_view piece) { imported += piece; },
        batching::ansiCodePage(), pieceSize);
    fuzz::requireEqual(text, imported, "the import from a file gives the whole text");
    fuzz::require(loaded.size == text.size() && loaded.lineCount == batching::countLines(text) &&
                      loaded.replacements == inPieces.replacements &&
                      loaded.firstReplacedLine == inPieces.firstReplacedLine,
                  "the import from a file comes with the reading's size, lines and replacements");

    // Mark first, then UTF-16 without one; then the reading valid as a whole, the likelier where
    // both are; then each line on its own. Checked with our own UTF-8 reader and glibc.
    const Expectation expected = expectationFor(bytes);
    const batching::DecodedLinkList decoded = batching::readLinkList(std::string(bytes));
    fuzz::require(!expected.encoding || decoded.encoding == *expected.encoding,
                  "the mark decides, then validity, then the rare characters");
    if (!expected.encoding) {
        const ByLine byLine = readByLine(bytes);
        fuzz::requireEqual(byLine.text, text, "a file valid in neither reads line by line");
        fuzz::require(decoded.encoding == byLine.encoding &&
                          decoded.replacements == byLine.replacements &&
                          decoded.firstReplacedLine == byLine.firstReplacedLine,
                      "line by line: the lines' reading, replaced places and first line");
    }
    fuzz::require(batching::detectEncoding(bytes) == decoded.encoding,
                  "detectEncoding names the reading the text was decoded with");
    fuzz::require(inPieces.encoding == decoded.encoding &&
                      inPieces.replacements == decoded.replacements &&
                      inPieces.firstReplacedLine == decoded.firstReplacedLine,
                  "the pieces come with the whole reading's choice, count and first line");

    // A replacement is reported with a line that shows it, and nothing is reported without one.
    const bool hasReplacement = text.find(kReplacement) != std::string::npos;
    fuzz::require((decoded.replacements == 0) == (decoded.firstReplacedLine == 0),
                  "a count of replacements comes with a line");
    fuzz::require(decoded.replacements == 0 || hasReplacement, "a replacement shows");
    if (decoded.replacements != 0) {
        const batching::TextLines shown(text);
        fuzz::require(decoded.firstReplacedLine <= shown.count() &&
                          shown.line(decoded.firstReplacedLine - 1).find(kReplacement) !=
                              std::string_view::npos,
                      "the first replaced line holds U+FFFD");
    }

    // Well-formed UTF-8 passes through untouched but for its breaks; the code page and UTF-16
    // are read as glibc reads them, with U+FFFD wherever it stops. (Malformed UTF-8 is left to
    // the properties above: the core replaces a maximal subpart with one U+FFFD, and glibc has
    // no such reading to compare with.)
    std::optional<std::string> body;
    if (expected.encoding == TextEncoding::AnsiCodePage) {
        body = expected.reader->convertReplacing(expected.body, kReplacement);
    } else if (expected.reader != nullptr) {
        body = utf16ByUnits(expected.body, *expected.reader);
    } else if (fuzz::isValidUtf8(expected.body)) {
        body = expected.body;
    }
    if (body) {
        fuzz::requireEqual(fuzz::referenceCrLf(*body), text,
                           "the text is the input's characters with CR LF breaks");
    }
    return 0;
}
