// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Random sessions of user actions against the real window, each step checked against the model.
//
//   ModelRunner --seeds FIRST COUNT [--actions N]   sessions drawn from fixed seeds
//   ModelRunner --random N [--actions N]            N sessions from a fresh seed, printed
//   ModelRunner --cases DIR | --case FILE ...       replay case files
//   --write-cases DIR   where a shrunk divergence is written (default: the source's cases/)
//   --label TEXT        what the reliability record calls the run; {seeds} stands for the
//                       fresh seeds
//   --stats             how often each action and outcome came up
//   --first             stop at the first divergence
//   --no-shrink         report a divergence as found, without shrinking it or writing a case
//   --progress          a line on stderr every 100 sessions
//   --keep              replayed cases leave their folders, to be looked at
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Action.h"
#include "Comparison.h"
#include "Session.h"
#include "WindowDriver.h"

namespace {

using model::Action;

struct Options {
    std::vector<std::uint64_t> seeds;
    std::vector<std::string> cases;
    std::size_t actions = 40;
    std::string writeCases = PELLORAN_MODEL_CASES_DIR;
    std::string label;
    bool stats = false;
    bool keep = false;       // replayed cases leave their folders
    bool first = false;      // stop at the first divergence
    bool shrink = true;      // shrink a divergence and write its case
    bool progress = false;   // a line on stderr every 100 sessions
    bool casesAsked = false; // an empty folder of cases is fine
    std::string seedsTold;   // the fresh seeds, for the label
    // Both drivers choose from Memo1's menu: its commands are drawn unless --list-commands 0.
    model::GeneratorSettings generator{6};
};

struct Totals {
    std::size_t sequences = 0;
    std::size_t actions = 0;
    std::size_t divergences = 0;
    std::size_t skipped = 0; // cases this window cannot replay
    std::vector<std::string> found;
};

[[noreturn]] void usage(const std::string& problem) {
    std::cerr << "ModelRunner: " << problem
              << "\nusage: ModelRunner (--seeds FIRST COUNT | --random N | --cases DIR | "
                 "--case FILE...) [--actions N] [--list-commands WEIGHT] [--write-cases DIR] "
                 "[--label TEXT]\n";
    std::exit(2);
}

std::uint64_t freshSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32 | device()) & 0xFFFFFFFFFFFFULL;
}

std::uint64_t number(const char* text) {
    try {
        return std::stoull(text);
    } catch (...) {
        usage(std::string("not a number: ") + text);
    }
}

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto next = [&]() -> const char* {
            if (i + 1 >= argc)
                usage(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--seeds") {
            const std::uint64_t first = number(next());
            const std::uint64_t count = number(next());
            for (std::uint64_t s = first; s < first + count; ++s)
                options.seeds.push_back(s);
        } else if (arg == "--random") {
            const std::uint64_t count = number(next());
            const std::uint64_t base = freshSeed();
            options.seedsTold = std::to_string(base);
            if (count > 1)
                options.seedsTold += " to " + std::to_string(base + count - 1);
            std::cout << "random seed: " << base << " (replay: ModelRunner --seeds " << base << " "
                      << count << ")" << std::endl;
            for (std::uint64_t s = base; s < base + count; ++s)
                options.seeds.push_back(s);
        } else if (arg == "--actions") {
            options.actions = number(next());
        } else if (arg == "--list-commands") {
            // The weight of the commands of Memo1's menu among the actions drawn.
            options.generator.listCommands = static_cast<unsigned>(number(next()));
        } else if (arg == "--case") {
            options.cases.push_back(next());
        } else if (arg == "--cases") {
            options.casesAsked = true;
            std::vector<std::string> found;
            const std::filesystem::path folder = next();
            if (std::filesystem::is_directory(folder))
                for (const auto& entry : std::filesystem::directory_iterator(folder))
                    if (entry.path().extension() == ".case")
                        found.push_back(entry.path().string());
            std::sort(found.begin(), found.end());
            options.cases.insert(options.cases.end(), found.begin(), found.end());
        } else if (arg == "--write-cases") {
            options.writeCases = next();
        } else if (arg == "--progress") {
            options.progress = true;
        } else if (arg == "--first") {
            options.first = true;
        } else if (arg == "--no-shrink") {
            options.shrink = false;
        } else if (arg == "--keep") {
            options.keep = true;
        } else if (arg == "--stats") {
            options.stats = true;
        } else if (arg == "--label") {
            options.label = next();
        } else {
            usage("unknown option " + arg);
        }
    }
    if (options.seeds.empty() && options.cases.empty() && !options.casesAsked)
        usage("nothing to run");
    return options;
}

void printProblems(const std::vector<std::string>& problems) {
    for (const std::string& problem : problems)
        std::cout << "    " << problem << "\n";
}

void printActions(const std::vector<Action>& actions) {
    for (std::size_t i = 0; i < actions.size(); ++i)
        std::cout << "    " << (i + 1) << ". " << model::formatAction(actions[i]) << "\n";
}

// The shrunk divergence as a case file, replayed on every test run from then on.
void writeCase(const Options& options, std::uint64_t seed, const model::SessionResult& first,
               const std::vector<Action>& shrunk) {
    const model::SessionResult replay = model::runActions(shrunk);
    // The first line says what the case shows once it is understood: "Program fixed: ...",
    // "Model corrected: ..." (scripts/reliability-report lists them apart).
    std::string comments = "# Divergence: " + first.divergence->problems.front() + "\n";
    comments += "# Found by seed " + std::to_string(seed) + " at action " +
                std::to_string(first.divergence->action + 1) + "; shrunk to " +
                std::to_string(shrunk.size()) + " actions. What differed:\n";
    for (const std::string& problem :
         replay.divergence ? replay.divergence->problems : first.divergence->problems)
        comments += "#   " + problem + "\n";
    std::filesystem::create_directories(options.writeCases);
    const std::string path = options.writeCases + "/seed-" + std::to_string(seed) + ".case";
    model::writeCaseFile(path, comments, shrunk);
    std::cout << "  case file: " << path << "\n";
}

