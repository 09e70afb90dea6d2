// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "textbox/TextBox.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <new>
#include <optional>
#include <string_view>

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

// Letting go of a document can allocate: QScintilla's line index makes itself anew, empty, in its
// destructor, with room for its last growth step (up to a third of the document's lines). A
// failure there cannot be caught and ends the process. So a document is let go with a reserve at
// hand, which the new-handler gives back for that allocation to be tried again.
class ReserveForLettingGo {
  public:
    // Room for the line index of a document of `lines` lines; the reserve is never touched, so
    // it costs address space only.
    explicit ReserveForLettingGo(std::intptr_t lines) : previous_(std::get_new_handler()) {
        const auto bytes = static_cast<std::size_t>(std::max<std::intptr_t>(lines, 0)) * 4 + kSlack;
        reserve_ = new char[bytes];
        std::set_new_handler(giveBack);
    }
    ~ReserveForLettingGo() {
        std::set_new_handler(previous_);
        delete[] reserve_;
        reserve_ = nullptr;
    }
    ReserveForLettingGo(const ReserveForLettingGo&) = delete;
    ReserveForLettingGo& operator=(const ReserveForLettingGo&) = delete;

  private:
    static constexpr std::size_t kSlack = 64 * 1024;

    static void giveBack() {
        if (reserve_ == nullptr) {
            throw std::bad_alloc();
        }
        delete[] reserve_;
        reserve_ = nullptr;
    }

    static inline thread_local char* reserve_ = nullptr;
    std::new_handler previous_;
};

