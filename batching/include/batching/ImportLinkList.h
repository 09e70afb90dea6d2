// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "batching/CodePage.h"
#include "batching/LinkListDecoder.h"

namespace batching {

// A link list loaded from a file, ready for the source box.
struct ImportedLinkList {
    std::string text;                  // UTF-8, every line break CR LF
    std::size_t lineCount = 0;         // by the line rule
    std::string folder;                // the file's folder: where the list files then go
    std::size_t replacements = 0;      // places that could not be read and became U+FFFD
    std::size_t firstReplacedLine = 0; // 1-based line of the first of them; 0 when none
};

// Reads, decodes and checks the file against the text box's capacity. Throws FileError or
// CapacityError and changes nothing when the file cannot be loaded.
ImportedLinkList importLinkList(const std::string& path,
                                const std::string& codePage = ansiCodePage());

// A link list loaded from a file into a sink: all of ImportedLinkList but the text.
struct LoadedLinkList {
    std::size_t size = 0;              // bytes of text handed on
    std::size_t lineCount = 0;         // by the line rule
    std::string folder;                // the file's folder: where the list files then go
    std::size_t replacements = 0;      // places that could not be read and became U+FFFD
    std::size_t firstReplacedLine = 0; // 1-based line of the first of them; 0 when none
    std::string firstReplacedFile;     // the full path of the file that holds it
};

// importLinkList handing the text to `sink` in pieces (readLinkListInPieces) instead of
// returning it, checked against the box's capacity as it goes. Throws FileError or
// CapacityError as importLinkList does; the sink may then have had part of the text, and what
// it built is to be thrown away.
LoadedLinkList importLinkListInPieces(const std::string& path, const TextPieceSink& sink,
                                      const std::string& codePage = ansiCodePage(),
                                      std::size_t pieceSize = kTextPieceSize);

} // namespace batching

namespace batching {

// Several files imported together, in the order given, as one list: each decoded on its own, a
// line break put after a file whose last line has none, the line count and the replaced places
// those of the whole, the first replaced line counted in the whole, the folder the first file's.
// Throws as importLinkListInPieces does for any of them, the error naming it.
LoadedLinkList importLinkListsInPieces(const std::vector<std::string>& paths,
                                       const TextPieceSink& sink,
                                       const std::string& codePage = ansiCodePage(),
                                       std::size_t pieceSize = kTextPieceSize);

} // namespace batching
