// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <exception>

#include "form/Handled.h"

// The application object: an error that escapes an event handler goes to the error box, and the
// program carries on with the state the handler left.
class TApplication : public QApplication {
  public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    static void showException(std::exception_ptr error);

    // Runs a handler as the message loop would: an error it raises is shown, not propagated.
    // Returns whether it ended without one.
    template <typename Handler> static bool handle(Handler&& handler) {
        return form::runHandled(handler, &TApplication::showException);
    }
};
