// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "batching/FileIo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "SystemReasons.h"
#include "TempDirectory.h"

namespace {

using batching::CapacityError;
using batching::checkTextCapacity;
using batching::FileError;
using batching::fullPath;
using batching::kLineCapacity;
using batching::readWholeFile;
using batching::writeFileReplacing;
using testing_support::fileErrorMessage;
using testing_support::folderNames;
using testing_support::readBytes;
using testing_support::TempDirectory;
using testing_support::utf8Of;
using testing_support::WorkingDirectory;
using testing_support::writeBytes;

using Names = std::vector<std::string>;

#ifdef _WIN32
constexpr char kSeparator = '\\';
const std::string kAbsolutePath = "C:\\windows\\win.ini";
#else
constexpr char kSeparator = '/';
const std::string kAbsolutePath = "/etc/hosts";
#endif

TEST(FileIo, FullPathMakesRelativeNamesAbsolute) {
    TempDirectory folder;
    const WorkingDirectory inside(folder.path());
    const std::string here = utf8Of(std::filesystem::current_path());
    EXPECT_EQ(fullPath("0.downlist"), here + kSeparator + "0.downlist");
    EXPECT_EQ(fullPath("sub/list.txt"), here + kSeparator + "sub" + kSeparator + "list.txt");
    EXPECT_EQ(fullPath(kAbsolutePath), kAbsolutePath);
}

// A list file in the root folder is named as the user would type it.
TEST(FileIo, FullPathInTheRootFolderHasOneSeparator) {
#ifdef _WIN32
    const std::string root = "C:\\";
#else
    const std::string root = "/";
#endif
    const WorkingDirectory inside(root);
    EXPECT_EQ(fullPath("0.downlist"), root + "0.downlist");
    EXPECT_EQ(batching::workingFolder(), root);
}

// A new list file takes only a free name: whatever has the name stays as it was, and no
// temporary file is left.
TEST(FileIo, NewFileNeverReplacesWhatHasTheName) {
    TempDirectory folder;
    writeBytes(folder.file("0.downlist"), "another job\r\n");
    std::filesystem::create_directory(folder.file("1.downlist"));
    EXPECT_FALSE(batching::writeNewFile(folder.file("0.downlist"), "mine\r\n"));
    EXPECT_FALSE(batching::writeNewFile(folder.file("1.downlist"), "mine\r\n"));
    EXPECT_TRUE(batching::writeNewFile(folder.file("2.downlist"), "mine\r\n"));
    EXPECT_EQ(readBytes(folder.file("0.downlist")), "another job\r\n");
    EXPECT_EQ(readBytes(folder.file("2.downlist")), "mine\r\n");
    EXPECT_EQ(folderNames(folder.path()), (Names{"0.downlist", "1.downlist", "2.downlist"}));
}

// What tells a file this window wrote from one that took its place or was rewritten since.
TEST(FileIo, IdentityChangesWhenTheFileIsReplacedOrRewritten) {
    TempDirectory folder;
    const std::string path = folder.file("0.downlist");
    EXPECT_FALSE(batching::fileIdentity(path));
    writeFileReplacing(path, "first\r\n");
    const auto written = batching::fileIdentity(path);
    ASSERT_TRUE(written);
    EXPECT_EQ(batching::fileIdentity(path), written);
    EXPECT_EQ(written->size, 7U);
    writeFileReplacing(path, "other\r\n"); // the same size, another file
    EXPECT_NE(batching::fileIdentity(path), written);
    const auto replaced = batching::fileIdentity(path);
    writeBytes(path, "longer\r\n"); // rewritten in place
    EXPECT_NE(batching::fileIdentity(path), replaced);
}

TEST(FileIo, FolderEntriesAreListedByName) {
    TempDirectory folder;
    writeBytes(folder.file("0.downlist"), "");
    std::filesystem::create_directory(folder.file("sub"));
    std::vector<std::string> names = batching::folderEntryNames(folder.path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Names{"0.downlist", "sub"}));
    EXPECT_TRUE(batching::folderEntryNames(folder.file("missing")).empty());
}

TEST(FileIo, ReadsEveryByte) {
    TempDirectory folder;
    // Past the size from which buffers take huge pages, and not a whole number of them.
    const std::string bytes = std::string("a\0b\r\n\xFF", 6) + std::string(3 << 20, 'x');
    writeBytes(folder.file("list.txt"), bytes);
    writeBytes(folder.file("empty.txt"), "");
    EXPECT_EQ(readWholeFile(folder.file("list.txt")), bytes);
    EXPECT_EQ(readWholeFile(folder.file("empty.txt")), "");
}

