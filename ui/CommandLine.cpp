// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include "BuildConfig.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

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
    "Exit status:\n"
    " 0  the window was closed, or the help or the version was shown\n"
    " 1  no display to open the window on, the help or the version could not be\n"
    "    written, or this system cannot convert to the build's code page\n"
    " 2  arguments that cannot be used: more than one FILE or an unknown option\n"
    "\n"
    "See pelloran(1) for the settings this build was made with.\n";

// Flushes an answer that is all the program does, so that a full disk or a closed pipe makes it
// fail instead of losing the answer silently at exit.
int finishAnswer(std::ostream& out, std::ostream& err) {
    errno = 0;
    if (out.flush())
        return 0;
    const int cause = errno;
    err << "pelloran: write error";
    if (cause != 0)
        err << ": " << std::strerror(cause);
    err << "\n";
    return 1;
}

bool isXcb(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name == "xcb";
}

// Only xcb certainly cannot run without DISPLAY. Wayland may still reach its compositor by the
// default socket, and other platforms (offscreen, eglfs, vnc, ...) need no display at all.
bool qtCanOnlyAbort(const CommandLine::Environment& variable) {
    if (!variable("DISPLAY").empty() || !variable("WAYLAND_DISPLAY").empty())
        return false;
    const std::string platforms = variable("QT_QPA_PLATFORM");
    // Qt's own choice: xcb, or Wayland first in a Wayland session.
    if (platforms.empty())
        return variable("XDG_SESSION_TYPE") != "wayland";
    // Qt tries each of "name[:options];..." in turn until one starts.
    bool namesXcb = false;
    std::size_t start = 0;
    while (start <= platforms.size()) {
        const std::size_t end = std::min(platforms.find(';', start), platforms.size());
        const std::string entry = platforms.substr(start, end - start);
        if (!entry.empty()) {
            if (!isXcb(entry.substr(0, entry.find(':'))))
                return false;
            namesXcb = true;
        }
        start = end + 1;
    }
    return namesXcb;
}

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
        return finishAnswer(out, err);
    case Action::ShowVersion:
        out << "Pelloran " PELLORAN_VERSION_TEXT "\n";
        return finishAnswer(out, err);
    case Action::Refuse:
        break;
    }
    err << "pelloran: " << error << "\nTry 'pelloran --help' for more information.\n";
    return kUsageStatus;
}

std::optional<int> CommandLine::answerWithoutDisplay(const Environment& variable,
                                                     std::ostream& err) {
    if (!qtCanOnlyAbort(variable))
        return std::nullopt;
    err << "pelloran: the window needs a display, and there is none (DISPLAY and WAYLAND_DISPLAY "
           "are unset)\n";
    return 1;
}
