// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// What the program was asked to do by its arguments. Read before the application object exists,
// so that --help and --version work without a display.
struct CommandLine {
    enum class Action { OpenWindow, ShowHelp, ShowVersion, Refuse };

    Action action = Action::OpenWindow;
    // The list to import at start, exactly as given: a file path and nothing else.
    std::optional<std::string> file;
    // Why the arguments were refused.
    std::string error;

    // The arguments without the program's name. Every argument that begins with "-" is an option
    // until "--"; everything after "--" is a file.
    static CommandLine parse(const std::vector<std::string>& arguments);
    static CommandLine parse(int argc, const char* const* argv);

    // Answers --help, --version and refused arguments on the given streams and returns the exit
    // status; nothing when the window is to open.
    std::optional<int> answerWithoutWindow(std::ostream& out, std::ostream& err) const;

    // An environment variable's value, empty when it is unset.
    using Environment = std::function<std::string(const std::string& name)>;

    // Says on err that the window needs a display and returns the exit status when Qt could only
    // abort for want of one; nothing when Qt may run, which is then left to find out.
    static std::optional<int> answerWithoutDisplay(const Environment& variable, std::ostream& err);
};
