// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <utility>

namespace form {

// A window's call to the desktop (a modal box, the open dialog, the browser) that tests put
// their own in place of, so they never block on a window or start a program. The real call runs
// while none is in place.
template <typename Function> class Replaceable {
  public:
    // Puts `replacement` in place and returns what it replaced; an empty one restores the real
    // call.
    Function replace(Function replacement) {
        return std::exchange(replacement_, std::move(replacement));
    }
    // What is in place, or an empty function when the real call runs.
    const Function& replacement() const { return replacement_; }

    // Calls what is in place, or `real` when nothing is.
    template <typename Real, typename... Arguments>
    decltype(auto) call(Real&& real, Arguments&&... arguments) const {
        if (replacement_) {
            return replacement_(std::forward<Arguments>(arguments)...);
        }
        return std::forward<Real>(real)(std::forward<Arguments>(arguments)...);
    }

  private:
    Function replacement_;
};

} // namespace form
