// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Replacing a list file, on the backend's own system calls with each call recorded: what must
// reach the disk before a rename, and what a failure at each step leaves behind. And how a read
// grows its buffer up to the capacity, and tells a file changed meanwhile from a whole one.
#include "detail/SystemFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "SystemReasons.h"
#include "TempDirectory.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

namespace {

using batching::CapacityError;
using batching::detail::readStatedFile;
using batching::detail::replaceFile;
using batching::detail::SystemFiles;
using batching::detail::systemFiles;
using testing_support::fileErrorMessage;
using testing_support::folderNames;
using testing_support::readBytes;
using testing_support::TempDirectory;
using testing_support::writeBytes;

using Names = std::vector<std::string>;

// What the system answers for a name in use and for a failing disk, and its words for the
// latter.
#ifdef _WIN32
constexpr SystemFiles::Error kNameTaken = ERROR_FILE_EXISTS;
constexpr SystemFiles::Error kDiskFault = ERROR_WRITE_FAULT;
std::string diskFaultReason() {
    return testing_support::systemReason(ERROR_WRITE_FAULT);
}
#else
constexpr SystemFiles::Error kNameTaken = EEXIST;
constexpr SystemFiles::Error kDiskFault = EIO;
std::string diskFaultReason() {
    return "Input/output error";
}
#endif

// The backend's calls, each recorded by name; the call named `failing` fails with kDiskFault
// instead and does nothing.
class RecordedFiles : public SystemFiles {
  public:
    explicit RecordedFiles(std::string failing) : failing_(std::move(failing)) {}

    const Names& calls() const { return calls_; }

    // The next `count` temporary names answer that another file has them.
    void takeNames(int count) { taken_ = count; }
    const Names& created() const { return created_; }

    Opened createNew(const std::string& path) override {
        created_.push_back(path);
        if (fails("create")) {
            return {kNoFile, kDiskFault};
        }
        if (taken_ > 0) {
            --taken_;
            return {kNoFile, kNameTaken};
        }
        return real_.createNew(path);
    }
    bool nameTaken(Error error) const override { return real_.nameTaken(error); }
    Transfer read(Handle file, char* data, std::size_t size) override {
        if (fails("read")) {
            return {0, kDiskFault};
        }
        return real_.read(file, data, size);
    }
    Transfer write(Handle file, const char* data, std::size_t size) override {
        if (fails("write")) {
            return {0, kDiskFault};
        }
        return real_.write(file, data, size);
    }
    Error flush(Handle file) override { return fails("flush") ? kDiskFault : real_.flush(file); }
    Error close(Handle file) override {
        // The descriptor is closed either way: a failed close still releases it.
        const Error error = real_.close(file);
        return fails("close") ? kDiskFault : error;
    }
    bool exists(const std::string& path) override { return real_.exists(path); }
    Error rename(const std::string& from, const std::string& to) override {
        return fails("rename") ? kDiskFault : real_.rename(from, to);
    }
    Error renameNew(const std::string& from, const std::string& to) override {
        return fails("rename") ? kDiskFault : real_.renameNew(from, to);
    }
    Error flushFolder(const std::string& folder) override {
        return fails("flush folder") ? kDiskFault : real_.flushFolder(folder);
    }
    void remove(const std::string& path) override {
        calls_.push_back("remove");
        real_.remove(path);
    }
    std::size_t nameStart(const std::string& path) const override { return real_.nameStart(path); }
    unsigned long processId() const override { return real_.processId(); }
    bool processRuns(unsigned long id) const override { return real_.processRuns(id); }
    std::string reason(Error error) const override { return real_.reason(error); }

  protected:
    bool fails(const std::string& call) {
        calls_.push_back(call);
        return call == failing_;
    }

  private:
    SystemFiles& real_ = systemFiles();
    std::string failing_;
    int taken_ = 0;
    Names calls_;
    Names created_;
};

struct ReplaceCase {
    const char* name;
    std::optional<std::string> before; // the list file already there, if any
    std::string failing;               // the call that fails, if any
    Names calls;
    std::string error; // how the message starts, or empty when the file is written
};

std::ostream& operator<<(std::ostream& out, const ReplaceCase& replace) {
    return out << replace.name;
}

class ReplacingAListFile : public testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplacingAListFile, FlushesBeforeReplacingAndLeavesNothingHalfDone) {
    const ReplaceCase& replace = GetParam();
    TempDirectory folder;
    const std::string target = folder.file("0.downlist");
    if (replace.before) {
        writeBytes(target, *replace.before);
    }
    RecordedFiles files(replace.failing);
    const std::string message = fileErrorMessage([&] { replaceFile(files, target, "new\r\n"); });

    EXPECT_EQ(files.calls(), replace.calls);
    if (replace.error.empty()) {
        EXPECT_EQ(message, "(no FileError)");
    } else {
        EXPECT_EQ(message, replace.error + " \"" + target + "\". " + diskFaultReason());
    }
    // Whatever failed, the list file is whole: the new one once renamed, else the old one.
    const bool renamed = replace.error.empty() || replace.failing == "flush folder";
    if (renamed) {
        EXPECT_EQ(readBytes(target), "new\r\n");
    } else if (replace.before) {
        EXPECT_EQ(readBytes(target), *replace.before);
    }
    EXPECT_EQ(folderNames(folder.path()),
              renamed || replace.before ? Names{"0.downlist"} : Names{});
}