// The reserve where it can be had; without it the document is let go all the same.
std::optional<ReserveForLettingGo> reserveForLettingGo(std::intptr_t lines) noexcept {
    try {
        return std::optional<ReserveForLettingGo>(std::in_place, lines);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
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

namespace {

// Scintilla's caches of measured text are not safe against an allocation that fails part way:
// an entry can keep the length of a measure whose storage never came, and the next use reads
// through a null pointer. After anything raised in the box they are emptied.
void forgetMeasures(const Send& send) {
    send(sci::SetPositionCache, static_cast<std::uintptr_t>(send(sci::GetPositionCache, 0, 0)), 0);
    const std::intptr_t layout = send(sci::GetLayoutCache, 0, 0);
    send(sci::SetLayoutCache, layout == 0 ? 1 : 0, 0);
    send(sci::SetLayoutCache, static_cast<std::uintptr_t>(layout), 0);
}

} // namespace

void useDocument(const Send& send, void* document, bool readOnly) {
    // Scintilla's switch of documents raises part way where memory runs out, and the box must then
    // still show what it showed: its own document is held until the new one is in place whole.
    const std::intptr_t old = send(sci::GetDocPointer, 0, 0);
    const std::intptr_t oldLines = send(sci::GetLineCount, 0, 0);
    const std::intptr_t anchor = send(sci::GetAnchor, 0, 0);
    const std::intptr_t caret = send(sci::GetCurrentPos, 0, 0);
    send(sci::AddRefDocument, 0, old);
    bool taken = false;
    try {
        send(sci::SetDocPointer, 0, pointer(document));
        // The box holds the document now; the reference its maker returned goes.
        taken = true;
        send(sci::ReleaseDocument, 0, pointer(document));
        // These belong to the document, and a new one starts with Scintilla's defaults.
        send(sci::SetCodePage, sci::Utf8CodePage, 0);
        send(sci::SetEolMode, sci::EolCrLf, 0);
        send(sci::EmptyUndoBuffer, 0, 0);
        send(sci::SetUndoCollection, 1, 0);
        send(sci::SetReadOnly, readOnly ? 1 : 0, 0);
        // The width of the scroll range follows the longest line of this text, not of the last
        // one.
        send(sci::SetScrollWidth, 1, 0);
        send(sci::GotoPos, 0, 0);
        if (send(sci::GetStatus, 0, 0) != sci::StatusOk) {
            throw batching::CapacityError();
        }
    } catch (...) {
        send(sci::SetStatus, sci::StatusOk, 0);
        forgetMeasures(send);
        {
            // The new document goes here, and it may be as long as the box's line count says.
            const auto reserve =
                reserveForLettingGo(std::max(oldLines, send(sci::GetLineCount, 0, 0)));
            if (!taken) {
                send(sci::ReleaseDocument, 0, pointer(document));
            }
            // The box's own document again, which lets the new one go.
            send(sci::SetDocPointer, 0, old);
        }
        send(sci::ReleaseDocument, 0, old);
        send(sci::SetSel, static_cast<std::uintptr_t>(anchor), caret);
        send(sci::SetStatus, sci::StatusOk, 0);
        throw;
    }
    // The new text is in. An old document Scintilla could not let go of for want of memory stays
    // allocated, which loses nothing.
    try {
        if (const auto reserve = reserveForLettingGo(oldLines)) {
            send(sci::ReleaseDocument, 0, old);
        }
    } catch (...) {
        send(sci::SetStatus, sci::StatusOk, 0);
    }
}

namespace {

// A fresh document made of the pieces in place of the box's own: without style storage (a style
// byte beside every byte of text that a box of one style never reads) and without undo (a second
// copy of a list that may be hundreds of megabytes), with room for the whole text at once and the
// typing after it.
void loadPieces(const Send& send, std::initializer_list<std::string_view> pieces, bool readOnly) {
    std::size_t size = 0;
    for (const std::string_view piece : pieces) {
        size += piece.size();
    }
    auto* loader =
        reinterpret_cast<ILoader*>(send(sci::CreateLoader, size + kTypingRoom, sci::StylesNone));
    bool filled = loader != nullptr;
    for (const std::string_view piece : pieces) {
        filled =
            filled && (piece.empty() ||
                       loader->AddData(piece.data(), static_cast<std::ptrdiff_t>(piece.size())) ==
                           sci::StatusOk);
    }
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
    useDocument(send, loader->ConvertToDocument(), readOnly);
}

} // namespace

void setText(const Send& send, std::string_view text) {
    loadPieces(send, {text}, readOnly(send));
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

// Whether the document still takes an edit. Scintilla counts an edit in progress up and, where the
// edit raises part way (an allocation of its record of lines, of its undo, of the repaint a
// notice asks for), never down again: from then on the document refuses every edit and undo in
// silence. Tried with a character put at the start and taken away again, unseen: no notices,
// no undo, the selection as it was.
bool takesEdits(const Send& send) {
    const std::intptr_t mask = send(sci::GetModEventMask, 0, 0);
    const std::intptr_t collecting = send(sci::GetUndoCollection, 0, 0);
    const bool wasReadOnly = readOnly(send);
    const std::intptr_t anchor = send(sci::GetAnchor, 0, 0);
    const std::intptr_t caret = send(sci::GetCurrentPos, 0, 0);
    const std::intptr_t length = send(sci::GetLength, 0, 0);
    send(sci::SetModEventMask, 0, 0);
    send(sci::SetUndoCollection, 0, 0);
    send(sci::SetReadOnly, 0, 0);
    bool takes = false;
    try {
        send(sci::InsertText, 0, pointer("x"));
        takes = send(sci::GetLength, 0, 0) != length;
        if (takes) {
            send(sci::DeleteRange, 0, 1);
            takes = send(sci::GetLength, 0, 0) == length;
        }
    } catch (...) {
        takes = false;
    }
    send(sci::SetStatus, sci::StatusOk, 0);
    send(sci::SetReadOnly, wasReadOnly ? 1 : 0, 0);
    send(sci::SetUndoCollection, static_cast<std::uintptr_t>(collecting), 0);
    send(sci::SetModEventMask, static_cast<std::uintptr_t>(mask), 0);
    send(sci::SetSel, static_cast<std::uintptr_t>(anchor), caret);
    return takes;
}

// The box's text made anew from pieces, in a fresh document in place of one that takes no more
// edits, with the selection given and nothing to undo. A probe that went in and stuck is left out
// by the caller's pieces, which name the text to keep.
void renewDocument(const Send& send, std::initializer_list<std::string_view> pieces,
                   std::size_t anchor, std::size_t caret) {
    loadPieces(send, pieces, readOnly(send));
    send(sci::SetSel, anchor, static_cast<std::intptr_t>(caret));
    send(sci::ScrollCaret, 0, 0);
}

// The text as the document holds it, and the probe's character if it went in and stuck.
std::string_view textAfterProbe(const Send& send, std::size_t expectedLength) {
    std::string_view text = textView(send);
    if (text.size() == expectedLength + 1) {
        text.remove_prefix(1);
    }
    return text;
}

// Scintilla makes room in its record of undo before it ends a group, which can raise: the group is
// then still open. It ends at a second try or, where that fails too, is dropped, so the next edit
// is not taken into it.
void closeUndoGroup(const Send& send) {
    try {
        send(sci::EndUndoAction, 0, 0);
    } catch (...) {
        try {
            send(sci::EndUndoAction, 0, 0);
        } catch (...) {
            send(sci::SetUndoCollection, 0, 0);
            send(sci::SetUndoCollection, 1, 0);
        }
    }
}

// A step Scintilla or the pieces ran out of room for part way, its undo group closed: what it
// did is taken back, and only where it changed something, since an undo of an unchanged box
// would take back the user's last edit instead. Returns false where the document takes no more
// edits, which the caller then mends.
bool takeBackFailedStep(const Send& send, bool changed) {
    send(sci::SetStatus, sci::StatusOk, 0);
    forgetMeasures(send);
    if (!takesEdits(send)) {
        return false;
    }
    if (changed) {
        send(sci::Undo, 0, 0);
        send(sci::SetStatus, sci::StatusOk, 0);
    }
    return true;
}

} // namespace

bool renewIfStuck(const Send& send, std::string_view text) {
    send(sci::SetStatus, sci::StatusOk, 0);
    forgetMeasures(send);
    if (takesEdits(send)) {
        return false;
    }
    renewDocument(send, {text}, 0, 0);
    return true;
}

void insertPieces(const Send& send, std::u16string_view text) {
    const auto anchor = static_cast<std::size_t>(send(sci::GetAnchor, 0, 0));
    const auto caret = static_cast<std::size_t>(send(sci::GetCurrentPos, 0, 0));
    const auto start = static_cast<std::size_t>(send(sci::GetSelectionStart, 0, 0));
    const auto end = static_cast<std::size_t>(send(sci::GetSelectionEnd, 0, 0));
    const auto before = static_cast<std::size_t>(send(sci::GetLength, 0, 0));
    // The length once the pieces are in, before the selection goes.
    std::optional<std::size_t> filled;
    const auto checkStatus = [&] {
        if (send(sci::GetStatus, 0, 0) != sci::StatusOk) {
            throw batching::CapacityError();
        }
    };
    send(sci::BeginUndoAction, 0, 0);
    bool open = true;
    try {
        // The text goes in after the selection, which goes last: until then all the text the box
        // had is still in it, whatever fails, also where the document must be made anew.
        send(sci::SetEmptySelection, end, 0);
        if (const std::size_t room =
                batching::roomBeforePaste(before, batching::pastedTextSize(text), kTypingRoom);
            room != 0) {
            send(sci::Allocate, room, 0);
        }
        batching::pastePieces(text, [&](std::string_view piece) {
            send(sci::AddText, piece.size(), pointer(piece.data()));
            checkStatus();
        });
        filled = static_cast<std::size_t>(send(sci::GetLength, 0, 0));
        if (start != end) {
            send(sci::DeleteRange, start, static_cast<std::intptr_t>(end - start));
            checkStatus();
        }
        // Inside the step: a paste the box could not show is taken back with the rest.
        send(sci::ScrollCaret, 0, 0);
        checkStatus();
        send(sci::EndUndoAction, 0, 0);
        open = false;
    } catch (...) {
        if (open) {
            closeUndoGroup(send);
        }
        send(sci::SetStatus, sci::StatusOk, 0);
        const auto length = static_cast<std::size_t>(send(sci::GetLength, 0, 0));
        const bool changed = length != before || (filled && *filled != before);
        if (takeBackFailedStep(send, changed)) {
            send(sci::SetSel, anchor, static_cast<std::intptr_t>(caret));
            throw;
        }
        const std::string_view now = textAfterProbe(send, length);
        if (filled && now.size() + (end - start) == *filled) {
            // Only the selection's going was left, and it went: the paste is whole.
            const std::size_t at = start + (*filled - before);
            renewDocument(send, {now}, at, at);
        } else {
            const std::size_t added = now.size() - before;
            renewDocument(send, {now.substr(0, end), now.substr(end + added)}, anchor, caret);
        }
        throw UndoLostError();
    }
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
