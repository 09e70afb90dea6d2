// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The box as the system's edit, while a screen reader runs: the edit's own messages.
#include <utility>

#include "EditBox.h"
#include "MemoBoxKinds.h"

SystemEditMemoBox::SystemEditMemoBox(HWND box) : Impl(box) {
    editbox::setUp(box_);
}

bool SystemEditMemoBox::readOnly() const {
    return (::GetWindowLongW(box_, GWL_STYLE) & ES_READONLY) != 0;
}

void SystemEditMemoBox::setReadOnly(bool readOnly) {
    call(EM_SETREADONLY, readOnly ? TRUE : FALSE);
}

void SystemEditMemoBox::selection(std::size_t& anchor, std::size_t& caret) const {
    editbox::selection(box_, anchor, caret);
}

void SystemEditMemoBox::select(std::size_t anchor, std::size_t caret) {
    editbox::select(box_, anchor, caret);
}

std::string_view SystemEditMemoBox::utf8View() const {
    text_ = editbox::utf8Text(box_);
    return text_;
}

void SystemEditMemoBox::setUtf8Text(std::string_view utf8) {
    editbox::setUtf8Text(box_, utf8);
}

// The edit control takes its text whole: read in place from the hidden control that made the
// document, which then owns it until the new text goes.
void SystemEditMemoBox::useDocument(void* document, HWND maker) {
    const textbox::Send send = scintillaMessages(maker);
    send(textbox::sci::SetDocPointer, 0, reinterpret_cast<std::intptr_t>(document));
    send(textbox::sci::ReleaseDocument, 0, reinterpret_cast<std::intptr_t>(document));
    editbox::setUtf8Text(box_, textbox::textView(send));
}

void SystemEditMemoBox::paste() {
    call(WM_PASTE);
}

void SystemEditMemoBox::copy() const {
    call(WM_COPY);
}

void SystemEditMemoBox::cut() {
    call(WM_CUT);
}

textbox::EditState SystemEditMemoBox::editState() const {
    std::size_t start = 0;
    std::size_t end = 0;
    selection(start, end);
    if (end < start) {
        std::swap(start, end);
    }
    return {
        .writable = !readOnly(),
        .canUndo = call(EM_CANUNDO) != 0,
        .hasSelection = start != end,
        .allSelected = start == 0 && end == utf8View().size(),
        .clipboardHasText = ::IsClipboardFormatAvailable(CF_UNICODETEXT) != 0,
    };
}

// The edit's own messages for its own menu's items.
void SystemEditMemoBox::runMenuCommand(MemoBox::MenuCommand command) {
    switch (command) {
    case MemoBox::MenuCommand::Undo:
        call(WM_UNDO);
        break;
    case MemoBox::MenuCommand::Cut:
        call(WM_CUT);
        break;
    case MemoBox::MenuCommand::Copy:
        call(WM_COPY);
        break;
    case MemoBox::MenuCommand::Paste:
        call(WM_PASTE);
        break;
    case MemoBox::MenuCommand::Delete:
        call(WM_CLEAR);
        break;
    case MemoBox::MenuCommand::SelectAll:
        call(EM_SETSEL, 0, -1);
        break;
    default:
        break;
    }
}

// One step of the edit's own undo, as a paste over everything would be.
void SystemEditMemoBox::replaceAsOneStep(std::string_view utf8) {
    editbox::replaceAll(box_, utf8);
}
