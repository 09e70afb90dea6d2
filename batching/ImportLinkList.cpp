// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "batching/ImportLinkList.h"

#include <utility>

#include "batching/FileIo.h"
#include "batching/LineRule.h"
#include "batching/LinkListDecoder.h"
#include "batching/TextCapacity.h"

namespace batching {

ImportedLinkList importLinkList(const std::string& path, const std::string& codePage) {
    // By its full path: the working directory may change before the list files are written.
    const std::string file = fullPath(path);
    ImportedLinkList list;
    DecodedLinkList decoded = readLinkList(readWholeFile(file), codePage);
    list.text = std::move(decoded.text);
    list.replacements = decoded.replacements;
    list.firstReplacedLine = decoded.firstReplacedLine;
    checkTextCapacity(list.text);
    list.lineCount = countLines(list.text);
    list.folder = parentFolder(file);
    return list;
}

} // namespace batching
