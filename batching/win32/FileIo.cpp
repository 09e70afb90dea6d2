// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Files through the wide-character API: paths arrive as UTF-8 and go to Windows as UTF-16.
#include "batching/FileIo.h"

#include <windows.h>

#include <algorithm>

#include "batching/WideText.h"
#include "detail/LargeBuffers.h"
#include "detail/SystemFiles.h"

namespace batching {

namespace {

using detail::fileError;
using detail::SystemFiles;

// The system's own words for the error, in the user's language, without the line break
// FormatMessage ends them with.
std::string reason(DWORD error) {
    wchar_t* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
    // through the cast pointer, which is why the size is 0 and LocalFree must follow.
    // FORMAT_MESSAGE_IGNORE_INSERTS leaves placeholders such as %1 as they stand, since no
    // arguments are passed for them.
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || text == nullptr) {
        return "System error " + std::to_string(error);
    }
    // The length excludes the closing NUL. The text is copied because the system's buffer is freed
    // next.
    std::wstring message(text, length);
    ::LocalFree(text);
    while (!message.empty() &&
           (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' ')) {
        message.pop_back();
    }
    return toUtf8(message);
}

// Owns one handle from CreateFileW and closes it when the scope ends, also when an exception
// leaves it. Copying is deleted because two owners would close the same handle twice.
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
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, not null, so this test does not suit
    // calls such as OpenProcess that return null.
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }

  private:
    HANDLE handle_;
};

// Undoes the cast with which createNew and readRegularFile hand out a HANDLE; ownership does not
// move.
HANDLE handleOf(SystemFiles::Handle file) {
    return reinterpret_cast<HANDLE>(file);
}

// Searching bytes works on UTF-8, as neither separator can occur inside a multi-byte character.
std::size_t lastSeparator(const std::string& path) {
    return path.find_last_of("\\/");
}

