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
        : listNumber_{listNumber, {}, false}, resumeIndex_{resumeIndex, {}, false} {}

    std::string listNumberText() const override { return listNumber_.text(held_); }
    void setListNumberText(const std::string& text) override { listNumber_.set(text, held_); }
    std::string resumeIndexText() const override { return resumeIndex_.text(held_); }
    void setResumeIndexText(const std::string& text) override { resumeIndex_.set(text, held_); }

    // For as long as it lasts, the counters are kept here and reach the edits once, at its end,
    // also when the pass failed: a generation pass moves them twice per list file, and each
    // edit's text is a round trip to the window system (under Wine, a third of the pass).
    class Held {
      public:
        explicit Held(EditCounters& counters) : counters_(counters) {
            counters_.listNumber_.hold();
            counters_.resumeIndex_.hold();
            counters_.held_ = true;
        }
        // The counters to the edits; raises where an edit cannot take its text, and what is not
        // written yet is tried again at the end.
        void release() {
            counters_.held_ = false;
            counters_.listNumber_.release();
            counters_.resumeIndex_.release();
        }
        // A destructor that raised would end the process, and the edits must still learn the
        // counters where the window could not give them their text a moment ago.
        ~Held() {
            try {
                release();
            } catch (...) {
            }
        }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;

      private:
        EditCounters& counters_;
    };

  private:
    struct Counter {
        Edit edit;
        std::string kept;
        bool changed = false;

        std::string text(bool held) const { return held ? kept : editText(edit); }
        void set(const std::string& text, bool held) {
            if (held) {
                kept = text;
                changed = true;
            } else {
                setEditText(edit, text);
            }
        }
        void hold() {
            kept = editText(edit);
            changed = false;
        }
        void release() {
            if (changed) {
                setEditText(edit, kept);
                changed = false; // only once the edit has it
            }
        }
    };

    Counter listNumber_;
    Counter resumeIndex_;
    bool held_ = false;
};

// What a pass holds of the counters: the edits' counters are held, others are plain already.
template <typename Edit>
typename EditCounters<Edit>::Held holdCounters(EditCounters<Edit>& counters) {
    return typename EditCounters<Edit>::Held(counters);
}
inline int holdCounters(batching::CounterStore&) {
    return 0;
}

// The held counters to their edits, once the pass is over.
template <typename Held> void releaseCounters(Held& held) {
    held.release();
}
inline void releaseCounters(int) {}

} // namespace form
