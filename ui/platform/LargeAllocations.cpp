// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A list of a million links is one block of about 80 MB in the text box, and as much again in a
// paste's copies. Touched a 4 KiB page at a time, its first writes cost one page fault each: on
// virtual machines most of an import's time. Blocks this large ask the kernel for transparent
// huge pages instead (where it gives them only when asked), 512 times fewer faults. Replacing the
// global allocation functions reaches the blocks that QScintilla allocates too.
//
// Linked into the program itself, never into a library: a replacement in a static library is
// not pulled in, since the C++ library already defines these functions.

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Only the whole huge pages inside the block: the advice may not reach outside it.
void adviseHugePages(void* block, std::size_t size) {
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (start + size) & ~(kHugePage - 1);
    if (end > first) {
        // Advice only: without huge pages the block works as before.
        ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    }
}

void* allocate(std::size_t size) {
    if (size == 0) {
        size = 1;
    }
    while (true) {
        if (void* block = std::malloc(size)) {
            if (size >= 2 * kHugePage) {
                adviseHugePages(block, size);
            }
            return block;
        }
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        handler();
    }
}

} // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}

void* operator new[](std::size_t size) {
    return allocate(size);
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete[](void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

void operator delete[](void* block, std::size_t) noexcept {
    std::free(block);
}

#endif
