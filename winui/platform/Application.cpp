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

void TApplication::showException(std::exception_ptr error) noexcept {
    try {
        ShowErrorBox(batching::toWide(form::exceptionMessage(std::move(error))));
    } catch (...) {
        ::MessageBoxW(mainWindow(), L"Out of memory", L"Pelloran", MB_OK | MB_ICONERROR);
    }
}

UINT TApplication::keyPreviewMessage() {
    static const UINT message = ::RegisterWindowMessageW(L"Pelloran.KeyPreview");
    return message;
}

void TApplication::dispatch(MSG& message) {
    // The dialog keys would take Ctrl+Tab for Tab and the tab control the arrows for its focus
    // frame: the window turns its pages first.
    if (message.message == WM_KEYDOWN && message.hwnd != nullptr) {
        if (const HWND window = ::GetAncestor(message.hwnd, GA_ROOT);
            window != nullptr && ::SendMessageW(window, keyPreviewMessage(), 0,
                                                reinterpret_cast<LPARAM>(&message)) != 0) {
            return;
        }
    }
    if (mainWindowHandle != nullptr && ::IsDialogMessageW(mainWindowHandle, &message)) {
        return;
    }
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
}

int TApplication::run() {
    MSG message{};
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        dispatch(message);
    }
    return static_cast<int>(message.wParam);
}