TEST(FileIo, RefusesAFileAboveTheCapacity) {
    TempDirectory folder;
    writeBytes(folder.file("list.txt"), std::string(100, 'x'));
    EXPECT_EQ(readWholeFile(folder.file("list.txt"), 100).size(), 100U);
    EXPECT_THROW(readWholeFile(folder.file("list.txt"), 99), CapacityError);
}

TEST(TextCapacity, TakesLinesUpToTheLimitAndNamesTheFirstLongerOne) {
    const std::string longest(kLineCapacity, 'x');
    EXPECT_NO_THROW(checkTextCapacity(""));
    EXPECT_NO_THROW(checkTextCapacity("a\r\n" + longest + "\r\nb"));
    EXPECT_NO_THROW(checkTextCapacity(longest));
    std::string message = "(no CapacityError)";
    try {
        checkTextCapacity("a\r\nb\r\n" + longest + "y\r\n");
    } catch (const CapacityError& error) {
        message = error.what();
    }
    EXPECT_EQ(message,
              "Text exceeds memo capacity: line 3 is " + std::to_string(kLineCapacity + 1) +
                  " bytes long, and a line may have at most " + std::to_string(kLineCapacity));
    EXPECT_THROW(checkTextCapacity(longest + "y"), CapacityError);
    // Past a megabyte of short lines, and with a line at the limit right before it.
    std::string shortLines;
    for (int i = 0; i < 300000; ++i) {
        shortLines += "http://x/" + std::to_string(i % 10) + "\r\n";
    }
    EXPECT_NO_THROW(checkTextCapacity(shortLines + longest + "\r\n" + shortLines));
    EXPECT_THROW(checkTextCapacity(shortLines + longest + "\r\n" + longest + "y\r\n"),
                 CapacityError);
    EXPECT_THROW(checkTextCapacity(shortLines + longest + "y" + shortLines), CapacityError);
}

TEST(FileIo, ReadErrorsNameTheFullPathAndTheReason) {
    TempDirectory folder;
    const WorkingDirectory inside(folder.path());
    std::filesystem::create_directory("folder");
    EXPECT_EQ(fileErrorMessage([] { readWholeFile("missing.txt"); }),
              "Cannot open file \"" + fullPath("missing.txt") + "\". " +
                  testing_support::noSuchFile());
    EXPECT_EQ(fileErrorMessage([] { readWholeFile("folder"); }),
              "Cannot open file \"" + fullPath("folder") + "\". " +
                  testing_support::folderInTheWay());
}

TEST(FileIo, ReplacesAnExistingFile) {
    TempDirectory folder;
    const WorkingDirectory inside(folder.path());
    writeBytes("0.downlist", std::string(5000, 'o'));
    writeFileReplacing("0.downlist", "new\r\n");
    EXPECT_EQ(readBytes("0.downlist"), "new\r\n");
    writeFileReplacing("0.downlist", "");
    EXPECT_EQ(readBytes("0.downlist"), "");
    EXPECT_EQ(folderNames("."), Names{"0.downlist"});
}

TEST(FileIo, MissingFolderIsACreateError) {
    TempDirectory folder;
    const WorkingDirectory inside(folder.path());
    EXPECT_EQ(fileErrorMessage([] { writeFileReplacing("missing/0.downlist", "a"); }),
              "Cannot create file \"" + fullPath("missing/0.downlist") + "\". " +
                  testing_support::noSuchFolder());
    EXPECT_EQ(folderNames("."), Names{});
}

TEST(FileIo, DirectoryInTheWayIsAnErrorAndLeavesNoTemporaryFile) {
    TempDirectory folder;
    const WorkingDirectory inside(folder.path());
    std::filesystem::create_directory("0.downlist");
    EXPECT_EQ(fileErrorMessage([] { writeFileReplacing("0.downlist", "a\r\n"); }),
              "Cannot create file \"" + fullPath("0.downlist") + "\". " +
                  testing_support::folderInTheWay());
    EXPECT_EQ(folderNames("."), Names{"0.downlist"});
    EXPECT_TRUE(std::filesystem::is_directory("0.downlist"));
}

} // namespace
