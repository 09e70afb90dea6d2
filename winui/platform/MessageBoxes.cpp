// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageBoxes.h"

#include <windows.h>

#include "Application.h"
#include "batching/WideText.h"
#include "form/FormText.h"
#include "form/Replaceable.h"

namespace {

form::Replaceable<MessagePresenter> presenter;

void showModalBox(MessageKind kind, const std::wstring& title, const std::wstring& text) {
    // Owned by the main window, so the window takes no input until the box is answered.
    const UINT icon = kind == MessageKind::Error ? MB_ICONERROR : 0;
    ::MessageBoxW(TApplication::mainWindow(), text.c_str(), title.c_str(), MB_OK | icon);
}

void present(MessageKind kind, const std::wstring& text) {
    presenter.call(showModalBox, kind, TApplication::title(),
                   batching::toWide(form::messageBoxText(batching::toUtf8(text))));
}

} // namespace

MessagePresenter setMessagePresenter(MessagePresenter presenter) {
    return ::presenter.replace(std::move(presenter));
}

void ShowMessage(const std::wstring& text) {
    present(MessageKind::Notice, text);
}

void ShowErrorBox(const std::wstring& message) {
    present(MessageKind::Error, batching::toWide(form::errorBoxText(batching::toUtf8(message))));
}
