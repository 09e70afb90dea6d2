// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"

#include <new>
#include <stdexcept>

#include "MessageBoxes.h"
#include "batching/WideText.h"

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
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc&) {
        ShowErrorBox(L"Out of memory");
    } catch (const std::exception& e) {
        ShowErrorBox(batching::toWide(e.what()));
    } catch (...) {
        ShowErrorBox(L"Unknown error");
    }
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
