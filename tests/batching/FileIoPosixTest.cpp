// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The POSIX backend's files: permissions, resource limits, pipes and /proc.
#include "batching/FileIo.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "LoweredLimit.h"
#include "SystemReasons.h"
#include "TempDirectory.h"

namespace {

using batching::CapacityError;
using batching::FileError;
using batching::readWholeFile;
using batching::writeFileReplacing;
using testing_support::fileErrorMessage;
using testing_support::folderNames;
using testing_support::LoweredLimit;
using testing_support::readBytes;
using testing_support::TempDirectory;
using testing_support::writeBytes;

using Names = std::vector<std::string>;

// /proc files claim to be empty regular files, so the size check alone cannot stop them.
TEST(FileIo, CapacityHoldsForFilesThatGrowPastTheirSize) {
    EXPECT_FALSE(readWholeFile("/proc/self/maps").empty());
    EXPECT_THROW(readWholeFile("/proc/self/maps", 10), CapacityError);
}

// A named pipe without a writer would make the read wait for ever, freezing the window.
TEST(FileIo, RefusesWhatIsNotARegularFile) {
    TempDirectory folder;
    const std::string fifo = folder.file("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(fileErrorMessage([&] { readWholeFile(fifo); }),
              "Cannot open file \"" + fifo + "\". It is not a regular file");
    EXPECT_THROW(readWholeFile("/dev/null"), FileError);
}

TEST(FileIo, UnreadableFileIsAnError) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root reads files whatever their permission bits (its .unprivileged "
                        "entry runs it as nobody)";
    }
    TempDirectory folder;
    writeBytes(folder.file("secret.txt"), "x");
    chmod(folder.file("secret.txt").c_str(), 0);
    EXPECT_EQ(fileErrorMessage([&] { readWholeFile(folder.file("secret.txt")); }),
              "Cannot open file \"" + folder.file("secret.txt") + "\". Permission denied");
}

TEST(FileIo, WritesANewFileWithoutLeftovers) {
    TempDirectory folder;
    const mode_t previousMask = umask(022);
    writeFileReplacing(folder.file("0.downlist"), "a\r\nb\r\n");
    umask(previousMask);
    EXPECT_EQ(readBytes(folder.file("0.downlist")), "a\r\nb\r\n");
    EXPECT_EQ(folderNames(folder.path()), Names{"0.downlist"});
    struct stat status {};
    ASSERT_EQ(stat(folder.file("0.downlist").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644U);
}

TEST(FileIo, ReadOnlyFolderIsACreateError) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes into folders whatever their permission bits (its "
                        ".unprivileged entry runs it as nobody)";
    }
    TempDirectory folder;
    writeBytes(folder.file("0.downlist"), "old");
    chmod(folder.path().c_str(), 0555);
    EXPECT_EQ(fileErrorMessage([&] { writeFileReplacing(folder.file("0.downlist"), "new"); }),
              "Cannot create file \"" + folder.file("0.downlist") + "\". Permission denied");
    EXPECT_EQ(readBytes(folder.file("0.downlist")), "old");
}

// No descriptor left for the temporary file: this fails for root too.
TEST(FileIo, FailedCreateLeavesTheExistingFileAsItWas) {
    TempDirectory folder;
    // Written through the same calls first: under UndefinedBehaviorSanitizer their first call
    // checks the backend's type by reading /proc, which needs a descriptor of its own.
    writeFileReplacing(folder.file("0.downlist"), "old\r\n");
    const int lowestFree = dup(0);
    ASSERT_GE(lowestFree, 0);
    close(lowestFree);
    // Only catch inside: a sanitizer build needs descriptors of its own to check the error.
    std::exception_ptr failure;
    {
        const LoweredLimit noMoreFiles(RLIMIT_NOFILE, static_cast<rlim_t>(lowestFree));
        try {
            writeFileReplacing(folder.file("0.downlist"), "new\r\n");
        } catch (...) {
            failure = std::current_exception();
        }
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(fileErrorMessage([&] { std::rethrow_exception(failure); }),
              "Cannot create file \"" + folder.file("0.downlist") + "\". Too many open files");
    EXPECT_EQ(readBytes(folder.file("0.downlist")), "old\r\n");
    EXPECT_EQ(folderNames(folder.path()), Names{"0.downlist"});
}

// A file size limit stands in for a full disk: the write fails part way.
TEST(FileIo, FailedWriteLeavesTheExistingFileAndNoTemporaryFile) {
    TempDirectory folder;
    writeBytes(folder.file("0.downlist"), "old\r\n");
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    std::string message;
    {
        const LoweredLimit smallFiles(RLIMIT_FSIZE, 4096);
        message = fileErrorMessage(
            [&] { writeFileReplacing(folder.file("0.downlist"), std::string(100000, 'n')); });
    }
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(message, "Cannot write file \"" + folder.file("0.downlist") + "\". File too large");
    EXPECT_EQ(readBytes(folder.file("0.downlist")), "old\r\n");
    EXPECT_EQ(folderNames(folder.path()), Names{"0.downlist"});
}

// A run killed while writing leaves its temporary file; the next run in the folder removes it once
// its writer is gone, and keeps those of writers that still run.
TEST(FileIo, TemporariesOfEndedWritersGo) {
    const pid_t ended = ::fork();
    ASSERT_GE(ended, 0);
    if (ended == 0) {
        ::_exit(0);
    }
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    TempDirectory folder;
    const std::string left = ".0.downlist." + std::to_string(ended) + ".0.tmp";
    const std::string own = ".1.downlist." + std::to_string(::getpid()) + ".0.tmp";
    const std::string init = ".2.downlist.1.0.tmp";
    for (const std::string& name : {left, own, init}) {
        writeBytes(folder.file(name), "x");
    }
    batching::removeLeftTemporaries(folder.path());
    EXPECT_EQ(folderNames(folder.path()), (Names{own, init}));
}

} // namespace
