// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "batching/ImportLinkList.h"

#include "batching/FileIo.h"
#include "batching/LineRule.h"
#include "batching/LinkListDecoder.h"
#include "batching/TextCapacity.h"

namespace batching {

ImportedLinkList importLinkList(const std::string& path, const std::string& codePage) {
    // By its full path: the working directory may change before the list files are written.
    const std::string file = fullPath(path);
    ImportedLinkList list;
    list.text = decodeLinkListInPlace(readWholeFile(file), codePage);
    checkTextCapacity(list.text);
    list.lineCount = countLines(list.text);
    list.folder = parentFolder(file);
    return list;
}

} // namespace batching
