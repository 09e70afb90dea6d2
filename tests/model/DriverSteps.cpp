// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What every window's driver does alike: the plan's steps in order, with the files put in the
// user's way before and after them. How each step reaches the window, and how the window then
// settles, is each driver's own.
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "TempDirectory.h"
#include "WindowDriver.h"

namespace model {

namespace fs = std::filesystem;

std::vector<std::string> WindowDriver::perform(const Plan& plan) {
    boxes_.clear();
    std::vector<std::string> problems;
    if (!plan.applicable)
        return problems;
    applyFileSteps(plan.before);
    for (const UiStep& step : plan.steps)
        if (const auto problem = doStep(step)) {
            problems.push_back(*problem);
            break;
        }
    applyFileSteps(plan.after);
    settle();
    return problems;
}

void WindowDriver::applyFileSteps(const std::vector<FileStep>& steps) {
    for (const FileStep& step : steps) {
        const fs::path path = testing_support::pathOf(absolute(step.path));
        switch (step.op) {
        case FileStep::Op::WriteFile: {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(step.bytes.data(), static_cast<std::streamsize>(step.bytes.size()));
            if (!out)
                throw std::runtime_error("cannot write " + step.path);
            break;
        }
        case FileStep::Op::MakeFolder:
            fs::create_directory(path);
            break;
        case FileStep::Op::MakeSparse:
            // Lengthened without a write, the file takes no room on the disk.
            std::ofstream(path, std::ios::binary | std::ios::trunc).close();
            fs::resize_file(path, step.size);
            break;
        case FileStep::Op::Remove:
            fs::remove_all(path);
            break;
        }
    }
}

} // namespace model
