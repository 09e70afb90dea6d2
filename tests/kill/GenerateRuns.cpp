// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Generations as a window runs them, in the working directory, for the tests that kill the
// process at each of its system calls and look at what it left:
//
//   generate-runs grow N M      a list of N links, generated; then M more appended and
//                                generated again (its last file completed in place)
//   generate-runs again N       in an empty folder: a list of N links generated, then again
//                                from 0 with the counters set back by hand, every file written
//                                over
//   generate-runs restart N     a window started anew: the list of N links generated once
//
// The links are http://example.com/<i>, i from 0. Where the system has no way to stop a process
// at a chosen call (Windows), `--stop-at K` before the mode ends the process at the Kth call of
// the file backend, before it is made, with status 137; `--count-calls` prints how many it made.
#include <cstdlib>
#include <iostream>
#include <string>

#include "batching/Counters.h"
#include "batching/GenerationPass.h"
#include "batching/LineRule.h"
#include "batching/ListFile.h"
#include "batching/WrittenLines.h"
#include "detail/SystemFiles.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

using batching::detail::SystemFiles;

// The backend's calls, counted; the chosen one ends the process at once, as a kill would.
class StoppingFiles final : public SystemFiles {
  public:
    explicit StoppingFiles(unsigned long stopAt) : stopAt_(stopAt) {}
    unsigned long calls() const { return calls_; }

    Opened createNew(const std::string& path) override {
        count();
        return real_.createNew(path);
    }
    bool nameTaken(Error error) const override { return real_.nameTaken(error); }
    Transfer read(Handle file, char* data, std::size_t size) override {
        count();
        return real_.read(file, data, size);
    }
    Transfer write(Handle file, const char* data, std::size_t size) override {
        count();
        return real_.write(file, data, size);
    }
    Error flush(Handle file) override {
        count();
        return real_.flush(file);
    }
    Error close(Handle file) override {
        count();
        return real_.close(file);
    }
    bool exists(const std::string& path) override {
        count();
        return real_.exists(path);
    }
    Error rename(const std::string& from, const std::string& to) override {
        count();
        return real_.rename(from, to);
    }
    Error renameNew(const std::string& from, const std::string& to) override {
        count();
        return real_.renameNew(from, to);
    }
    Error flushFolder(const std::string& folder) override {
        count();
        return real_.flushFolder(folder);
    }
    void remove(const std::string& path) override {
        count();
        real_.remove(path);
    }
    std::size_t nameStart(const std::string& path) const override { return real_.nameStart(path); }
    unsigned long processId() const override { return real_.processId(); }
    bool processRuns(unsigned long id) const override { return real_.processRuns(id); }
    std::string reason(Error error) const override { return real_.reason(error); }

  private:
    void count() {
        if (++calls_ == stopAt_) {
#ifdef _WIN32
            ::TerminateProcess(::GetCurrentProcess(), 137);
#else
            ::_exit(137);
#endif
        }
    }

    SystemFiles& real_ = batching::detail::backendFiles();
    unsigned long stopAt_;
    unsigned long calls_ = 0;
};

std::string links(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += "http://example.com/" + std::to_string(i) + "\r\n";
    }
    return text;
}

void run(const std::string& text, batching::CounterStore& counters,
         batching::WrittenLines& written) {
    batching::LineGroup group;
    const batching::TextLines source(text);
    batching::runGenerationPass(source, group, counters, written, nullptr);
}

} // namespace

int main(int argc, char** argv) {
    unsigned long stopAt = 0;
    bool countCalls = false;
    while (argc > 1 && std::string(argv[1]).rfind("--", 0) == 0) {
        const std::string option = argv[1];
        if (option == "--stop-at" && argc > 2) {
            stopAt = std::strtoul(argv[2], nullptr, 10);
            argv += 2;
            argc -= 2;
        } else if (option == "--count-calls") {
            countCalls = true;
            ++argv;
            --argc;
        } else {
            break;
        }
    }
    StoppingFiles files(stopAt);
    if (stopAt != 0 || countCalls) {
        batching::detail::replaceSystemFiles(&files);
    }
    const std::string mode = argc > 2 ? argv[1] : "";
    const std::size_t first = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 0;
    const std::size_t more = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 0;
    try {
        batching::PlainCounters counters;
        batching::WrittenLines written;
        if (mode == "grow" && argc == 4) {
            run(links(first), counters, written);
            run(links(first + more), counters, written);
        } else if (mode == "again" && argc == 3) {
            run(links(first), counters, written);
            counters.setListNumberText("0");
            counters.setResumeIndexText("0");
            batching::LineGroup group;
            const std::string text = links(first);
            const batching::TextLines source(text);
            batching::runGenerationPass(source, group, counters, nullptr);
        } else if (mode == "restart" && argc == 3) {
            run(links(first), counters, written);
        } else {
            std::cerr << "usage: generate-runs grow N M | again N | restart N\n";
            return 2;
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    if (countCalls) {
        std::cout << files.calls() << '\n';
    }
    return 0;
}
