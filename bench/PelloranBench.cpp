// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Times the core on one link list: import (read and decode) and one generation pass, the work
// of the window's two buttons without the window; or, with --command, one of the commands of the
// box's menu on the list as the box holds it.
#ifdef _WIN32
#include <windows.h>

#include <psapi.h>
#else
#include <sys/resource.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "LinkListReadings.h"
#include "batching/Counters.h"
#include "batching/FileIo.h"
#include "batching/GenerationPass.h"
#include "batching/ImportLinkList.h"
#include "batching/LineRule.h"
#include "batching/ListCommands.h"
#include "batching/ListFile.h"

namespace {

constexpr const char* kUsage =
    "usage: pelloran-bench --input FILE --out DIR [--list-number N] [--resume-index I]\n"
    "                      [--warm-runs K]\n"
    "       pelloran-bench --input FILE --command remove-duplicates|remove-blanks|extract-links\n"
    "                      [--warm-runs K] [--result FILE]\n";

struct Options {
    std::string input;
    std::string out;
    std::string listNumber = "0";
    std::string resumeIndex = "0";
    std::int64_t warmRuns = 0;
    std::string command;
    std::string result; // where a command's text goes, to be held against the plain tools'
};

bool isCommand(std::string_view name) {
    return name == "remove-duplicates" || name == "remove-blanks" || name == "extract-links";
}

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; i += 2) {
        const std::string_view option = argv[i];
        if (i + 1 >= argc) {
            return false;
        }
        const std::string value = argv[i + 1];
        if (option == "--input") {
            options.input = value;
        } else if (option == "--out") {
            options.out = value;
        } else if (option == "--list-number") {
            options.listNumber = value;
        } else if (option == "--resume-index") {
            options.resumeIndex = value;
        } else if (option == "--command") {
            options.command = value;
        } else if (option == "--result") {
            options.result = value;
        } else if (option == "--warm-runs") {
            try {
                options.warmRuns = batching::StrToInt(value);
            } catch (const batching::ConversionError&) {
                return false;
            }
        } else {
            return false;
        }
    }
    if (!options.command.empty() || !options.result.empty()) {
        return isCommand(options.command) && !options.input.empty() && options.out.empty();
    }
    if (options.input.empty() || options.out.empty()) {
        return false;
    }
    try {
        batching::StrToInt(options.listNumber);
        batching::StrToInt(options.resumeIndex);
    } catch (const batching::ConversionError&) {
        return false;
    }
    return true;
}

// Counts the files the pass writes.
class CountingGroup : public batching::Group {
  public:
    std::size_t count() const override { return group_.count(); }
    void add(std::string_view line) override { group_.add(line); }
    void clear() override { group_.clear(); }
    void saveToFile(const std::string& fileName) override {
        group_.saveToFile(fileName);
        ++saved_;
    }
    bool saveAsNewFile(const std::string& fileName) override {
        const bool saved = group_.saveAsNewFile(fileName);
        saved_ += saved ? 1 : 0;
        return saved;
    }
    std::size_t saved() const { return saved_; }

  private:
    batching::LineGroup group_;
    std::size_t saved_ = 0;
};

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long long peakRssBytes() {
#ifdef _WIN32
    // The peak working set: what Windows calls the resident set.
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<long long>(counters.PeakWorkingSetSize);
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports this field in KiB: 2048 becomes 2,097,152 bytes.
    return static_cast<long long>(usage.ru_maxrss) * 1024;
#endif
}

struct Timing {
    double decodeSeconds;
    double generateSeconds;
};

// One import and one generation pass into `out`, which must exist.
Timing importAndGenerate(const std::string& input, const std::string& out, const Options& options,
                         CountingGroup& group, batching::PlainCounters& counters,
                         std::size_t& lineCount) {
    const auto decodeStart = std::chrono::steady_clock::now();
    // The window's own import: read, decode, the text box's capacity and the line count.
    const std::string text = batching::importLinkList(input).text;
    const double decodeSeconds = secondsSince(decodeStart);

    std::filesystem::current_path(out);
    const auto generateStart = std::chrono::steady_clock::now();
    const batching::TextLines lines(text);
    counters = batching::PlainCounters(options.listNumber, options.resumeIndex);
    batching::runGenerationPass(lines, group, counters, [] {});
    lineCount = lines.count();
    return {decodeSeconds, secondsSince(generateStart)};
}

// What a command did, and the text it gives (none where it changes nothing).
struct CommandRun {
    double seconds;
    std::optional<std::string> text;
    std::size_t removed;
    std::size_t remaining;
    std::size_t found;
};

