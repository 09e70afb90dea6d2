// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows backend's files: UTF-16 paths, sharing, attributes and devices.
#include "batching/FileIo.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "LinkListReadings.h"
#include "SystemReasons.h"
#include "TempDirectory.h"
#include "batching/ImportLinkList.h"
#include "batching/WideText.h"

namespace {

using batching::FileError;
using batching::fullPath;
using batching::parentFolder;
using batching::readWholeFile;
using batching::toWide;
using batching::writeFileReplacing;
using testing_support::fileErrorMessage;
using testing_support::folderNames;
using testing_support::readBytes;
using testing_support::systemReason;
using testing_support::TempDirectory;
using testing_support::writeBytes;

using Names = std::vector<std::string>;

// Holds a file open the way another program might, for one scope.
class OpenedElsewhere {
  public:
    OpenedElsewhere(const std::string& path, DWORD access, DWORD sharing)
        : handle_(::CreateFileW(toWide(path).c_str(), access, sharing, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    OpenedElsewhere(const OpenedElsewhere&) = delete;
    OpenedElsewhere& operator=(const OpenedElsewhere&) = delete;
    ~OpenedElsewhere() {
        if (opened()) {
            ::CloseHandle(handle_);
        }
    }
    bool opened() const { return handle_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE handle_;
};

TEST(WindowsFiles, WritesANewFileWithoutLeftoversOrAttributes) {
    TempDirectory folder;
    writeFileReplacing(folder.file("0.downlist"), "a\r\nb\r\n");
    EXPECT_EQ(readBytes(folder.file("0.downlist")), "a\r\nb\r\n");
    EXPECT_EQ(folderNames(folder.path()), Names{"0.downlist"});
    const DWORD attributes = ::GetFileAttributesW(toWide(folder.file("0.downlist")).c_str());
    EXPECT_EQ(attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY), 0U);
}

// Folders and files named in Chinese reach Windows as UTF-16, not in the ANSI code page.
TEST(WindowsFiles, ChineseNamesRoundTrip) {
    TempDirectory folder;
    const std::string inside = folder.file("下载 列表");
    ASSERT_TRUE(::CreateDirectoryW(toWide(inside).c_str(), nullptr));
    writeFileReplacing(inside + "\\0.downlist", "中文\r\n");
    EXPECT_EQ(folderNames(inside), Names{"0.downlist"});
    EXPECT_EQ(readWholeFile(inside + "\\0.downlist"), "中文\r\n");
    writeBytes(inside + "\\链接.txt", "http://a/\r\n");
    const batching::DecodedLinkList list = batching::importLinkList(inside + "\\链接.txt");
    EXPECT_EQ(list.text, "http://a/\r\n");
    EXPECT_EQ(list.lineCount, 1U);
    EXPECT_EQ(list.folder, fullPath(inside));
}

struct ParentCase {
    std::string path;
    std::string folder;
};

class ParentFolders : public testing::TestWithParam<ParentCase> {};

TEST_P(ParentFolders, AreTheFoldersThatHoldTheFiles) {
    EXPECT_EQ(parentFolder(GetParam().path), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(Table, ParentFolders,
                         testing::Values(ParentCase{"C:\\lists\\a.txt", "C:\\lists"},
                                         ParentCase{"C:\\a.txt", "C:\\"},
                                         ParentCase{"Z:\\srv\\下载\\a.txt", "Z:\\srv\\下载"},
                                         ParentCase{"\\\\host\\share\\a.txt", "\\\\host\\share"},
                                         ParentCase{"a.txt", "."}));

// Others may read the list while it is imported; a program writing it makes the import fail
// rather than read half a list.
TEST(WindowsFiles, ImportReadDeniesWriters) {
    TempDirectory folder;
    const std::string list = folder.file("list.txt");
    writeBytes(list, "a\r\n");
    {
        const OpenedElsewhere reader(list, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_TRUE(reader.opened());
        EXPECT_EQ(readWholeFile(list), "a\r\n");
    }
    const OpenedElsewhere writer(list, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(writer.opened());
    EXPECT_EQ(fileErrorMessage([&] { readWholeFile(list); }),
              "Cannot open file \"" + list + "\". " + systemReason(ERROR_SHARING_VIOLATION));
}

TEST(WindowsFiles, RefusesADevice) {
    EXPECT_EQ(fileErrorMessage([] { readWholeFile("\\\\.\\NUL"); }),
              "Cannot open file \"\\\\.\\NUL\". It is not a regular file");
}

// A list file another program holds open cannot be replaced: the new list goes nowhere, the old
// one stays whole, and no temporary file is left behind.
TEST(WindowsFiles, TargetHeldOpenWithoutDeleteSharingIsACreateError) {
    TempDirectory folder;
    const std::string target = folder.file("0.downlist");
    writeBytes(target, "old\r\n");
    {
        const OpenedElsewhere holder(target, GENERIC_READ, FILE_SHARE_READ);
        ASSERT_TRUE(holder.opened());
        EXPECT_EQ(fileErrorMessage([&] { writeFileReplacing(target, "new\r\n"); }),
                  "Cannot create file \"" + target + "\". " + systemReason(ERROR_ACCESS_DENIED));
    }
    EXPECT_EQ(readBytes(target), "old\r\n");
    EXPECT_EQ(folderNames(folder.path()), Names{"0.downlist"});
}

// A run killed while writing leaves its temporary file; the next run in the folder removes it once
// its writer is gone, and keeps those of writers that still run.
TEST(WindowsFiles, TemporariesOfEndedWritersGo) {
    TempDirectory folder;
    // No process has an id this high: ids are multiples of four, handed out from the bottom.
    const std::string left = ".0.downlist.4294967292.0.tmp";
    const std::string own = ".1.downlist." + std::to_string(::GetCurrentProcessId()) + ".0.tmp";
    for (const std::string& name : {left, own}) {
        writeBytes(folder.file(name), "x");
    }
    batching::removeLeftTemporaries(folder.path());
    EXPECT_EQ(folderNames(folder.path()), (Names{own}));
}

} // namespace
