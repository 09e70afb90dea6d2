// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "form/ListCommands.h"
#include "textbox/Messages.h"

// The plain multi-line text box both windows make of a Scintilla control, written once over
// Scintilla's messages: each window sends them its own way (QScintilla on Linux, the Win32
// control on Windows) and keeps its events, clipboard, drops, fonts, colours and accessibility.
namespace textbox {

// Room for what the user types after a load or a paste: Scintilla copies its whole text into a
// larger buffer when the room runs out, which the first key after a load of a long list would
// pay for.
inline constexpr std::size_t kTypingRoom = 64 * 1024;

// The space between the box's edges and its text, at 96 dpi.
inline constexpr int kTextMargin = 2;

// A key of the box: a Scintilla key code (SCK_ or a letter's capital) with SCMOD_ modifiers, and
// the Scintilla command it runs.
struct KeyBinding {
    int key;
    int modifiers;
    unsigned command;
};

// The keys of the Windows multi-line edit, and no others. Ctrl with Up or Down moves as the
// arrow alone does there. A command has at most two keys (QScintilla's command set holds two),
// its first one first.
extern const std::array<KeyBinding, 44> kPlainEditKeys;

// The command a key runs in the box, if it has one.
std::optional<unsigned> commandOfKey(int key, int modifiers);

// The box's own key map made the plain edit's: every other key of Scintilla's goes.
void assignPlainEditKeys(const Send& send);

// Sets up a new control as the plain edit: an empty document without styles, running text only
// (no block or several selections), no wrapping, no margins shown, both scroll bars with the width
// of the longest line, pasted line ends made CR LF, no menu of Scintilla's own.
void setUp(const Send& send);

// Makes `document` the box's, the box taking over the one reference the caller holds: UTF-8 with
// CR LF breaks, no undo history, read-only if `readOnly`, the view at the top.
void useDocument(const Send& send, void* document, bool readOnly);

// Replaces the whole text in one step that cannot be undone, as a load from a file does. Text
// the box cannot hold throws batching::CapacityError and leaves the box as it was.
void setText(const Send& send, std::string_view text);

// The whole text, read in place: valid until the box changes.
std::string_view textView(const Send& send);

// The selected text, read in place, NULs and all: Scintilla's own copy ends it at a NUL or makes
// NULs spaces, and a list with a NUL in one line would lose or change lines on the way through
// the clipboard.
std::string_view selectedText(const Send& send);

bool readOnly(const Send& send);

// Text coming from the clipboard in UTF-16, in place of the selection as one step of undo, a
// piece at a time: a long list pasted is then held whole only by the clipboard, the box and the
// box's undo. The caller has made sure the box is writable. Out of memory on the way, the text
// is as it was and the error is raised (std::bad_alloc, or batching::CapacityError where
// Scintilla ran out).
void insertPieces(const Send& send, std::u16string_view text);

// The right-click menu: the edit's items, each enabled only where it would do something. The
// commands are the Scintilla commands of the same name, Delete being SCI_CLEAR. Memo1's menu
// has the commands on the list below them (form/ListCommands.h), numbered apart from
// Scintilla's, enabled wherever the box can be written: each says what it did, also where that
// is nothing.
enum class MenuCommand : unsigned {
    RemoveDuplicateLines = 1,
    RemoveBlankLines,
    ExtractLinks,
    Undo = sci::Undo,
    Cut = sci::Cut,
    Copy = sci::Copy,
    Paste = sci::Paste,
    Delete = sci::Clear,
    SelectAll = sci::SelectAll,
};
struct MenuItem {
    const char* label; // UTF-8; null for a separator
    MenuCommand command;
    bool enabled;
};
// What the menu's enabling looks at.
struct EditState {
    bool writable;
    bool canUndo;
    bool hasSelection;
    bool allSelected;
    bool clipboardHasText;
};
std::vector<MenuItem> menuItems(const EditState& state, bool listCommands = false);
// The command on the list a menu command is, if it is one.
std::optional<form::ListCommand> listCommandOf(MenuCommand command);
// The state of a Scintilla box; the clipboard is the window's to ask.
EditState editState(const Send& send, bool clipboardHasText);

} // namespace textbox
