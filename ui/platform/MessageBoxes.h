// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

class QMessageBox;

enum class MessageKind { Notice, Error, Question };

// Shows a box and returns when the user has answered it: true for 是, and for a notice's or an
// error's OK. Tests put their own in place so they never block on a modal window.
using MessagePresenter =
    std::function<bool(MessageKind kind, const QString& title, const QString& text)>;

// Returns the presenter it replaced; an empty one restores the real boxes.
MessagePresenter setMessagePresenter(MessagePresenter presenter);

// A presenter that only looks at the boxes answers every question 否, which keeps everything as
// it was.
template <typename Presenter>
requires std::is_void_v<
    std::invoke_result_t<Presenter&, MessageKind, const QString&, const QString&>>
    MessagePresenter setMessagePresenter(Presenter presenter) {
    return setMessagePresenter(
        MessagePresenter([presenter = std::move(presenter)](MessageKind kind, const QString& title,
                                                            const QString& text) mutable {
            presenter(kind, title, text);
            return kind != MessageKind::Question;
        }));
}

// The box the real presenter runs, not yet shown. It places itself once its text is laid out: in
// the middle of the screen, and kept inside it. A question has 是 and 否, 否 the default and the
// answer of Escape.
std::unique_ptr<QMessageBox> makeMessageBox(MessageKind kind, const QString& title,
                                            const QString& text);

// The modal notice with an OK button, centred on the screen, titled with the application title.
// Every box shows its text as form::messageBoxText gives it.
void ShowMessage(const QString& text);

// The default error box: error icon, application title, the message as form::errorBoxText gives
// it.
void ShowErrorBox(const QString& message);

// The modal question with 是 and 否, titled with the application title; true for 是. Closing it
// any other way (Escape, the close box) answers 否.
bool AskYesNo(const QString& question);