CommandRun runCommand(const std::string& command, std::string_view text) {
    const auto start = std::chrono::steady_clock::now();
    if (command == "extract-links") {
        batching::LinkExtraction extraction = batching::extractLinks(text);
        const double seconds = secondsSince(start);
        return {seconds, std::move(extraction.text), 0, 0, extraction.linksFound};
    }
    batching::LineRemoval removal = command == "remove-duplicates"
                                        ? batching::removeDuplicateLines(text)
                                        : batching::removeBlankLines(text);
    const double seconds = secondsSince(start);
    return {seconds, std::move(removal.text), removal.removedLines, removal.remainingLines, 0};
}

// The list as the box holds it: these lists are UTF-8 with CR LF already, so the file's bytes.
int runCommandOnly(const Options& options) {
    // The program's own memory, before there is any text: its code and its libraries.
    const long long atStart = peakRssBytes();
    const std::string text = batching::readWholeFile(batching::fullPath(options.input));
    const long long peakBefore = peakRssBytes();
    const CommandRun cold = runCommand(options.command, text);
    const long long peak = peakRssBytes();
    const std::string_view result = cold.text ? std::string_view(*cold.text) : text;
    std::printf("command=%s\ntext_bytes=%zu\ncommand_seconds=%.6f\npeak_rss_at_start_bytes=%lld\n"
                "peak_rss_before_bytes=%lld\n"
                "peak_rss_bytes=%lld\nchanged=%d\nremoved_lines=%zu\nremaining_lines=%zu\n"
                "links_found=%zu\nresult_bytes=%zu\n",
                options.command.c_str(), text.size(), cold.seconds, atStart, peakBefore, peak,
                cold.text ? 1 : 0, cold.removed, cold.remaining, cold.found, result.size());
    if (!options.result.empty()) {
        batching::writeFileReplacing(batching::fullPath(options.result), result);
    }
    double warmBest = 0;
    for (std::int64_t run = 0; run < options.warmRuns; ++run) {
        const double seconds = runCommand(options.command, text).seconds;
        warmBest = run == 0 ? seconds : std::min(warmBest, seconds);
    }
    if (options.warmRuns > 0) {
        std::printf("warm_runs=%lld\nwarm_best_seconds=%.6f\n",
                    static_cast<long long>(options.warmRuns), warmBest);
    }
    return 0;
}

int run(const Options& options) {
    if (!options.command.empty()) {
        return runCommandOnly(options);
    }
    batching::checkAnsiCodePage();
    // The output folder is made before the clock starts.
    const std::string input = batching::fullPath(options.input);
    std::filesystem::create_directories(options.out);

    const std::string out = batching::fullPath(options.out);
    CountingGroup group;
    batching::PlainCounters counters;
    std::size_t lineCount = 0;
    const Timing cold = importAndGenerate(input, out, options, group, counters, lineCount);
    const long long peak = peakRssBytes();
    std::printf("ListNumber=%s\nResumeIndex=%s\ndecode_seconds=%.6f\ngenerate_seconds=%.6f\n"
                "peak_rss_bytes=%lld\nlines=%zu\nfiles=%zu\n",
                counters.listNumberText().c_str(), counters.resumeIndexText().c_str(),
                cold.decodeSeconds, cold.generateSeconds, peak, lineCount, group.saved());

    // The same work again in this process, each into a fresh folder beside DIR: the steady
    // state, without the first touch of fresh memory that weighs on a small list's cold run.
    double warmBest = 0;
    for (std::int64_t run = 0; run < options.warmRuns; ++run) {
        const std::string warmOut = out + ".warm-" + std::to_string(run);
        std::filesystem::remove_all(warmOut);
        std::filesystem::create_directories(warmOut);
        CountingGroup warmGroup;
        const Timing warm =
            importAndGenerate(input, warmOut, options, warmGroup, counters, lineCount);
        const double seconds = warm.decodeSeconds + warm.generateSeconds;
        warmBest = run == 0 ? seconds : std::min(warmBest, seconds);
        std::filesystem::current_path(out);
        std::filesystem::remove_all(warmOut);
    }
    if (options.warmRuns > 0)
        std::printf("warm_runs=%lld\nwarm_best_seconds=%.6f\n",
                    static_cast<long long>(options.warmRuns), warmBest);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    try {
        return run(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "pelloran-bench: %s\n", error.what());
        return 1;
    }
}
