// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkListReadings.h"

#include <utility>

#include "batching/FileIo.h"
#include "batching/LineRule.h"
#include "batching/TextCapacity.h"

namespace batching {

std::string decodeLinkList(std::string_view bytes, const std::string& codePage) {
    std::string text;
    readLinkListInPieces(
        bytes, [&text](std::string_view piece) { text += piece; }, codePage);
    return text;
}

std::string decodeLinkListInPlace(std::string bytes, const std::string& codePage) {
    return readLinkList(std::move(bytes), codePage).text;
}

TextEncoding detectEncoding(std::string_view bytes, const std::string& codePage) {
    return readLinkListInPieces(
               bytes, [](std::string_view) {}, codePage)
        .encoding;
}

DecodedLinkList importLinkList(const std::string& path, const std::string& codePage) {
    // By its full path: the working directory may change before the list files are written.
    const std::string file = fullPath(path);
    DecodedLinkList list = readLinkList(readWholeFile(file), codePage);
    checkTextCapacity(list.text);
    list.lineCount = countLines(list.text);
    if (list.replacements != 0) {
        list.firstReplacedFile = file;
    }
    list.folder = parentFolder(file);
    return list;
}

} // namespace batching
