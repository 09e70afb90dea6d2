// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

// The busy cursor for as long as a long operation holds the window.
class BusyCursor {
  public:
    BusyCursor() : previous_(::SetCursor(::LoadCursorW(nullptr, IDC_WAIT))) {}
    ~BusyCursor() { release(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    // Back to the normal cursor before a message box asks for an answer.
    void release() {
        if (active_) {
            ::SetCursor(previous_);
        }
        active_ = false;
    }

  private:
    HCURSOR previous_;
    bool active_ = true;
};
