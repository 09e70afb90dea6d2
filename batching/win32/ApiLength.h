// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <climits>
#include <cstddef>
#include <stdexcept>

namespace batching::detail {

// The conversion calls count in int; a text box holds far less than 2 GiB, but a caller could
// still hand in more.
inline int apiLength(std::size_t size) {
    if (size > static_cast<std::size_t>(INT_MAX)) {
        throw std::length_error("Text too long to convert");
    }
    return static_cast<int>(size);
}

} // namespace batching::detail
