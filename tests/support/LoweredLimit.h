// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// POSIX only: resource limits stand in for a full disk or a process out of descriptors.

#include <sys/resource.h>

#include <stdexcept>

namespace testing_support {

// Lowers the soft limit of a resource for one scope; it goes back afterwards. A limit that
// cannot be lowered throws, so a test never passes without the fault it meant to bring about.
class LoweredLimit {
  public:
    LoweredLimit(int resource, rlim_t soft) : resource_(resource) {
        if (::getrlimit(resource_, &saved_) != 0) {
            throw std::runtime_error("cannot read a resource limit");
        }
        rlimit lowered = saved_;
        lowered.rlim_cur = soft;
        if (::setrlimit(resource_, &lowered) != 0) {
            throw std::runtime_error("cannot lower a resource limit");
        }
    }
    LoweredLimit(const LoweredLimit&) = delete;
    LoweredLimit& operator=(const LoweredLimit&) = delete;
    ~LoweredLimit() { ::setrlimit(resource_, &saved_); }

  private:
    int resource_;
    rlimit saved_{};
};

} // namespace testing_support
