// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

// The global operator new of a test program linked with pelloran_failing_allocations: it counts
// the allocations made while a FailingAllocations lives and fails the chosen one with
// std::bad_alloc, as a process out of memory (or, on 32-bit Windows, out of address space) would.
namespace testing_support {

class FailingAllocations {
  public:
    // Counts from now on; allocation `failing` (from 1) throws, 0 none.
    explicit FailingAllocations(std::size_t failing = 0);
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;

    // The allocations made so far.
    std::size_t counted() const;
    // Whether the chosen one came.
    bool failed() const;
};

// The allocations to fail for an action that makes `count`: every one, or where that would be
// more than `most`, `most` of them spread evenly, always with the first and the last.
std::vector<std::size_t> allocationsToFail(std::size_t count, std::size_t most);

} // namespace testing_support
