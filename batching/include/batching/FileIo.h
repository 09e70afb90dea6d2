// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "batching/TextCapacity.h"

namespace batching {

// A file that could not be opened, read, created or written. The message names the file by
// its full path and gives the system's reason.
class FileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The path as the user would look for it: relative names are made absolute against the working
// directory.
std::string fullPath(const std::string& path);

// The folder that holds the file at a full path.
std::string parentFolder(const std::string& fullPath);

// Reads the whole regular file. Throws FileError, or CapacityError past maxBytes. Anything
// else (a named pipe, a device) is refused rather than waited on.
std::string readWholeFile(const std::string& path, std::size_t maxBytes = kTextCapacity);

// readWholeFile handing the bytes to `sink` in pieces of `pieceBytes` (the last one shorter),
// each valid only during the call, instead of holding them whole. The same files are refused;
// an error found part-way (a read that fails, a file that changed while it was read) is thrown
// after the pieces read before it. The sink returns whether to go on: once it says no, the rest
// of the file is neither read nor checked.
void readFileInPieces(const std::string& path, std::size_t pieceBytes,
                      const std::function<bool(std::string_view)>& sink,
                      std::size_t maxBytes = kTextCapacity);

// Writes the bytes to a temporary file in the same folder and renames it over the path only
// once complete: a failure leaves no partial file, and an existing file stays as it was.
void writeFileReplacing(const std::string& path, std::string_view bytes);

// writeFileReplacing for a name that must be free: the complete file takes the name only where
// nothing has it, in one step no other program can come between. Returns false, leaving no
// file and changing nothing, where the name is taken.
bool writeNewFile(const std::string& path, std::string_view bytes);

// What tells a file from another that took its name since: which file it is, and its size and
// last write.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    std::uint64_t size = 0;
    std::int64_t writeTime = 0; // in the system's finest unit
    bool operator==(const FileIdentity&) const = default;
};

// The identity of what has the name now; nothing where nothing has it or it cannot be asked.
std::optional<FileIdentity> fileIdentity(const std::string& path);

// The names of the entries of a folder (not "." and ".."); none where it cannot be listed.
std::vector<std::string> folderEntryNames(const std::string& folder);

// The working directory's full path, where list files go.
std::string workingFolder();

// Removes from `folder` the temporary files of list files that a program killed while writing
// left behind; a writer that still runs keeps its own.
void removeLeftTemporaries(const std::string& folder);

// Makes `folder` the working directory, where list files go from now on. Returns whether it did.
bool enterWorkingFolder(const std::string& folder);

// Whether the system compares file names without regard to case, as Windows does.
bool namesIgnoreCase();

} // namespace batching
