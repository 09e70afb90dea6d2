// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>

#include "batching/LinkListDecoder.h"

namespace batching {

// Text from the clipboard, in UTF-16 as both systems hand it over, made UTF-8 with every line
// break CR LF a piece at a time: a paste of a long list then holds no whole copy of it beside
// the clipboard's and the box's. A NUL stays; a surrogate without its other half becomes U+FFFD.

// Each piece pasted is also a block of the box's undo: pieces of 16 MB keep those blocks few and
// large enough for the system's huge pages, at the cost of one such buffer.
inline constexpr std::size_t kPastePieceSize = std::size_t{16} << 20;

// The bytes of the whole converted text, so that the box makes room for it once.
std::size_t pastedTextSize(std::u16string_view text);

// The room a box holding `length` bytes asks for before `pasted` bytes come in pieces, or 0 when
// it should let its own growth make it. Only a paste of more than one piece needs it, or the box
// would copy its text again for many of the pieces. Asked for on every paste, the room would be
// too small for the next one each time, and each paste would copy the whole text.
std::size_t roomBeforePaste(std::size_t length, std::size_t pasted, std::size_t typingRoom);

// Hands the converted text to `sink` in order, in pieces of at most `pieceSize` bytes (no fewer
// than kSmallestTextPiece) that each hold whole characters and whole CR LF pairs.
void pastePieces(std::u16string_view text, const TextPieceSink& sink,
                 std::size_t pieceSize = kPastePieceSize);

} // namespace batching
