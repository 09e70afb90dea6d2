// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FailingAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

#ifdef _WIN32
#include <malloc.h>
#endif

namespace {

std::atomic<bool> counting{false};
std::atomic<std::size_t> made{0};
std::atomic<std::size_t> toFail{0};
std::atomic<bool> hasFailed{false};

// Counts the allocation while counting, and fails it where it is the chosen one. A failure goes
// first to the new-handler, as the system's allocation does, and the allocation is tried again
// (as the next one) when it returns.
void countOrFail() {
    while (counting.load(std::memory_order_relaxed)) {
        const std::size_t number = made.fetch_add(1) + 1;
        if (number != toFail.load()) {
            return;
        }
        hasFailed = true;
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        handler();
    }
}

void* allocate(std::size_t size) {
    countOrFail();
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    countOrFail();
    const auto align = static_cast<std::size_t>(alignment);
#ifdef _WIN32
    void* block = ::_aligned_malloc(size == 0 ? 1 : size, align);
#else
    void* block = std::aligned_alloc(align, (size + align - 1) / align * align);
#endif
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

void releaseAligned(void* block) noexcept {
#ifdef _WIN32
    ::_aligned_free(block);
#else
    std::free(block);
#endif
}

} // namespace

namespace testing_support {

FailingAllocations::FailingAllocations(std::size_t failing) {
    made = 0;
    hasFailed = false;
    toFail = failing;
    counting = true;
}

FailingAllocations::~FailingAllocations() {
    counting = false;
    toFail = 0;
}

std::size_t FailingAllocations::counted() const {
    return made;
}

bool FailingAllocations::failed() const {
    return hasFailed;
}

std::vector<std::size_t> allocationsToFail(std::size_t count, std::size_t most) {
    std::vector<std::size_t> chosen;
    if (count == 0) {
        return chosen;
    }
    if (most < 2 || count <= most) {
        for (std::size_t n = 1; n <= count; ++n) {
            chosen.push_back(n);
        }
        return chosen;
    }
    for (std::size_t i = 0; i < most; ++i) {
        const std::size_t n = 1 + i * (count - 1) / (most - 1);
        if (chosen.empty() || chosen.back() != n) {
            chosen.push_back(n);
        }
    }
    return chosen;
}

} // namespace testing_support

// The replaceable forms; every other form of new and delete comes to these.
void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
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
void operator delete(void* block, std::align_val_t) noexcept {
    releaseAligned(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    releaseAligned(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    releaseAligned(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    releaseAligned(block);
}
