// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "detail/SystemFiles.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "batching/ListFile.h"
#include "batching/TextCapacity.h"
#include "detail/LargeBuffers.h"

namespace batching::detail {

namespace {

using Error = SystemFiles::Error;
using Handle = SystemFiles::Handle;

// A hidden name in the target's folder (so the rename stays on one file system) that no other
// writer in this or another process picks.
std::string temporaryName(const SystemFiles& system, const std::string& path) {
    static std::atomic<unsigned long> sequence{0};
    const std::size_t nameStart = system.nameStart(path);
    return path.substr(0, nameStart) + "." + path.substr(nameStart) + "." +
           std::to_string(system.processId()) + "." + std::to_string(sequence.fetch_add(1)) +
           ".tmp";
}

std::string folderOf(const SystemFiles& system, const std::string& path) {
    const std::size_t nameStart = system.nameStart(path);
    return nameStart == 0 ? std::string(".") : path.substr(0, nameStart);
}

Error writeAll(SystemFiles& system, Handle file, std::string_view bytes) {
    while (!bytes.empty()) {
        const SystemFiles::Transfer written = system.write(file, bytes.data(), bytes.size());
        if (written.error != 0) {
            return written.error;
        }
        bytes.remove_prefix(written.count);
    }
    return 0;
}

} // namespace

FileError fileError(const char* action, const std::string& path, const std::string& reason) {
    return FileError(std::string(action) + " \"" + fullPath(path) + "\". " + reason);
}

Error readToEnd(SystemFiles& system, Handle file, std::string& data, std::size_t used,
                std::size_t maxBytes) {
    constexpr std::size_t kChunk = std::size_t{1} << 16;
    while (true) {
        if (data.size() == used) {
            // Room for one byte past the limit tells a file at the limit from one beyond it.
            const std::size_t growth = std::max(used, kChunk);
            const std::size_t left = maxBytes - used;
            data.resize(used + (left < growth ? left + 1 : growth));
        }
        const SystemFiles::Transfer read =
            system.read(file, data.data() + used, data.size() - used);
        if (read.error != 0) {
            return read.error;
        }
        if (read.count == 0) {
            data.resize(used);
            return 0;
        }
        used += read.count;
        if (used > maxBytes) {
            throw CapacityError();
        }
    }
}

Error readStatedFile(SystemFiles& system, Handle file, const std::string& path, std::size_t stated,
                     std::string& data, std::size_t maxBytes) {
    // One extra byte: reaching it means the file grew while we read it.
    data.resize(stated + 1);
    if (stated == 0) {
        return readToEnd(system, file, data, 0, maxBytes);
    }
    std::size_t used = 0;
    while (used <= stated) {
        const SystemFiles::Transfer read =
            system.read(file, data.data() + used, data.size() - used);
        if (read.error != 0) {
            return read.error;
        }
        if (read.count == 0) {
            break;
        }
        used += read.count;
    }
    if (used != stated) {
        throw fileError("Cannot read file", path, "The file changed while it was read");
    }
    data.resize(used);
    return 0;
}

Error readStatedFileInPieces(SystemFiles& system, Handle file, const std::string& path,
                             std::size_t stated, std::size_t pieceBytes,
                             const std::function<bool(std::string_view)>& sink,
                             std::size_t maxBytes) {
    // A file that states no size may hold up to maxBytes; one that does, exactly what it states.
    const std::size_t limit = stated == 0 ? maxBytes : stated;
    std::string piece(std::max<std::size_t>(pieceBytes, 1), '\0');
    std::size_t used = 0;
    while (true) {
        std::size_t filled = 0;
        while (filled < piece.size()) {
            const SystemFiles::Transfer read =
                system.read(file, piece.data() + filled, piece.size() - filled);
            if (read.error != 0) {
                return read.error;
            }
            if (read.count == 0) {
                break;
            }
            filled += read.count;
        }
        used += filled;
        if (used > limit) {
            if (stated == 0) {
                throw CapacityError();
            }
            throw fileError("Cannot read file", path, "The file changed while it was read");
        }
        if (filled != 0 && !sink(std::string_view(piece.data(), filled))) {
            return kReadStopped;
        }
        if (filled < piece.size()) {
            break;
        }
    }
    if (stated != 0 && used != stated) {
        throw fileError("Cannot read file", path, "The file changed while it was read");
    }
    return 0;
}

namespace {

// A temporary file that goes again unless it was given its name: also when the write or the rename
// throws (out of memory on the way), so no half-made list file is left beside the real ones.
class TemporaryFile {
  public:
    TemporaryFile(SystemFiles& system, std::string name)
        : system_(system), name_(std::move(name)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (kept_) {
            return;
        }
        try {
            system_.remove(name_);
        } catch (...) {
            // Out of memory even for that: the next run in the folder removes it.
        }
    }
    const std::string& name() const { return name_; }
    void keep() { kept_ = true; }

