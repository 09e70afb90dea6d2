// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "batching/Counters.h"

namespace form {

// ListNumber and ResumeIndex kept as the text of two hidden edits, for as long as the window.
// Edit is the toolkit's handle of an edit; the window gives the two calls that read and set its
// text in UTF-8, found beside that type:
//   std::string editText(Edit edit);
//   void setEditText(Edit edit, const std::string& text);
template <typename Edit> class EditCounters : public batching::CounterStore {
  public:
    EditCounters(Edit listNumber, Edit resumeIndex)
        : listNumber_(listNumber), resumeIndex_(resumeIndex) {}

    std::string listNumberText() const override { return editText(listNumber_); }
    void setListNumberText(const std::string& text) override { setEditText(listNumber_, text); }
    std::string resumeIndexText() const override { return editText(resumeIndex_); }
    void setResumeIndexText(const std::string& text) override { setEditText(resumeIndex_, text); }

  private:
    Edit listNumber_;
    Edit resumeIndex_;
};

} // namespace form
