// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"

#include <utility>

#include "MessageBoxes.h"
#include "Translations.h"
#include "form/FormText.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    installQtTranslations(*this);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showException(std::current_exception());
        return true;
    }
}

void TApplication::showException(std::exception_ptr error) {
    // A message naming a file may carry its name's bytes in another code page.
    ShowErrorBox(QString::fromStdString(form::validUtf8(form::exceptionMessage(std::move(error)))));
}
