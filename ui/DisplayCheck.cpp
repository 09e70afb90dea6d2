// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "DisplayCheck.h"

#include <algorithm>
#include <cctype>

namespace {

bool isXcb(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name == "xcb";
}

// Only xcb certainly cannot run without DISPLAY. Wayland may still reach its compositor by the
// default socket, and other platforms (offscreen, eglfs, vnc, ...) need no display at all.
bool qtCanOnlyAbort(const Environment& variable) {
    if (!variable("DISPLAY").empty() || !variable("WAYLAND_DISPLAY").empty())
        return false;
    const std::string platforms = variable("QT_QPA_PLATFORM");
    // Qt's own choice: xcb, or Wayland first in a Wayland session.
    if (platforms.empty())
        return variable("XDG_SESSION_TYPE") != "wayland";
    // Qt tries each of "name[:options];..." in turn until one starts.
    bool namesXcb = false;
    std::size_t start = 0;
    while (start <= platforms.size()) {
        const std::size_t end = std::min(platforms.find(';', start), platforms.size());
        const std::string entry = platforms.substr(start, end - start);
        if (!entry.empty()) {
            if (!isXcb(entry.substr(0, entry.find(':'))))
                return false;
            namesXcb = true;
        }
        start = end + 1;
    }
    return namesXcb;
}

} // namespace

std::optional<int> answerWithoutDisplay(const Environment& variable, std::ostream& err) {
    if (!qtCanOnlyAbort(variable))
        return std::nullopt;
    err << "pelloran: the window needs a display, and there is none (DISPLAY and WAYLAND_DISPLAY "
           "are unset)\n";
    return 1;
}
