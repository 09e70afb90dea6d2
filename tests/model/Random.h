// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace model {

// SplitMix64: small, fast, and the same sequence for a seed on every compiler and library,
// which the standard distributions do not promise.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 .. bound-1; 0 for a bound of 0.
    std::uint64_t below(std::uint64_t bound) { return bound == 0 ? 0 : next() % bound; }
    // lowest .. highest, both included.
    std::uint64_t between(std::uint64_t lowest, std::uint64_t highest) {
        return lowest + below(highest - lowest + 1);
    }
    bool chance(unsigned percent) { return below(100) < percent; }

    // The index of a weighted choice.
    std::size_t pick(std::initializer_list<unsigned> weights) {
        unsigned total = 0;
        for (const unsigned weight : weights)
            total += weight;
        std::uint64_t roll = below(total);
        std::size_t index = 0;
        for (const unsigned weight : weights) {
            if (roll < weight)
                return index;
            roll -= weight;
            ++index;
        }
        return index - 1;
    }

  private:
    std::uint64_t state_;
};

} // namespace model
