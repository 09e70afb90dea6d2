// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include <string>

#include "batching/WideText.h"
#include "form/EditCounters.h"

// The counters' edits are EDIT controls; their text as UTF-8.
inline std::string editText(HWND edit) {
    wchar_t text[64] = {};
    ::GetWindowTextW(edit, text, 64);
    return batching::toUtf8(text);
}
inline void setEditText(HWND edit, const std::string& text) {
    ::SetWindowTextW(edit, batching::toWide(text).c_str());
}

using EditCounters = form::EditCounters<HWND>;
