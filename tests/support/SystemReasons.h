// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The system's own words for the errors the tests bring about, as a file error ends with them.

#include <functional>
#include <string>

#include "batching/FileIo.h"

#ifdef _WIN32
#include "WindowsSystemReason.h"
#else
#include <cerrno>
#include <cstring>
#endif

namespace testing_support {

// The message of the FileError the action raises.
inline std::string fileErrorMessage(const std::function<void()>& action) {
    try {
        action();
    } catch (const batching::FileError& error) {
        return error.what();
    }
    return "(no FileError)";
}

#ifdef _WIN32
inline std::string noSuchFile() {
    return systemReason(ERROR_FILE_NOT_FOUND);
}
inline std::string noSuchFolder() {
    return systemReason(ERROR_PATH_NOT_FOUND);
}
// Opening a folder as a file, or replacing a folder by a file.
inline std::string folderInTheWay() {
    return systemReason(ERROR_ACCESS_DENIED);
}
#else
inline std::string noSuchFile() {
    return std::strerror(ENOENT);
}
inline std::string noSuchFolder() {
    return std::strerror(ENOENT);
}
inline std::string folderInTheWay() {
    return std::strerror(EISDIR);
}
#endif

} // namespace testing_support
