// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "batching/FileIo.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "detail/LargeBuffers.h"
#include "detail/SystemFiles.h"

namespace batching {

namespace {

using detail::fileError;
using detail::SystemFiles;

std::string reason(int error) {
    return std::strerror(error);
}

class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }

  private:
    int fd_;
};

int descriptor(SystemFiles::Handle file) {
    return static_cast<int>(file);
}

class PosixFiles final : public SystemFiles {
  public:
    Opened createNew(const std::string& path) override {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return fd < 0 ? Opened{kNoFile, static_cast<Error>(errno)} : Opened{fd, 0};
    }
    bool nameTaken(Error error) const override { return error == EEXIST; }
    Transfer read(Handle file, char* data, std::size_t size) override {
        while (true) {
            const ssize_t count = ::read(descriptor(file), data, size);
            if (count >= 0) {
                return {static_cast<std::size_t>(count), 0};
            }
            if (errno != EINTR) {
                return {0, static_cast<Error>(errno)};
            }
        }
    }
    Transfer write(Handle file, const char* data, std::size_t size) override {
        while (true) {
            const ssize_t count = ::write(descriptor(file), data, size);
            if (count >= 0) {
                return {static_cast<std::size_t>(count), 0};
            }
            if (errno != EINTR) {
                return {0, static_cast<Error>(errno)};
            }
        }
    }
    Error flush(Handle file) override {
        return ::fdatasync(descriptor(file)) == 0 ? 0 : static_cast<Error>(errno);
    }
    Error close(Handle file) override {
        return ::close(descriptor(file)) == 0 ? 0 : static_cast<Error>(errno);
    }
    bool exists(const std::string& path) override {
        struct stat status {};
        return ::lstat(path.c_str(), &status) == 0;
    }
    Error rename(const std::string& from, const std::string& to) override {
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : static_cast<Error>(errno);
    }
    Error renameNew(const std::string& from, const std::string& to) override {
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
            return 0;
        }
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
            return static_cast<Error>(errno);
        }
        // A file system without that rename: a second name for the file is made only where
        // the name is free, in one step as well.
        if (::link(from.c_str(), to.c_str()) == 0) {
            ::unlink(from.c_str());
            return 0;
        }
        if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP) {
            return static_cast<Error>(errno);
        }
        // Nor hard links (FAT): the name is claimed by an empty file made only where it is
        // free, and the complete file then takes the place of that claim.
        const int claim = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (claim < 0) {
            return static_cast<Error>(errno);
        }
        ::close(claim);
        if (::rename(from.c_str(), to.c_str()) != 0) {
            const int error = errno;
            ::unlink(to.c_str());
            return static_cast<Error>(error);
        }
        return 0;
    }
    Error flushFolder(const std::string& folder) override {
        // A folder we may write in but not read cannot be opened to flush; the file is in place
        // all the same.
        const FileDescriptor opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (opened.get() < 0) {
            return 0;
        }
        // Some file systems cannot flush a folder and say so with EINVAL.
        if (::fsync(opened.get()) != 0 && errno != EINVAL) {
            return static_cast<Error>(errno);
        }
        return 0;
    }
    void remove(const std::string& path) override { ::unlink(path.c_str()); }
    std::size_t nameStart(const std::string& path) const override {
        const auto slash = path.rfind('/');
        return slash == std::string::npos ? 0 : slash + 1;
    }
    unsigned long processId() const override { return static_cast<unsigned long>(::getpid()); }
    bool processRuns(unsigned long id) const override {
        // Another user's process cannot be signalled, but it runs.
        return id <= static_cast<unsigned long>(std::numeric_limits<pid_t>::max()) &&
               (::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM);
    }
    std::string reason(Error error) const override {
        return batching::reason(static_cast<int>(error));
    }
};

} // namespace

namespace detail {

SystemFiles& backendFiles() {
    static PosixFiles files;
    return files;
}

} // namespace detail

namespace {

// The working directory, or nothing where it has no name (removed, or too deep to name).
std::optional<std::string> currentFolder() {
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            return std::nullopt;
        }
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data());
}

} // namespace

std::string fullPath(const std::string& path) {
    if (!path.empty() && path.front() == '/') {
        return path;
    }
    const std::optional<std::string> folder = currentFolder();
    if (!folder) {
        return path; // no working directory to name: the name is all we have
    }
    // The root folder ends in its separator already.
    return folder->back() == '/' ? *folder + path : *folder + "/" + path;
}

std::string workingFolder() {
    return currentFolder().value_or(".");
}

bool enterWorkingFolder(const std::string& folder) {
    return ::chdir(folder.c_str()) == 0;
}

bool namesIgnoreCase() {
    return false;
}

SystemPath::SystemPath(const std::string& path) : native_(path) {}

std::optional<FileIdentity> fileIdentity(const std::string& path) {
    return fileIdentity(SystemPath(path));
}

std::optional<FileIdentity> fileIdentity(const SystemPath& path) noexcept {
    struct stat status {};
    if (::stat(path.native().c_str(), &status) != 0) {
        return std::nullopt;
    }
    FileIdentity identity;
    identity.volume = static_cast<std::uint64_t>(status.st_dev);
    identity.file = static_cast<std::uint64_t>(status.st_ino);
    identity.size = static_cast<std::uint64_t>(status.st_size);
    identity.writeTime = static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 +
                         static_cast<std::int64_t>(status.st_mtim.tv_nsec);
    return identity;
}

std::vector<std::string> folderEntryNames(const std::string& folder) {
    std::vector<std::string> names;
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir(folder.c_str()), ::closedir);
    if (!listing) {
        return names;
    }
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    return names;
}

std::string parentFolder(const std::string& fullPath) {
    const auto slash = fullPath.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : fullPath.substr(0, slash);
}

namespace detail {

void readRegularFile(const std::string& path, std::size_t maxBytes, const StatedRead& read) {
    // Without O_NONBLOCK, opening a named pipe would wait for a writer, freezing the window.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) {
        throw fileError("Cannot open file", path, reason(errno));
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        throw fileError("Cannot open file", path, reason(errno));
    }
    if (S_ISDIR(status.st_mode)) {
        throw fileError("Cannot open file", path, reason(EISDIR));
    }
    if (!S_ISREG(status.st_mode)) {
        throw fileError("Cannot open file", path, "It is not a regular file");
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    if (size > maxBytes) {
        throw CapacityError();
    }
    const auto error = read(static_cast<SystemFiles::Handle>(file.get()), size);
    if (error == kReadStopped) {
        return;
    }
    if (error != 0) {
        throw fileError(error == EISDIR ? "Cannot open file" : "Cannot read file", path,
                        reason(static_cast<int>(error)));
    }
    // Another program may rewrite the file in place while it is read, as long as it was: the
    // bytes are then a mix of the two, which only the file's times tell.
    struct stat after {};
    if (::fstat(file.get(), &after) != 0 || after.st_size != status.st_size ||
        after.st_mtim.tv_sec != status.st_mtim.tv_sec ||
        after.st_mtim.tv_nsec != status.st_mtim.tv_nsec ||
        after.st_ctim.tv_sec != status.st_ctim.tv_sec ||
        after.st_ctim.tv_nsec != status.st_ctim.tv_nsec) {
        throw fileError("Cannot read file", path, "The file changed while it was read");
    }
}

} // namespace detail

void writeFileReplacing(const std::string& path, std::string_view bytes) {
    detail::replaceFile(detail::systemFiles(), path, bytes);
}

} // namespace batching
