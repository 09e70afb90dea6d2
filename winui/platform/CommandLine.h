// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "form/CommandLine.h"

// The program's arguments without its name, split as the system splits a command line (quotes
// around a path with spaces), in UTF-16 as they were given.
std::vector<std::wstring> ReadArguments(const wchar_t* commandLine);

// The form's reading of the arguments; its fileArgument indexes the UTF-16 ones, which name the
// file whole even where UTF-8 cannot.
form::CommandLine ParseArguments(const std::vector<std::wstring>& arguments);

// Where --help and --version are written: standard output when it was given to the program (a
// file, a pipe, a console), else the console the program was started from; nullptr when there
// is neither, and the answer goes into a box.
HANDLE AnswerOutput();

// Writes UTF-8 text with CR LF line ends: to a console as UTF-16, so Chinese shows whatever its
// code page, elsewhere as UTF-8 bytes. Returns whether all of it was written.
bool WriteAnswer(HANDLE out, std::string_view utf8);

// Answers --help and --version on the output (a notice when there is none) and refused
// arguments in the error box; returns the exit status, or nothing when the window is to open.
// The output is looked for only when an answer is written: attaching to a console is not
// something a program started by "Open with" should do.
std::optional<int> AnswerWithoutWindow(const form::CommandLine& commandLine,
                                       const std::function<HANDLE()>& output = AnswerOutput);
