// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "textbox/ILoader.h"
#include "textbox/Messages.h"

namespace textbox {

// A new document filled a piece at a time out of sight, through a loader of Scintilla's: no
// undo, no notices, no view to lay out. The loader is asked of a control that is never shown
// (`maker`, which the window makes at its first message): Scintilla, asked for one, resets the
// record of lines of the control that was asked.
class NewText {
  public:
    // Room for about `expectedBytes` of text, never more than a box holds (a sparse file may
    // claim gigabytes), and for the typing after it.
    NewText(std::size_t expectedBytes, Send maker);
    ~NewText();
    NewText(const NewText&) = delete;
    NewText& operator=(const NewText&) = delete;

    // Throws batching::CapacityError when the document cannot take the piece.
    void append(std::string_view piece);

    // The whole document, whose one reference the caller takes over; once only. Throws
    // batching::CapacityError when no document could be made.
    void* takeDocument();

  private:
    ILoader& loader();

    std::size_t expected_;
    Send maker_;
    ILoader* loader_ = nullptr;
    bool used_ = false;
};

// A box's new text (the windows' Box::NewText): the shared one with the hidden control its
// loader comes from. `Maker` sends a message to that control, making it at the first one, and
// then owns it until the new text goes.
template <typename Maker> class NewTextFrom {
  public:
    // Room for about `expectedBytes` of text, and the typing after it.
    explicit NewTextFrom(std::size_t expectedBytes)
        : text_(expectedBytes,
                [this](unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
                    return maker_.send(message, wParam, lParam);
                }) {}

    // Throws batching::CapacityError when the document cannot take the piece.
    void append(std::string_view piece) { text_.append(piece); }
    // For the box: see NewText::takeDocument.
    void* takeDocument() { return text_.takeDocument(); }
    Maker& maker() { return maker_; }

  private:
    // Before the text, which goes first: the loader is released while its maker is there.
    Maker maker_;
    NewText text_;
};

} // namespace textbox
