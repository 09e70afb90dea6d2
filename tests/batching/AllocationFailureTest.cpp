// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The core's actions with each of their allocations failed in turn: every failure is an error the
// caller can show, and leaves nothing behind that the next try would trip over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "FailingAllocations.h"
#include "TempDirectory.h"
#include "batching/CodePage.h"
#include "batching/Counters.h"
#include "batching/GenerationPass.h"
#include "batching/ImportLinkList.h"
#include "batching/LineRule.h"
#include "batching/ListCommands.h"
#include "batching/ListFile.h"
#include "batching/PastedText.h"
#include "batching/TextCapacity.h"
#include "batching/WrittenLines.h"

namespace {

using testing_support::FailingAllocations;
using testing_support::folderNames;
using testing_support::readBytes;
using testing_support::TempDirectory;
using testing_support::WorkingDirectory;
using testing_support::writeBytes;
using Names = std::vector<std::string>;

// Large actions get this many of their allocations failed, spread from the first to the last.
constexpr std::size_t kMostPoints = 200;

std::string links(std::size_t first, std::size_t count, std::string_view name = "") {
    std::string text;
    for (std::size_t i = first; i < first + count; ++i) {
        text += "http://example.com/" + std::string(name) + std::to_string(i) + "\r\n";
    }
    return text;
}

// Runs `action` once to count its allocations, then again with each chosen one failing, each
// time after `prepare` (counted by no one). An action whose allocation failed must say so with
// std::bad_alloc (or the core's capacity error, where it turns one into that); `after` then
// checks what it left.
void failEachAllocation(const std::function<void()>& prepare, const std::function<void()>& action,
                        const std::function<void(std::size_t)>& after,
                        std::size_t most = kMostPoints) {
    std::size_t count = 0;
    prepare();
    {
        FailingAllocations counting;
        action();
        count = counting.counted();
    }
    ASSERT_GT(count, 0U);
    // The full sweep (scripts/fault-sweep) fails every one.
    const char* const all = std::getenv("PELLORAN_FAIL_EVERY_ALLOCATION");
    const std::vector<std::size_t> chosen =
        testing_support::allocationsToFail(count, all != nullptr && *all == '1' ? 0 : most);
    std::cout << "  failing " << chosen.size() << " of its " << count << " allocations\n";
    for (const std::size_t n : chosen) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(count));
        bool failed = false;
        prepare();
        try {
            FailingAllocations failing(n);
            action();
            failed = failing.failed();
            // A failure the action recovered from is allowed; one it hid is not.
        } catch (const std::bad_alloc&) {
            failed = true;
        } catch (const batching::CapacityError&) {
            failed = true;
        }
        EXPECT_TRUE(failed);
        after(n);
    }
}

std::vector<std::string> temporaryNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const std::string& name : folderNames(folder)) {
        if (!name.empty() && name.front() == '.') {
            names.push_back(name);
        }
    }
    return names;
}

struct ImportCase {
    const char* name;
    std::size_t lines;
    const char* encoding; // utf8, gbk, mixed
};

void PrintTo(const ImportCase& c, std::ostream* os) {
    *os << c.name;
}

class FailedAllocationInImport : public testing::TestWithParam<ImportCase> {};

TEST_P(FailedAllocationInImport, IsAnErrorAndTheNextImportReadsTheSame) {
    const ImportCase& c = GetParam();
    TempDirectory folder;
    const std::string utf8 = links(0, c.lines, "电影/第");
    const std::string gbk = batching::encodeToCodePage(utf8, "CP936");
    const std::string bytes = std::string(c.encoding) == "utf8" ? utf8
                              : std::string(c.encoding) == "gbk"
                                  ? gbk
                                  // UTF-8 lines, then GBK ones: read line by line.
                                  : utf8.substr(0, utf8.size() / 2) + gbk.substr(gbk.size() / 2);
    const std::string path = folder.file("list.txt");
    writeBytes(path, bytes);
    std::string expected;
    batching::importLinkListsInPieces(
        {path}, [&](std::string_view piece) { expected += piece; }, "CP936");
    failEachAllocation([] {},
                       [&] {
                           std::string read;
                           batching::importLinkListsInPieces(
                               {path}, [&](std::string_view piece) { read += piece; }, "CP936");
                       },
                       [&](std::size_t) {
                           std::string again;
                           batching::importLinkListsInPieces(
                               {path}, [&](std::string_view piece) { again += piece; }, "CP936");
                           EXPECT_TRUE(again == expected);
                       });
}

INSTANTIATE_TEST_SUITE_P(
    Table, FailedAllocationInImport,
    testing::Values(ImportCase{"Utf8", 1200, "utf8"}, ImportCase{"Gbk", 1200, "gbk"},
                    ImportCase{"Mixed", 1200, "mixed"}, ImportCase{"Utf8Large", 100000, "utf8"},
                    ImportCase{"GbkLarge", 100000, "gbk"}),
    [](const testing::TestParamInfo<ImportCase>& info) { return std::string(info.param.name); });

