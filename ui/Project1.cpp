// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QIcon>
#include <QTimer>
#include <cstdlib>
#include <iostream>
#include <string>

#include "DisplayCheck.h"
#include "Unit1.h"
#include "batching/CodePage.h"
#include "form/CommandLine.h"
#include "platform/Application.h"
#include "platform/ApplicationTitle.h"
#include "platform/StyleManager.h"

int main(int argc, char** argv) {
    // Before the application object, which needs a display: --help and --version must not.
    const form::CommandLine commandLine = form::CommandLine::parse(argc, argv);
    if (const auto status = commandLine.answerWithoutWindow(std::cout, std::cerr))
        return *status;
    // Qt would abort with several lines of its internals and status 134.
    const auto variable = [](const std::string& name) {
        const char* value = std::getenv(name.c_str());
        return std::string(value ? value : "");
    };
    if (const auto status = answerWithoutDisplay(variable, std::cerr))
        return *status;

    // Qt never sees the arguments: it would take a file named like one of its own options
    // ("-platform", "-reverse", ...) as that option.
    char programName[] = "pelloran";
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 ? argv[0] : programName, nullptr};
    TApplication Application(qtArgc, qtArgv);
    // The main window is a top-level window of its own, so it owns its taskbar entry.
    setApplicationTitle(QStringLiteral("Pelloran"));
    QApplication::setApplicationName(QStringLiteral("Pelloran"));
    // The desktop entry's name, by which a desktop matches the window to its entry and icon.
    QApplication::setDesktopFileName(QStringLiteral("com.example.Pelloran"));
    QIcon icon(QStringLiteral(":/icons/pelloran.svg"));
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/pelloran-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    TStyleManager::TrySetStyle(QStringLiteral("Ruby Graphite"));

    // A code page that this system cannot convert would only show itself at the first list file.
    if (!TApplication::handle([] { batching::checkAnsiCodePage(); }))
        return 1;

    TForm1 Form1;
    Form1.show();
    // From the message loop, as a click on 导入下载列表 would: an error box over the open window.
    // The path stays the bytes it was given: a name that is not UTF-8 would not survive a QString.
    if (commandLine.file) {
        QTimer::singleShot(0, &Form1, [&Form1, path = *commandLine.file] {
            TApplication::handle([&] { Form1.ImportFile(path); });
        });
    }
    return Application.exec();
}
