// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "detail/ByteScan.h"

namespace batching {

// Appends text that arrives in pieces to a string, every line break made CR LF. A CR that ends
// one piece may be the first half of a CR LF split across two pieces, so it waits for the next.
// `Out` is a string or anything with its append and +=.
template <class Out = std::string> class CrLfAppender {
  public:
    explicit CrLfAppender(Out& out) : out_(out) {}

    void append(std::string_view piece) {
        const char* from = piece.data();
        const char* const end = from + piece.size();
        if (from == end) {
            return;
        }
        if (pendingCr_) {
            pendingCr_ = false;
            out_ += "\r\n";
            if (*from == '\n') {
                ++from;
            }
        }
        while (from != end) {
            const char* const lineBreak = scan::findLineBreak(from, end);
            if (lineBreak == end) {
                out_.append(from, end);
                return;
            }
            if (*lineBreak == '\n') {
                out_.append(from, lineBreak);
                out_ += "\r\n";
                from = lineBreak + 1;
            } else if (lineBreak + 1 == end) {
                out_.append(from, lineBreak);
                pendingCr_ = true;
                return;
            } else if (lineBreak[1] == '\n') {
                out_.append(from, lineBreak + 2); // already CR LF: one copy with its line
                from = lineBreak + 2;
            } else {
                out_.append(from, lineBreak);
                out_ += "\r\n";
                from = lineBreak + 1;
            }
        }
    }

    void finish() {
        if (pendingCr_) {
            pendingCr_ = false;
            out_ += "\r\n";
        }
    }

  private:
    Out& out_;
    bool pendingCr_ = false;
};

} // namespace batching
