// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

enum class MessageKind { Notice, Error, Question };

// Shows a box and returns when the user has answered it. Tests put their own in place so they
// never block on a modal window.
using MessagePresenter =
    std::function<void(MessageKind kind, const std::wstring& title, const std::wstring& text)>;

// Returns the presenter it replaced; an empty one restores the real boxes.
MessagePresenter setMessagePresenter(MessagePresenter presenter);

// Shows a question and returns whether the user answered 是. Tests put their own in place. Where
// they replaced the boxes but not the questions, a question goes to their presenter as
// MessageKind::Question and is answered 是, as the program went on before it asked.
using QuestionPresenter = std::function<bool(const std::wstring& title, const std::wstring& text)>;
QuestionPresenter setQuestionPresenter(QuestionPresenter presenter);

// The modal notice with an OK button, titled with the application title. Every box shows its
// text as form::messageBoxText gives it.
void ShowMessage(const std::wstring& text);

// The default error box: error icon, application title, the message as form::errorBoxText gives
// it.
void ShowErrorBox(const std::wstring& message);

// A question with 是 and 否, titled with the application title: 否 is the default, and Escape and
// the close box answer 否 too. Returns whether the answer was 是.
bool AskYesNo(const std::wstring& text);
