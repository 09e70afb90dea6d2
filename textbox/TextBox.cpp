// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "textbox/TextBox.h"

#include <algorithm>

#include "batching/PastedText.h"
#include "batching/TextCapacity.h"
#include "textbox/ILoader.h"

namespace textbox {

namespace {

constexpr int kShift = sci::ModShift;
constexpr int kCtrl = sci::ModCtrl;

std::intptr_t pointer(const void* value) {
    return reinterpret_cast<std::intptr_t>(value);
}

} // namespace

const std::array<KeyBinding, 44> kPlainEditKeys = {{
    {sci::KeyUp, 0, sci::LineUp},
    {sci::KeyUp, kCtrl, sci::LineUp},
    {sci::KeyUp, kShift, sci::LineUpExtend},
    {sci::KeyUp, kCtrl | kShift, sci::LineUpExtend},
    {sci::KeyDown, 0, sci::LineDown},
    {sci::KeyDown, kCtrl, sci::LineDown},
    {sci::KeyDown, kShift, sci::LineDownExtend},
    {sci::KeyDown, kCtrl | kShift, sci::LineDownExtend},
    {sci::KeyLeft, 0, sci::CharLeft},
    {sci::KeyLeft, kShift, sci::CharLeftExtend},
    {sci::KeyRight, 0, sci::CharRight},
    {sci::KeyRight, kShift, sci::CharRightExtend},
    {sci::KeyLeft, kCtrl, sci::WordLeft},
    {sci::KeyLeft, kCtrl | kShift, sci::WordLeftExtend},
    {sci::KeyRight, kCtrl, sci::WordRight},
    {sci::KeyRight, kCtrl | kShift, sci::WordRightExtend},
    {sci::KeyHome, 0, sci::Home},
    {sci::KeyHome, kShift, sci::HomeExtend},
    {sci::KeyEnd, 0, sci::LineEnd},
    {sci::KeyEnd, kShift, sci::LineEndExtend},
    {sci::KeyHome, kCtrl, sci::DocumentStart},
    {sci::KeyHome, kCtrl | kShift, sci::DocumentStartExtend},
    {sci::KeyEnd, kCtrl, sci::DocumentEnd},
    {sci::KeyEnd, kCtrl | kShift, sci::DocumentEndExtend},
    {sci::KeyPrior, 0, sci::PageUp},
    {sci::KeyPrior, kShift, sci::PageUpExtend},
    {sci::KeyNext, 0, sci::PageDown},
    {sci::KeyNext, kShift, sci::PageDownExtend},
    {'A', kCtrl, sci::SelectAll},
    {'C', kCtrl, sci::Copy},
    {sci::KeyInsert, kCtrl, sci::Copy},
    {'X', kCtrl, sci::Cut},
    {sci::KeyDelete, kShift, sci::Cut},
    {'V', kCtrl, sci::Paste},
    {sci::KeyInsert, kShift, sci::Paste},
    {'Z', kCtrl, sci::Undo},
    {'Y', kCtrl, sci::Redo},
    {sci::KeyDelete, 0, sci::Clear},
    {sci::KeyBack, 0, sci::DeleteBack},
    {sci::KeyBack, kShift, sci::DeleteBack},
    {sci::KeyBack, kCtrl, sci::DelWordLeft},
    {sci::KeyDelete, kCtrl, sci::DelWordRight},
    {sci::KeyReturn, 0, sci::NewLine},
    {sci::KeyReturn, kShift, sci::NewLine},
}};

std::optional<unsigned> commandOfKey(int key, int modifiers) {
    const auto found =
        std::find_if(kPlainEditKeys.begin(), kPlainEditKeys.end(), [&](const KeyBinding& binding) {
            return binding.key == key && binding.modifiers == modifiers;
        });
    if (found == kPlainEditKeys.end()) {
        return std::nullopt;
    }
    return found->command;
}

void assignPlainEditKeys(const Send& send) {
    send(sci::ClearAllCmdKeys, 0, 0);
    for (const KeyBinding& binding : kPlainEditKeys) {
        send(sci::AssignCmdKey,
             static_cast<std::uintptr_t>(binding.key) |
                 (static_cast<std::uintptr_t>(binding.modifiers) << 16U),
             binding.command);
    }
}

void setUp(const Send& send) {
    // A plain text keeps no styles: a paste or typing into the first document would otherwise
    // store a style byte beside every character, as the loaded lists' documents do not.
    useDocument(send, reinterpret_cast<void*>(send(sci::CreateDocument, 0, sci::StylesNone)),
                false);
    // The window shows the edit's menu in the box's place.
    send(sci::UsePopUp, sci::PopUpNever, 0);
    // A plain edit selects running text only. A block or several selections would have cut,
    // paste and typing work on pieces of links: the clipboard gets the text from the block's
    // first corner to its last, and typing changes one line of it.
    send(sci::SetMultipleSelection, 0, 0);
    send(sci::SetAdditionalSelectionTyping, 0, 0);
    send(sci::SetMouseSelectionRectangularSwitch, 0, 0);
    send(sci::SetRectangularSelectionModifier, sci::ModSuper, 0);

    send(sci::SetWrapMode, sci::WrapNone, 0);
    for (int margin = 0; margin < sci::kMargins; ++margin) {
        send(sci::SetMarginWidthN, static_cast<std::uintptr_t>(margin), 0);
    }
    send(sci::SetMarginLeft, 0, kTextMargin);
    send(sci::SetMarginRight, 0, kTextMargin);
    // Both scroll bars always, as a plain edit has them; the width follows the longest line.
    send(sci::SetHScrollBar, 1, 0);
    send(sci::SetVScrollBar, 1, 0);
    send(sci::SetScrollWidth, 1, 0);
    send(sci::SetScrollWidthTracking, 1, 0);
    send(sci::SetPasteConvertEndings, 1, 0);
}

void useDocument(const Send& send, void* document, bool readOnly) {
    send(sci::SetDocPointer, 0, pointer(document));
    // The box holds the document now; the reference its maker returned goes.
    send(sci::ReleaseDocument, 0, pointer(document));
    // These belong to the document, and a new one starts with Scintilla's defaults.
    send(sci::SetCodePage, sci::Utf8CodePage, 0);
    send(sci::SetEolMode, sci::EolCrLf, 0);
    send(sci::EmptyUndoBuffer, 0, 0);
    send(sci::SetUndoCollection, 1, 0);
    send(sci::SetReadOnly, readOnly ? 1 : 0, 0);
    // The width of the scroll range follows the longest line of this text, not of the last one.
    send(sci::SetScrollWidth, 1, 0);
    send(sci::GotoPos, 0, 0);
}

void setText(const Send& send, std::string_view text) {
    const bool wasReadOnly = readOnly(send);
    // A fresh document without style storage (a style byte beside every byte of text that a box
    // of one style never reads) and without undo (a second copy of a list that may be hundreds
    // of megabytes), with room for the whole text at once and the typing after it.
    auto* loader = reinterpret_cast<ILoader*>(
        send(sci::CreateLoader, text.size() + kTypingRoom, sci::StylesNone));
    const bool filled =
        loader != nullptr &&
        (text.empty() ||
         loader->AddData(text.data(), static_cast<std::ptrdiff_t>(text.size())) == sci::StatusOk);
    if (!filled) {
        if (loader != nullptr) {
            loader->Release();
        }
        // Making a loader resets the box's record of its lines: the box takes its own document
        // again, with the selection it had.
        const std::intptr_t anchor = send(sci::GetAnchor, 0, 0);
        const std::intptr_t caret = send(sci::GetCurrentPos, 0, 0);
        const std::intptr_t document = send(sci::GetDocPointer, 0, 0);
        send(sci::AddRefDocument, 0, document);
        send(sci::SetDocPointer, 0, document);
        send(sci::ReleaseDocument, 0, document);
        send(sci::SetSel, static_cast<std::uintptr_t>(anchor), caret);
        send(sci::SetStatus, sci::StatusOk, 0);
        throw batching::CapacityError();
    }
    useDocument(send, loader->ConvertToDocument(), wasReadOnly);
}

std::string_view textView(const Send& send) {
    const auto length = static_cast<std::size_t>(send(sci::GetLength, 0, 0));
    if (length == 0) {
        return {};
    }
    return {reinterpret_cast<const char*>(send(sci::GetCharacterPointer, 0, 0)), length};
}

std::string_view selectedText(const Send& send) {
    const auto start = static_cast<std::size_t>(send(sci::GetSelectionStart, 0, 0));
    const auto end = static_cast<std::size_t>(send(sci::GetSelectionEnd, 0, 0));
    return textView(send).substr(start, end - start);
}

bool readOnly(const Send& send) {
    return send(sci::GetReadOnly, 0, 0) != 0;
}

namespace {

// A step Scintilla or the pieces ran out of room for part way, its undo group closed: what it
// did is taken back, and only where it changed something, since an undo of an unchanged box
// would take back the user's last edit instead.
void takeBackFailedStep(const Send& send, bool changed) {
    send(sci::SetStatus, sci::StatusOk, 0);
    if (changed) {
        send(sci::Undo, 0, 0);
        send(sci::SetStatus, sci::StatusOk, 0);
    }
}

} // namespace

void insertPieces(const Send& send, std::u16string_view text) {
    // Whether this step has changed the text yet.
    bool changed = send(sci::GetSelectionStart, 0, 0) != send(sci::GetSelectionEnd, 0, 0);
    // Out of memory part way (a piece that cannot be made, or Scintilla's own room), the text
    // goes back to what it was, whatever failed.
    const auto takeBack = [&] {
        send(sci::EndUndoAction, 0, 0);
        takeBackFailedStep(send, changed);
    };
    send(sci::BeginUndoAction, 0, 0);
    try {
        send(sci::ReplaceSel, 0, pointer(""));
        if (const std::size_t room =
                batching::roomBeforePaste(static_cast<std::size_t>(send(sci::GetLength, 0, 0)),
                                          batching::pastedTextSize(text), kTypingRoom);
            room != 0) {
            send(sci::Allocate, room, 0);
        }
        batching::pastePieces(text, [&](std::string_view piece) {
            changed = true;
            send(sci::AddText, piece.size(), pointer(piece.data()));
        });
    } catch (...) {
        takeBack();
        throw;
    }
    if (send(sci::GetStatus, 0, 0) != sci::StatusOk) {
        takeBack();
        throw batching::CapacityError();
    }
    send(sci::EndUndoAction, 0, 0);
    send(sci::ScrollCaret, 0, 0);
}

std::vector<MenuItem> menuItems(const EditState& state, bool listCommands) {
    const bool writable = state.writable;
    const bool selection = state.hasSelection;
    std::vector<MenuItem> items = {
        {"撤销", MenuCommand::Undo, writable && state.canUndo},
        {nullptr, MenuCommand::Undo, false},
        {"剪切", MenuCommand::Cut, writable && selection},
        {"复制", MenuCommand::Copy, selection},
        {"粘贴", MenuCommand::Paste, writable && state.clipboardHasText},
        {"删除", MenuCommand::Delete, writable && selection},
        {nullptr, MenuCommand::Undo, false},
        {"全选", MenuCommand::SelectAll, !state.allSelected},
    };
    if (listCommands) {
        items.push_back({nullptr, MenuCommand::Undo, false});
        for (const form::ListCommand command : form::kListCommands) {
            items.push_back(
                {form::listCommandCaption(command),
                 static_cast<MenuCommand>(static_cast<unsigned>(MenuCommand::RemoveDuplicateLines) +
                                          static_cast<unsigned>(command)),
                 writable});
        }
    }
    return items;
}

std::optional<form::ListCommand> listCommandOf(MenuCommand command) {
    switch (command) {
    case MenuCommand::RemoveDuplicateLines:
        return form::ListCommand::RemoveDuplicateLines;
    case MenuCommand::RemoveBlankLines:
        return form::ListCommand::RemoveBlankLines;
    case MenuCommand::ExtractLinks:
        return form::ListCommand::ExtractLinks;
    default:
        return std::nullopt;
    }
}

EditState editState(const Send& send, bool clipboardHasText) {
    const std::intptr_t start = send(sci::GetSelectionStart, 0, 0);
    const std::intptr_t end = send(sci::GetSelectionEnd, 0, 0);
    return {
        .writable = !readOnly(send),
        .canUndo = send(sci::CanUndo, 0, 0) != 0,
        .hasSelection = start != end,
        .allSelected = start == 0 && end == send(sci::GetLength, 0, 0),
        .clipboardHasText = clipboardHasText,
    };
}

} // namespace textbox