void runSeeds(const Options& options, Totals& totals) {
    const auto started = std::chrono::steady_clock::now();
    for (const std::uint64_t seed : options.seeds) {
        const model::SessionResult result =
            model::runSeed(seed, options.actions, options.generator);
        ++totals.sequences;
        totals.actions += result.actions.size();
        if (options.progress && totals.sequences % 100 == 0) {
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            std::cerr << totals.sequences << " sequences, " << totals.actions << " actions, "
                      << totals.divergences << " divergences so far, "
                      << static_cast<long>(static_cast<double>(totals.actions) / seconds)
                      << " actions a second" << std::endl;
        }
        if (!result.divergence)
            continue;
        ++totals.divergences;
        totals.found.push_back("seed " + std::to_string(seed) + ": " +
                               result.divergence->problems.front());
        std::cout << "DIVERGENCE: seed " << seed << ", after action "
                  << result.divergence->action + 1 << " of " << options.actions << ": "
                  << model::formatAction(result.actions.back()) << "\n";
        printProblems(result.divergence->problems);
        if (!options.shrink) {
            if (options.first)
                return;
            continue;
        }
        std::cout << "  shrinking " << result.actions.size() << " actions..." << std::endl;
        const std::vector<Action> shrunk = model::shrink(result.actions);
        std::cout << "  the shortest list found (" << shrunk.size() << " actions):\n";
        printActions(shrunk);
        writeCase(options, seed, result, shrunk);
        std::cout << std::flush;
        if (options.first)
            return;
    }
}

void runCases(const Options& options, Totals& totals) {
    for (const std::string& path : options.cases) {
        const std::vector<Action> actions = model::readCaseFile(path);
        // A case that needs what this window cannot do is not replayed here; it says why.
        std::optional<std::string> reason;
        for (const Action& action : actions)
            if (!reason)
                reason = model::leftOut(action);
        if (reason) {
            ++totals.skipped;
            std::cout << "SKIP " << path << ": " << *reason << "\n";
            continue;
        }
        const model::SessionResult result = model::runActions(actions, options.keep);
        ++totals.sequences;
        totals.actions += result.actions.size();
        if (!result.divergence) {
            std::cout << "PASS " << path << " (" << actions.size() << " actions)\n";
            continue;
        }
        ++totals.divergences;
        totals.found.push_back(path + ": " + result.divergence->problems.front());
        std::cout << "DIVERGENCE: " << path << ", after action " << result.divergence->action + 1
                  << ": " << model::formatAction(result.actions.back()) << "\n";
        printProblems(result.divergence->problems);
    }
}

// One row of the reliability record (see scripts/reliability-report), when one is asked for.
void record(const Options& options, const Totals& totals, double seconds) {
    const char* path = std::getenv("PELLORAN_RELIABILITY_LOG");
    if (!path || !*path)
        return;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::trunc);
    const auto field = [](std::string text) {
        for (char& c : text)
            if (c == '\t' || c == '\n' || c == '\r')
                c = ' ';
        return text;
    };
    std::string lost = "none";
    if (totals.divergences != 0) {
        lost = std::to_string(totals.divergences) + " divergences:";
        for (const std::string& found : totals.found)
            lost += " " + found + ";";
    }
    const double rate = seconds > 0 ? static_cast<double>(totals.actions) / seconds : 0;
    std::string label = options.label.empty() ? "random sessions against the model" : options.label;
    if (const auto at = label.find("{seeds}"); at != std::string::npos)
        label.replace(at, 7, options.seedsTold);
    out << "model\t" << field(label) << "\t"
        << field(std::to_string(totals.sequences) + " sequences, " +
                 std::to_string(totals.actions) + " actions, " +
                 std::to_string(totals.divergences) + " divergences; " +
                 std::to_string(static_cast<long>(rate)) + " actions a second")
        << "\t"
        << "Memo1, Memo2, status panel, counters, working folder, message boxes, every file in "
           "every folder byte for byte, checked after every action"
        << "\t" << field(lost) << "\t-\n";
}

} // namespace

int main(int argc, char** argv) {
    const model::DriverProcess process(argc, argv);
    const Options options = parse(argc, argv);

    Totals totals;
    const auto started = std::chrono::steady_clock::now();
    try {
        runCases(options, totals);
        runSeeds(options, totals);
    } catch (const std::exception& error) {
        std::cerr << "ModelRunner: " << error.what() << "\n";
        return 2;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    record(options, totals, seconds);
    if (options.stats)
        for (const auto& [what, count] : model::tally())
            std::cout << "  " << count << "\t" << what << "\n";
    std::cout << "time: " << seconds << " s, "
              << static_cast<long>(static_cast<double>(totals.actions) / seconds)
              << " actions a second\n";
    if (totals.skipped != 0)
        std::cout << totals.skipped << " cases skipped\n";
    std::cout << totals.sequences << " sequences, " << totals.actions << " actions, "
              << totals.divergences << " divergences" << std::endl;
    return totals.divergences == 0 ? 0 : 1;
}
