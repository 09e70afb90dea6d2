// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace batching {

// A list of a million links fills buffers of tens of megabytes, each written once from end to
// end. On 4 KiB pages that is a page fault per 4 KiB, and on a virtual machine a fault can cost
// more than the work done on the page; huge pages cut the faults by 512. The advice is given
// before the first touch; where the system has no huge pages nothing changes.

inline constexpr std::size_t kHugePage = std::size_t{2} << 20;
inline constexpr std::size_t kSmallPage = 4096;

// Buffers from this size on are rounded up to whole huge pages. The allocator maps them on
// their own, and the system places a mapping of whole huge pages on a huge-page boundary, so
// the buffer's first bytes sit on a huge page too.
inline constexpr std::size_t kLargeBuffer = std::size_t{256} << 10;

// Asks the system to back the buffer with huge pages; a hint only (the platform's backend).
void preferHugePages(const void* data, std::size_t size);

// The room to ask for so that, with the allocator's own header, the mapping is whole huge
// pages.
inline std::size_t largeBufferBytes(std::size_t bytes) {
    if (bytes < kLargeBuffer) {
        return bytes;
    }
    return (bytes + kSmallPage + kHugePage - 1) / kHugePage * kHugePage - kSmallPage;
}

inline void reserveLarge(std::string& text, std::size_t size) {
    if (size < kLargeBuffer || size <= text.capacity()) {
        text.reserve(size);
        return;
    }
    text.reserve(largeBufferBytes(size));
    preferHugePages(text.data(), text.capacity());
}

template <typename T> void reserveLarge(std::vector<T>& items, std::size_t count) {
    if (count * sizeof(T) < kLargeBuffer || count <= items.capacity()) {
        items.reserve(count);
        return;
    }
    items.reserve(largeBufferBytes(count * sizeof(T)) / sizeof(T));
    preferHugePages(items.data(), items.capacity() * sizeof(T));
}

} // namespace batching
