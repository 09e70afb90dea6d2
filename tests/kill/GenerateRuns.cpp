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
// The links are http://example.com/<i>, i from 0.
#include <cstdlib>
#include <iostream>
#include <string>

#include "batching/Counters.h"
#include "batching/GenerationPass.h"
#include "batching/LineRule.h"
#include "batching/ListFile.h"
#include "batching/WrittenLines.h"

namespace {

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
    return 0;
}
