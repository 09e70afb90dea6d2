// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "detail/LargeBuffers.h"

namespace batching {

// Windows gives large pages only to VirtualAlloc with a privilege ordinary users lack, never to
// memory the C++ allocator hands out: nothing to ask for.
void preferHugePages(const void* data, std::size_t size) {
    static_cast<void>(data);
    static_cast<void>(size);
}

} // namespace batching