// Holds no state of its own. An Error of 0 means success and anything else is a GetLastError code,
// which reason() turns into words. A handle from createNew stays open until it is passed to
// close().
class WindowsFiles final : public SystemFiles {
  public:
    Opened createNew(const std::string& path) override {
        // CREATE_NEW fails where the name exists, so no existing file is truncated. The share mode
        // of 0 keeps others from opening the file until it is closed.
        const HANDLE file = ::CreateFileW(toWide(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return {kNoFile, ::GetLastError()};
        }
        return {reinterpret_cast<Handle>(file), 0};
    }
    bool nameTaken(Error error) const override {
        // CreateFileW with CREATE_NEW reports the first code, a move onto a taken name the second.
        return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
    }
    // One call may deliver less than was asked, so a caller wanting everything has to repeat it. A
    // count of 0 with error 0 is the end of the file.
    Transfer read(Handle file, char* data, std::size_t size) override {
        constexpr std::size_t kLargestRead = std::size_t{1} << 30;
        DWORD count = 0;
        // ReadFile takes a 32-bit size. Without the cap, a request of exactly 4 GiB would be cast
        // to 0 and look like the end of the file.
        if (!::ReadFile(handleOf(file), data, static_cast<DWORD>(std::min(size, kLargestRead)),
                        &count, nullptr)) {
            return {0, ::GetLastError()};
        }
        return {count, 0};
    }
    // Writes at most 1 GiB per call, for the same 32-bit limit as read(). The caller goes on from
    // the returned count: 3 GiB takes at least three calls.
    Transfer write(Handle file, const char* data, std::size_t size) override {
        constexpr std::size_t kLargestWrite = std::size_t{1} << 30;
        DWORD count = 0;
        if (!::WriteFile(handleOf(file), data, static_cast<DWORD>(std::min(size, kLargestWrite)),
                         &count, nullptr)) {
            return {0, ::GetLastError()};
        }
        return {count, 0};
    }
    Error flush(Handle file) override {
        return ::FlushFileBuffers(handleOf(file)) ? 0 : ::GetLastError();
    }
    Error close(Handle file) override {
        return ::CloseHandle(handleOf(file)) ? 0 : ::GetLastError();
    }
    // True for folders as well as files; any failure to get the attributes counts as absent.
    bool exists(const std::string& path) override {
        return ::GetFileAttributesW(toWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    // Both paths must be on one volume: without MOVEFILE_COPY_ALLOWED a move to another drive
    // fails instead of copying.
    Error rename(const std::string& from, const std::string& to) override {
        // One step that either puts the whole new file in place or leaves the old one.
        return ::MoveFileExW(toWide(from).c_str(), toWide(to).c_str(), MOVEFILE_REPLACE_EXISTING)
                   ? 0
                   : ::GetLastError();
    }
    Error renameNew(const std::string& from, const std::string& to) override {
        // Without MOVEFILE_REPLACE_EXISTING the move fails where the name is taken.
        return ::MoveFileExW(toWide(from).c_str(), toWide(to).c_str(), 0) ? 0 : ::GetLastError();
    }
    // NTFS journals the rename itself; Windows has no call that flushes a folder's entries.
    Error flushFolder(const std::string&) override { return 0; }
    // The result is dropped, so a file that is missing or cannot be deleted goes unreported.
    void remove(const std::string& path) override { ::DeleteFileW(toWide(path).c_str()); }
    // Gives the index of the name's first byte: for "C:\a\b.txt" the last separator is at 4, so
    // the result is 5.
    std::size_t nameStart(const std::string& path) const override {
        const std::size_t separator = lastSeparator(path);
        return separator == std::string::npos ? 0 : separator + 1;
    }
    unsigned long processId() const override { return ::GetCurrentProcessId(); }
    bool processRuns(unsigned long id) const override {
        const HANDLE process =
            ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(id));
        if (process == nullptr) {
            // Another user's process cannot be opened, but it runs.
            return ::GetLastError() == ERROR_ACCESS_DENIED;
        }
        DWORD exitCode = 0;
        // An ended process can still be opened while someone holds a handle to it, so opening it
        // proves nothing and the exit code decides. If the code cannot be read, the process counts
        // as running.
        const bool runs = ::GetExitCodeProcess(process, &exitCode) == 0 || exitCode == STILL_ACTIVE;
        ::CloseHandle(process);
        return runs;
    }
    std::string reason(Error error) const override {
        // The qualifier is needed: a bare reason() would find this method and call itself without
        // end.
        return batching::reason(static_cast<DWORD>(error));
    }
};

} // namespace

namespace detail {

SystemFiles& backendFiles() {
    static WindowsFiles files;
    return files;
}

} // namespace detail

// Resolves against the working folder without checking that the path exists.
std::string fullPath(const std::string& path) {
    const std::wstring wide = toWide(path);
    std::wstring buffer(MAX_PATH, L'\0');
    while (true) {
        const DWORD length = ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(buffer.size()),
                                                buffer.data(), nullptr);
        if (length == 0) {
            return path; // nothing to resolve it against: the name is all we have
        }
        // On success the length excludes the NUL and is below the buffer's size; otherwise it is
        // the size needed, NUL included. A 300-character result first returns 301, the buffer
        // grows to 301, and the second call returns 300.
        if (length < buffer.size()) {
            buffer.resize(length);
            return toUtf8(buffer);
        }
        buffer.resize(length);
    }
}

std::string workingFolder() {
    std::wstring buffer(MAX_PATH, L'\0');
    // Same length protocol as fullPath. It loops rather than retrying once because the folder can
    // change between two calls.
    while (true) {
        const DWORD length =
            ::GetCurrentDirectoryW(static_cast<DWORD>(buffer.size()), buffer.data());
        if (length == 0) {
            return ".";
        }
        if (length < buffer.size()) {
            buffer.resize(length);
            return toUtf8(buffer);
        }
        buffer.resize(length);
    }
}

// The working folder belongs to the whole process, so relative paths resolve differently after
// this; resolve those still needed with fullPath first.
bool enterWorkingFolder(const std::string& folder) {
    return ::SetCurrentDirectoryW(toWide(folder).c_str()) != 0;
}

bool namesIgnoreCase() {
    return true;
}

// Converts once, so the noexcept fileIdentity does not have to call toWide.
SystemPath::SystemPath(const std::string& path) : native_(toWide(path)) {}

