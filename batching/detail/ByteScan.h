// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Word-at-a-time searches for the few bytes the core cares about: line breaks and the first
// byte outside ASCII. Link lists run to tens of megabytes, and a byte-by-byte loop with a
// branch per byte is several times slower than testing eight bytes at once.

#include <bit>
#include <cstdint>
#include <cstring>

namespace batching::scan {

inline constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
inline constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
inline constexpr std::uint64_t kHigh = 0x8080808080808080ULL;

inline std::uint64_t loadWord(const char* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// The high bit of each byte that is zero, and of no other (no carry crosses a byte, so the
// marks are exact whatever the byte order).
inline std::uint64_t zeroBytes(std::uint64_t word) {
    return ~(((word & kLow7) + kLow7) | word | kLow7);
}

inline std::uint64_t bytesEqualTo(std::uint64_t word, unsigned char value) {
    return zeroBytes(word ^ (kOnes * value));
}

inline std::uint64_t lineBreakBytes(std::uint64_t word) {
    return bytesEqualTo(word, '\n') | bytesEqualTo(word, '\r');
}

inline std::uint64_t nonAsciiBytes(std::uint64_t word) {
    return word & kHigh;
}

inline unsigned firstMarkedByte(std::uint64_t marks) {
    if constexpr (std::endian::native == std::endian::little) {
        return static_cast<unsigned>(std::countr_zero(marks)) / 8;
    } else {
        return static_cast<unsigned>(std::countl_zero(marks)) / 8;
    }
}

inline bool isLineBreak(unsigned char c) {
    return c == '\n' || c == '\r';
}

template <typename WordMarks, typename ByteTest>
inline const char* findFirst(const char* from, const char* end, WordMarks wordMarks,
                             ByteTest byteTest) {
    while (end - from >= 16) {
        const std::uint64_t first = wordMarks(loadWord(from));
        if (first != 0) {
            return from + firstMarkedByte(first);
        }
        const std::uint64_t second = wordMarks(loadWord(from + 8));
        if (second != 0) {
            return from + 8 + firstMarkedByte(second);
        }
        from += 16;
    }
    while (from != end && !byteTest(static_cast<unsigned char>(*from))) {
        ++from;
    }
    return from;
}

// First CR or LF, or end.
inline const char* findLineBreak(const char* from, const char* end) {
    return findFirst(from, end, lineBreakBytes, isLineBreak);
}

// First byte of 0x80 or above, or end.
inline const char* findNonAscii(const char* from, const char* end) {
    return findFirst(from, end, nonAsciiBytes, [](unsigned char c) { return c >= 0x80; });
}

// First CR, LF or byte of 0x80 or above, or end.
inline const char* findLineBreakOrNonAscii(const char* from, const char* end) {
    return findFirst(
        from, end, [](std::uint64_t word) { return lineBreakBytes(word) | nonAsciiBytes(word); },
        [](unsigned char c) { return c >= 0x80 || isLineBreak(c); });
}

} // namespace batching::scan
