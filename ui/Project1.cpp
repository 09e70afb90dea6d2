// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QIcon>
#include <exception>

#include "Unit1.h"
#include "batching/CodePage.h"
#include "platform/Application.h"
#include "platform/ApplicationTitle.h"
#include "platform/StyleManager.h"

int main(int argc, char** argv) {
    TApplication Application(argc, argv);
    // The main window is a top-level window of its own, so it owns its taskbar entry.
    setApplicationTitle(QStringLiteral("Pelloran"));
    QApplication::setApplicationName(QStringLiteral("Pelloran"));
    QApplication::setDesktopFileName(QStringLiteral("pelloran"));
    QIcon icon(QStringLiteral(":/icons/pelloran.svg"));
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/pelloran-%1.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(icon);
    TStyleManager::TrySetStyle(QStringLiteral("Ruby Graphite"));

    // A code page that this system cannot convert would only show itself at the first list file.
    try {
        batching::checkAnsiCodePage();
    } catch (...) {
        TApplication::showException(std::current_exception());
        return 1;
    }

    TForm1 Form1;
    Form1.show();
    return Application.exec();
}