std::optional<FileIdentity> fileIdentity(const std::string& path) {
    return fileIdentity(SystemPath(path));
}

// FILE_FLAG_BACKUP_SEMANTICS lets folders be opened too. Every failure gives nullopt, with no
// reason attached.
std::optional<FileIdentity> fileIdentity(const SystemPath& path) noexcept {
    // Asked without reading it, whoever else has it open.
    FileHandle file(::CreateFileW(path.native().c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!file.valid() || !::GetFileInformationByHandle(file.get(), &information)) {
        return std::nullopt;
    }
    const auto join = [](DWORD high, DWORD low) {
        // The cast must come before the shift, as a 32-bit value cannot be shifted by 32. High 1
        // and low 5 give 4294967301.
        return (static_cast<std::uint64_t>(high) << 32) | low;
    };
    FileIdentity identity;
    identity.volume = information.dwVolumeSerialNumber;
    // A file index is unique only within its volume, so it means something only together with the
    // serial number.
    identity.file = join(information.nFileIndexHigh, information.nFileIndexLow);
    identity.size = join(information.nFileSizeHigh, information.nFileSizeLow);
    identity.writeTime = static_cast<std::int64_t>(join(information.ftLastWriteTime.dwHighDateTime,
                                                        information.ftLastWriteTime.dwLowDateTime));
    return identity;
}

// Returns bare names, subfolders included, in the order the file system gives them. A folder that
// cannot be searched yields an empty list, just like an empty one.
std::vector<std::string> folderEntryNames(const std::string& folder) {
    std::vector<std::string> names;
    std::wstring pattern = toWide(folder);
    // "C:\lists" becomes "C:\lists\*" and "C:\" becomes "C:\*". An empty folder gives "*", the
    // working folder; adding a separator there would search the drive's root.
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') {
        pattern += L'\\';
    }
    pattern += L'*';
    WIN32_FIND_DATAW found{};
    const HANDLE search =
        ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found, FindExSearchNameMatch, nullptr,
                           FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    // FindFirstFileExW has already filled in the first entry, so it is handled before asking for
    // the next.
    do {
        const std::wstring_view name = found.cFileName;
        if (name != L"." && name != L"..") {
            names.push_back(toUtf8(std::wstring(name)));
        }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
}

// "C:\a\b.txt" gives "C:\a", while "C:\b.txt" gives "C:\".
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

namespace detail {

// Checks the file's type and size before the callback sees it. The callback only borrows the
// handle, which is closed on return or throw, so it must neither close nor keep it.
void readRegularFile(const std::string& path, std::size_t maxBytes, const StatedRead& read) {
    // Others may read the list while it is read, not change it.
    FileHandle file(::CreateFileW(toWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    // Folders end here too, since CreateFileW refuses them without FILE_FLAG_BACKUP_SEMANTICS.
    if (!file.valid()) {
        throw fileError("Cannot open file", path, reason(::GetLastError()));
    }
    // A pipe or a device would be waited on, freezing the window.
    if (::GetFileType(file.get()) != FILE_TYPE_DISK) {
        throw fileError("Cannot open file", path, "It is not a regular file");
    }
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.get(), &size)) {
        throw fileError("Cannot open file", path, reason(::GetLastError()));
    }
    // A file of exactly maxBytes passes. The check also makes the later cast to std::size_t
    // lossless on 32-bit builds.
    if (static_cast<unsigned long long>(size.QuadPart) > maxBytes) {
        throw CapacityError();
    }
    const auto error = read(reinterpret_cast<SystemFiles::Handle>(file.get()),
                            static_cast<std::size_t>(size.QuadPart));
    // kReadStopped is no failure: the callback ended the read early, and the function returns
    // normally.
    if (error != 0 && error != kReadStopped) {
        throw fileError("Cannot read file", path, reason(static_cast<DWORD>(error)));
    }
}

} // namespace detail

void writeFileReplacing(const std::string& path, std::string_view bytes) {
    detail::replaceFile(detail::systemFiles(), path, bytes);
}

} // namespace batching
