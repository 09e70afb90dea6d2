// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageBoxes.h"

#include <windows.h>

#include "Application.h"
#include "batching/Replaceable.h"

namespace {

batching::Replaceable<MessagePresenter> presenter;

void present(MessageKind kind, const std::wstring& text) {
    if (const MessagePresenter& replacement = presenter.replacement()) {
        replacement(kind, TApplication::title(), text);
        return;
    }
    // Owned by the main window, so the window takes no input until the box is answered.
    const UINT icon = kind == MessageKind::Error ? MB_ICONERROR : 0;
    ::MessageBoxW(TApplication::mainWindow(), text.c_str(), TApplication::title().c_str(),
                  MB_OK | icon);
}

} // namespace

MessagePresenter setMessagePresenter(MessagePresenter presenter) {
    return ::presenter.replace(std::move(presenter));
}

void ShowMessage(const std::wstring& text) {
    present(MessageKind::Notice, text);
}

void ShowErrorBox(const std::wstring& message) {
    present(MessageKind::Error, errorBoxText(message));
}

std::wstring errorBoxText(const std::wstring& message) {
    if (message.empty() || message.back() <= L'.') {
        return message;
    }
    return message + L'.';
}
