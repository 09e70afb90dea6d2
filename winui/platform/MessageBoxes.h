// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

enum class MessageKind { Notice, Error };

// Shows a box and returns when the user has answered it. Tests put their own in place so they
// never block on a modal window.
using MessagePresenter =
    std::function<void(MessageKind kind, const std::wstring& title, const std::wstring& text)>;

// Returns the presenter it replaced; an empty one restores the real boxes.
MessagePresenter setMessagePresenter(MessagePresenter presenter);

// The modal notice with an OK button, titled with the application title. Every box shows its
// text as form::messageBoxText gives it.
void ShowMessage(const std::wstring& text);

// The default error box: error icon, application title, the message as form::errorBoxText gives
// it.
void ShowErrorBox(const std::wstring& message);
