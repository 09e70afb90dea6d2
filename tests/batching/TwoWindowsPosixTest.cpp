// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Two programs generating into one folder at the same moment, as two windows opened with "Open
// with" on two files of one folder do.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "TempDirectory.h"
#include "batching/GenerationPass.h"
#include "batching/LineRule.h"
#include "batching/ListFile.h"

namespace {

using testing_support::readBytes;
using testing_support::TempDirectory;
using testing_support::WorkingDirectory;

std::string jobText(char job, std::size_t lines) {
    std::string text;
    for (std::size_t i = 0; i < lines; ++i) {
        text += "http://" + std::string(1, job) + ".example/" + std::to_string(i) + "\r\n";
    }
    return text;
}

// One window's run, in a child process that starts when the pipe says so.
pid_t startWindow(char job, std::size_t lines, int startSignal) {
    const pid_t child = ::fork();
    if (child != 0) {
        return child;
    }
    char go = 0;
    const bool started = ::read(startSignal, &go, 1) == 1;
    int status = started ? 0 : 3;
    try {
        const std::string text = jobText(job, lines);
        const batching::TextLines source(text);
        batching::LineGroup group;
        batching::PlainCounters counters;
        batching::WrittenLines written;
        batching::runGenerationPass(source, group, counters, written, nullptr);
    } catch (...) {
        status = 2;
    }
    ::_exit(status);
}

TEST(TwoWindows, GeneratingIntoOneFolderAtOnceLoseNoLine) {
    constexpr std::size_t kLines = 30000; // 31 files each
    for (int round = 0; round < 5; ++round) {
        const TempDirectory folder;
        const WorkingDirectory inside(folder.path());
        int pipe[2] = {};
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t first = startWindow('a', kLines, pipe[0]);
        const pid_t second = startWindow('b', kLines, pipe[0]);
        ASSERT_EQ(::write(pipe[1], "gg", 2), 2);
        ::close(pipe[0]);
        ::close(pipe[1]);
        for (const pid_t child : {first, second}) {
            int status = -1;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        }
        // Every file is one job's lines in order, and together they hold each job's whole list.
        std::map<char, std::map<std::size_t, std::string>> filesOfJob; // by first line
        const std::vector<std::string> names = testing_support::folderNames(".");
        for (const std::string& name : names) {
            ASSERT_TRUE(batching::listFileNumber(name)) << "left behind: " << name;
            const std::string bytes = readBytes(name);
            ASSERT_GT(bytes.size(), 9U);
            const char job = bytes[7];
            const std::size_t first = std::stoul(bytes.substr(17));
            filesOfJob[job][first] = bytes;
        }
        EXPECT_EQ(names.size(), 62U);
        for (const char job : {'a', 'b'}) {
            std::string joined;
            for (const auto& [first, bytes] : filesOfJob[job]) {
                joined += bytes;
            }
            EXPECT_TRUE(joined == jobText(job, kLines)) << "job " << job << " lost lines";
        }
    }
}

} // namespace
