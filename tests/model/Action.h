// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace model {

// A text to paste, type or import: written out, or `lines` lines drawn from the mix by a seed.
// Drawn texts keep case files short; the drawing must keep giving the same text for a seed, or
// the committed cases would replay something else.
struct TextRecipe {
    std::string literal;
    std::uint32_t lines = 0;
    std::uint64_t seed = 0;
    char breaks = 'w'; // w: CR LF, n: LF, r: CR, m: each drawn from the three
    bool finalBreak = true;
    char mix = 'a'; // a: the whole mix, c: only characters the ANSI code page represents,
                    // p: plain ASCII links
};

std::string textOf(const TextRecipe& recipe);

// One thing a user does. Line numbers and counts are taken modulo what the text then has, so
// any action fits any state, as the shrinker needs when it drops the actions before it.
struct Action {
    enum class Kind {
        Paste,    // replace all: Ctrl+A, then paste
        Append,   // Ctrl+End, paste on a line of its own
        Insert,   // paste at the start of line `at`
        Delete,   // select `count` lines from `at` (variant rest: all after it), delete them
        Edit,     // select the text of line `at` and replace it: paste, type or input method
        Key,      // one key at the start or end of line `at`: Return, Backspace, Delete
        Copy,     // copy `count` lines from `at` and paste them at the start of line `to`
        Move,     // cut them and paste them there
        Empty,    // Ctrl+A, then Delete, Backspace or Ctrl+X
        Undo,     // Ctrl+Z
        Redo,     // Ctrl+Y
        Import,   // 导入下载列表 with a file chosen in the dialog, or files dropped
        Cancel,   // 导入下载列表, and the dialog cancelled
        Generate, // 按组(999条)生成下载列表, with or without a fault on one of its writes
        Restart,  // 退出, and the program started again in its first folder (unless 否)
        ClearObstacles, // the user removes the folders put in the way of list files
        SecondWindow,   // another window on the same folder: a list pasted or imported,
                        // generated, and the window closed
        OtherProgram,   // another program rewrites a list file of the working folder (variant
                        // longer, or same: the same bytes again) or removes it (remove)
        // The commands of Memo1's menu, opened with the menu key (variant shift-f10: with
        // Shift+F10): 删除重复行, 删除空行, 提取链接.
        RemoveDuplicates,
        RemoveBlanks,
        ExtractLinks,
    };

    Kind kind = Kind::Generate;
    std::string variant;
    TextRecipe text;
    std::uint64_t at = 0;
    std::uint64_t count = 0;
    std::uint64_t to = 0;

    // Import: where the file lies, how it is encoded, what goes wrong.
    std::string folder;
    std::string fileName;
    std::string encoding; // utf8, utf8-bom, utf16le, utf16be, ansi, mixed (UTF-8 and ansi
                          // lines), utf16le-nomark, utf16be-nomark
    std::string damage;   // odd-byte, lone-surrogate, bad-utf8
    std::string failure;  // missing, folder, over-capacity, long-line, at-limit, existing
    // A drop of several files: how many, and which of them (from 1) cannot be read, and why.
    std::uint64_t files = 1;
    std::uint64_t badFile = 0;
    std::string badAs; // missing, folder

    // Import and Restart: the answer to the question about lines no file holds: no, or yes
    // when empty.
    std::string answer;

    // Generate: the fault on one of the run's writes.
    std::string fault; // folder (its name taken by a folder), fsize (the file-size limit)
    std::uint64_t faultFile = 0;
    std::uint64_t slack = 0;
    bool keepObstacle = false;
};

const char* kindName(Action::Kind kind);

// One line of a case file, and back. Parsing throws std::runtime_error on a malformed line.
std::string formatAction(const Action& action);
Action parseAction(const std::string& line);

// A case file: comment lines starting with '#', then one action a line.
std::vector<Action> readCaseFile(const std::string& path, std::string* comments = nullptr);
void writeCaseFile(const std::string& path, const std::string& comments,
                   const std::vector<Action>& actions);

// Text in a case file: printable, with escapes for breaks, NUL and other control characters.
std::string quoted(const std::string& text);

} // namespace model
