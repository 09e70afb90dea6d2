// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the download manager reads back from a list file is the text we wrote, but for the
// characters its code page lacks, which arrive percent-encoded instead of as '?'.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "CodePageOracle.h"
#include "FuzzCheck.h"
#include "StrictUtf8.h"
#include "batching/CodePage.h"
#include "batching/LineRule.h"
#include "batching/ListFile.h"

namespace {

using fuzz::Fate;

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

fuzz::CodePageOracle& oracle() {
    static fuzz::CodePageOracle codePage(batching::ansiCodePage());
    return codePage;
}

void appendPercentEncoded(std::string& out, std::string_view bytes) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        out += '%';
        out += kHexDigits[byte >> 4];
        out += kHexDigits[byte & 0x0F];
    }
}

// Character by character: kept as itself where the code page holds it, else its UTF-8 bytes
// percent-encoded; a stray byte that is not UTF-8 is percent-encoded alone.
std::string expectedReadBack(std::string_view bytes) {
    std::string out;
    for (std::size_t at = 0; at < bytes.size();) {
        const fuzz::CodePointAt read = fuzz::codePointAt(bytes, at);
        const std::string_view character = bytes.substr(at, read.length);
        at += read.length;
        const Fate fate = read.valid ? oracle().fateOf(read.codePoint) : Fate::Unavailable;
        if (fate == Fate::Kept) {
            out.append(character);
        } else {
            appendPercentEncoded(out, character);
        }
    }
    return out;
}

std::string encodeAndReadBack(std::string_view bytes, std::string_view property) {
    const std::string encoded = batching::encodeToCodePage(bytes);
    const std::string readBack = batching::decodeFromCodePage(encoded);

    // An undefined byte sequence in the file would show as U+FFFD and break the link there.
    if (readBack.find(kReplacement) != std::string::npos) {
        fuzz::require(oracle().fateOf(0xFFFD) == Fate::Kept &&
                          bytes.find(kReplacement) != std::string_view::npos,
                      "the list file holds no undefined bytes");
    }

    fuzz::requireEqual(expectedReadBack(bytes), readBack, property);
    return encoded;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // Whatever the box holds, stray bytes included, nothing is lost on the way to the file.
    encodeAndReadBack(bytes, "any bytes read back as written, percent-encoded where needed");

    // A list file as the generation pass writes it: whole lines, each followed by CR LF.
    const std::string text = fuzz::toValidUtf8(bytes);
    const batching::TextLines lines(text);
    static batching::LineGroup group; // reused, as the generation pass reuses its group
    group.clear();
    for (std::size_t k = 0; k < lines.count(); ++k) {
        group.add(lines.line(k));
    }
    fuzz::require(group.count() == lines.count(), "the group holds every line");
    const std::string encoded = encodeAndReadBack(
        group.text(), "a list file reads back as its lines, percent-encoded where needed");

    // The download manager splits the file's bytes at CR and LF: no double-byte character may
    // carry one, or a link would be cut in two.
    fuzz::require(batching::countLines(encoded) == group.count(),
                  "the list file has as many lines as the group");
    return 0;
}
