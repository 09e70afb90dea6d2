// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowModel.h"

#include <algorithm>

#include "ImportDecoding.h"
#include "ImportFile.h"
#include "ModelCodePage.h"
#include "ModelText.h"
#include "SystemWords.h"

namespace model {

namespace {

// Lines per list file: a memo of 2000 lines written from the start gives files of 999, 999 and 2
// lines.
constexpr std::size_t kGroupSize = 999;

UiStep key(const std::string& name) {
    UiStep step;
    step.op = UiStep::Op::Key;
    step.text = name;
    return step;
}

UiStep clipboard(const std::string& text) {
    UiStep step;
    step.op = UiStep::Op::SetClipboard;
    step.text = text;
    return step;
}

// caret and anchor are byte offsets into the memo's text, where the selection must stand once the
// step is done. Equal offsets mean nothing is selected.
UiStep caretTo(UiStep::Op op, std::size_t line, std::size_t caret, std::size_t anchor) {
    UiStep step;
    step.op = op;
    step.line = line;
    step.caret = caret;
    step.anchor = anchor;
    return step;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Any variant but "shift-insert" falls back to ctrl-v, so callers can hand over variants that have
// nothing to do with pasting.
std::string pasteKey(const std::string& variant) {
    return variant == "shift-insert" ? "shift-insert" : "ctrl-v";
}

// The start of the UTF-8 character that ends at `end`.
std::size_t previousCharacter(const std::string& text, std::size_t end) {
    std::size_t start = end - 1;
    // Bytes of the form 10xxxxxx continue a character, so the loop walks back over them to the
    // lead byte. For the two bytes C3 A9 with end 2, it starts at 1 and stops at 0. end must be at
    // least 1, or the subtraction above wraps.
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    return start;
}

} // namespace

// Entries are keyed by their path below the root, with "/" on every system. The folders entered
// here are the ones the session makes on disk.
WindowModel::WindowModel(std::string root) : root_(std::move(root)), cwd_(startFolder()) {
    for (const std::string& folder : folders())
        files_[folder] = Entry{Entry::Type::Folder, {}, 0};
}

// Parents stand before their children, and the first entry is where the window starts. The last
// one puts a space and non-ASCII characters into the paths.
const std::vector<std::string>& WindowModel::folders() {
    static const std::vector<std::string> all = {"start", "start/sub", "other", "other/深 层"};
    return all;
}

const std::string& WindowModel::startFolder() {
    return folders().front();
}

// Used for the texts of expected message boxes, which show the full path with the system's
// separators. The model's own bookkeeping stays with the short form.
std::string WindowModel::absolute(const std::string& path) const {
    return systemPath(root_, path);
}

std::size_t WindowModel::lineCount() const {
    return countLines(memo1_);
}

// Works out what an action means without changing the model: the steps for the window, the file
// changes before and after them, and the expected text and undo points. The same plan then goes to
// the driver, which performs it, and to commit, which moves the model on. Since it reads the
// current state, a plan is valid only until the next commit.
Plan WindowModel::plan(const Action& action) const {
    Plan plan;
    plan.action = action;
    switch (action.kind) {
    case Action::Kind::Import:
    case Action::Kind::Cancel:
        planImport(plan);
        break;
    case Action::Kind::Generate:
        planGenerate(plan);
        break;
    case Action::Kind::Restart:
        plan.steps.emplace_back().op = UiStep::Op::Restart;
        break;
    // Removes the folders that stand under list file names, such as those a Generate with a kept
    // obstacle leaves behind. It has no step for the window, just file changes.
    case Action::Kind::ClearObstacles:
        for (const auto& [path, entry] : files_)
            if (entry.type == Entry::Type::Folder && path.ends_with(".downlist"))
                plan.after.push_back(FileStep{FileStep::Op::Remove, path, {}, 0});
        plan.applicable = !plan.after.empty();
        break;
    default:
        planEdit(plan);
        break;
    }
    return plan;
}

// Each case lists the keys to press and computes the text they must leave in plan.memo. undoPoints
// holds the text before each whole step, oldest first, as ctrl-z should bring it back. unknownUndo
// marks actions whose earlier undo history the model no longer vouches for.
void WindowModel::planEdit(Plan& plan) const {
    const Action& a = plan.action;
    const std::string& memo = memo1_;
    const std::size_t count = lineCount();
    const auto startOf = [&](std::size_t line) { return lineStart(memo, line); };
    // Selects lines [first, first + n): from the start of the first to the start of the line
    // after them, or to the end of the text.
    const auto selectLines = [&](std::size_t first, std::size_t n, std::size_t& from,
                                 std::size_t& to) {
        from = startOf(first);
        plan.steps.push_back(caretTo(UiStep::Op::CaretToLineStart, first, from, from));
        if (first + n < count) {
            to = startOf(first + n);
            plan.steps.push_back(caretTo(UiStep::Op::ExtendToLineStart, first + n, to, from));
        } else {
            to = memo.size();
            plan.steps.push_back(caretTo(UiStep::Op::ExtendToEnd, 0, to, from));
        }
    };
    // Gives 1 up to the number of lines left from first on. With 10 lines, first 7 and a.count 5
    // it is 1 + 5 % 3 = 3. first must be below count, or the division is by zero.
    const auto linesToTake = [&](std::size_t first) {
        return 1 + static_cast<std::size_t>(a.count % (count - first));
    };
    // Pastes at the caret, which is at `at` with nothing selected.
    const auto pasteAt = [&](const std::string& base, std::size_t at, const std::string& text) {
        // The clipboard gets the text as drawn, while the expected memo has its line breaks turned
        // into CR LF.
        plan.steps.push_back(clipboard(text));
        plan.steps.push_back(key(pasteKey(a.variant)));
        return base.substr(0, at) + toCrLf(text) + base.substr(at);
    };
    // Appends on a line of its own: Return first when the last line has no break.
    const auto append = [&](const std::string& text) {
        plan.steps.push_back(caretTo(UiStep::Op::CaretToEnd, 0, memo.size(), memo.size()));
        std::string base = memo;
        // Appending "b" to "a" presses Return first and gives "a\r\nb". The Return makes the
        // history unknown, but the paste after it is a whole step again, so its undo point is the
        // text with the break already in.
        if (!base.empty() && base.back() != '\n') {
            plan.steps.push_back(key("return"));
            base += "\r\n";
            plan.unknownUndo = true;
        }
        if (!text.empty())
            plan.undoPoints.push_back(base);
        plan.memo = pasteAt(base, base.size(), text);
    };

    switch (a.kind) {
    case Action::Kind::Paste: {
        const std::string text = textOf(a.text);
        plan.steps.push_back(key("ctrl-a"));
        plan.steps.push_back(clipboard(text));
        plan.steps.push_back(key(pasteKey(a.variant)));
        plan.memo = toCrLf(text);
        // Pasting nothing over a selected text still removes it and so can be undone. Only when
        // both are empty does nothing change.
        if (!memo.empty() || !text.empty())
            plan.undoPoints.push_back(memo);
        break;
    }
    case Action::Kind::Append:
        append(textOf(a.text));
        break;
    case Action::Kind::Insert: {
        // One position more than there are lines. With 3 lines, a.at 7 gives 7 % 4 = 3, which
        // means after the last line. An empty memo gives 0, which equals count, and so appends
        // too.
        const std::size_t line = a.at % (count + 1);
        const std::string text = textOf(a.text);
        if (line == count) {
            append(text);
            break;
        }
        const std::size_t at = startOf(line);
        plan.steps.push_back(caretTo(UiStep::Op::CaretToLineStart, line, at, at));
        plan.memo = pasteAt(memo, at, text);
        if (!text.empty())
            plan.undoPoints.push_back(memo);
        break;
    }
    case Action::Kind::Delete: {
        if (count == 0) {
            plan.applicable = false;
            break;
        }
        const std::size_t first = a.at % count;
        std::size_t from = 0;
        std::size_t to = 0;
        if (a.variant == "rest") {
            // Everything after the line, its break included: the line becomes the last one.
            from = lineEnd(memo, first);
            to = memo.size();
            plan.steps.push_back(caretTo(UiStep::Op::CaretToLineEnd, first, from, from));
            plan.steps.push_back(caretTo(UiStep::Op::ExtendToEnd, 0, to, from));
            // The chosen line is the last and has no break after it, so there is nothing to
            // delete. The caret steps already planned are taken back.
            if (from == to) {
                plan.applicable = false;
                plan.steps.clear();
                break;
            }
        } else {
            selectLines(first, linesToTake(first), from, to);
        }
        // All four keys remove the selection, so the expected text is the same whichever one a.to
        // picks.
        static const char* const keys[] = {"delete", "backspace", "ctrl-x", "shift-delete"};
        plan.steps.push_back(key(keys[a.to % 4]));
        plan.memo = memo.substr(0, from) + memo.substr(to);
        plan.undoPoints.push_back(memo);
        break;
    }
    case Action::Kind::Edit: {
        if (count == 0) {
            plan.applicable = false;
            break;
        }
        const std::size_t line = a.at % count;
        const std::size_t from = startOf(line);
        // The selection stops before the line's break, so the lines after it keep their place
        // unless the new text brings breaks of its own.
        const std::size_t to = lineEnd(memo, line);
        plan.steps.push_back(caretTo(UiStep::Op::CaretToLineStart, line, from, from));
        plan.steps.push_back(caretTo(UiStep::Op::ExtendToLineEnd, line, to, from));
        const std::string text = textOf(a.text);
        // Typed text goes into the memo as it stands, without the CR LF conversion of a paste. How
        // the window groups typed characters into undo steps is not modelled, so the history
        // becomes unknown.
        if (a.variant == "type" || a.variant == "input-method") {
            UiStep step;
            step.op = a.variant == "type" ? UiStep::Op::Type : UiStep::Op::InputMethod;
            step.text = text;
            plan.steps.push_back(step);
            plan.memo = memo.substr(0, from) + text + memo.substr(to);
            plan.unknownUndo = true;
        } else {
            plan.steps.push_back(clipboard(text));
            plan.steps.push_back(key("ctrl-v"));
            plan.memo = memo.substr(0, from) + toCrLf(text) + memo.substr(to);
            if (from != to || !text.empty())
                plan.undoPoints.push_back(memo);
        }
        break;
    }
    case Action::Kind::Key: {
        plan.unknownUndo = true;
        // Handled apart, because a.at % count below would divide by zero. Return leaves a lone
        // line break, while Delete and Backspace change nothing and so keep the undo history.
        if (count == 0) {
            plan.steps.push_back(caretTo(UiStep::Op::CaretToEnd, 0, 0, 0));
            const bool isReturn = a.variant.starts_with("return");
            plan.steps.push_back(key(isReturn                          ? "return"
                                     : a.variant.starts_with("delete") ? "delete"
                                                                       : "backspace"));
            plan.memo = isReturn ? "\r\n" : "";
            plan.unknownUndo = isReturn;
            break;
        }
        const std::size_t line = a.at % count;
        const bool atEnd = a.variant.ends_with("-end");
        const std::size_t at = atEnd ? lineEnd(memo, line) : startOf(line);
        plan.steps.push_back(caretTo(
            atEnd ? UiStep::Op::CaretToLineEnd : UiStep::Op::CaretToLineStart, line, at, at));
        std::string text = memo;
        if (a.variant.starts_with("return")) {
            plan.steps.push_back(key("return"));
            text.insert(at, "\r\n");
        } else if (a.variant.starts_with("backspace")) {
            plan.steps.push_back(key("backspace"));
            // At the very start of the text Backspace has nothing to take. Elsewhere it can join
            // lines: in "ab\r\ncd" at offset 4 the two bytes of the break go and "abcd" is left.
            if (at > 0) {
                // A line break goes as one, CR LF together.
                const bool afterBreak = at >= 2 && text.compare(at - 2, 2, "\r\n") == 0;
                const std::size_t from = afterBreak ? at - 2 : previousCharacter(text, at);
                text.erase(from, at - from);
            }
        } else {
            plan.steps.push_back(key("delete"));
            // Delete removes the break or the whole UTF-8 character that starts at the caret. At
            // the end of the text it does nothing.
            if (at < text.size()) {
                const std::size_t length =
                    text.compare(at, 2, "\r\n") == 0 ? 2 : readUtf8(text, at).length;
                text.erase(at, length);
            }
        }
        plan.memo = text;
        // A key that changed nothing leaves the undo history as it was.
        plan.unknownUndo = text != memo;
        break;
    }
    case Action::Kind::Copy:
    case Action::Kind::Move: {
        if (count == 0) {
            plan.applicable = false;
            break;
        }
        const std::size_t first = a.at % count;
        std::size_t from = 0;
        std::size_t to = 0;
        selectLines(first, linesToTake(first), from, to);
        // Taken with its line break if it has one. A last line without a break therefore runs into
        // the line it lands before: moving "b" of "a\r\nb" to the top gives "ba\r\n".
        const std::string taken = memo.substr(from, to - from);
        std::string base = memo;
        if (a.kind == Action::Kind::Copy) {
            plan.steps.push_back(key(a.variant == "ctrl-insert" ? "ctrl-insert" : "ctrl-c"));
        } else {
            plan.steps.push_back(key(a.variant == "shift-delete" ? "shift-delete" : "ctrl-x"));
            base = memo.substr(0, from) + memo.substr(to);
            // A move is two steps for undo, the cut and the paste. This is the text before the
            // cut, and the one before the paste is added below.
            plan.undoPoints.push_back(memo);
        }
        // The target is counted in the text as it is after the cut. Moving 2 of 5 lines leaves 3,
        // so a.to 7 gives 7 % 4 = 3, the end of the text.
        const std::size_t baseCount = splitLines(base).size();
        const std::size_t target = a.to % (baseCount + 1);
        const std::size_t at = target == baseCount ? base.size() : lineStart(base, target);
        plan.steps.push_back(
            caretTo(target == baseCount ? UiStep::Op::CaretToEnd : UiStep::Op::CaretToLineStart,
                    target, at, at));
        plan.steps.push_back(key("ctrl-v"));
        plan.memo = base.substr(0, at) + taken + base.substr(at);
        plan.undoPoints.push_back(base);
        break;
    }
    case Action::Kind::Empty: {
        static const char* const keys[] = {"delete", "backspace", "ctrl-x"};
        plan.steps.push_back(key("ctrl-a"));
        plan.steps.push_back(key(keys[a.to % 3]));
        plan.memo.clear();
        if (!memo.empty())
            plan.undoPoints.push_back(memo);
        break;
    }
    case Action::Kind::Undo:
        if (!canUndo()) {
            plan.applicable = false;
            break;
        }
        plan.steps.push_back(key("ctrl-z"));
        // The plan only reads the top of the history. commitEdit takes it off and keeps the
        // present text for Redo.
        plan.memo = undo_.empty() ? memo : undo_.back();
        break;
    // Unlike Undo, the key is pressed even with nothing to redo, and the text is then expected to
    // stay as it is.
    case Action::Kind::Redo:
        plan.steps.push_back(key("ctrl-y"));
        plan.memo = redo_.empty() ? memo : redo_.back();
        break;
    default:
        plan.applicable = false;
        break;
    }
}

// Chooses the path the dialog will answer and plans the file steps that make the wanted success or
// failure come about there. What the window should then show is worked out in commitImport, from
// the files as they are by that time.
void WindowModel::planImport(Plan& plan) const {
    UiStep click;
    click.op = UiStep::Op::ClickImport;
    // The dialog is opened and dismissed, and no file is touched.
    if (plan.action.kind == Action::Kind::Cancel) {
        click.cancel = true;
        plan.steps.push_back(click);
        return;
    }
    const Action& a = plan.action;
    // A folder outside the known list is replaced by the start folder, so an action read from
    // elsewhere still stays within the session.
    const auto& all = folders();
    const std::string folder =
        std::find(all.begin(), all.end(), a.folder) != all.end() ? a.folder : startFolder();
    // A plain name only: a case file's name must not lead the session's writes out of its folder.
    const bool plainName = !a.fileName.empty() && a.fileName != "." && a.fileName != ".." &&
                           a.fileName.find('/') == std::string::npos &&
                           a.fileName.find('\0') == std::string::npos;
    std::string path = folder + "/" + (plainName ? a.fileName : "links.txt");
    // A name that is free, where the failure needs one.
    const auto freeName = [&](std::string candidate) {
        while (files_.count(candidate))
            candidate += "~";
        return candidate;
    };

    std::vector<std::string> existing;
    for (const auto& [entryPath, entry] : files_)
        if (entry.type == Entry::Type::File)
            existing.push_back(entryPath);

    // With no file there yet, "existing" matches none of the branches but the last, which writes a
    // fresh file and imports that.
    if (a.failure == "existing" && !existing.empty()) {
        path = existing[a.at % existing.size()];
    } else if (a.failure == "missing") {
        // No file step goes with it: the path is unused and stays so, and the dialog answers with
        // it.
        path = freeName(path);
    } else if (a.failure == "folder") {
        path = freeName(path);
        plan.before.push_back(FileStep{FileStep::Op::MakeFolder, path, {}, 0});
    } else if (a.failure == "over-capacity") {
        path = freeName(path);
        // One byte over the box's capacity. The model keeps just the size of a sparse file, not
        // its bytes, and the file goes again right after the action.
        plan.before.push_back(FileStep{FileStep::Op::MakeSparse, path, {}, kBoxCapacity + 1});
        plan.after.push_back(FileStep{FileStep::Op::Remove, path, {}, 0});
    } else {
        // An ordinary file of that name is overwritten, but a folder or a sparse file cannot be,
        // so the import moves to a free name.
        if (const auto found = files_.find(path);
            found != files_.end() && found->second.type != Entry::Type::File)
            path = freeName(path);
        plan.before.push_back(FileStep{FileStep::Op::WriteFile, path, importFileBytes(a), 0});
        // A file of a megabyte is not kept for the rest of the session: every comparison would
        // read it again.
        if (a.failure == "long-line" || a.failure == "at-limit")
            plan.after.push_back(FileStep{FileStep::Op::Remove, path, {}, 0});
    }
    plan.importPath = path;
    click.text = path;
    // What follows the five characters of "drop-" names the target the file is dropped on, in
    // place of the dialog.
    if (a.variant.starts_with("drop-"))
        click.dropOn = a.variant.substr(5);
    plan.steps.push_back(click);
}

// Decides which list files a click on Generate would write now, and with which number, lines and
// bytes. The choice rests on what earlier runs left: the resume point, the lines written before it
// and the lines of the last file. Both flags are set on every call, also for an empty memo.
std::vector<PlannedFile> WindowModel::planRun(bool& newList, bool& lastFileKept) const {
    const std::vector<std::string> lines = splitLines(memo1_);
    newList = false;
    lastFileKept = false;
    std::int64_t firstNumber = listNumber_;
    auto firstLine = static_cast<std::size_t>(resumeIndex_);
    if (lines.empty())
        return {};
    // The lines written before the resume point must still lead the list, or it is a new one.
    newList = writtenLines_.size() > lines.size() ||
              !std::equal(writtenLines_.begin(), writtenLines_.end(), lines.begin());
    if (newList) {
        firstLine = 0;
        // A number already written since the window opened is not used for another list. If
        // 2.downlist was the last one, the new list begins with 3, while an unused number is taken
        // as it is.
        if (written_.count(listNumber_))
            firstNumber = listNumber_ + 1;
    } else if (firstLine < lines.size()) {
        // From the resume point on the list must still begin with the last file's lines, or
        // that file is kept and the run writes into the files after it.
        const std::size_t rest = lines.size() - firstLine;
        // Say 1500 lines went into files 0 and 1, so the resume index is 999 and the last file has
        // 501 lines. With 10 lines appended, those 501 still lead the rest and file 1 is written
        // again with 511. With one of them changed or removed, file 1 is kept and the lines from
        // 999 on go to file 2.
        lastFileKept = lastFileLines_.size() > rest ||
                       !std::equal(lastFileLines_.begin(), lastFileLines_.end(),
                                   lines.begin() + static_cast<std::ptrdiff_t>(firstLine));
        if (lastFileKept && written_.count(listNumber_))
            firstNumber = listNumber_ + 1;
    }
    std::vector<PlannedFile> files;
    // A resume point at the end of the list gives no files, and commitGenerate then expects
    // nothing to happen.
    for (std::size_t start = firstLine; start < lines.size(); start += kGroupSize) {
        PlannedFile file;
        file.number = firstNumber + static_cast<std::int64_t>(files.size());
        file.firstLine = start;
        file.lines.assign(lines.begin() + static_cast<std::ptrdiff_t>(start),
                          lines.begin() + static_cast<std::ptrdiff_t>(
                                              std::min(start + kGroupSize, lines.size())));
        // The file's bytes are in the ANSI code page, while file.lines stays UTF-8 for comparison
        // with the memos.
        file.bytes = ansiCodePage().encode(joinWithCrLf(file.lines));
        files.push_back(std::move(file));
    }
    return files;
}

void WindowModel::planGenerate(Plan& plan) const {
    const Action& a = plan.action;
    UiStep click;
    click.op = UiStep::Op::ClickGenerate;
    plan.run = planRun(plan.newList, plan.lastFileKept);
    const std::vector<PlannedFile>& files = plan.run;
    // A fault needs a file to strike, so it is dropped when the run would write none.
    if (!files.empty() && a.fault == "folder") {
        const PlannedFile& target = files[a.faultFile % files.size()];
        const std::string path = cwd_ + "/" + std::to_string(target.number) + ".downlist";
        const auto found = files_.find(path);
        // A file in the way is removed first, since a folder cannot take a name in use. A folder
        // already there serves as it is.
        if (found != files_.end() && found->second.type == Entry::Type::File)
            plan.before.push_back(FileStep{FileStep::Op::Remove, path, {}, 0});
        if (found == files_.end() || found->second.type != Entry::Type::Folder)
            plan.before.push_back(FileStep{FileStep::Op::MakeFolder, path, {}, 0});
        // A kept obstacle stays for later runs, until ClearObstacles removes it.
        if (!a.keepObstacle)
            plan.after.push_back(FileStep{FileStep::Op::Remove, path, {}, 0});
    } else if (!files.empty() && a.fault == "fsize") {
        const std::uint64_t size = files[a.faultFile % files.size()].bytes.size();
        // The limit falls between 0 and size - 1, so the chosen file cannot fit. For a size of
        // 100, slack 0 gives 99 and slack 250 gives 99 - 50 = 49. Larger files earlier in the run
        // hit the limit as well.
        plan.fileSizeLimit = size - 1 - a.slack % size;
        click.fileSizeLimit = plan.fileSizeLimit;
    }
    plan.steps.push_back(click);
}

// Keeps the model's files in step with what the plan has done on disk. Writing to a known path
// replaces its entry, and removing an unknown one does nothing.
void WindowModel::applyFileSteps(const std::vector<FileStep>& steps) {
    for (const FileStep& step : steps) {
        switch (step.op) {
        case FileStep::Op::WriteFile:
            files_[step.path] = Entry{Entry::Type::File, step.bytes, 0};
            break;
        case FileStep::Op::MakeFolder:
            files_[step.path] = Entry{Entry::Type::Folder, {}, 0};
            break;
        case FileStep::Op::MakeSparse:
            files_[step.path] = Entry{Entry::Type::Sparse, {}, step.size};
            break;
        case FileStep::Op::Remove:
            files_.erase(step.path);
            break;
        }
    }
}

// Moves the model to the state the window should be in after the plan. The file steps before the
// action come first, because an import looks its file up among the entries. Those after it come
// last, or the file or obstacle would be gone too early.
void WindowModel::commit(const Plan& plan) {
    // Cleared even for an action that cannot be done, as no box may be expected from it.
    boxes_.clear();
    if (!plan.applicable)
        return;
    applyFileSteps(plan.before);
    switch (plan.action.kind) {
    case Action::Kind::Import:
        commitImport(plan);
        break;
    // Nothing changes here but the files, through the file steps around the switch.
    case Action::Kind::Cancel:
    case Action::Kind::ClearObstacles:
        break;
    case Action::Kind::Generate:
        commitGenerate(plan);
        break;
    case Action::Kind::Restart:
        restart();
        break;
    default:
        commitEdit(plan);
        break;
    }
    applyFileSteps(plan.after);
}

// undo_ and redo_ hold whole texts with the newest last. Undo and Redo move the present text to
// the other list and take off the entry that the plan has already read into plan.memo.
void WindowModel::commitEdit(const Plan& plan) {
    if (plan.action.kind == Action::Kind::Undo) {
        if (!undo_.empty()) {
            redo_.push_back(memo1_);
            undo_.pop_back();
        }
    } else if (plan.action.kind == Action::Kind::Redo) {
        if (!redo_.empty()) {
            undo_.push_back(memo1_);
            redo_.pop_back();
        }
    } else if (plan.unknownUndo) {
        // What came before an unpredictable step can no longer be told, so both lists are dropped.
        // The flag records that the window may still hold steps the model does not know.
        undo_.clear();
        redo_.clear();
        undoUnknown_ = true;
        // Whole steps after the keys are known again.
        undo_ = plan.undoPoints;
    } else if (!plan.undoPoints.empty()) {
        // A new edit ends what could be redone. An action without undo points changed nothing and
        // leaves both lists alone.
        redo_.clear();
        undo_.insert(undo_.end(), plan.undoPoints.begin(), plan.undoPoints.end());
    }
    // Last, because the branches above still need the old text.
    memo1_ = plan.memo;
}

// The checks go from opening the file to its size and then its lines, and the first that fails
// gives the one error box. Each error returns before anything else is changed, so a failed import
// leaves the memo, the numbering and the current folder as they were.
void WindowModel::commitImport(const Plan& plan) {
    const std::string& path = plan.importPath;
    const auto error = [&](std::vector<std::string> contains) {
        boxes_.push_back(ExpectedBox{true, {}, std::move(contains)});
    };
    const auto found = files_.find(path);
    if (found == files_.end())
        return error({absolute(path), systemWords(SystemError::NoSuchFile)});
    const Entry& entry = found->second;
    if (entry.type == Entry::Type::Folder)
        return error({absolute(path), systemWords(SystemError::FolderOpened)});
    if (entry.type == Entry::Type::Sparse && entry.size > kBoxCapacity)
        return error({"Text exceeds memo capacity"});
    const ImportedText imported = decodeImportedFile(entry.bytes);
    const std::string& text = imported.text;
    // Measured on the decoded text and not on the file's bytes, as decoding can change the length.
    if (text.size() > kBoxCapacity)
        return error({"Text exceeds memo capacity"});
    const std::vector<std::string> lines = splitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].size() > kLineCapacity)
            return error({"Text exceeds memo capacity", "line " + std::to_string(i + 1)});

