// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

namespace form {

// The keys that can turn the pages of a page control, whatever the toolkit calls them.
enum class PageKey { Left, Right, Tab, PageDown, PageUp };

struct KeyPress {
    PageKey key;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool onTabStrip = false; // the focus is on the tab strip itself
};

// The page a key press leads to on a page control showing page `current` of `pageCount`, as a
// Windows page control turns them: the arrows on the focused tab strip step without wrapping,
// Ctrl+Tab / Ctrl+PgDn and Ctrl+Shift+Tab / Ctrl+PgUp anywhere in the window go round. The
// answer can be `current` (an arrow at the end): the key is still the page control's, so it
// must not go on to move the focus. No answer: the key is not a page key there.
constexpr std::optional<int> pageAfterKey(const KeyPress& press, int current, int pageCount) {
    if (pageCount < 1 || current < 0 || current >= pageCount || press.alt) {
        return std::nullopt;
    }
    const auto around = [&](int step) { return (current + step + pageCount) % pageCount; };
    switch (press.key) {
    case PageKey::Left:
    case PageKey::Right:
        if (!press.onTabStrip || press.ctrl || press.shift) {
            return std::nullopt;
        }
        return press.key == PageKey::Left ? (current > 0 ? current - 1 : current)
                                          : (current + 1 < pageCount ? current + 1 : current);
    case PageKey::Tab:
        if (!press.ctrl) {
            return std::nullopt;
        }
        return around(press.shift ? -1 : 1);
    case PageKey::PageDown:
    case PageKey::PageUp:
        if (!press.ctrl || press.shift) {
            return std::nullopt;
        }
        return around(press.key == PageKey::PageDown ? 1 : -1);
    }
    return std::nullopt;
}

} // namespace form
