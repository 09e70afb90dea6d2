// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>

namespace form {

// Runs an event handler as the message loop does: what it raises goes to `show` (the error box),
// never on to the caller, and the program carries on with the state the handler left. Returns
// whether the handler ended without raising.
template <typename Handler, typename Show> bool runHandled(Handler&& handler, Show&& show) {
    try {
        handler();
        return true;
    } catch (...) {
        show(std::current_exception());
        return false;
    }
}

} // namespace form
