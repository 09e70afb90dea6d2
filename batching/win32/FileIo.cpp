// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Files through the wide-character API: paths arrive as UTF-8 and go to Windows as UTF-16.
#include "batching/FileIo.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <climits>

#include "batching/WideText.h"
#include "detail/LargeBuffers.h"

namespace batching {

namespace {

// The system's own words for the error, in the user's language, without the line break
// FormatMessage ends them with.
std::string reason(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || text == nullptr) {
        return "System error " + std::to_string(error);
    }
    std::wstring message(text, length);
    ::LocalFree(text);
    while (!message.empty() &&
           (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' ')) {
        message.pop_back();
    }
    return toUtf8(message);
}

FileError fileError(const char* action, const std::string& path, DWORD error) {
    return FileError(std::string(action) + " \"" + fullPath(path) + "\". " + reason(error));
}

class FileHandle {
  public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (valid()) {
            ::CloseHandle(handle_);
        }
    }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }
    // Closes now, returning 0 or the error: a failed close can be the first sign of a full disk.
    DWORD close() {
        const BOOL closed = ::CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
        return closed ? 0 : ::GetLastError();
    }

  private:
    HANDLE handle_;
};

// Reads until end of file into `data` from `used` on; returns 0 or the error.
DWORD readToEnd(HANDLE file, std::string& data, std::size_t used, std::size_t maxBytes) {
    constexpr std::size_t kChunk = std::size_t{1} << 16;
    constexpr std::size_t kLargestRead = std::size_t{1} << 30;
    while (true) {
        if (data.size() == used) {
            // Room for one byte past the limit tells a file at the limit from one beyond it.
            const std::size_t growth = std::max(used, kChunk);
            const std::size_t left = maxBytes - used;
            data.resize(used + (left < growth ? left + 1 : growth));
        }
        DWORD count = 0;
        const auto wanted = static_cast<DWORD>(std::min(data.size() - used, kLargestRead));
        if (!::ReadFile(file, data.data() + used, wanted, &count, nullptr)) {
            return ::GetLastError();
        }
        if (count == 0) {
            data.resize(used);
            return 0;
        }
        used += count;
        if (used > maxBytes) {
            throw CapacityError();
        }
    }
}

DWORD writeAll(HANDLE file, std::string_view bytes) {
    constexpr std::size_t kLargestWrite = std::size_t{1} << 30;
    while (!bytes.empty()) {
        DWORD count = 0;
        const auto wanted = static_cast<DWORD>(std::min(bytes.size(), kLargestWrite));
        if (!::WriteFile(file, bytes.data(), wanted, &count, nullptr)) {
            return ::GetLastError();
        }
        bytes.remove_prefix(count);
    }
    return 0;
}

std::size_t lastSeparator(const std::string& path) {
    return path.find_last_of("\\/");
}

// A name in the target's folder (so the move stays on one volume) that no other writer in this
// or another process picks.
std::string temporaryName(const std::string& path) {
    static std::atomic<unsigned long> sequence{0};
    const std::size_t separator = lastSeparator(path);
    const std::string folder =
        separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
    const std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    return folder + "." + name + "." + std::to_string(::GetCurrentProcessId()) + "." +
           std::to_string(sequence.fetch_add(1)) + ".tmp";
}

} // namespace

std::string fullPath(const std::string& path) {
    const std::wstring wide = toWide(path);
    std::wstring buffer(MAX_PATH, L'\0');
    while (true) {
        const DWORD length = ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(buffer.size()),
                                                buffer.data(), nullptr);
        if (length == 0) {
            return path; // nothing to resolve it against: the name is all we have
        }
        if (length < buffer.size()) {
            buffer.resize(length);
            return toUtf8(buffer);
        }
        buffer.resize(length);
    }
}

std::string parentFolder(const std::string& fullPath) {
    const std::size_t separator = lastSeparator(fullPath);
    if (separator == std::string::npos) {
        return ".";
    }
    // The root of a drive keeps its separator: "C:" alone is that drive's working directory.
    if (separator == 2 && fullPath[1] == ':') {
        return fullPath.substr(0, 3);
    }
    return fullPath.substr(0, separator);
}

std::string readWholeFile(const std::string& path, std::size_t maxBytes) {
    // Others may read the list while it is read, not change it.
    FileHandle file(::CreateFileW(toWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.valid()) {
        throw fileError("Cannot open file", path, ::GetLastError());
    }
    // A pipe or a device would be waited on, freezing the window.
    if (::GetFileType(file.get()) != FILE_TYPE_DISK) {
        throw FileError("Cannot open file \"" + fullPath(path) + "\". It is not a regular file");
    }
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size)) {
        throw fileError("Cannot open file", path, ::GetLastError());
    }
    if (static_cast<unsigned long long>(size.QuadPart) > maxBytes) {
        throw CapacityError();
    }
    const auto bytes = static_cast<std::size_t>(size.QuadPart);
    std::string data;
    // One extra byte: reaching it means the file grew while we read it.
    reserveLarge(data, bytes + 1);
    data.resize(bytes + 1);
    if (const DWORD error = readToEnd(file.get(), data, 0, maxBytes); error != 0) {
        throw fileError("Cannot read file", path, error);
    }
    return data;
}

void writeFileReplacing(const std::string& path, std::string_view bytes) {
    constexpr int kAttempts = 100;
    std::wstring temporary;
    HANDLE handle = INVALID_HANDLE_VALUE;
    DWORD error = 0;
    for (int attempt = 0; attempt < kAttempts && handle == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = toWide(temporaryName(path));
        handle = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            error = ::GetLastError();
            if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
                break;
            }
        }
    }
    if (handle == INVALID_HANDLE_VALUE) {
        throw fileError("Cannot create file", path, error);
    }
    FileHandle file(handle);
    error = writeAll(file.get(), bytes);
    const DWORD closeError = file.close();
    if (error == 0) {
        error = closeError;
    }
    if (error != 0) {
        ::DeleteFileW(temporary.c_str());
        throw fileError("Cannot write file", path, error);
    }
    // One step that either puts the whole new file in place or leaves the old one.
    if (!::MoveFileExW(temporary.c_str(), toWide(path).c_str(), MOVEFILE_REPLACE_EXISTING)) {
        error = ::GetLastError();
        ::DeleteFileW(temporary.c_str());
        throw fileError("Cannot create file", path, error);
    }
}

} // namespace batching
