// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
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

} // namespace textbox
