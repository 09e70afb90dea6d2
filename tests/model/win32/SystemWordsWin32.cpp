// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include <algorithm>

#include "SystemWords.h"

namespace model {

namespace {

std::string messageOf(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message(text, length);
    ::LocalFree(text);
    while (!message.empty() &&
           (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' '))
        message.pop_back();
    const int units = static_cast<int>(message.size());
    const int bytes =
        ::WideCharToMultiByte(CP_UTF8, 0, message.data(), units, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(std::max(bytes, 0)), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, message.data(), units, utf8.data(), bytes, nullptr, nullptr);
    return utf8;
}

} // namespace

std::string systemWords(SystemError error) {
    switch (error) {
    case SystemError::NoSuchFile:
        return messageOf(ERROR_FILE_NOT_FOUND);
    // Windows refuses a folder where a file is asked for as it refuses a file it may not touch.
    case SystemError::FolderOpened:
    case SystemError::FolderInTheWay:
        return messageOf(ERROR_ACCESS_DENIED);
    case SystemError::FileTooLarge:
        return messageOf(ERROR_DISK_FULL);
    }
    return {};
}

std::string systemPath(const std::string& root, const std::string& below) {
    std::string path = root + "\\" + below;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

} // namespace model
