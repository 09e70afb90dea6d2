// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "batching/FileIo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <vector>

#include "detail/LargeBuffers.h"

namespace batching {

namespace {

std::string reason(int error) {
    return std::strerror(error);
}

FileError fileError(const char* action, const std::string& path, const std::string& why) {
    return FileError(std::string(action) + " \"" + fullPath(path) + "\". " + why);
}

FileError fileError(const char* action, const std::string& path, int error) {
    return fileError(action, path, reason(error));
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
    // Closes now, returning 0 or the errno: a failed close can be the first sign of a full disk.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

  private:
    int fd_;
};

// Reads into `data` from `used` on, until end of file; returns 0 or the errno.
int readToEnd(int fd, std::string& data, std::size_t used, std::size_t maxBytes) {
    constexpr std::size_t kChunk = std::size_t{1} << 16;
    while (true) {
        if (data.size() == used) {
            // Room for one byte past the limit tells a file at the limit from one beyond it.
            const std::size_t growth = std::max(used, kChunk);
            const std::size_t left = maxBytes - used;
            data.resize(used + (left < growth ? left + 1 : growth));
        }
        const ssize_t count = ::read(fd, data.data() + used, data.size() - used);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (count == 0) {
            data.resize(used);
            return 0;
        }
        used += static_cast<std::size_t>(count);
        if (used > maxBytes) {
            throw CapacityError();
        }
    }
}

int writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return 0;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string baseNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A hidden name in the target's folder (so the rename stays on one file system) that no other
// writer in this or another process picks.
std::string temporaryName(const std::string& path) {
    static std::atomic<unsigned long> sequence{0};
    return folderOf(path) + "." + baseNameOf(path) + "." + std::to_string(::getpid()) + "." +
           std::to_string(sequence.fetch_add(1)) + ".tmp";
}

} // namespace

std::string fullPath(const std::string& path) {
    if (!path.empty() && path.front() == '/') {
        return path;
    }
    std::vector<char> buffer(4096);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            return path; // no working directory to name: the name is all we have
        }
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data()) + "/" + path;
}

std::string parentFolder(const std::string& fullPath) {
    const auto slash = fullPath.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : fullPath.substr(0, slash);
}

std::string readWholeFile(const std::string& path, std::size_t maxBytes) {
    // Without O_NONBLOCK, opening a named pipe would wait for a writer, freezing the window.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) {
        throw fileError("Cannot open file", path, errno);
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        throw fileError("Cannot open file", path, errno);
    }
    if (S_ISDIR(status.st_mode)) {
        throw fileError("Cannot open file", path, EISDIR);
    }
    if (!S_ISREG(status.st_mode)) {
        throw fileError("Cannot open file", path, "It is not a regular file");
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    if (size > maxBytes) {
        throw CapacityError();
    }
    std::string data;
    // One extra byte: reaching it means the file grew while we read it.
    reserveLarge(data, size + 1);
    data.resize(size + 1);
    if (const int error = readToEnd(file.get(), data, 0, maxBytes); error != 0) {
        throw fileError(error == EISDIR ? "Cannot open file" : "Cannot read file", path, error);
    }
    return data;
}

void writeFileReplacing(const std::string& path, std::string_view bytes) {
    constexpr int kAttempts = 100;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < kAttempts && fd < 0; ++attempt) {
        temporary = temporaryName(path);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        throw fileError("Cannot create file", path, errno);
    }
    FileDescriptor file(fd);
    int error = writeAll(file.get(), bytes);
    const int closeError = file.close();
    if (error == 0) {
        error = closeError;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        throw fileError("Cannot write file", path, error);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
        ::unlink(temporary.c_str());
        throw fileError("Cannot create file", path, error);
    }
}

} // namespace batching
