// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageBoxes.h"

#include <windows.h>

#include <commctrl.h>

#include "Application.h"
#include "batching/WideText.h"
#include "form/FormText.h"
#include "form/Replaceable.h"

namespace {

form::Replaceable<MessagePresenter> presenter;
form::Replaceable<QuestionPresenter> questionPresenter;

void showModalBox(MessageKind kind, const std::wstring& title, const std::wstring& text) {
    // Owned by the main window, so the window takes no input until the box is answered.
    const UINT icon = kind == MessageKind::Error ? MB_ICONERROR : 0;
    ::MessageBoxW(TApplication::mainWindow(), text.c_str(), title.c_str(), MB_OK | icon);
}

void present(MessageKind kind, const std::wstring& text) {
    presenter.call(showModalBox, kind, TApplication::title(),
                   batching::toWide(form::messageBoxText(batching::toUtf8(text))));
}

using TaskDialogIndirectCall = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);

// Escape (and the close box) answer 否. Windows' task dialog would return IDCANCEL for them, but
// Wine's ignores Escape where the dialog has no Cancel button; turned into a click on 否 here,
// they answer the same on both.
LRESULT CALLBACK escapeAnswersNo(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam,
                                 UINT_PTR id, DWORD_PTR) {
    // Nothing it raises may unwind into the system's code that called it.
    return TApplication::procedure([&]() -> LRESULT {
        if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
            ::SendMessageW(dialog, TDM_CLICK_BUTTON, IDNO, 0);
            return 0;
        }
        if (message == WM_CLOSE) {
            ::SendMessageW(dialog, TDM_CLICK_BUTTON, IDNO, 0);
            return 0;
        }
        if (message == WM_NCDESTROY) {
            ::RemoveWindowSubclass(dialog, escapeAnswersNo, id);
        }
        return ::DefSubclassProc(dialog, message, wParam, lParam);
    });
}

HRESULT CALLBACK questionEvents(HWND dialog, UINT notification, WPARAM, LPARAM, LONG_PTR) {
    // Nothing it raises may unwind into the system's dialog.
    return static_cast<HRESULT>(TApplication::procedure(
        [&]() -> LRESULT {
            if (notification == TDN_CREATED) {
                ::SetWindowSubclass(dialog, escapeAnswersNo, 1, 0);
            }
            return S_OK;
        },
        S_OK));
}

// The task dialog, where the common controls have it (version 6, which the manifest asks for):
// a plain Yes/No message box takes no Escape, and Escape must answer 否.
bool askWithTaskDialog(const std::wstring& title, const std::wstring& text) {
    const HMODULE controls = ::GetModuleHandleW(L"comctl32.dll");
    const auto taskDialog = controls == nullptr
                                ? nullptr
                                : reinterpret_cast<TaskDialogIndirectCall>(reinterpret_cast<void*>(
                                      ::GetProcAddress(controls, "TaskDialogIndirect")));
    if (taskDialog != nullptr) {
        TASKDIALOGCONFIG config{};
        config.cbSize = sizeof config;
        config.hwndParent = TApplication::mainWindow();
        config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
        config.dwCommonButtons = TDCBF_YES_BUTTON | TDCBF_NO_BUTTON;
        config.pszWindowTitle = title.c_str();
        config.pszMainIcon = TD_WARNING_ICON;
        config.pszContent = text.c_str();
        config.nDefaultButton = IDNO;
        config.pfCallback = questionEvents;
        int button = IDNO;
        if (SUCCEEDED(taskDialog(&config, &button, nullptr, nullptr))) {
            return button == IDYES;
        }
    }
    // Without it, the message box: 否 the default, so Enter at least keeps the links.
    return ::MessageBoxW(TApplication::mainWindow(), text.c_str(), title.c_str(),
                         MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

} // namespace

QuestionPresenter setQuestionPresenter(QuestionPresenter presenter) {
    return ::questionPresenter.replace(std::move(presenter));
}

bool AskYesNo(const std::wstring& text) {
    const std::wstring shown = batching::toWide(form::messageBoxText(batching::toUtf8(text)));
    return questionPresenter.call(
        [](const std::wstring& title, const std::wstring& question) {
            // Tests that replaced the boxes only: shown to them, and the program goes on.
            if (const MessagePresenter& boxes = presenter.replacement()) {
                boxes(MessageKind::Question, title, question);
                return true;
            }
            return askWithTaskDialog(title, question);
        },
        TApplication::title(), shown);
}

MessagePresenter setMessagePresenter(MessagePresenter presenter) {
    return ::presenter.replace(std::move(presenter));
}

void ShowMessage(const std::wstring& text) {
    present(MessageKind::Notice, text);
}

void ShowErrorBox(const std::wstring& message) {
    present(MessageKind::Error, batching::toWide(form::errorBoxText(batching::toUtf8(message))));
}
