// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ActionGenerator.h"

#include <array>
#include <string>
#include <string_view>

namespace model {

namespace {

std::uint32_t listLength(Random& random) {
    switch (random.pick({30, 30, 18, 10, 4})) {
    case 0:
        return static_cast<std::uint32_t>(random.between(1, 5));
    case 1:
        return static_cast<std::uint32_t>(random.between(6, 60));
    case 2:
        return static_cast<std::uint32_t>(random.between(990, 1010));
    case 3:
        return static_cast<std::uint32_t>(random.between(1990, 2010));
    default:
        return static_cast<std::uint32_t>(random.between(2990, 3000));
    }
}

std::uint32_t addedLength(Random& random) {
    switch (random.pick({60, 25, 12, 3})) {
    case 0:
        return static_cast<std::uint32_t>(random.between(1, 5));
    case 1:
        return static_cast<std::uint32_t>(random.between(6, 50));
    case 2:
        return static_cast<std::uint32_t>(random.between(990, 1000));
    default:
        return 1998;
    }
}

TextRecipe drawnText(Random& random, std::uint32_t lines, char mix = 'a') {
    TextRecipe recipe;
    recipe.lines = lines;
    recipe.seed = random.next() >> 16;
    static const std::array<char, 4> breaks = {'w', 'n', 'r', 'm'};
    recipe.breaks = breaks[random.pick({50, 20, 10, 20})];
    recipe.finalBreak = random.chance(70);
    recipe.mix = mix;
    return recipe;
}

// A line number near where it matters.
std::uint64_t aimedLine(Random& random, const WindowModel& state) {
    const std::uint64_t count = state.lineCount();
    const auto resume = static_cast<std::uint64_t>(state.resumeIndex());
    switch (random.pick({40, 10, 10, 10, 10, 5, 5, 10})) {
    case 0:
        return random.below(count + 1);
    case 1:
        return resume == 0 ? 0 : resume - 1;
    case 2:
        return resume;
    case 3:
        return resume + 1;
    case 4:
        return count == 0 ? 0 : count - 1;
    case 5:
        return resume + 998;
    case 6:
        return resume + 999;
    default:
        return 0;
    }
}

std::string typedText(Random& random) {
    static const std::array<const char*, 4> texts = {"http://typed.example/", "ed2k://|file|typed",
                                                     "x", "magnet:?xt=urn:btih:"};
    return std::string(texts[random.below(texts.size())]) + std::to_string(random.below(1000));
}

std::string inputMethodText(Random& random) {
    static const std::array<const char*, 5> texts = {"下载链接", "http://例子.cn/输入法", "😀",
                                                     "€中文", "한글"};
    return std::string(texts[random.below(texts.size())]) + std::to_string(random.below(1000));
}

std::string importName(Random& random) {
    const std::string n = std::to_string(random.below(20));
    switch (random.pick({40, 25, 12, 3, 5, 10, 10})) {
    case 0:
        return "links-" + n + ".txt";
    case 1:
        return "下载 列表 " + n + ".txt";
    case 2:
        // Beside list files: a list file of the folder, whose number the next new list follows,
        // and which a later run must not write over.
        return n + ".downlist";
    case 3:
        return std::to_string(random.between(100, 5000)) + ".downlist";
    case 4: {
        // Names near a list file's that are none: the numbering passes them by.
        static const std::array<const char*, 6> near = {
            "007.downlist",   "-3.downlist", "+4.downlist", "99999999999999999999.downlist",
            "5.downlist.txt", "6 .downlist"};
        return near[random.below(near.size())];
    }
    case 5:
        return "noextension" + n;
    default:
        return ".hidden-" + n + ".txt";
    }
}

bool isEdit(const Action& action) {
    switch (action.kind) {
    case Action::Kind::Import:
    case Action::Kind::Cancel:
    case Action::Kind::Generate:
    case Action::Kind::Restart:
    case Action::Kind::ClearObstacles:
    case Action::Kind::SecondWindow:
    case Action::Kind::OtherProgram:
        return false;
    default:
        return true;
    }
}

} // namespace

Action nextAction(Random& random, const WindowModel& state, const Action* previous,
                  const GeneratorSettings& settings) {
    Action a;
    if (previous && isEdit(*previous) && random.chance(30)) {
        a.kind = Action::Kind::Generate;
        return a;
    }
    const bool large = state.lineCount() > 5000;
    const std::size_t choice = random.pick(
        {10, 10, 7, large ? 20u : 7u,     9, 6, 2, 2, large ? 10u : 3u, 4, 2, 12, 2, 18, 6, 3,
         2,  3,  2, settings.listCommands});
    switch (choice) {
    case 0:
        a.kind = Action::Kind::Paste;
        a.variant = random.chance(20) ? "shift-insert" : "ctrl-v";
        a.text = drawnText(random, listLength(random));
        break;
    case 1:
        a.kind = Action::Kind::Append;
        a.variant = random.chance(20) ? "shift-insert" : "ctrl-v";
        a.text = drawnText(random, addedLength(random));
        break;
    case 2:
        a.kind = Action::Kind::Insert;
        a.at = aimedLine(random, state);
        a.text = drawnText(random, addedLength(random));
        a.text.finalBreak = random.chance(85);
        break;
    case 3:
        a.kind = Action::Kind::Delete;
        a.variant = random.chance(25) ? "rest" : "";
        a.at = aimedLine(random, state);
        // Cut back to the lines already written: the list then ends where the next run starts.
        if (a.variant == "rest" && state.resumeIndex() > 0 && random.chance(50))
            a.at = static_cast<std::uint64_t>(state.resumeIndex()) - 1;
        a.count = random.chance(80) ? random.below(5) : random.below(1200);
        a.to = random.below(4);
        break;
    case 4: {
        a.kind = Action::Kind::Edit;
        a.at = aimedLine(random, state);
        const std::size_t how = random.pick({50, 30, 20});
        if (how == 0) {
            a.variant = "paste";
            a.text = drawnText(random, static_cast<std::uint32_t>(random.between(1, 3)));
            a.text.finalBreak = random.chance(20);
        } else if (how == 1) {
            a.variant = "type";
            a.text.literal = typedText(random);
        } else {
            a.variant = "input-method";
            a.text.literal = inputMethodText(random);
        }
        break;
    }
    case 5: {
        a.kind = Action::Kind::Key;
        a.at = aimedLine(random, state);
        static const std::array<const char*, 6> keys = {"return-end",     "return-home",
                                                        "backspace-home", "backspace-end",
                                                        "delete-end",     "delete-home"};
        a.variant = keys[random.below(keys.size())];
        break;
    }
    case 6:
    case 7:
        a.kind = choice == 6 ? Action::Kind::Copy : Action::Kind::Move;
        a.variant = random.chance(30) ? (choice == 6 ? "ctrl-insert" : "shift-delete") : "";
        a.at = aimedLine(random, state);
        a.count = random.below(random.chance(80) ? 5 : 1000);
        a.to = aimedLine(random, state);
        break;
    case 8:
        a.kind = Action::Kind::Empty;
        a.to = random.below(3);
        break;
    case 9:
        a.kind = Action::Kind::Undo;
        break;
    case 10:
        a.kind = Action::Kind::Redo;
        break;
    case 11: {
        a.kind = Action::Kind::Import;
        static const std::array<const char*, 4> ways = {"", "drop-memo1", "drop-memo2",
                                                        "drop-window"};
        a.variant = ways[random.pick({70, 10, 10, 10})];
        const auto& folders = WindowModel::folders();
        a.folder = folders[random.pick({40, 20, 20, 20})];
        a.fileName = importName(random);
        static const std::array<const char*, 8> encodings = {
            "utf8", "utf8-bom", "utf16le",        "utf16be",
            "ansi", "mixed",    "utf16le-nomark", "utf16be-nomark"};
        a.encoding = encodings[random.pick({30, 20, 15, 10, 25, 6, 3, 2})];
        // Now and then a list that UTF-8 and the code page could both claim.
        const bool ansi = a.encoding == std::string("ansi");
        const bool twoWays = (ansi || a.encoding == std::string("utf8")) && random.chance(25);
        // UTF-16 without its mark is told by its NULs: mostly plain ASCII.
        const bool noMark = std::string_view(a.encoding).ends_with("nomark");
        a.text = drawnText(random, random.chance(15) ? 0 : listLength(random),
                           twoWays                                      ? (ansi ? 'f' : 'l')
                           : ansi || a.encoding == std::string("mixed") ? 'c'
                           : noMark && random.chance(80)                ? 'p'
                                                                        : 'a');
        static const std::array<const char*, 7> failures = {
            "", "missing", "folder", "over-capacity", "long-line", "at-limit", "existing"};
        a.failure = failures[random.pick({72, 5, 4, 2, 4, 1, 12})];
        // A list made too large or too long a line is no longer UTF-16 with a NUL in every
        // other byte; without its mark it would be read as 8-bit text full of NULs, which is
        // not what such an action is for. Nothing more is drawn, so the sessions stay the same.
        const std::string_view failure = a.failure;
        if (noMark &&
            (failure == "over-capacity" || failure == "long-line" || failure == "at-limit")) {
            a.failure = failures[0];
        }
        a.at = random.next() >> 32;
        static const std::array<const char*, 4> damages = {"", "odd-byte", "lone-surrogate",
                                                           "bad-utf8"};
        a.damage = damages[random.pick({85, 5, 5, 5})];
        // Several files dropped together, now and then one of them unreadable.
        if (!a.variant.empty() && random.chance(40)) {
            a.files = random.between(2, 4);
            if (random.chance(25)) {
                a.badFile = random.between(2, a.files);
                a.badAs = random.chance(50) ? "missing" : "folder";
            }
        }
        a.answer = random.chance(50) ? "no" : "";
        break;
    }
    case 12:
        a.kind = Action::Kind::Cancel;
        break;
    case 13:
        a.kind = Action::Kind::Generate;
        break;
    case 14:
        a.kind = Action::Kind::Generate;
        a.fault = random.chance(50) ? "folder" : "fsize";
        a.faultFile = random.below(4);
        a.slack = random.chance(50) ? 0 : random.below(random.chance(60) ? 64 : 100000);
        a.keepObstacle = random.chance(30);
        break;
    case 15:
        a.kind = Action::Kind::Restart;
        a.answer = random.chance(50) ? "no" : "";
        break;
    case 16:
        a.kind = Action::Kind::ClearObstacles;
        break;
    case 19: {
        static const std::array<Action::Kind, 3> commands = {
            Action::Kind::RemoveDuplicates, Action::Kind::RemoveBlanks, Action::Kind::ExtractLinks};
        a.kind = commands[random.pick({40, 30, 30})];
        a.variant = random.chance(30) ? "shift-f10" : "";
        break;
    }
    case 18: {
        a.kind = Action::Kind::OtherProgram;
        static const std::array<const char*, 3> ways = {"longer", "same", "remove"};
        a.variant = ways[random.below(ways.size())];
        a.at = random.next() >> 32;
        break;
    }
    default:
        a.kind = Action::Kind::SecondWindow;
        a.variant = random.chance(60) ? "paste" : "import";
        a.text =
            drawnText(random, random.chance(70) ? static_cast<std::uint32_t>(random.between(1, 60))
                                                : listLength(random));
        break;
    }
    return a;
}

} // namespace model
