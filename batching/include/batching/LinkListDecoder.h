// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "batching/CodePage.h"

namespace batching {

enum class TextEncoding {
    Utf8WithMark,
    Utf16LittleEndian,
    Utf16BigEndian,
    Utf8,
    AnsiCodePage,
    ByLine, // lines of both UTF-8 and the code page, each read as it was written
};

// What reading a link list found, whether its text was returned or handed on in pieces.
struct LinkListReport {
    TextEncoding encoding = TextEncoding::AnsiCodePage; // the reading taken (an import's: the
                                                        // first file's)
    std::size_t replacements = 0;      // places that could not be read and became U+FFFD
    std::size_t firstReplacedLine = 0; // 1-based line of the first of them; 0 when none
    std::string firstReplacedFile;     // an import's: the full path of the file that holds it
    std::size_t size = 0;              // bytes of text
    std::size_t lineCount = 0;         // an import's: by the line rule
    std::string folder;                // an import's: the file's folder, where the list files go
};

// A link list read as text, with its report.
struct DecodedLinkList : LinkListReport {
    std::string text; // UTF-8, every line break CR LF
};

// How the file is read. A byte-order mark decides; a file whose every other byte is NUL (and
// not the other way round) is UTF-16 without its mark. Otherwise (plain ASCII counts as the
// code page, which reads it the same):
// - valid in exactly one of UTF-8 and the code page: that one;
// - valid in both: UTF-8, unless its reading holds characters a link list rarely holds and the
//   code page's holds fewer of them (detail/ReadingPlausibility.h); UTF-8 wins every tie;
// - valid in neither as a whole: each line by the same rules, a line valid in neither taking the
//   reading with fewer replacements (a list joined from a UTF-8 list and a GBK list reads each
//   part as written).
//
// The file's bytes read by that rule as UTF-8 text with every line break made CR LF. Whatever
// cannot be read (a malformed sequence, a dangling UTF-16 byte) becomes U+FFFD and is counted.
// Taking the bytes: when they are already in that form (UTF-8 or ASCII with CR LF breaks, the
// usual case) their buffer is handed back, so a large list is never copied.
DecodedLinkList readLinkList(std::string bytes, const std::string& codePage = ansiCodePage());

// Takes decoded text a piece at a time. A piece holds whole characters and never ends between
// the CR and the LF of a break; it is valid only during the call.
using TextPieceSink = std::function<void(std::string_view piece)>;

// About a megabyte: large enough that a document grows in few steps, small enough that no
// second copy of a large list is ever held.
inline constexpr std::size_t kTextPieceSize = std::size_t{1} << 20;
// A smaller piece size is taken as this: a piece must have room for a character and a CR.
inline constexpr std::size_t kSmallestTextPiece = 8;

// The text of readLinkList handed to `sink` in pieces of at most `pieceSize` bytes, in order,
// with the same reading, count and first replaced line; the report's size is the text's. Text
// that needs no change (ASCII or UTF-8 with CR LF breaks) is handed on from `bytes` itself. Only
// where both readings stand and must be weighed is a reading held whole.
LinkListReport readLinkListInPieces(std::string_view bytes, const TextPieceSink& sink,
                                    const std::string& codePage = ansiCodePage(),
                                    std::size_t pieceSize = kTextPieceSize);

} // namespace batching
