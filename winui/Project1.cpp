// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include <commctrl.h>

#include "Unit1.h"
#include "batching/CodePage.h"
#include "platform/Application.h"
#include "platform/CommandLine.h"
#include "platform/StyleManager.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    INITCOMMONCONTROLSEX controls{sizeof controls,
                                  ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    // The main window is a top-level window of its own, so it owns its taskbar button.
    TApplication::setTitle(L"Pelloran");
    TStyleManager::TrySetStyle(L"Ruby Graphite");

    // "Open with" and a file dropped on the program's icon name the list to import.
    const std::vector<std::wstring> arguments = ReadArguments(::GetCommandLineW());
    const form::CommandLine commandLine = ParseArguments(arguments);
    if (const auto status = AnswerWithoutWindow(commandLine)) {
        return *status;
    }

    // A code page that this system cannot convert would only show itself at the first list file.
    if (!TApplication::handle([] { batching::checkAnsiCodePage(); })) {
        return 1;
    }

    // Held for the program's life, so that the setup program and the uninstaller find a running
    // copy before they write anything; per session, as the per-user install is.
    const HANDLE running = ::CreateMutexW(nullptr, FALSE, L"Local\\Pelloran.Running");
    int status = 1;
    TApplication::handle([&] {
        TForm1 Form1(instance);
        Form1.EndsProgram = true;
        TApplication::setMainWindow(Form1.Handle);
        Form1.Show();
        // As a click on 导入下载列表 would: an error box over the open window, which stays.
        if (commandLine.file) {
            TApplication::handle([&] { Form1.ImportFile(arguments[commandLine.fileArgument]); });
        }
        status = TApplication::run();
        TApplication::setMainWindow(nullptr);
    });
    if (running != nullptr) {
        ::CloseHandle(running);
    }
    return status;
}