    memo1_ = text;
    panel_ = "共" + std::to_string(lines.size()) + "条";
    // A new list: its first line next, in a list file after the last one written.
    if (written_.count(listNumber_))
        ++listNumber_;
    // With nothing recorded as written, the next run starts at the first line, and no file counts
    // as one to fill up.
    resumeIndex_ = 0;
    writtenLines_.clear();
    lastFileLines_.clear();
    // The current folder follows the imported file, so list files made after importing
    // "other/links.txt" land in "other".
    cwd_ = folderOf(path);
    // Undo does not reach back past an import. The history is empty and known to be so.
    undo_.clear();
    redo_.clear();
    undoUnknown_ = false;
    // Loaded all the same; a notice then says where the unreadable places are.
    if (imported.replacements == 1)
        boxes_.push_back(ExpectedBox{false,
                                     "1 place in \"" + absolute(path) +
                                         "\" could not be read and was replaced by \uFFFD; it "
                                         "is on line " +
                                         std::to_string(imported.firstLine) + ".",
                                     {}});
    else if (imported.replacements > 1)
        boxes_.push_back(ExpectedBox{false,
                                     std::to_string(imported.replacements) + " places in \"" +
                                         absolute(path) +
                                         "\" could not be read and were replaced by \uFFFD; the "
                                         "first is on line " +
                                         std::to_string(imported.firstLine) + ".",
                                     {}});
}

