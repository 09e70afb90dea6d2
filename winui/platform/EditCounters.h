// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include "batching/Counters.h"
#include "batching/WideText.h"

// ListNumber and ResumeIndex kept as the text of two hidden edits, for as long as the window.
class EditCounters : public batching::CounterStore {
  public:
    EditCounters(HWND listNumber, HWND resumeIndex)
        : listNumber_(listNumber), resumeIndex_(resumeIndex) {}

    std::string listNumberText() const override { return textOf(listNumber_); }
    void setListNumberText(const std::string& text) override { setText(listNumber_, text); }
    std::string resumeIndexText() const override { return textOf(resumeIndex_); }
    void setResumeIndexText(const std::string& text) override { setText(resumeIndex_, text); }

  private:
    static std::string textOf(HWND edit) {
        wchar_t text[64] = {};
        ::GetWindowTextW(edit, text, 64);
        return batching::toUtf8(text);
    }
    static void setText(HWND edit, const std::string& text) {
        ::SetWindowTextW(edit, batching::toWide(text).c_str());
    }

    HWND listNumber_;
    HWND resumeIndex_;
};
