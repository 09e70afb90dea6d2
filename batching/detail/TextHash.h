// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace batching::detail {

// A 64-bit hash of fixed definition, the same in the 32-bit and the 64-bit builds (std::hash is
// as wide as size_t): MurmurHash64A, words read little-endian. Eight bytes a step keeps a 78 MB
// list within a few tens of milliseconds.
inline std::uint64_t textHash(std::string_view text, std::uint64_t seed = 0xc70f6907U) {
    constexpr std::uint64_t kMultiplier = 0xc6a4a7935bd1e995U;
    constexpr int kShift = 47;
    // Bytes [at, at + count) as a little-endian number, whatever the machine's byte order.
    const auto littleEndian = [&text](std::size_t at, std::size_t count) {
        std::uint64_t value = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&value, text.data() + at, count);
        } else {
            for (std::size_t i = count; i-- > 0;) {
                value = (value << 8) | static_cast<unsigned char>(text[at + i]);
            }
        }
        return value;
    };

    std::uint64_t hash = seed ^ (static_cast<std::uint64_t>(text.size()) * kMultiplier);
    const std::size_t whole = text.size() - text.size() % 8;
    for (std::size_t at = 0; at < whole; at += 8) {
        std::uint64_t word = littleEndian(at, 8) * kMultiplier;
        word ^= word >> kShift;
        word *= kMultiplier;
        hash ^= word;
        hash *= kMultiplier;
    }
    if (whole < text.size()) {
        hash ^= littleEndian(whole, text.size() - whole);
        hash *= kMultiplier;
    }
    hash ^= hash >> kShift;
    hash *= kMultiplier;
    hash ^= hash >> kShift;
    return hash;
}

} // namespace batching::detail