const std::string kOld = "old\r\n";

INSTANTIATE_TEST_SUITE_P(
    Table, ReplacingAListFile,
    testing::Values(
        ReplaceCase{"ExistingFile", kOld, "",
                    Names{"create", "write", "flush", "close", "rename", "flush folder"}, ""},
        ReplaceCase{"NewName", std::nullopt, "", Names{"create", "write", "close", "rename"}, ""},
        ReplaceCase{"EmptyExistingFile", "", "",
                    Names{"create", "write", "flush", "close", "rename", "flush folder"}, ""},
        ReplaceCase{"FailedCreate", kOld, "create", Names{"create"}, "Cannot create file"},
        ReplaceCase{"FailedWrite", kOld, "write", Names{"create", "write", "close", "remove"},
                    "Cannot write file"},
        ReplaceCase{"FailedFlush", kOld, "flush",
                    Names{"create", "write", "flush", "close", "remove"}, "Cannot write file"},
        ReplaceCase{"FailedClose", kOld, "close",
                    Names{"create", "write", "flush", "close", "remove"}, "Cannot write file"},
        ReplaceCase{"FailedCloseOfANewName", std::nullopt, "close",
                    Names{"create", "write", "close", "remove"}, "Cannot write file"},
        ReplaceCase{"FailedRename", kOld, "rename",
                    Names{"create", "write", "flush", "close", "rename", "remove"},
                    "Cannot create file"},
        ReplaceCase{"FailedFolderFlush", kOld, "flush folder",
                    Names{"create", "write", "flush", "close", "rename", "flush folder"},
                    "Cannot write file"}),
    [](const testing::TestParamInfo<ReplaceCase>& info) { return info.param.name; });

// A name left by another writer is passed over, not reported.
TEST(ReplacingAListFile, TakesAnotherTemporaryNameWhenOneIsTaken) {
    TempDirectory folder;
    RecordedFiles files("");
    files.takeNames(2);
    replaceFile(files, folder.file("0.downlist"), "a\r\n");
    EXPECT_EQ(files.calls(), (Names{"create", "create", "create", "write", "close", "rename"}));
    const Names& tried = files.created();
    ASSERT_EQ(tried.size(), 3U);
    EXPECT_NE(tried[0], tried[1]);
    EXPECT_NE(tried[1], tried[2]);
    // Hidden, and in the list file's folder, so that the rename stays on one file system.
    EXPECT_EQ(tried[2].rfind(folder.file(".0.downlist."), 0), 0U) << tried[2];
    EXPECT_EQ(readBytes(folder.file("0.downlist")), "a\r\n");
    EXPECT_EQ(folderNames(folder.path()), Names{"0.downlist"});
}

// Only the files a killed writer left go: those of list files, named by a process that no longer
// runs. A window that still writes keeps its file in the making, and no other file is touched.
TEST(LeftTemporaries, GoOnlyWhenTheirWriterHasEnded) {
    class Processes final : public RecordedFiles {
      public:
        Processes() : RecordedFiles("") {}
        bool processRuns(unsigned long id) const override { return id == 4242; }
    };
    TempDirectory folder;
    Processes files;
    const std::string own = std::to_string(files.processId());
    const Names left = {".2.downlist.77.0.tmp", ".12.DOWNLIST.78.3.tmp"};
    const Names kept = {".2.downlist.4242.0.tmp",        // its writer runs
                        ".3.downlist." + own + ".1.tmp", // this process's own
                        ".notes.txt.77.0.tmp",           // not a list file's
                        ".007.downlist.77.0.tmp",        // not a name this program writes
                        "2.downlist.77.0.tmp",           // not hidden
                        ".2.downlist.x77.0.tmp",         ".2.downlist.77.tmp",
                        ".2.downlist.77.0.tmp.txt",      "2.downlist"};
    Names all = left;
    all.insert(all.end(), kept.begin(), kept.end());
    for (const std::string& name : all) {
        writeBytes(folder.file(name), "x");
    }
    batching::detail::removeLeftTemporaries(files, folder.path(), all);
    Names expected = kept;
    if (!batching::namesIgnoreCase()) {
        // Only Windows takes the ending in any case.
        expected.push_back(".12.DOWNLIST.78.3.tmp");
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folderNames(folder.path()), expected);
}

// Serves `content` in short reads, whatever size the file stated: files in /proc, or a file
// that grows or shrinks while it is read.
class TrickledFiles final : public RecordedFiles {
  public:
    TrickledFiles(std::string content, std::string failing)
        : RecordedFiles(std::move(failing)), content_(std::move(content)) {}

    Transfer read(Handle, char* data, std::size_t size) override {
        if (fails("read")) {
            return {0, kDiskFault};
        }
        const std::size_t count = std::min({size, std::size_t{4093}, content_.size() - served_});
        content_.copy(data, count, served_);
        served_ += count;
        return {count, 0};
    }

