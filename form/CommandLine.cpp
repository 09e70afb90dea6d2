// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/CommandLine.h"

#include <cerrno>
#include <cstring>

#include "BuildConfig.h"

namespace form {

namespace {

// Turns the arguments into one CommandLine value and, from that value, makes the text and exit
// status of a run that needs no window. parse settles the action; answerText and answerStatus each
// switch on it, and answerWithoutWindow joins the two, sending refusals to err and help or version
// to out. What goes to out is then flushed and checked, which can turn status 0 into 1.
constexpr const char* kHelpHead =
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
    "Exit status:\n"
    " 0  the window was closed, or the help or the version was shown\n";

constexpr const char* kUsageLine =
    " 2  arguments that cannot be used: more than one FILE or an unknown option\n";

// Only Linux can lack a display, and only there is a manual page.
std::string helpText(System system) {
    // kHelpHead ends with the line for status 0, so the line for status 1 has to be the next text
    // added, and kUsageLine after it.
    std::string text = "Usage: " + programName(system) + " [OPTION]... [FILE]\n" + kHelpHead;
    if (system == System::Linux) {
        text += " 1  no display to open the window on, the help or the version could not be\n"
                "    written, or this system cannot convert to the build's code page\n";
        text += kUsageLine;
        text += "\nSee pelloran(1) for the settings this build was made with.\n";
    } else {
        text += " 1  the help or the version could not be written, or this system cannot\n"
                "    convert to its ANSI code page\n";
        text += kUsageLine;
    }
    return text;
}

// Flushes an answer that is all the program does, so that a full disk or a closed pipe makes it
// fail instead of losing the answer silently at exit.
int finishAnswer(std::ostream& out, std::ostream& err, System system) {
    // Cleared so that a cause left by an earlier call is not reported. The stream remembers a
    // failure from the insertion before this call, so flush reports that too, but then possibly
    // without a cause.
    errno = 0;
    if (out.flush())
        return 0;
    // Saved first, because writing to err can change errno.
    const int cause = errno;
    err << programName(system) << ": write error";
    if (cause != 0)
        err << ": " << std::strerror(cause);
    err << "\n";
    return 1;
}

} // namespace

std::string programName(System system) {
    return system == System::Windows ? "pelloran.exe" : "pelloran";
}

CommandLine CommandLine::parse(const std::vector<std::string>& arguments) {
    CommandLine result;
    bool wantsHelp = false;
    bool wantsVersion = false;
    std::vector<std::size_t> files;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // An empty argument counts as a file, and testing for it first keeps front() off an empty
        // string. A lone "-" is refused as an unknown option unless "--" came before it.
        if (optionsEnded || argument.empty() || argument.front() != '-') {
            files.push_back(i);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "-h" || argument == "--help") {
            wantsHelp = true;
        } else if (argument == "--version") {
            wantsVersion = true;
        } else {
            // Returns at once, so an unknown option is what gets reported even after --help or
            // after two files.
            result.action = Action::Refuse;
            result.error = "unknown option '" + argument + "'";
            return result;
        }
    }
    // The order is the ranking: two files are refused even with --help, help wins over version
    // whichever came first, and with either of them a single FILE is left out of the result.
    if (files.size() > 1) {
        result.action = Action::Refuse;
        result.error = "one FILE at most, but " + std::to_string(files.size()) + " were given";
    } else if (wantsHelp) {
        result.action = Action::ShowHelp;
    } else if (wantsVersion) {
        result.action = Action::ShowVersion;
    } else if (!files.empty()) {
        // For the arguments "--" and "-a.txt", fileArgument is 1 and file is "-a.txt".
        result.fileArgument = files.front();
        result.file = arguments[result.fileArgument];
    }
    return result;
}

CommandLine CommandLine::parse(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    // Starting at 1 skips the program's name, so fileArgument 0 stands for argv[1].
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return parse(arguments);
}

std::string CommandLine::answerText(System system) const {
    switch (action) {
    case Action::OpenWindow:
        return {};
    case Action::ShowHelp:
        return helpText(system);
    case Action::ShowVersion:
        return "Pelloran " PELLORAN_VERSION_TEXT "\n";
    case Action::Refuse:
        break;
    }
    const std::string name = programName(system);
    return name + ": " + error + "\nTry '" + name + " --help' for more information.\n";
}

std::optional<int> CommandLine::answerStatus() const {
    switch (action) {
    case Action::OpenWindow:
        return std::nullopt;
    case Action::ShowHelp:
    case Action::ShowVersion:
        return 0;
    case Action::Refuse:
        break;
    }
    return kUsageStatus;
}

std::optional<int> CommandLine::answerWithoutWindow(std::ostream& out, std::ostream& err,
                                                    System system) const {
    const std::optional<int> status = answerStatus();
    if (!status)
        return std::nullopt;
    // A refusal keeps its status 2 whether or not err took the text.
    if (action == Action::Refuse) {
        err << answerText(system);
        return status;
    }
    out << answerText(system);
    return finishAnswer(out, err, system);
}

} // namespace form
