// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "batching/FileIo.h"

namespace batching::detail {

// The few system calls that reading and replacing files rest on, one implementation per
// backend. The rules built on them (how the read buffer grows, the temporary name, what reaches
// the disk before a rename) are written once, in SystemFiles.cpp.
class SystemFiles {
  public:
    // A descriptor or a HANDLE.
    using Handle = std::intptr_t;
    // errno or GetLastError(); 0 is success.
    using Error = unsigned long;
    static constexpr Handle kNoFile = -1;

    struct Opened {
        Handle file = kNoFile;
        Error error = 0;
    };
    struct Transfer {
        std::size_t count = 0;
        Error error = 0;
    };

    SystemFiles() = default;
    SystemFiles(const SystemFiles&) = delete;
    SystemFiles& operator=(const SystemFiles&) = delete;
    virtual ~SystemFiles() = default;

    // Creates a file that must not exist yet, for writing.
    virtual Opened createNew(const std::string& path) = 0;
    // Whether createNew failed only because the name is taken.
    virtual bool nameTaken(Error error) const = 0;
    // Reads up to `size` bytes; a count of 0 is the end of the file.
    virtual Transfer read(Handle file, char* data, std::size_t size) = 0;
    // Writes some of the bytes, at least one unless it fails.
    virtual Transfer write(Handle file, const char* data, std::size_t size) = 0;
    // Puts what was written to the file on the disk.
    virtual Error flush(Handle file) = 0;
    virtual Error close(Handle file) = 0;
    // Whether anything has the name.
    virtual bool exists(const std::string& path) = 0;
    // Puts `from` in the place of `to` in one step, replacing a file there.
    virtual Error rename(const std::string& from, const std::string& to) = 0;
    // Gives `from` the name `to` in one step only where nothing has that name; nameTaken(error)
    // tells where something has.
    virtual Error renameNew(const std::string& from, const std::string& to) = 0;
    // Puts the folder's entries (a rename in it) on the disk.
    virtual Error flushFolder(const std::string& folder) = 0;
    virtual void remove(const std::string& path) = 0;
    // Where the name starts in the path: after its last folder separator, or 0.
    virtual std::size_t nameStart(const std::string& path) const = 0;
    virtual unsigned long processId() const = 0;
    // Whether a process with the id runs now (one that cannot be asked counts as running).
    virtual bool processRuns(unsigned long id) const = 0;
    // The system's own words for the error.
    virtual std::string reason(Error error) const = 0;
};

// Removes the temporary files of list files in `folder` that a writer left behind when it was
// killed before it could remove them (their names carry its process id): only those of a
// process that no longer runs, so another window's file in the making is never touched.
void removeLeftTemporaries(SystemFiles& system, const std::string& folder,
                           const std::vector<std::string>& names);

// The backend's system calls, or what a test put in their place.
SystemFiles& systemFiles();
// The backend's own.
SystemFiles& backendFiles();
// Puts `files` in the backend's place, nullptr the backend again; returns what was in place. For
// the tests that stop a run at a chosen call where the system offers no way to.
SystemFiles* replaceSystemFiles(SystemFiles* files);

// "<action> "<full path>". <reason>"
FileError fileError(const char* action, const std::string& path, const std::string& reason);

// Reads into `data` from `used` on until the end of the file, growing `data` as it goes, and
// leaves `data` holding exactly the bytes read. Returns 0 or the error; throws CapacityError once
// more than maxBytes are read.
SystemFiles::Error readToEnd(SystemFiles& system, SystemFiles::Handle file, std::string& data,
                             std::size_t used, std::size_t maxBytes);

// Reads a whole file that stated `stated` bytes when it was opened into `data`. Any other count
// means another program changed the file meanwhile, and a list cut short looks whole, so that
// throws a FileError naming `path`. Files in /proc state 0 bytes and still have content: for
// them any length up to maxBytes is taken. Returns 0 or the error; throws CapacityError once
// more than maxBytes are read.
SystemFiles::Error readStatedFile(SystemFiles& system, SystemFiles::Handle file,
                                  const std::string& path, std::size_t stated, std::string& data,
                                  std::size_t maxBytes);

// How a regular file, once opened, is read: from its handle and the size it stated. Returns 0 or
// the system's error.
using StatedRead = std::function<SystemFiles::Error(SystemFiles::Handle file, std::size_t stated)>;

// Opens the regular file at `path` for `read`. Throws FileError where it cannot be opened, is not
// a regular file, or `read` fails; CapacityError where it states more than maxBytes. One
// implementation per backend.
void readRegularFile(const std::string& path, std::size_t maxBytes, const StatedRead& read);

// What a read returns when its reader took all it wanted before the end: no error, and nothing
// more of the file to check.
inline constexpr SystemFiles::Error kReadStopped = ~SystemFiles::Error{0};

// readStatedFile handing the bytes to `sink` in pieces of `pieceBytes` (the last one shorter),
// each valid only during the call, instead of holding them whole. The same counts are errors;
// a FileError for another count comes after the pieces read until it was found. Once the sink
// returns false the rest is neither read nor checked, and kReadStopped is returned.
SystemFiles::Error readStatedFileInPieces(SystemFiles& system, SystemFiles::Handle file,
                                          const std::string& path, std::size_t stated,
                                          std::size_t pieceBytes,
                                          const std::function<bool(std::string_view)>& sink,
                                          std::size_t maxBytes);

// writeFileReplacing on the given system calls.
void replaceFile(SystemFiles& system, const std::string& path, std::string_view bytes);

// writeNewFile on the given system calls.
bool writeNew(SystemFiles& system, const std::string& path, std::string_view bytes);

} // namespace batching::detail
