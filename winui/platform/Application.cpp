// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"

#include <utility>

#include "MessageBoxes.h"
#include "batching/WideText.h"
#include "form/FormText.h"

namespace {

std::wstring& titleText() {
    static std::wstring value = L"Pelloran";
    return value;
}

HWND mainWindowHandle = nullptr;

} // namespace

const std::wstring& TApplication::title() {
    return titleText();
}

void TApplication::setTitle(const std::wstring& title) {
    titleText() = title;
}

HWND TApplication::mainWindow() {
    return mainWindowHandle;
}

void TApplication::setMainWindow(HWND window) {
    mainWindowHandle = window;
}

void TApplication::showException(std::exception_ptr error) {
    ShowErrorBox(batching::toWide(form::exceptionMessage(std::move(error))));
}

int TApplication::run() {
    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (mainWindowHandle != nullptr && ::IsDialogMessageW(mainWindowHandle, &message)) {
            continue;
        }
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
