// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace form {

// The system the program runs on: its name in the texts, and the exit statuses it can give.
enum class System { Linux, Windows };

// The status of a command line that cannot be used, as the shell's own tools report it.
inline constexpr int kUsageStatus = 2;

// What the program was asked to do by its arguments, the same rules on both windows. Read
// before the window exists, so that --help and --version need none.
struct CommandLine {
    enum class Action { OpenWindow, ShowHelp, ShowVersion, Refuse };

    Action action = Action::OpenWindow;
    // The list to import at start, exactly as given: a file path and nothing else.
    std::optional<std::string> file;
    // Where file stands among the arguments, for a caller that holds them in another form too
    // (Windows: UTF-16, which UTF-8 cannot carry whole when a name has a lone surrogate).
    std::size_t fileArgument = 0;
    // Why the arguments were refused.
    std::string error;

    // The arguments without the program's name. Every argument that begins with "-" is an option
    // until "--"; everything after "--" is a file.
    static CommandLine parse(const std::vector<std::string>& arguments);
    static CommandLine parse(int argc, const char* const* argv);

    // What --help, --version or refused arguments answer, with "\n" line ends; empty when the
    // window is to open.
    std::string answerText(System system) const;
    // The exit status after the answer was given; nothing when the window is to open.
    std::optional<int> answerStatus() const;

    // Answers --help and --version on out, refused arguments on err, and returns the exit status
    // (1 when the answer could not be written); nothing when the window is to open.
    std::optional<int> answerWithoutWindow(std::ostream& out, std::ostream& err,
                                           System system = System::Linux) const;
};

// The program's name as the user types it.
std::string programName(System system);

} // namespace form