  private:
    std::string content_;
    std::size_t served_ = 0;
};

struct ReadCase {
    const char* name;
    std::size_t bytes;  // what the file holds by the time it is read
    std::size_t stated; // the size it stated before
    std::size_t maxBytes;
    std::string failing;
    bool tooLarge;
    bool changed = false; // read as a file changed while it was read
};

std::ostream& operator<<(std::ostream& out, const ReadCase& read) {
    return out << read.name;
}

class ReadingToTheEnd : public testing::TestWithParam<ReadCase> {};

std::string letters(std::size_t count) {
    std::string content(count, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) {
        content[i] = static_cast<char>('a' + i % 23);
    }
    return content;
}

const std::string kListPath = "/lists/links.txt";

// The file read whole, or in pieces of 4096 bytes joined again: the same rules either way.
SystemFiles::Error readJoined(SystemFiles& files, const std::string& path, std::size_t stated,
                              std::string& data, std::size_t maxBytes, bool inPieces) {
    if (!inPieces) {
        return readStatedFile(files, SystemFiles::kNoFile, path, stated, data, maxBytes);
    }
    return readStatedFileInPieces(
        files, SystemFiles::kNoFile, path, stated, 4096,
        [&data](std::string_view piece) {
            EXPECT_LE(piece.size(), 4096U);
            data += piece;
            return true;
        },
        maxBytes);
}

TEST_P(ReadingToTheEnd, TakesEveryByteUpToTheLimitAndNoMore) {
    const ReadCase& read = GetParam();
    const std::string content = letters(read.bytes);
    for (const bool inPieces : {false, true}) {
        SCOPED_TRACE(inPieces ? "in pieces" : "whole");
        TrickledFiles files(content, read.failing);
        std::string data;
        const auto readAll = [&] {
            return readJoined(files, kListPath, read.stated, data, read.maxBytes, inPieces);
        };
        if (read.tooLarge) {
            EXPECT_THROW(readAll(), CapacityError);
            continue;
        }
        if (read.changed) {
            EXPECT_THROW(readAll(), batching::FileError);
            continue;
        }
        const SystemFiles::Error error = readAll();
        if (read.failing.empty()) {
            EXPECT_EQ(error, 0U);
            EXPECT_EQ(data, content);
        } else {
            EXPECT_EQ(error, kDiskFault);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadingToTheEnd,
    testing::Values(ReadCase{"AsStated", 100000, 100000, 1 << 20, "", false},
                    // What files in /proc do: they state no size at all.
                    ReadCase{"GrewPastItsStatedSize", 300000, 0, 1 << 20, "", false},
                    ReadCase{"ShrankBelowItsStatedSize", 10, 100000, 1 << 20, "", false, true},
                    ReadCase{"Empty", 0, 0, 1 << 20, "", false},
                    ReadCase{"AtTheLimit", 100000, 0, 100000, "", false},
                    ReadCase{"OneByteOverTheLimit", 100001, 0, 100000, "", true},
                    ReadCase{"FailedRead", 100, 100, 1 << 20, "read", false}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

struct ChangeCase {
    const char* name;
    std::size_t bytes;  // what the file holds by the time it is read
    std::size_t stated; // the size it stated when it was opened
    bool changed;
};

std::ostream& operator<<(std::ostream& out, const ChangeCase& change) {
    return out << change.name;
}

class ReadingAFileThatChanged : public testing::TestWithParam<ChangeCase> {};

// A list cut short by another program would import as a shorter list with its last link cut.
TEST_P(ReadingAFileThatChanged, IsAnErrorNamingTheFileUnlessAllOfItWasRead) {
    const ChangeCase& change = GetParam();
    const std::string content = letters(change.bytes);
    TempDirectory folder;
    const std::string path = folder.file("links.txt");
    for (const bool inPieces : {false, true}) {
        SCOPED_TRACE(inPieces ? "in pieces" : "whole");
        TrickledFiles files(content, "");
        std::string data;
        SystemFiles::Error error = 0;
        const std::string message = fileErrorMessage(
            [&] { error = readJoined(files, path, change.stated, data, 1 << 20, inPieces); });
        EXPECT_EQ(error, 0U);
        if (change.changed) {
            EXPECT_EQ(message,
                      "Cannot read file \"" + path + "\". The file changed while it was read");
        } else {
            EXPECT_EQ(message, "(no FileError)");
            EXPECT_EQ(data, content);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ReadingAFileThatChanged,
                         testing::Values(ChangeCase{"Shorter", 99999, 100000, true},
                                         ChangeCase{"Longer", 100001, 100000, true},
                                         // Stops at the first byte too many, before the capacity.
                                         ChangeCase{"LongerThanTheLimit", 3 << 20, 100000, true},
                                         ChangeCase{"Exact", 100000, 100000, false},
                                         ChangeCase{"EmptiedAfterStatingItsSize", 0, 100000, true},
                                         ChangeCase{"OneByteOfOne", 1, 1, false}),
                         [](const testing::TestParamInfo<ChangeCase>& info) {
                             return info.param.name;
                         });

} // namespace
