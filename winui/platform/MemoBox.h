// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Accessible.h"
#include "textbox/NewText.h"
#include "textbox/TextBox.h"

// Memo1 and Memo2: a Scintilla control set up as the plain multi-line edit the Linux boxes are
// (textbox/, shared with ui/platform/PlainTextBox): the edit's keys only, Tab and Shift+Tab moving
// the focus on, the edit's right-click menu in Chinese, CR LF line ends, UTF-8, both scroll bars,
// no wrapping. A key press costs the same at the end of a very long list as in an empty box.
// While a screen reader runs they are the system's edit control instead, which it can read
// (platform/EditBox): the same calls, the edit's own behaviour. Each kind is a class of its own
// behind this one (MemoBoxKinds.h), which the window holds as a value.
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

    // No box yet: the window gives it one before any other call.
    MemoBox();
    // Sets up a box made with className and style of either kind. It takes WM_SETFONT and
    // WM_GETFONT as an edit does.
    explicit MemoBox(HWND box);
    MemoBox(MemoBox&&) noexcept;
    MemoBox& operator=(MemoBox&&) noexcept;
    ~MemoBox();

    HWND handle() const;
    Kind kind() const;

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

    // Loads of a whole new text in CR LF form, which leave the box as it was when they fail
    // (textbox::setText, textbox::NewText). The edit takes a new text whole from the hidden
    // control that made it.
    void setUtf8Text(std::string_view utf8);
    // The Scintilla control a new text's loader is asked of, never shown.
    class HiddenBox {
      public:
        HiddenBox() = default;
        HiddenBox(const HiddenBox&) = delete;
        HiddenBox& operator=(const HiddenBox&) = delete;
        ~HiddenBox();
        std::intptr_t send(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
        HWND handle() const { return window_; }

      private:
        HWND window_ = nullptr;
    };
    using NewText = textbox::NewTextFrom<HiddenBox>;
    void useNewText(NewText& text);

    // The clipboard's text over the selection, NULs included, as one step of undo.
    void paste();
    // The selection onto the clipboard, NULs included: Scintilla's own copy makes them spaces,
    // and a line cut and pasted elsewhere would come back changed. Cut then removes it, as one
    // step of undo.
    void copy() const;
    void cut();

    // The right-click menu: each of the edit's items, enabled only where it would do something.
    using MenuCommand = textbox::MenuCommand;
    using MenuItem = textbox::MenuItem;
    std::vector<MenuItem> menuItems() const;
    void runMenuCommand(MenuCommand command);
    // Memo1's menu has the commands on the list too: choosing one hands it to the window. The
    // system's edit keeps its own menu, without them.
    using ListCommands = std::function<void(form::ListCommand)>;
    void setListCommands(ListCommands handler);
    // The whole text replaced as one step of undo (textbox::replaceAsOneStep).
    void replaceAsOneStep(std::string_view utf8);

    // What a screen reader reads of the box beside its text, kept when it is made again in the
    // other kind.
    void setAccessibleText(std::wstring name, std::wstring description);

    // A message to the box's control.
    LRESULT call(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;

    // What one kind of box does (MemoBoxKinds.h).
    class Impl;

  private:
    // The handler the box's menu finds through a property of its window.
    void publishListCommands() const;

    std::unique_ptr<Impl> impl_;
    std::unique_ptr<ListCommands> listCommands_;
    accessible::Description accessible_;
};
