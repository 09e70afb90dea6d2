// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "detail/LargeBuffers.h"

#include <sys/mman.h>

#include <cstdint>

namespace batching {

void preferHugePages(const void* data, std::size_t size) {
#ifdef MADV_HUGEPAGE
    const auto address = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = address & ~std::uintptr_t{kSmallPage - 1};
    const std::uintptr_t end = (address + size + kSmallPage - 1) & ~std::uintptr_t{kSmallPage - 1};
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#ifdef __linux__
    // The allocator has already written its header into the first small page of the mapping,
    // which keeps the first huge page from forming on its own: form it now (MADV_COLLAPSE, new
    // in Linux 6.1 and missing from older C library headers; older kernels refuse it).
    constexpr int kCollapse = 25;
    if (address % kHugePage < kSmallPage && size >= kHugePage - kSmallPage) {
        madvise(reinterpret_cast<void*>(address - address % kHugePage), kHugePage, kCollapse);
    }
#endif
#else
    static_cast<void>(data);
    static_cast<void>(size);
#endif
}

} // namespace batching
