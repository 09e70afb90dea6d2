// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace model {

// The errors the sessions bring about, in the system's own words, as a file error ends with them.
enum class SystemError {
    NoSuchFile,     // opening a file that is not there
    FolderOpened,   // opening a folder as a file
    FolderInTheWay, // a file's name taken by a folder
    FileTooLarge,   // a write past the file-size limit
};
std::string systemWords(SystemError error);

// A path below the session's root as the program names it: the system's separators.
std::string systemPath(const std::string& root, const std::string& below);

} // namespace model
