// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// The boxes as the system's multi-line edit control, which screen readers read: MemoBox makes
// them so while one runs. Slow on long lists, one level of undo, and a NUL ends its text.
namespace editbox {

constexpr const wchar_t* kClassName = L"EDIT";
// Added to the box's window style.
constexpr DWORD kStyle =
    ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN | ES_NOHIDESEL;

// Sets up an edit made with kClassName and kStyle: as much text as it takes, Tab moving on.
void setUp(HWND edit);

// The whole text as UTF-8, every line break CR LF as the control holds it.
std::string utf8Text(HWND edit);

// Replaces the whole text. Text with a NUL throws std::runtime_error naming its line, and text
// the control cannot hold batching::CapacityError; either leaves the box as it was.
void setUtf8Text(HWND edit, std::string_view utf8);

// The selection in bytes of utf8Text, anchor first.
// Replaces the whole text as one step of the edit's undo; refuses a NUL as setUtf8Text does.
void replaceAll(HWND edit, std::string_view utf8);

void selection(HWND edit, std::size_t& anchor, std::size_t& caret);
void select(HWND edit, std::size_t anchor, std::size_t caret);

} // namespace editbox