// Plays the planned run against the model's files, one after another, until one fails or all are
// written. The second memo is emptied first, even when the run has nothing to write.
void WindowModel::commitGenerate(const Plan& plan) {
    memo2_.clear();
    const std::vector<PlannedFile>& files = plan.run;
    if (files.empty())
        return; // an empty box, or the resume point past the end: nothing at all
    const std::vector<std::string> lines = splitLines(memo1_);
    const auto linesBefore = [&](std::size_t end) {
        return std::vector<std::string>(lines.begin(),
                                        lines.begin() + static_cast<std::ptrdiff_t>(end));
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        const PlannedFile& file = files[i];
        const std::string path = cwd_ + "/" + std::to_string(file.number) + ".downlist";
        // A list file is written whole before it takes its name, so a file too large fails
        // before a folder in the way of its name is met.
        std::optional<SystemError> failure;
        const auto existing = files_.find(path);
        if (plan.fileSizeLimit && file.bytes.size() > *plan.fileSizeLimit)
            failure = SystemError::FileTooLarge;
        else if (existing != files_.end() && existing->second.type == Entry::Type::Folder)
            failure = SystemError::FolderInTheWay;
        if (failure) {
            boxes_.push_back(ExpectedBox{true, {}, {absolute(path), systemWords(*failure)}});
            // The second memo shows the lines of the file that failed. Files written earlier in
            // the run stay.
            memo2_ = joinWithCrLf(file.lines);
            // Nothing written: the counters and the lines written stay as they were before the
            // click.
            if (i == 0)
                return;
            // The next run takes up at the failed file. If the second of three fails, after
            // 0.downlist, the number becomes 1, the resume index 999, and the first 999 lines
            // count as written.
            listNumber_ = file.number;
            resumeIndex_ = static_cast<std::int64_t>(file.firstLine);
            writtenLines_ = linesBefore(file.firstLine);
            lastFileLines_.clear(); // the file at the resume point was not written
            return;
        }
        // Replaces a list file of the same name, as when the last file is filled up or a restarted
        // window begins at 0 again.
        files_[path] = Entry{Entry::Type::File, file.bytes, 0};
        written_.insert(file.number);
    }
    // The resume point is the start of the last file and not its end, so that lines added later
    // can fill that file up. After 1500 lines it is number 1 and index 999.
    listNumber_ = files.back().number;
    resumeIndex_ = static_cast<std::int64_t>(files.back().firstLine);
    writtenLines_ = linesBefore(files.back().firstLine);
    lastFileLines_ = files.back().lines;
    boxes_.push_back(ExpectedBox{false, "生成完毕", {}});
}

// Back to the state of a window just opened. files_ is left alone, since the files on disk outlive
// the window. With written_ empty, the next list begins at number 0 again and may replace a file
// from before.
void WindowModel::restart() {
    memo1_.clear();
    memo2_.clear();
    panel_.clear();
    listNumber_ = 0;
    resumeIndex_ = 0;
    written_.clear();
    writtenLines_.clear();
    lastFileLines_.clear();
    cwd_ = startFolder();
    undo_.clear();
    redo_.clear();
    undoUnknown_ = false;
}

} // namespace model
