// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "batching/PastedText.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "batching/Utf8.h"

namespace batching {

namespace {

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The most one step below writes: a run of plain units, a CR LF (2), a pair (4) or any other
// unit (3).
constexpr std::size_t kRun = 4;
constexpr std::size_t kLongestStep = kRun;

// Most of a list is ASCII between breaks, whose units are its UTF-8 bytes. Four units at a time
// are checked in one 64-bit word: none at or past 0x80, and none a CR or an LF.
bool isPlainRun(const char16_t* units) {
    std::uint64_t word;
    std::memcpy(&word, units, sizeof word);
    constexpr std::uint64_t kOnes = 0x0001000100010001;
    constexpr std::uint64_t kHighs = 0x8000800080008000;
    const auto hasUnit = [&](std::uint64_t unit) {
        const std::uint64_t diff = word ^ (unit * kOnes);
        return ((diff - kOnes) & ~diff & kHighs) != 0;
    };
    return (word & (0xFF80 * kOnes)) == 0 && !hasUnit(u'\r') && !hasUnit(u'\n');
}

} // namespace

std::size_t pastedTextSize(std::u16string_view text) {
    std::size_t size = 0;
    const std::size_t count = text.size();
    for (std::size_t at = 0; at < count; ++at) {
        if (count - at >= kRun && isPlainRun(text.data() + at)) {
            size += kRun;
            at += kRun - 1;
            continue;
        }
        const char16_t unit = text[at];
        if (unit < 0x80) {
            // A lone CR or LF gains its other half.
            const bool loneCr = unit == u'\r' && (at + 1 == count || text[at + 1] != u'\n');
            const bool loneLf = unit == u'\n' && (at == 0 || text[at - 1] != u'\r');
            size += 1 + static_cast<std::size_t>(loneCr || loneLf);
        } else if (unit < 0x800) {
            size += 2;
        } else if (isHighSurrogate(unit) && at + 1 < count && isLowSurrogate(text[at + 1])) {
            size += 4;
            ++at;
        } else {
            size += 3; // the rest of the first plane, or U+FFFD for half a pair
        }
    }
    return size;
}

std::size_t roomBeforePaste(std::size_t length, std::size_t pasted, std::size_t typingRoom) {
    return pasted > kPastePieceSize ? length + pasted + typingRoom : 0;
}

void pastePieces(std::u16string_view text, const TextPieceSink& sink, std::size_t pieceSize) {
    pieceSize = std::max(pieceSize, kSmallestTextPiece);
    // No unit becomes more than three bytes, so a short paste needs no more than that: a buffer
    // of the full piece size costs even a one-line paste tens of milliseconds on Windows.
    const std::size_t count = text.size();
    if (count <= (pieceSize - kLongestStep) / 3) {
        pieceSize = std::max(3 * count + kLongestStep, kSmallestTextPiece);
    }
    const auto buffer = std::make_unique_for_overwrite<char[]>(pieceSize);
    char* const begin = buffer.get();
    // A step starts only where the longest one still fits.
    char* const last = begin + pieceSize - kLongestStep;
    char* out = begin;
    std::size_t at = 0;
    while (at < count) {
        if (out > last) {
            sink(std::string_view(begin, static_cast<std::size_t>(out - begin)));
            out = begin;
        }
        if (count - at >= kRun && isPlainRun(text.data() + at)) {
            for (std::size_t k = 0; k < kRun; ++k) {
                out[k] = static_cast<char>(text[at + k]);
            }
            out += kRun;
            at += kRun;
            continue;
        }
        const char16_t unit = text[at];
        const auto put = [&out](unsigned value) { *out++ = static_cast<char>(value); };
        if (unit < 0x80 && unit != u'\r' && unit != u'\n') {
            put(unit);
            ++at;
        } else if (unit == u'\r' || unit == u'\n') {
            put('\r');
            put('\n');
            at += unit == u'\r' && at + 1 < count && text[at + 1] == u'\n' ? 2 : 1;
        } else if (isHighSurrogate(unit) && at + 1 < count && isLowSurrogate(text[at + 1])) {
            out += utf8::encodeCodePoint(
                0x10000 + ((unit - 0xD800u) << 10) + (text[at + 1] - 0xDC00u), out);
            at += 2;
        } else {
            out += utf8::encodeCodePoint(
                isHighSurrogate(unit) || isLowSurrogate(unit) ? char32_t{0xFFFD} : unit, out);
            ++at;
        }
    }
    if (out != begin) {
        sink(std::string_view(begin, static_cast<std::size_t>(out - begin)));
    }
}

} // namespace batching
