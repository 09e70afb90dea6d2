// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include <string>

// What a screen reader reads of a control (MSAA): the system's own object for its client area,
// with the parts a description gives put in its place. Answered from the window itself
// (WM_GETOBJECT), so it holds on every system the program runs on, Wine's included, whose
// annotation service (IAccPropServices) is a stub.
namespace accessible {

struct Description {
    std::wstring name;        // empty: the system's (the window's text)
    std::wstring description; // empty: the system's
    long role = 0;            // 0: the system's (ROLE_SYSTEM_...)
    long addedStates = 0;     // STATE_SYSTEM_... on top of the system's
    // The action a screen reader offers, as a click would do it: STN_CLICKED to the parent.
    std::wstring defaultAction;
    // Child windows not shown (the hidden edits, the page not chosen) are not among its
    // children: nothing a user cannot see or reach is read out.
    bool leavesOutHidden = false;
    // A top-level window: where the system gives no window object (Wine's is a stub), it
    // answers as one, named by its caption, with the client area its child.
    bool frame = false;
};

// Describes the window for as long as it lives; a second call replaces the first.
void describe(HWND window, Description description);

} // namespace accessible
