// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "BuildConfig.h"

namespace {

// The status of a command line that cannot be used, as the shell's own tools report it.
constexpr int kUsageStatus = 2;

constexpr const char* kHelp =
    "Usage: pelloran [OPTION]... [FILE]\n"
    "Cut a list of download links into 迅雷 download lists of 999 links each.\n"
    "\n"
    "Opens the window. With FILE, imports that list first, as 导入下载列表 does: the list\n"
    "files are then written into FILE's folder.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "      --         end of the options: the argument after it is FILE, even if it\n"
    "                 begins with \"-\"\n"
    "\n"
    "Arguments that cannot be used end the program with exit status 2.\n"
    "See pelloran(1) for the settings this build was made with.\n";

} // namespace

CommandLine CommandLine::parse(const std::vector<std::string>& arguments) {
    CommandLine result;
    bool wantsHelp = false;
    bool wantsVersion = false;
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        if (optionsEnded || argument.empty() || argument.front() != '-') {
            files.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "-h" || argument == "--help") {
            wantsHelp = true;
        } else if (argument == "--version") {
            wantsVersion = true;
        } else {
            result.action = Action::Refuse;
            result.error = "unknown option '" + argument + "'";
            return result;
        }
    }
    if (files.size() > 1) {
        result.action = Action::Refuse;
        result.error = "one FILE at most, but " + std::to_string(files.size()) + " were given";
    } else if (wantsHelp) {
        result.action = Action::ShowHelp;
    } else if (wantsVersion) {
        result.action = Action::ShowVersion;
    } else if (!files.empty()) {
        result.file = files.front();
    }
    return result;
}

CommandLine CommandLine::parse(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return parse(arguments);
}

std::optional<int> CommandLine::answerWithoutWindow(std::ostream& out, std::ostream& err) const {
    switch (action) {
    case Action::OpenWindow:
        return std::nullopt;
    case Action::ShowHelp:
        out << kHelp;
        return 0;
    case Action::ShowVersion:
        out << "Pelloran " PELLORAN_VERSION_TEXT "\n";
        return 0;
    case Action::Refuse:
        break;
    }
    err << "pelloran: " << error << "\nTry 'pelloran --help' for more information.\n";
    return kUsageStatus;
}
