// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which file a name stands for now: a file written anew (a temporary renamed over the name) is
// another file, even with the same bytes.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include "TempDirectory.h"

namespace testing_support {

// The volume and the file's number on it; nothing where there is no such file.
inline std::optional<std::pair<std::uint64_t, std::uint64_t>>
fileIdentity(const std::string& path) {
#ifdef _WIN32
    const HANDLE file = ::CreateFileW(pathOf(path).c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = ::GetFileInformationByHandle(file, &information) != 0;
    ::CloseHandle(file);
    if (!known)
        return std::nullopt;
    return std::pair{std::uint64_t{information.dwVolumeSerialNumber},
                     (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
#else
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return std::pair{static_cast<std::uint64_t>(status.st_dev),
                     static_cast<std::uint64_t>(status.st_ino)};
#endif
}

} // namespace testing_support