  private:
    SystemFiles& system_;
    std::string name_;
    bool kept_ = false;
};

// The bytes in a complete temporary file beside `path`, flushed to the disk first where
// `flushFirst`. Throws FileError, leaving no temporary file.
std::unique_ptr<TemporaryFile> writeTemporary(SystemFiles& system, const std::string& path,
                                              std::string_view bytes, bool flushFirst) {
    constexpr int kAttempts = 100;
    std::unique_ptr<TemporaryFile> made;
    SystemFiles::Opened created;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Its owner is made before the file, so nothing that takes memory comes between them.
        made = std::make_unique<TemporaryFile>(system, temporaryName(system, path));
        created = system.createNew(made->name());
        if (created.file != SystemFiles::kNoFile) {
            break;
        }
        // Another writer's, or none.
        made->keep();
        if (!system.nameTaken(created.error)) {
            break;
        }
    }
    if (created.file == SystemFiles::kNoFile) {
        throw fileError("Cannot create file", path, system.reason(created.error));
    }
    Error error = writeAll(system, created.file, bytes);
    if (error == 0 && flushFirst) {
        error = system.flush(created.file);
    }
    // A failed close can be the first sign of a full disk.
    const Error closeError = system.close(created.file);
    if (error == 0) {
        error = closeError;
    }
    if (error != 0) {
        throw fileError("Cannot write file", path, system.reason(error));
    }
    return made;
}

} // namespace

void replaceFile(SystemFiles& system, const std::string& path, std::string_view bytes) {
    // A rename can reach the disk before the data it points at: after a power cut the old list
    // would be gone and the new one empty. So a file that takes the place of another goes to the
    // disk first. A new name loses nothing that way, and a run into an empty folder stays fast.
    const bool replacing = system.exists(path);
    const std::unique_ptr<TemporaryFile> temporary = writeTemporary(system, path, bytes, replacing);
    if (const Error renameError = system.rename(temporary->name(), path); renameError != 0) {
        throw fileError("Cannot create file", path, system.reason(renameError));
    }
    temporary->keep();
    if (replacing) {
        if (const Error folderError = system.flushFolder(folderOf(system, path));
            folderError != 0) {
            throw fileError("Cannot write file", path, system.reason(folderError));
        }
    }
}

bool writeNew(SystemFiles& system, const std::string& path, std::string_view bytes) {
    // Asked first so a taken name costs no write; the rename alone decides, as another window
    // may take the name meanwhile.
    if (system.exists(path)) {
        return false;
    }
    const std::unique_ptr<TemporaryFile> temporary = writeTemporary(system, path, bytes, false);
    if (const Error renameError = system.renameNew(temporary->name(), path); renameError != 0) {
        if (system.nameTaken(renameError)) {
            return false;
        }
        throw fileError("Cannot create file", path, system.reason(renameError));
    }
    temporary->keep();
    return true;
}

namespace {

// The process id in a name temporaryName made for a list file, or nothing.
std::optional<unsigned long> writerOfTemporary(std::string_view name) {
    constexpr std::string_view kEnding = ".tmp";
    if (name.size() <= 1 + kEnding.size() || name.front() != '.' ||
        name.substr(name.size() - kEnding.size()) != kEnding) {
        return std::nullopt;
    }
    name = name.substr(1, name.size() - 1 - kEnding.size());
    // <list file>.<process id>.<sequence>
    const auto allDigits = [](std::string_view digits) {
        return !digits.empty() && digits.size() <= 19 &&
               std::all_of(digits.begin(), digits.end(),
                           [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::size_t sequenceDot = name.rfind('.');
    if (sequenceDot == std::string_view::npos || sequenceDot == 0 ||
        !allDigits(name.substr(sequenceDot + 1))) {
        return std::nullopt;
    }
    const std::size_t processDot = name.rfind('.', sequenceDot - 1);
    if (processDot == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view process = name.substr(processDot + 1, sequenceDot - processDot - 1);
    if (!allDigits(process) || !listFileNumber(name.substr(0, processDot))) {
        return std::nullopt;
    }
    const unsigned long long id = std::stoull(std::string(process));
    if (id > std::numeric_limits<unsigned long>::max()) {
        return std::nullopt;
    }
    return static_cast<unsigned long>(id);
}

} // namespace

void removeLeftTemporaries(SystemFiles& system, const std::string& folder,
                           const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const std::optional<unsigned long> writer = writerOfTemporary(name);
        if (writer && (*writer == system.processId() || !system.processRuns(*writer))) {
            // Both systems take '/' between a folder and a name.
            system.remove(folder == "." ? name : folder + "/" + name);
        }
    }
}

} // namespace batching::detail

namespace batching::detail {

namespace {
std::atomic<SystemFiles*> replacement{nullptr};
} // namespace

SystemFiles& systemFiles() {
    SystemFiles* const files = replacement.load();
    return files != nullptr ? *files : backendFiles();
}

SystemFiles* replaceSystemFiles(SystemFiles* files) {
    return replacement.exchange(files);
}

} // namespace batching::detail

namespace batching {

void removeLeftTemporaries(const std::string& folder) {
    detail::removeLeftTemporaries(detail::systemFiles(), folder, folderEntryNames(folder));
}

} // namespace batching

namespace batching {

std::string readWholeFile(const std::string& path, std::size_t maxBytes) {
    std::string data;
    detail::readRegularFile(
        path, maxBytes, [&](detail::SystemFiles::Handle file, std::size_t size) {
            reserveLarge(data, size + 1);
            return detail::readStatedFile(detail::systemFiles(), file, path, size, data, maxBytes);
        });
    return data;
}

bool writeNewFile(const std::string& path, std::string_view bytes) {
    return detail::writeNew(detail::systemFiles(), path, bytes);
}

void readFileInPieces(const std::string& path, std::size_t pieceBytes,
                      const std::function<bool(std::string_view)>& sink, std::size_t maxBytes) {
    detail::readRegularFile(
        path, maxBytes, [&](detail::SystemFiles::Handle file, std::size_t size) {
            return detail::readStatedFileInPieces(detail::systemFiles(), file, path, size,
                                                  pieceBytes, sink, maxBytes);
        });
}

} // namespace batching
