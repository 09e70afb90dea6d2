// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Scintilla {
class ILoader;
}

// Memo1 and Memo2: a Scintilla control set up as the plain multi-line edit the Linux boxes are
// (ui/platform/PlainTextBox): the edit's keys only, Tab and Shift+Tab moving the focus on, the
// edit's right-click menu in Chinese, CR LF line ends, UTF-8, both scroll bars, no wrapping.
// A key press costs the same at the end of a very long list as in an empty box.
// While a screen reader runs they are the system's edit control instead, which it can read
// (platform/EditBox): the same calls, the edit's own behaviour.
class MemoBox {
  public:
    enum class Kind { Scintilla, SystemEdit };
    // The kind a box made now is: the edit while Windows reports a screen reader.
    static Kind kindToMake();
    // The window class and the style bits a box of that kind is made with.
    static const wchar_t* className(Kind kind);
    static DWORD style(Kind kind);

    // The window class of the boxes: Scintilla's, registered by registerClass.
    static constexpr const wchar_t* kClassName = L"Scintilla";
    // Registers Scintilla's window class with the program; once is enough.
    static void registerClass(HINSTANCE instance);

    MemoBox() = default;
    // Sets up a box made with className and style of either kind. It takes WM_SETFONT and
    // WM_GETFONT as an edit does.
    explicit MemoBox(HWND box);

    HWND handle() const { return box_; }
    Kind kind() const { return kind_; }

    // Makes the box again as kindToMake's kind if it is the other, in the same place of the
    // form with its text, selection, read-only state and font; the undo history goes. Returns
    // whether it did.
    bool remakeInKindToMake();

    bool readOnly() const;
    void setReadOnly(bool readOnly);
    // The selection in bytes of the UTF-8 text, anchor first.
    void selection(std::size_t& anchor, std::size_t& caret) const;
    void select(std::size_t anchor, std::size_t caret);

    // The whole text as UTF-8 with CR LF breaks, read in place: valid until the box changes. The
    // edit's is a copy, made again at each call, which ends the last one's.
    std::string_view utf8View() const;

    // Replaces the whole text with UTF-8 text in CR LF form, as a load that cannot be undone.
    // Text the box cannot hold throws batching::CapacityError and leaves the box as it was.
    void setUtf8Text(std::string_view utf8);

    // A new document filled a piece at a time, put in a box only when given it whole (useNewText);
    // dropped before that, it leaves every box as it was.
    class NewText {
      public:
        // Room for about `expectedBytes` of text, and the typing after it.
        explicit NewText(std::size_t expectedBytes);
        ~NewText();
        NewText(const NewText&) = delete;
        NewText& operator=(const NewText&) = delete;

        // Throws batching::CapacityError when the document cannot take the piece.
        void append(std::string_view piece);

      private:
        friend class MemoBox;
        Scintilla::ILoader& loader();

        std::size_t expected_;
        // The loader comes from a control of its own that is never shown: Scintilla, asked for
        // one, resets the record of lines of the control that was asked.
        HWND maker_ = nullptr;
        Scintilla::ILoader* loader_ = nullptr;
        bool used_ = false;
    };

    // Replaces the whole text with the new document, as setUtf8Text does.
    void useNewText(NewText& text);

    // The clipboard's text over the selection, NULs included, as one step of undo.
    void paste();
    // The selection onto the clipboard, NULs included: Scintilla's own copy makes them spaces,
    // and a line cut and pasted elsewhere would come back changed. Cut then removes it, as one
    // step of undo.
    void copy() const;
    void cut();

    // The right-click menu: each of the edit's items, enabled only where it would do something.
    enum class MenuCommand : UINT { Undo = 1, Cut, Copy, Paste, Delete, SelectAll };
    struct MenuItem {
        const wchar_t* label; // null for a separator
        MenuCommand command;
        bool enabled;
    };
    std::vector<MenuItem> menuItems() const;
    void runMenuCommand(MenuCommand command);

    // A message to the Scintilla control.
    LRESULT call(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessageW(box_, message, wParam, lParam);
    }

  private:
    void useDocumentSettings() const;
    void useFont(HFONT font) const;
    void showMenu(LPARAM at);
    static LRESULT CALLBACK boxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR, DWORD_PTR);

    HWND box_ = nullptr;
    Kind kind_ = Kind::Scintilla;
    // The edit's text as UTF-8, which utf8View hands out.
    mutable std::string editText_;
};
