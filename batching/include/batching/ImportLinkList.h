// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "batching/CodePage.h"
#include "batching/LinkListDecoder.h"

namespace batching {

// Reads the file (by its full path), decodes it (readLinkListInPieces) and hands the text to
// `sink` in pieces, checked against the text box's capacity as it goes. The report holds the
// line count, the size, the folder (where the list files then go) and the first replaced file.
// Throws FileError or CapacityError; the sink may then have had part of the text, and what it
// built is to be thrown away.
LinkListReport importLinkListInPieces(const std::string& path, const TextPieceSink& sink,
                                      const std::string& codePage = ansiCodePage(),
                                      std::size_t pieceSize = kTextPieceSize);

} // namespace batching

namespace batching {

// Several files imported together, in the order given, as one list: each decoded on its own, a
// line break put after a file whose last line has none, the line count and the replaced places
// those of the whole, the first replaced line counted in the whole, the folder the first file's.
// Throws as importLinkListInPieces does for any of them, the error naming it.
LinkListReport importLinkListsInPieces(const std::vector<std::string>& paths,
                                       const TextPieceSink& sink,
                                       const std::string& codePage = ansiCodePage(),
                                       std::size_t pieceSize = kTextPieceSize);

} // namespace batching
