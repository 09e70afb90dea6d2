// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <cerrno>
#include <cstring>

#include "SystemWords.h"

namespace model {

std::string systemWords(SystemError error) {
    switch (error) {
    case SystemError::NoSuchFile:
        return std::strerror(ENOENT);
    case SystemError::FolderOpened:
    case SystemError::FolderInTheWay:
        return std::strerror(EISDIR);
    case SystemError::FileTooLarge:
        return std::strerror(EFBIG);
    }
    return {};
}

std::string systemPath(const std::string& root, const std::string& below) {
    return root + "/" + below;
}

} // namespace model
