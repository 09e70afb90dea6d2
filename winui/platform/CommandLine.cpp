// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <shellapi.h>

#include <algorithm>
#include <memory>

#include "MessageBoxes.h"
#include "batching/WideText.h"

namespace {

bool writeAll(HANDLE out, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1 << 20));
        DWORD written = 0;
        if (!::WriteFile(out, bytes.data() + done, chunk, &written, nullptr) || written == 0) {
            return false;
        }
        done += written;
    }
    return true;
}

bool writeAllToConsole(HANDLE console, const std::wstring& text) {
    for (std::size_t done = 0; done < text.size();) {
        const auto chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 8192));
        DWORD written = 0;
        if (!::WriteConsoleW(console, text.data() + done, chunk, &written, nullptr) ||
            written == 0) {
            return false;
        }
        done += written;
    }
    return true;
}

bool usable(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

} // namespace

std::vector<std::wstring> ReadArguments(const wchar_t* commandLine) {
    int count = 0;
    // An empty line would give the program's own path in place of the name it skips.
    if (commandLine == nullptr || *commandLine == L'\0') {
        return {};
    }
    const std::unique_ptr<LPWSTR, decltype(&::LocalFree)> split(
        ::CommandLineToArgvW(commandLine, &count), &::LocalFree);
    std::vector<std::wstring> arguments;
    for (int i = 1; split && i < count; ++i) {
        arguments.emplace_back(split.get()[i]);
    }
    return arguments;
}

form::CommandLine ParseArguments(const std::vector<std::wstring>& arguments) {
    std::vector<std::string> utf8;
    utf8.reserve(arguments.size());
    for (const std::wstring& argument : arguments) {
        utf8.push_back(batching::toUtf8(argument));
    }
    return form::CommandLine::parse(utf8);
}

HANDLE AnswerOutput() {
    if (const HANDLE standard = ::GetStdHandle(STD_OUTPUT_HANDLE); usable(standard)) {
        return standard;
    }
    // A program of the window subsystem gets no console; the one it was typed into is its
    // parent's.
    if (::AttachConsole(ATTACH_PARENT_PROCESS)) {
        const HANDLE console =
            ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (console != INVALID_HANDLE_VALUE) {
            return console;
        }
    }
    return nullptr;
}

bool WriteAnswer(HANDLE out, std::string_view utf8) {
    std::string text;
    text.reserve(utf8.size() + utf8.size() / 32);
    for (char c : utf8) {
        if (c == '\n') {
            text += '\r';
        }
        text += c;
    }
    DWORD mode = 0;
    if (::GetConsoleMode(out, &mode)) {
        return writeAllToConsole(out, batching::toWide(text));
    }
    return writeAll(out, text);
}

std::optional<int> AnswerWithoutWindow(const form::CommandLine& commandLine,
                                       const std::function<HANDLE()>& output) {
    const std::optional<int> status = commandLine.answerStatus();
    if (!status) {
        return std::nullopt;
    }
    const std::string text = commandLine.answerText(form::System::Windows);
    // A box needs no line end after its last line.
    const std::wstring boxText = batching::toWide(text.substr(0, text.size() - 1));
    if (commandLine.action == form::CommandLine::Action::Refuse) {
        ShowErrorBox(boxText);
        return status;
    }
    const HANDLE out = output();
    if (out == nullptr) {
        ShowMessage(boxText);
        return status;
    }
    if (!WriteAnswer(out, text)) {
        // As on Linux: an answer that did not arrive is no success. Said where errors go, if
        // anywhere: a box would stop a script that only wanted the version.
        const DWORD cause = ::GetLastError();
        if (const HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE); usable(err) && err != out) {
            WriteAnswer(err, form::programName(form::System::Windows) + ": write error (" +
                                 std::to_string(cause) + ")\n");
        }
        return 1;
    }
    return status;
}
