// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The two kinds of MemoBox, as Scintilla has a class per platform: Scintilla's control, and the
// system's edit while a screen reader runs.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "MemoBox.h"
#include "textbox/TextBox.h"

class MemoBox::Impl {
  public:
    explicit Impl(HWND box) : box_(box) {}
    virtual ~Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    HWND handle() const { return box_; }
    LRESULT call(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessageW(box_, message, wParam, lParam);
    }

    virtual Kind kind() const = 0;
    virtual bool readOnly() const = 0;
    virtual void setReadOnly(bool readOnly) = 0;
    virtual void selection(std::size_t& anchor, std::size_t& caret) const = 0;
    virtual void select(std::size_t anchor, std::size_t caret) = 0;
    virtual std::string_view utf8View() const = 0;
    virtual void setUtf8Text(std::string_view utf8) = 0;
    // The new text's whole document, one reference of it the box's, and the hidden control that
    // made it.
    virtual void useDocument(void* document, HWND maker) = 0;
    virtual void paste() = 0;
    virtual void copy() const = 0;
    virtual void cut() = 0;
    virtual textbox::EditState editState() const = 0;
    virtual void runMenuCommand(MenuCommand command) = 0;
    virtual void replaceAsOneStep(std::string_view utf8) = 0;

  protected:
    HWND box_;
};

// The messages of a Scintilla control, for the shared layer.
textbox::Send scintillaMessages(HWND control);

// The window's handler of the commands on the list that a box's menu offers, or null; and the
// box's window letting go of it as it goes.
const MemoBox::ListCommands* listCommandsOf(HWND box);
void forgetListCommands(HWND box);

class ScintillaMemoBox final : public MemoBox::Impl {
  public:
    explicit ScintillaMemoBox(HWND box);

    MemoBox::Kind kind() const override { return MemoBox::Kind::Scintilla; }
    bool readOnly() const override;
    void setReadOnly(bool readOnly) override;
    void selection(std::size_t& anchor, std::size_t& caret) const override;
    void select(std::size_t anchor, std::size_t caret) override;
    std::string_view utf8View() const override;
    void setUtf8Text(std::string_view utf8) override;
    void useDocument(void* document, HWND maker) override;
    void paste() override;
    void copy() const override;
    void cut() override;
    textbox::EditState editState() const override;
    void runMenuCommand(MemoBox::MenuCommand command) override;
    void replaceAsOneStep(std::string_view utf8) override;

  private:
    // A box already set up, as the subclass procedure sees it.
    struct Existing {};
    ScintillaMemoBox(HWND box, Existing) : Impl(box) {}

    textbox::Send send() const { return scintillaMessages(box_); }
    void useFont(HFONT font) const;
    void showMenu(LPARAM at);
    static LRESULT CALLBACK boxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                    UINT_PTR, DWORD_PTR);
    static LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

class SystemEditMemoBox final : public MemoBox::Impl {
  public:
    explicit SystemEditMemoBox(HWND box);

    MemoBox::Kind kind() const override { return MemoBox::Kind::SystemEdit; }
    bool readOnly() const override;
    void setReadOnly(bool readOnly) override;
    void selection(std::size_t& anchor, std::size_t& caret) const override;
    void select(std::size_t anchor, std::size_t caret) override;
    std::string_view utf8View() const override;
    void setUtf8Text(std::string_view utf8) override;
    void useDocument(void* document, HWND maker) override;
    void paste() override;
    void copy() const override;
    void cut() override;
    textbox::EditState editState() const override;
    void runMenuCommand(MemoBox::MenuCommand command) override;
    void replaceAsOneStep(std::string_view utf8) override;

  private:
    // The edit's text as UTF-8, which utf8View hands out.
    mutable std::string text_;
};