// A run that fails stops after its last whole file: the counters say so, every list file is
// whole, no temporary file is left, and clicking again completes the list.
class FailedAllocationInGenerate : public testing::TestWithParam<bool> {};

TEST_P(FailedAllocationInGenerate, StopsAfterAWholeFileAndTheNextRunCompletes) {
    const bool overItsOwnFiles = GetParam();
    TempDirectory folder;
    WorkingDirectory inFolder(folder.path());
    const std::string first = links(0, 2500);
    const std::string grown = links(0, 3100);
    // The bytes each list file may hold: the first run's or the second's.
    std::vector<std::vector<std::string>> whole(4);
    {
        TempDirectory reference;
        WorkingDirectory inReference(reference.path());
        batching::PlainCounters counters;
        batching::WrittenLines written;
        batching::LineGroup group;
        batching::runGenerationPass(batching::TextLines(first), group, counters, written, nullptr);
        for (int k = 0; k < 3; ++k) {
            whole[k].push_back(readBytes(std::to_string(k) + ".downlist"));
        }
        batching::runGenerationPass(batching::TextLines(grown), group, counters, written, nullptr);
        for (int k = 2; k < 4; ++k) {
            whole[k].push_back(readBytes(std::to_string(k) + ".downlist"));
        }
    }
    const std::string& text = overItsOwnFiles ? grown : first;
    const Names finalNames = overItsOwnFiles
                                 ? Names{"0.downlist", "1.downlist", "2.downlist", "3.downlist"}
                                 : Names{"0.downlist", "1.downlist", "2.downlist"};

    batching::PlainCounters counters;
    batching::WrittenLines written;
    const auto start = [&] {
        for (const std::string& name : folderNames(".")) {
            std::filesystem::remove(name);
        }
        counters = batching::PlainCounters();
        written = batching::WrittenLines();
        if (overItsOwnFiles) {
            batching::LineGroup group;
            batching::runGenerationPass(batching::TextLines(first), group, counters, written,
                                        nullptr);
        }
    };
    failEachAllocation(
        start,
        [&] {
            batching::LineGroup group;
            batching::runGenerationPass(batching::TextLines(text), group, counters, written,
                                        nullptr);
        },
        [&](std::size_t) {
            EXPECT_EQ(temporaryNames("."), Names{});
            const Names names = folderNames(".");
            for (const std::string& name : names) {
                const auto number = batching::listFileNumber(name);
                ASSERT_TRUE(number && *number < 4) << name;
                const std::string bytes = readBytes(name);
                EXPECT_NE(std::find(whole[*number].begin(), whole[*number].end(), bytes),
                          whole[*number].end())
                    << name << " is not whole";
            }
            // The counters point just past the last whole file of this run.
            const std::int64_t next = counters.listNumber();
            EXPECT_EQ(counters.resumeIndex(), next * 999) << counters.listNumberText();
            batching::LineGroup group;
            batching::runGenerationPass(batching::TextLines(text), group, counters, written,
                                        nullptr);
            EXPECT_EQ(folderNames("."), finalNames);
            for (std::size_t k = 0; k < finalNames.size(); ++k) {
                const std::string& expected = overItsOwnFiles ? whole[k].back() : whole[k].front();
                // Compared whole; the bytes are too long to print.
                EXPECT_TRUE(readBytes(finalNames[k]) == expected) << finalNames[k];
            }
        },
        // Each line of a run allocates; a spread over them all is as telling as every one.
        kMostPoints);
}

INSTANTIATE_TEST_SUITE_P(Table, FailedAllocationInGenerate, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "OverItsOwnFiles" : "IntoAnEmptyFolder";
                         });

// The list commands and a paste: a failure leaves nothing, and the next try gives the same.
TEST(FailedAllocation, InAListCommandOrAPasteChangesNothing) {
    std::string text = links(0, 1200) + "\r\n" + links(0, 300) + "看 http://a.example/电影，";
    const std::u16string pasted(text.begin(), text.end());
    struct Action {
        const char* name;
        std::function<std::string()> run;
    };
    const Action actions[] = {
        {"删除重复行", [&] { return batching::removeDuplicateLines(text).text.value_or(""); }},
        {"删除空行", [&] { return batching::removeBlankLines(text).text.value_or(""); }},
        {"提取链接", [&] { return batching::extractLinks(text).text.value_or(""); }},
        {"paste",
         [&] {
             std::string out;
             batching::pastePieces(pasted, [&](std::string_view piece) { out += piece; });
             return out;
         }},
    };
    for (const Action& action : actions) {
        SCOPED_TRACE(action.name);
        const std::string expected = action.run();
        const std::string before = text;
        failEachAllocation([] {}, [&] { action.run(); },
                           [&](std::size_t) {
                               EXPECT_TRUE(text == before);
                               EXPECT_TRUE(action.run() == expected);
                           });
    }
}

} // namespace
