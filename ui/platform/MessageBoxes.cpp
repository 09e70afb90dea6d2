// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageBoxes.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include "ApplicationTitle.h"
#include "form/FormText.h"
#include "form/Replaceable.h"

namespace {

form::Replaceable<MessagePresenter> presenter;

void showModalBox(MessageKind kind, const QString& title, const QString& text) {
    QMessageBox box(kind == MessageKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon, title,
                    text, QMessageBox::Ok);
    box.adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = box.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        box.move(frame.topLeft());
    }
    box.exec();
}

void present(MessageKind kind, const QString& text) {
    presenter.call(showModalBox, kind, applicationTitle(), text);
}

} // namespace

MessagePresenter setMessagePresenter(MessagePresenter presenter) {
    return ::presenter.replace(std::move(presenter));
}

void ShowMessage(const QString& text) {
    present(MessageKind::Notice, text);
}

void ShowErrorBox(const QString& message) {
    present(MessageKind::Error, QString::fromStdString(form::errorBoxText(message.toStdString())));
}
