// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "textbox/Messages.h"

namespace textbox {

// How one text becomes another: the pieces where they differ, between the runs of bytes they
// share, which are held by neither. A command that keeps most of a long list then costs the
// lines it dropped, not a second copy of the list.
class TextChange {
  public:
    static TextChange between(std::string_view before, std::string_view after);

    // The one text made again from the other; each raises std::bad_alloc and nothing else.
    std::string before(std::string_view after) const;
    std::string after(std::string_view before) const;

    std::size_t beforeSize() const { return beforeSize_; }
    std::size_t afterSize() const { return afterSize_; }
    // The bytes this holds, for the benchmarks and tests.
    std::size_t heldBytes() const;

  private:
    // At `at` in the after text, `afterLength` bytes of its own (from afterBytes_) stand where
    // the before text has `beforeLength` (from beforeBytes_).
    struct Piece {
        std::size_t at;
        std::uint32_t beforeLength;
        std::uint32_t afterLength;
    };
    std::vector<Piece> pieces_;
    std::string beforeBytes_;
    std::string afterBytes_;
    std::size_t beforeSize_ = 0;
    std::size_t afterSize_ = 0;
};

// The box's steps of undo that replace its whole text (the commands on the list). Scintilla's
// own record of such a step would hold both whole texts beside the box's; here Scintilla keeps a
// mark of the step in its undo order among the user's typing (a container action), the text is
// replaced with its undo record off, and this keeps how to go between the two texts.
//
// Scintilla tells of a mark undone or redone while it is inside its undo, where the document takes
// no edit: the window hands the notice to notice() and calls settle() once the message that
// undid or redid has returned, and after the box's other edits.
class WholeTextSteps {
  public:
    WholeTextSteps() = default;
    WholeTextSteps(const WholeTextSteps&) = delete;
    WholeTextSteps& operator=(const WholeTextSteps&) = delete;

    // The whole text replaced by `text` (CR LF breaks) as one step of undo, the caret at the
    // start. Out of memory or of Scintilla's room, the box's text and undo are as they were and
    // the error is raised (std::bad_alloc or batching::CapacityError).
    void replace(const Send& send, std::string_view text);

    // Scintilla's notice of a change (SCN_MODIFIED: its modification type and token). Called
    // from inside Scintilla: it raises nothing.
    void notice(int modificationType, std::intptr_t token) noexcept;

    // Puts the text of a step Scintilla undid or redid in the box, and lets go of the steps that
    // can no longer be redone (an edit after an undo). Out of memory, the step is still done or
    // undone as it was, in the text and in Scintilla's undo, and the error is raised.
    void settle(const Send& send);

    // The box took a new document, without the undo history these steps belong to.
    void forget();

    // The steps kept, and of them those undone.
    std::size_t kept() const { return steps_.size(); }
    std::size_t undone() const;

  private:
    struct Step {
        std::intptr_t token;
        TextChange change;
        bool undone = false;
    };
    struct Noticed {
        std::intptr_t token;
        bool undo;
    };

    Step* find(std::intptr_t token);
    void swap(const Send& send, Step& step, bool undo);

    std::vector<Step> steps_;
    // What Scintilla told of since the last settle: one step a message, with room for a few
    // more, noted without allocating.
    std::array<Noticed, 4> noticed_{};
    std::size_t noticedCount_ = 0;
    std::intptr_t lastToken_ = 0;
    // While this sends its own messages: the notices they cause are its own.
    bool busy_ = false;
};

} // namespace textbox
