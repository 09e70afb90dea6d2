// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// Memo1 and Memo2: the system's multi-line edit control, both scroll bars, no wrapping, as much
// text as the control takes. Tab and Shift+Tab move the focus on (Ctrl+Tab types a TAB); Enter
// starts a new line.
class MemoBox {
  public:
    MemoBox() = default;
    explicit MemoBox(HWND edit);

    HWND handle() const { return edit_; }

    // The whole text as UTF-8, every line break CR LF as the control holds it.
    std::string utf8Text() const;

    // Replaces the whole text with UTF-8 text in CR LF form. Text the control cannot hold throws
    // batching::CapacityError and leaves the box as it was.
    void setUtf8Text(std::string_view utf8);

  private:
    HWND edit_ = nullptr;
};
