// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "batching/CodePage.h"

#include "batching/Utf8.h"
#include "detail/ByteScan.h"
#include "detail/CodePageConverter.h"
#include "detail/LargeBuffers.h"

namespace batching {

namespace {

// Shorter ASCII runs between non-ASCII characters go through the converter with them: one call
// costs more than copying a few bytes through it.
constexpr std::ptrdiff_t kAsciiRunWorthCopying = 16;

void appendPercentEncoded(std::string& out, const char* bytes, std::size_t count) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    for (std::size_t k = 0; k < count; ++k) {
        const auto byte = static_cast<unsigned char>(bytes[k]);
        out += '%';
        out += kHexDigits[byte >> 4];
        out += kHexDigits[byte & 0x0F];
    }
}

// The stretch the converter takes in one go: well-formed UTF-8 up to a malformed sequence, a
// character the converter would drop, the end, or an ASCII run long enough to copy on its own.
const char* endOfStretch(const char* from, const char* end) {
    const char* at = from;
    while (at != end) {
        if (static_cast<unsigned char>(*at) < 0x80) {
            const char* const nonAscii = scan::findNonAscii(at, end);
            if (nonAscii == end || nonAscii - at >= kAsciiRunWorthCopying) {
                return at;
            }
            at = nonAscii;
            continue;
        }
        const utf8::Sequence sequence = utf8::checkSequence(at, end);
        if (!sequence.wellFormed ||
            detail::droppedSilently(std::string_view(at, sequence.length))) {
            return at;
        }
        at += sequence.length;
    }
    return at;
}

// Encodes well-formed UTF-8; a character the code page lacks is percent-encoded.
void encodeStretch(detail::CodePageConverter& converter, const char* from, const char* to,
                   std::string& out) {
    while (from != to) {
        from += detail::encodeUntilUnmappable(
            converter, std::string_view(from, static_cast<std::size_t>(to - from)), out);
        if (from == to) {
            break;
        }
        const std::size_t length = utf8::checkSequence(from, to).length;
        appendPercentEncoded(out, from, length);
        from += length;
    }
}

} // namespace

const std::string& ansiCodePage() {
    return detail::systemAnsiCodePage();
}

void checkAnsiCodePage(const std::string& name) {
    detail::converterFor(name);
}

std::string encodeToCodePage(std::string_view utf8, const std::string& codePage) {
    detail::CodePageConverter& converter = detail::converterFor(codePage);
    std::string out;
    out.reserve(utf8.size() + 64);
    const char* from = utf8.data();
    const char* const end = from + utf8.size();
    while (from != end) {
        const char* const nonAscii = scan::findNonAscii(from, end);
        out.append(from, nonAscii);
        if (nonAscii == end) {
            break;
        }
        const char* const stretchEnd = endOfStretch(nonAscii, end);
        if (stretchEnd == nonAscii) {
            // A byte that is not UTF-8, or a character the converter would drop: keep it, visibly.
            const utf8::Sequence sequence = utf8::checkSequence(nonAscii, end);
            const std::size_t length = sequence.wellFormed ? sequence.length : 1;
            appendPercentEncoded(out, nonAscii, length);
            from = nonAscii + length;
            continue;
        }
        encodeStretch(converter, nonAscii, stretchEnd, out);
        from = stretchEnd;
    }
    return out;
}

std::string decodeFromCodePage(std::string_view bytes, const std::string& codePage) {
    std::string out;
    reserveLarge(out, bytes.size() + bytes.size() / 2 + 16);
    detail::decodeToUtf8(
        detail::converterFor(codePage), bytes,
        [&out](std::string_view piece) { out.append(piece); }, [] {});
    return out;
}

} // namespace batching
