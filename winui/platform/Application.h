// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include <exception>
#include <string>

#include "form/Handled.h"

// What the application object of the form does: its title on every box, the error box for what
// a handler raises, and the message loop with the keyboard of a dialog.
class TApplication {
  public:
    static const std::wstring& title();
    static void setTitle(const std::wstring& title);

    // The window that owns the boxes and whose closing ends the loop.
    static HWND mainWindow();
    static void setMainWindow(HWND window);

    // Runs a handler. What it raises is shown in the error box and the program carries on: an
    // exception must never unwind through the system's code that called the window. Returns
    // whether it ended without one.
    template <typename Handler> static bool handle(Handler&& handler) {
        return form::runHandled(handler, &TApplication::showException);
    }
    // Shows what a handler raised; out of memory even for the message, a box of a fixed text.
    static void showException(std::exception_ptr error) noexcept;

    // The body of a window procedure, a subclass or a hook the system calls: what it raises is
    // shown as a handler's is, and the system gets `failed` as the answer.
    template <typename Body> static LRESULT procedure(Body&& body, LRESULT failed = 0) noexcept {
        LRESULT result = failed;
        handle([&] { result = body(); });
        return result;
    }

    // Until the main window is gone; Tab, Shift+Tab, Enter and Space act as in a dialog.
    static int run();
    // One message of the loop. A key goes first to the window that holds the focused control,
    // as keyPreviewMessage(), then to the dialog keys, then to the control.
    static void dispatch(MSG& message);
    // Sent with the key's MSG in lParam; a window that takes the key answers nonzero.
    static UINT keyPreviewMessage();
};
