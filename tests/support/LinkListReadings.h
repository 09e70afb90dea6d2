// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "batching/CodePage.h"
#include "batching/LinkListDecoder.h"

// The readings the tests, the fuzzers and the bench hold the program's own against: each made of
// the core's public readings, another way to the same text.
namespace batching {

// The text of readLinkList, collected from readLinkListInPieces: the bytes never handed back.
std::string decodeLinkList(std::string_view bytes, const std::string& codePage = ansiCodePage());

// The text of readLinkList.
std::string decodeLinkListInPlace(std::string bytes, const std::string& codePage = ansiCodePage());

// The reading readLinkListInPieces takes.
TextEncoding detectEncoding(std::string_view bytes, const std::string& codePage = ansiCodePage());

// A file read whole, decoded and checked against the text box's capacity, the report holding its
// line count, size, folder and first replaced file. Throws FileError or CapacityError.
DecodedLinkList importLinkList(const std::string& path,
                               const std::string& codePage = ansiCodePage());

} // namespace batching
