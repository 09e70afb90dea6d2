// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include <algorithm>

#include "SystemWords.h"
#include "WindowsSystemReason.h"

namespace model {

using testing_support::systemReason;

std::string systemWords(SystemError error) {
    switch (error) {
    case SystemError::NoSuchFile:
        return systemReason(ERROR_FILE_NOT_FOUND);
    // Windows refuses a folder where a file is asked for as it refuses a file it may not touch.
    case SystemError::FolderOpened:
    case SystemError::FolderInTheWay:
        return systemReason(ERROR_ACCESS_DENIED);
    case SystemError::FileTooLarge:
        return systemReason(ERROR_DISK_FULL);
    }
    return {};
}

std::string systemPath(const std::string& root, const std::string& below) {
    std::string path = root + "\\" + below;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

} // namespace model
