// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessageBoxes.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <algorithm>

#include "ApplicationTitle.h"
#include "form/FormText.h"
#include "form/Replaceable.h"

namespace {

form::Replaceable<MessagePresenter> presenter;

// QMessageBox sets its size from its text only as it is shown, after QDialog has placed it for
// the size it had before: a long text grew it down off the screen. This one is placed then.
class PlacedMessageBox : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect available = screen->availableGeometry();
        QRect frame = frameGeometry();
        frame.moveCenter(available.center());
        // A box larger than the screen shows its top left, where its text starts.
        frame.moveLeft(std::max(frame.left(), available.left()));
        frame.moveTop(std::max(frame.top(), available.top()));
        move(frame.topLeft());
    }
};

bool showModalBox(MessageKind kind, const QString& title, const QString& text) {
    const std::unique_ptr<QMessageBox> box = makeMessageBox(kind, title, text);
    box->exec();
    return kind != MessageKind::Question || box->clickedButton() == box->button(QMessageBox::Yes);
}

bool present(MessageKind kind, const QString& text) {
    return presenter.call(showModalBox, kind, applicationTitle(),
                          QString::fromStdString(form::messageBoxText(text.toStdString())));
}

} // namespace

std::unique_ptr<QMessageBox> makeMessageBox(MessageKind kind, const QString& title,
                                            const QString& text) {
    if (kind != MessageKind::Question)
        return std::make_unique<PlacedMessageBox>(kind == MessageKind::Error ? QMessageBox::Critical
                                                                             : QMessageBox::NoIcon,
                                                  title, text, QMessageBox::Ok);
    auto box = std::make_unique<PlacedMessageBox>(QMessageBox::Question, title, text,
                                                  QMessageBox::Yes | QMessageBox::No);
    // The captions of the Chinese system's own question box, whatever the desktop's language.
    box->button(QMessageBox::Yes)->setText(QStringLiteral("是(&Y)"));
    box->button(QMessageBox::No)->setText(QStringLiteral("否(&N)"));
    // A key pressed by habit must not throw the links away.
    box->setDefaultButton(QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    return box;
}

MessagePresenter setMessagePresenter(MessagePresenter presenter) {
    return ::presenter.replace(std::move(presenter));
}

void ShowMessage(const QString& text) {
    present(MessageKind::Notice, text);
}

void ShowErrorBox(const QString& message) {
    present(MessageKind::Error, QString::fromStdString(form::errorBoxText(message.toStdString())));
}

bool AskYesNo(const QString& question) {
    return present(MessageKind::Question, question);
}
