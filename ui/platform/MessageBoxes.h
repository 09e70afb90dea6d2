// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <memory>

class QMessageBox;

enum class MessageKind { Notice, Error };

// Shows a box and returns when the user has answered it. Tests put their own in place so they
// never block on a modal window.
using MessagePresenter =
    std::function<void(MessageKind kind, const QString& title, const QString& text)>;

// Returns the presenter it replaced; an empty one restores the real boxes.
MessagePresenter setMessagePresenter(MessagePresenter presenter);

// The box the real presenter runs, not yet shown. It places itself once its text is laid out: in
// the middle of the screen, and kept inside it.
std::unique_ptr<QMessageBox> makeMessageBox(MessageKind kind, const QString& title,
                                            const QString& text);

// The modal notice with an OK button, centred on the screen, titled with the application title.
// Every box shows its text as form::messageBoxText gives it.
void ShowMessage(const QString& text);

// The default error box: error icon, application title, the message as form::errorBoxText gives
// it.
void ShowErrorBox(const QString& message);
