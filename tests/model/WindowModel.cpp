// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowModel.h"

#include <algorithm>
#include <array>

#include "ImportDecoding.h"
#include "ImportFile.h"
#include "ModelCodePage.h"
#include "ModelListCommands.h"
#include "ModelText.h"
#include "SystemWords.h"

namespace model {

namespace {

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

// `caret` and `anchor` are byte offsets into the text the memo must hold at that moment, worked
// out here before the window has moved at all. Equal values mean that nothing is selected. A plan
// that changes the text first, as Move does, has to give offsets in the changed text.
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

// A variant that is not "shift-insert" falls back to Ctrl+V, so a paste always gets a key,
// whatever word the action carries.
std::string pasteKey(const std::string& variant) {
    return variant == "shift-insert" ? "shift-insert" : "ctrl-v";
}

// The start of the UTF-8 character that ends at `end`.
std::size_t previousCharacter(const std::string& text, std::size_t end) {
    // `end` must be above 0, or the subtraction wraps round; the Backspace case checks that before
    // calling. The loop steps back over continuation bytes (10xxxxxx). In "a深" with `end` 4, it
    // goes from 3 over 2 to 1, where the three-byte character starts.
    std::size_t start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    return start;
}

// The number of a list file's name, nothing for other names.
std::optional<std::int64_t> listNumberOf(const std::string& name);

} // namespace

// The tree starts with the session's folders as entries of their own, so lookups for a free name
// and for an obstacle see folders as well as files. Paths in the tree are relative to the root and
// use '/'; absolute() turns them into the form the system shows.
WindowModel::WindowModel(std::string root) : root_(std::move(root)), cwd_(startFolder()) {
    for (const std::string& folder : folders())
        files_[folder] = Entry{Entry::Type::Folder, {}, 0};
}

// The order matters. The first entry is where a window starts, and planImport picks the folders of
// additional dropped files by index into this list.
const std::vector<std::string>& WindowModel::folders() {
    static const std::vector<std::string> all = {"start", "start/sub", "other", "other/深 层"};
    return all;
}

const std::string& WindowModel::startFolder() {
    return folders().front();
}

std::string WindowModel::absolute(const std::string& path) const {
    return systemPath(root_, path);
}

std::size_t WindowModel::lineCount() const {
    return countLines(memo1_);
}

// Works out what an action will do without changing the model: file steps before and after, the
// window's steps, and the expected text or run. commit() later applies the same plan to the model.
// Raw numbers in the action are reduced modulo what exists now, so one action stays usable when
// the state before it is different, as after other actions were dropped from the list.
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
    // `asked` records whether the window will put its question, judged by the state before the
    // action. commit() asks question() again for the exact words.
    case Action::Kind::Restart: {
        UiStep& step = plan.steps.emplace_back();
        step.op = UiStep::Op::Restart;
        step.answerNo = action.answer == "no";
        plan.asked = question(true).has_value();
        break;
    }
    case Action::Kind::SecondWindow:
        planSecondWindow(plan);
        break;
    case Action::Kind::OtherProgram: {
        // One of the working folder's list files, this window's or another's.
        std::vector<std::string> lists;
        for (const auto& [path, entry] : files_)
            if (entry.type == Entry::Type::File && folderOf(path) == cwd_ &&
                listNumberOf(path.substr(cwd_.size() + 1)))
                lists.push_back(path);
        // With no list file there is nothing to pick from, and the modulo below would divide by
        // zero.
        if (lists.empty()) {
            plan.applicable = false;
            break;
        }
        const std::string& path = lists[action.at % lists.size()];
        // These steps go into `after`, and the window itself gets no input. Even the "same"
        // variant, which writes identical bytes back, passes through touched(), so the file stops
        // counting as unchanged since this window wrote it, and a later run passes over its
        // number.
        if (action.variant == "remove")
            plan.after.push_back(FileStep{FileStep::Op::Remove, path, {}, 0});
        else
            plan.after.push_back(
                FileStep{FileStep::Op::WriteFile, path,
                         files_.at(path).bytes +
                             (action.variant == "same" ? "" : "http://other.example/added\r\n"),
                         0});
        break;
    }
    // Looks through the whole tree, not just the working folder, for folders whose names end like
    // a list file's. Such folders can be left by a Generate action with `keepObstacle`. Without
    // one the action does not apply.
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

// Every case builds two things side by side: the keys and caret moves for the window, and in
// `plan.memo` the text they must lead to. `undoPoints` receives the texts that Ctrl+Z should bring
// back, oldest first. `unknownUndo` marks typing and single keys, for which commitEdit starts the
// known history afresh.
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
            // The selected lines reach the end of the text, so there is no following line to
            // extend to. The last line may have no break, and then the selected text has none
            // either.
            to = memo.size();
            plan.steps.push_back(caretTo(UiStep::Op::ExtendToEnd, 0, to, from));
        }
    };
    const auto linesToTake = [&](std::size_t first) {
        return 1 + static_cast<std::size_t>(a.count % (count - first));
    };
    // Pastes at the caret, which is at `at` with nothing selected.
    const auto pasteAt = [&](const std::string& base, std::size_t at, const std::string& text) {
        // The clipboard gets the text as drawn, while the expected memo gets it through toCrLf,
        // since the memo's text breaks its lines with CR LF. Caller and window must agree that the
        // caret is at `at`; the caret step has to be pushed first.
        plan.steps.push_back(clipboard(text));
        plan.steps.push_back(key(pasteKey(a.variant)));
        return base.substr(0, at) + toCrLf(text) + base.substr(at);
    };
    // Appends on a line of its own: Return first when the last line has no break.
    const auto append = [&](const std::string& text) {
        plan.steps.push_back(caretTo(UiStep::Op::CaretToEnd, 0, memo.size(), memo.size()));
        // `base` is the text at the moment of the paste, not before the action. Appending "b" to
        // "a" presses Return, which makes "a\r\n", then pastes to get "a\r\nb". The undo point is
        // "a\r\n", because the Return is a step of its own whose undo is not predicted.
        std::string base = memo;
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
        // Pasting nothing into an empty box changes nothing, so it must not add an undo step.
        if (!memo.empty() || !text.empty())
            plan.undoPoints.push_back(memo);
        break;
    }
    case Action::Kind::Append:
        append(textOf(a.text));
        break;
    case Action::Kind::Insert: {
        // One more place than there are lines: the value `count` stands for the end of the text.
        // With 3 lines, 7 % 4 = 3 appends, while 6 % 4 = 2 inserts before the last line. An empty
        // box always appends.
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
            // The chosen line is the last and has no break, so nothing would be selected and the
            // delete key would act on its own. The caret steps already pushed are dropped with the
            // action.
            if (from == to) {
                plan.applicable = false;
                plan.steps.clear();
                break;
            }
        } else {
            selectLines(first, linesToTake(first), from, to);
        }
        static const char* const keys[] = {"delete", "backspace", "ctrl-x", "shift-delete"};
        // `a.to` has no target to name in a deletion, so it picks the key instead. All four must
        // leave the same text, since they act on a selection.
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
        // The line is selected without its break, so the lines after it keep their places whatever
        // replaces it.
        const std::size_t to = lineEnd(memo, line);
        plan.steps.push_back(caretTo(UiStep::Op::CaretToLineStart, line, from, from));
        plan.steps.push_back(caretTo(UiStep::Op::ExtendToLineEnd, line, to, from));
        const std::string text = textOf(a.text);
        // Typed and input-method text enters the expected memo exactly as drawn, without toCrLf,
        // and makes the undo history unknown. The pasted variant is one whole step and gets an
        // undo point, unless an empty line is replaced by nothing.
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
        // In an empty box Return is the one key that changes something. The other keys are still
        // pressed, to check that the window leaves both its text and its undo history alone.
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
            if (at > 0) {
                // A line break goes as one, CR LF together.
                const bool afterBreak = at >= 2 && text.compare(at - 2, 2, "\r\n") == 0;
                // Removes two bytes for a line break, otherwise one whole UTF-8 character. In
                // "ab\r\ncd", Backspace at the start of the second line has `at` 4 and `from` 2,
                // giving "abcd". Taking a single byte would leave a lone CR.
                const std::size_t from = afterBreak ? at - 2 : previousCharacter(text, at);
                text.erase(from, at - from);
            }
        } else {
            plan.steps.push_back(key("delete"));
            // The mirror of Backspace: at the end of the text nothing happens, a CR LF pair goes
            // together, and otherwise readUtf8 tells how many bytes the character at the caret
            // takes.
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
        // The selected bytes as they are, with a break only if the selection had one. Moving the
        // last line of "a\r\nb" to the front cuts "b", leaves "a\r\n" and gives "ba\r\n": the two
        // lines join, as they do in the window.
        const std::string taken = memo.substr(from, to - from);
        std::string base = memo;
        if (a.kind == Action::Kind::Copy) {
            plan.steps.push_back(key(a.variant == "ctrl-insert" ? "ctrl-insert" : "ctrl-c"));
        } else {
            plan.steps.push_back(key(a.variant == "shift-delete" ? "shift-delete" : "ctrl-x"));
            base = memo.substr(0, from) + memo.substr(to);
            plan.undoPoints.push_back(memo);
        }
        // The target is counted in the text after the cut, because that is what the caret moves
        // through. If Move took all the lines, `baseCount` is 0 and the target is the end of an
        // empty text.
        const std::size_t baseCount = splitLines(base).size();
        const std::size_t target = a.to % (baseCount + 1);
        const std::size_t at = target == baseCount ? base.size() : lineStart(base, target);
        plan.steps.push_back(
            caretTo(target == baseCount ? UiStep::Op::CaretToEnd : UiStep::Op::CaretToLineStart,
                    target, at, at));
        plan.steps.push_back(key("ctrl-v"));
        plan.memo = base.substr(0, at) + taken + base.substr(at);
        // The paste is a step of its own. Move therefore leaves two undo points, the full text and
        // then the text after the cut, so the first Ctrl+Z takes back the paste and the second the
        // cut. Copy leaves just this one.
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
        // The plan reads the top of the stack and leaves it there; commitEdit does the moving
        // between `undo_` and `redo_`.
        plan.steps.push_back(key("ctrl-z"));
        plan.memo = undo_.empty() ? memo : undo_.back();
        break;
    case Action::Kind::Redo:
        // Unlike Undo, this is pressed even when there is nothing to redo, and the text is then
        // expected to stay as it is.
        plan.steps.push_back(key("ctrl-y"));
        plan.memo = redo_.empty() ? memo : redo_.back();
        break;
    case Action::Kind::RemoveDuplicates:
    case Action::Kind::RemoveBlanks:
    case Action::Kind::ExtractLinks: {
        const ModelCommandResult result =
            a.kind == Action::Kind::RemoveDuplicates ? modelRemoveDuplicates(memo)
            : a.kind == Action::Kind::RemoveBlanks   ? modelRemoveBlanks(memo)
                                                     : modelExtractLinks(memo);
        // The key opens the context menu and `menuItem` names the entry to choose there, so the
        // key and the choice make up a single step.
        UiStep step = key(a.variant == "shift-f10" ? "shift-f10" : "menu");
        step.menuItem = a.kind == Action::Kind::RemoveDuplicates ? "删除重复行"
                        : a.kind == Action::Kind::RemoveBlanks   ? "删除空行"
                                                                 : "提取链接";
        plan.steps.push_back(step);
        plan.notice = result.notice;
        // The new text in one step Ctrl+Z takes back; where nothing changes, no step at all.
        plan.memo = result.text ? *result.text : memo;
        if (result.text)
            plan.undoPoints.push_back(memo);
        break;
    }
    default:
        plan.applicable = false;
        break;
    }
}

void WindowModel::planImport(Plan& plan) const {
    UiStep click;
    click.op = UiStep::Op::ClickImport;
    const Action& a = plan.action;
    click.answerNo = a.answer == "no";
    if (a.kind == Action::Kind::Cancel) {
        // Nothing is replaced: the dialog is cancelled before any question.
        click.cancel = true;
        plan.steps.push_back(click);
        return;
    }
    const auto& all = folders();
    // A folder outside the session's own falls back to the start folder, so a hand-written action
    // cannot name one the tree does not know.
    const std::string folder =
        std::find(all.begin(), all.end(), a.folder) != all.end() ? a.folder : startFolder();
    // A plain name only: a case file's name must not lead the session's writes out of its folder.
    const bool plainName = !a.fileName.empty() && a.fileName != "." && a.fileName != ".." &&
                           a.fileName.find('/') == std::string::npos &&
                           a.fileName.find('\0') == std::string::npos;
    const std::string name = plainName ? a.fileName : "links.txt";
    std::string path = folder + "/" + name;
    // A name that is free, where the failure needs one.
    const auto freeName = [&](std::string candidate) {
        // The count covers files and folders alike. Each round adds one "~", so with "a.txt" and
        // "a.txt~" both taken the result is "a.txt~~".
        while (files_.count(candidate))
            candidate += "~";
        return candidate;
    };

    std::vector<std::string> existing;
    for (const auto& [entryPath, entry] : files_)
        if (entry.type == Entry::Type::File)
            existing.push_back(entryPath);

    // With no file in the tree yet, "existing" matches none of the branches here and ends in the
    // last one, which writes a fresh file and imports that.
    if (a.failure == "existing" && !existing.empty()) {
        path = existing[a.at % existing.size()];
    } else if (a.failure == "missing") {
        // No file step is added: the name is free, so commitImport finds no entry and expects the
        // system's words for a file that is not there.
        path = freeName(path);
    } else if (a.failure == "folder") {
        path = freeName(path);
        plan.before.push_back(FileStep{FileStep::Op::MakeFolder, path, {}, 0});
    } else if (a.failure == "over-capacity") {
        path = freeName(path);
        // One byte more than the box may hold. MakeSparse records just a size, so the model needs
        // no buffer of that length, and the file is removed again after the import was refused.
        plan.before.push_back(FileStep{FileStep::Op::MakeSparse, path, {}, kBoxCapacity + 1});
        plan.after.push_back(FileStep{FileStep::Op::Remove, path, {}, 0});
    } else {
        // A file of this name is simply overwritten, but a folder left by an earlier action would
        // make the write fail, so the import moves to a free name.
        if (const auto found = files_.find(path);
            found != files_.end() && found->second.type != Entry::Type::File)
            path = freeName(path);
        plan.before.push_back(FileStep{FileStep::Op::WriteFile, path, importFileBytes(a), 0});
        // A file of a megabyte is not kept for the rest of the session: every comparison would
        // read it again.
        if (a.failure == "long-line" || a.failure == "at-limit")
            plan.after.push_back(FileStep{FileStep::Op::Remove, path, {}, 0});
    }
    // The first file decides the working folder after the import. The order of `importPaths` is
    // also the order in which commitImport joins the texts and meets errors, so the dropped files
    // below are added behind it.
    plan.importPath = path;
    plan.importPaths = {path};
    click.text = path;
    if (a.variant.starts_with("drop-")) {
        click.dropOn = a.variant.substr(5);
        // The files dropped with it: other lists, in other encodings, here and there.
        static const std::array<const char*, 5> encodings = {"utf8", "utf8-bom", "utf16le",
                                                             "utf16be", "ansi"};
        // Additional files take the encodings that follow the first file's, going round. An
        // encoding not in the table gives index 5, and (5 + k) % 5 is k, so the choice stays
        // within the array.
        const auto first = static_cast<std::size_t>(
            std::find(encodings.begin(), encodings.end(), a.encoding) - encodings.begin());
        // `files` counts the first file too: 0 or 1 adds none, and 6 or more adds five.
        for (std::uint64_t k = 1; k < std::min<std::uint64_t>(a.files, 6); ++k) {
            Action part;
            part.encoding = encodings[(first + k) % encodings.size()];
            part.text = a.text;
            part.text.seed = a.text.seed + k;
            // Sizes shrink along the row: a first file of 10 lines is followed by one of 10 / 2 +
            // 1 = 6 and one of 10 / 3 + 0 = 3. Below, odd `k` turns the first file's `finalBreak`
            // round and even `k` keeps it, so files with and without a closing break meet at the
            // joins.
            part.text.lines = a.text.lines / static_cast<std::uint32_t>(k + 1) +
                              static_cast<std::uint32_t>(k % 2);
            part.text.finalBreak = (k % 2 == 0) == a.text.finalBreak;
            part.text.mix = part.encoding == std::string("ansi") ? 'c' : 'a';
            std::string partPath =
                all[(a.text.seed + k) % all.size()] + "/d" + std::to_string(k) + "-" + name;
            // `badFile` counts from 1 with the first file as 1, so 2 means the first additional
            // file. Unless it is to be a folder, no step creates it and the drop names a file that
            // is not there. Either way the name must be free, or an older file would be read in
            // its place.
            if (k + 1 == a.badFile) {
                partPath = freeName(partPath);
                if (a.badAs == "folder")
                    plan.before.push_back(FileStep{FileStep::Op::MakeFolder, partPath, {}, 0});
            } else {
                if (const auto found = files_.find(partPath);
                    found != files_.end() && found->second.type != Entry::Type::File)
                    partPath = freeName(partPath);
                plan.before.push_back(
                    FileStep{FileStep::Op::WriteFile, partPath, importFileBytes(part), 0});
            }
            plan.importPaths.push_back(partPath);
            click.moreFiles.push_back(partPath);
        }
    }
    plan.asked = question(false).has_value();
    plan.steps.push_back(click);
}

namespace {

// The number of a list file's name: N.downlist with N plain decimal (no sign, no leading zero)
// that fits a signed 64-bit number.
std::optional<std::int64_t> listNumberOf(const std::string& name) {
    static const std::string ending = ".downlist";
    if (name.size() <= ending.size() || !name.ends_with(ending))
        return std::nullopt;
    const std::string digits = name.substr(0, name.size() - ending.size());
    // "0" is a number and "07" is not. At most 19 digits go on, and at exactly 19 the string
    // comparison below orders them as numbers because the lengths are equal. Everything that
    // reaches stoll therefore fits, and it cannot throw.
    if (digits.size() > 19 || (digits.size() > 1 && digits[0] == '0'))
        return std::nullopt;
    for (const char c : digits)
        if (c < '0' || c > '9')
            return std::nullopt;
    if (digits.size() == 19 && digits > "9223372036854775807")
        return std::nullopt;
    return std::stoll(digits);
}

std::string listPath(const std::string& folder, std::int64_t number) {
    return folder + "/" + std::to_string(number) + ".downlist";
}

// Lines [first, first + part.size()) of `lines` are `part`; none always are.
bool heldAt(const std::vector<std::string>& part, const std::vector<std::string>& lines,
            std::size_t first) {
    return lines.size() >= first + part.size() &&
           std::equal(part.begin(), part.end(), lines.begin() + static_cast<std::ptrdiff_t>(first));
}

// How a box shows a text: each run of more than 80 characters without a space or a line break
// keeps its first 40 and last 39 with "…" between.
std::string shownInBox(const std::string& text) {
    std::string out;
    std::size_t start = 0;
    // The condition is `<=` so that an empty run after a closing space or break is handled like
    // any other; `start` then becomes size + 1 and the loop ends.
    while (start <= text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\r' &&
               text[end] != '\n')
            ++end;
        // Counted in characters, not bytes, so a cut never falls inside a UTF-8 sequence. A run of
        // 80 stays whole; one of 100 keeps 40 and 39 around the "…" and loses 21.
        const std::vector<std::string> characters =
            utf8Characters(std::string_view(text).substr(start, end - start));
        if (characters.size() > 80) {
            for (std::size_t i = 0; i < 40; ++i)
                out += characters[i];
            out += "…";
            for (std::size_t i = characters.size() - 39; i < characters.size(); ++i)
                out += characters[i];
        } else {
            out += text.substr(start, end - start);
        }
        if (end < text.size())
            out += text[end];
        start = end + 1;
    }
    return out;
}

// A file as an error box names it: in quotes, a period after them, long runs shortened as the
// box shortens them (a long name in a deep folder under Wine's temporary folder is one).
std::string namedInBox(const std::string& path) {
    return shownInBox("\"" + path + "\".");
}

// The notice after an import that had to replace places it could not read.
std::string replacedPlacesNotice(const std::string& file, std::size_t places, std::size_t line) {
    const std::string where = "\"" + file + "\"，文本框第 " + std::to_string(line) + " 行。";
    if (places == 1)
        return shownInBox("导入的文本中有 1 处无法读取，已替换为 \uFFFD，在 " + where);
    return shownInBox("导入的文本中有 " + std::to_string(places) +
                      " 处无法读取，已替换为 \uFFFD；第一处在 " + where);
}

} // namespace

// One more than the highest list number directly in the folder, or 0 when there is none. Gaps are
// not filled: 0, 7 and 12 give 13. Entries in subfolders share the prefix and are skipped by their
// '/'. The entry's type is not looked at, so a folder called 20.downlist makes the next number 21.
std::int64_t WindowModel::nextListNumber(const FileTree& files, const std::string& folder) {
    const std::string prefix = folder + "/";
    std::int64_t next = 0;
    for (auto it = files.lower_bound(prefix); it != files.end() && it->first.starts_with(prefix);
         ++it) {
        const std::string name = it->first.substr(prefix.size());
        if (name.find('/') != std::string::npos)
            continue;
        if (const auto number = listNumberOf(name))
            next = std::max(next, *number + 1);
    }
    return next;
}

// Counts the lines behind the leading part that already lies in files. After a run over 1200
// lines, 999 are in `writtenLines_` and 201 in `lastFileLines_`; five more lines appended give 5.
// If a line of the last file is edited, just the 999 count, leaving 206.
std::size_t WindowModel::unwrittenLines() const {
    const std::vector<std::string> lines = splitLines(memo1_);
    std::size_t inFiles = 0;
    if (remembered_ && heldAt(writtenLines_, lines, 0)) {
        inFiles = writtenLines_.size();
        if (heldAt(lastFileLines_, lines, writtenLines_.size()))
            inFiles += lastFileLines_.size();
    }
    // An imported list lies in its own file, so while it still leads the text its lines count as
    // kept, even with no run since. The larger of the two leading parts wins; they overlap and
    // must not be added up.
    if (importedLines_.size() > inFiles && heldAt(importedLines_, lines, 0))
        inFiles = importedLines_.size();
    return lines.size() - std::min(inFiles, lines.size());
}

// Returns nothing when no line would be lost, and that is also how callers learn that no box
// appears. The two uses differ in the last words alone.
std::optional<std::string> WindowModel::question(bool exiting) const {
    const std::size_t lines = unwrittenLines();
    if (lines == 0)
        return std::nullopt;
    return "文本框中有 " + std::to_string(lines) + " 条链接尚未生成下载列表，" +
           (exiting ? "仍要退出吗？" : "仍要导入吗？");
}

// Computes a run from the memo, the counters and the given tree, changing none of them. A new list
// starts after the folder's highest number; a continued one starts at `resumeIndex_`, so the last
// file is written again with whatever was added to it.
WindowModel::Run WindowModel::planRun(const FileTree& files) const {
    Run run;
    const std::vector<std::string> lines = splitLines(memo1_);
    if (lines.empty())
        return run;
    // A list nothing of which was written, or whose written lines no longer lead it, is new:
    // it starts after the folder's highest list file.
    run.newList = !remembered_ || !heldAt(writtenLines_, lines, 0);
    std::size_t firstLine = 0;
    if (run.newList) {
        run.firstNumber = nextListNumber(files, cwd_);
    } else {
        run.firstNumber = listNumber_;
        firstLine = static_cast<std::size_t>(resumeIndex_);
        // The written lines still lead the text, but all lines after them were deleted, so there
        // is nothing to write.
        if (firstLine >= lines.size())
            return run;
        // From the resume point on the list must still begin with the last file's lines, or
        // that file is kept and the run writes into the files after it.
        run.lastFileKept = !heldAt(lastFileLines_, lines, firstLine);
        if (run.lastFileKept && written_.count(listPath(cwd_, listNumber_)))
            ++run.firstNumber;
    }
    for (std::size_t start = firstLine; start < lines.size(); start += kGroupSize) {
        PlannedFile file;
        file.firstLine = start;
        file.lines.assign(lines.begin() + static_cast<std::ptrdiff_t>(start),
                          lines.begin() + static_cast<std::ptrdiff_t>(
                                              std::min(start + kGroupSize, lines.size())));
        // The expected bytes are in the ANSI code page, not the memo's UTF-8. Their size is what
        // the file-size limit is compared with.
        file.bytes = ansiCodePage().encode(joinWithCrLf(file.lines));
        run.files.push_back(std::move(file));
    }
    // Each file takes the first number from its place on whose name nothing lies, or whose file
    // this window wrote and nothing changed since.
    std::int64_t number = run.firstNumber;
    // Numbers rise along the run, but need not be consecutive. If the run starts at 3 and another
    // program's 3.downlist exists, the first file becomes 4 and the second is tried from 5. An
    // entry in `written_` that was touched since counts like a stranger's file.
    for (PlannedFile& file : run.files) {
        while (true) {
            const std::string path = listPath(cwd_, number);
            const auto ours = written_.find(path);
            if ((ours != written_.end() && ours->second) || !files.count(path))
                break;
            ++number;
        }
        file.number = number++;
    }
    return run;
}

void WindowModel::planGenerate(Plan& plan) const {
    const Action& a = plan.action;
    UiStep click;
    click.op = UiStep::Op::ClickGenerate;
    // A first run without any obstacle is needed to know which file names and sizes the fault can
    // be aimed at.
    const Run run = planRun(files_);
    plan.run = run.files;
    plan.newList = run.newList;
    plan.lastFileKept = run.lastFileKept;
    const std::vector<PlannedFile>& files = plan.run;
    if (!files.empty() && a.fault == "folder") {
        // A folder takes the name the file would have: the run passes over it.
        const PlannedFile& target = files[a.faultFile % files.size()];
        const std::string path = listPath(cwd_, target.number);
        const auto found = files_.find(path);
        // The name may belong to a file the run was about to rewrite. It has to be removed before
        // the folder can be made, so the two steps must stay in this order.
        if (found != files_.end() && found->second.type == Entry::Type::File)
            plan.before.push_back(FileStep{FileStep::Op::Remove, path, {}, 0});
        if (found == files_.end() || found->second.type != Entry::Type::Folder)
            plan.before.push_back(FileStep{FileStep::Op::MakeFolder, path, {}, 0});
        if (!a.keepObstacle)
            plan.after.push_back(FileStep{FileStep::Op::Remove, path, {}, 0});
    } else if (!files.empty() && a.fault == "fsize") {
        const std::uint64_t size = files[a.faultFile % files.size()].bytes.size();
        // Puts the limit between 0 and size - 1, so the chosen file never fits. With 100 bytes, a
        // slack of 30 gives 69 and a slack of 250 gives 99 - 50 = 49. An earlier file of the run
        // that is larger than the limit fails first, and the run stops there.
        plan.fileSizeLimit = size - 1 - a.slack % size;
        click.fileSizeLimit = plan.fileSizeLimit;
    }
    // What the run meets once the obstacle is in place: the folder's lists, names it passes over.
    if (!plan.before.empty()) {
        FileTree after = files_;
        for (const FileStep& step : plan.before)
            if (step.op == FileStep::Op::Remove)
                after.erase(step.path);
            else
                after[step.path] = Entry{Entry::Type::Folder, {}, 0};
        const Run met = planRun(after);
        plan.run = met.files;
        plan.newList = met.newList;
        plan.lastFileKept = met.lastFileKept;
        plan.firstNumber = met.firstNumber;
    } else {
        plan.firstNumber = run.firstNumber;
    }
    plan.steps.push_back(click);
}

void WindowModel::planSecondWindow(Plan& plan) const {
    const Action& a = plan.action;
    UiStep step;
    step.op = UiStep::Op::SecondWindow;
    if (a.variant == "import") {
        // The action is copied to reuse its text, with the encoding fixed and damage and failure
        // cleared, so that this import succeeds and the run after it is what gets compared.
        Action file = a;
        file.encoding = "utf8";
        file.damage.clear();
        file.failure.clear();
        const std::string bytes = importFileBytes(file);
        // Beside the folder's lists, so the import leaves the working folder where it is.
        std::string path = cwd_ + "/second-" + std::to_string(a.text.seed % 100) + ".txt";
        while (files_.count(path) && files_.at(path).type != Entry::Type::File)
            path += "~";
        plan.before.push_back(FileStep{FileStep::Op::WriteFile, path, bytes, 0});
        // The expected text comes from decoding the very bytes that are written, so replacements
        // the text itself causes are counted and shown in the notice.
        const ImportedText imported = decodeImportedFile(bytes);
        plan.secondText = imported.text;
        plan.secondReplacements = imported.replacements;
        plan.secondFirstReplaced = imported.firstLine;
        plan.importPath = path;
        step.text = path;
        step.viaImport = true;
    } else {
        step.text = textOf(a.text);
        plan.secondText = toCrLf(step.text);
    }
    // A new list in a window of its own: after the folder's highest list file, every number
    // after it free.
    const std::vector<std::string> lines = splitLines(plan.secondText);
    // The import file is put into a copy of the tree, since numbering must see the folder as the
    // second window finds it, and the model changes only in commit().
    FileTree after = files_;
    for (const FileStep& before : plan.before)
        after[before.path] = Entry{Entry::Type::File, before.bytes, 0};
    std::int64_t number = nextListNumber(after, cwd_);
    for (std::size_t start = 0; start < lines.size(); start += kGroupSize) {
        PlannedFile file;
        file.number = number++;
        file.firstLine = start;
        file.lines.assign(lines.begin() + static_cast<std::ptrdiff_t>(start),
                          lines.begin() + static_cast<std::ptrdiff_t>(
                                              std::min(start + kGroupSize, lines.size())));
        file.bytes = ansiCodePage().encode(joinWithCrLf(file.lines));
        plan.secondRun.push_back(std::move(file));
    }
    plan.steps.push_back(step);
}

// Set to false, not erased: planRun still looks whether the window ever wrote the file at
// `listNumber_`, to move on to the next number when the last file is kept. Paths the window never
// wrote are not added.
void WindowModel::touched(const std::string& path) {
    if (const auto found = written_.find(path); found != written_.end())
        found->second = false;
}

// Steps run in the order given, which a Remove followed by a MakeFolder on one path relies on.
// Ownership is withdrawn first for each of them, whatever the step does.
void WindowModel::applyFileSteps(const std::vector<FileStep>& steps) {
    for (const FileStep& step : steps) {
        touched(step.path);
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

// Brings the model to where the window should be after the plan. The order is fixed: the earlier
// file steps come first because the action reads what they wrote, and the later ones last because
// they remove files the action still needed. The boxes are cleared even for an action that does
// not apply, so old ones are not expected again.
void WindowModel::commit(const Plan& plan) {
    boxes_.clear();
    if (!plan.applicable)
        return;
    applyFileSteps(plan.before);
    switch (plan.action.kind) {
    case Action::Kind::Import:
        commitImport(plan);
        break;
    case Action::Kind::Cancel:
    case Action::Kind::ClearObstacles:
    case Action::Kind::OtherProgram:
        break;
    case Action::Kind::Generate:
        commitGenerate(plan);
        break;
    case Action::Kind::Restart:
        // The question depends on the memo as it is now, so it must be asked before restart()
        // empties it. With "no" the window stays and nothing else changes.
        if (const auto asked = question(true)) {
            boxes_.push_back(ExpectedBox{false, *asked, {}, true});
            if (plan.action.answer == "no")
                break;
        }
        restart();
        break;
    case Action::Kind::SecondWindow:
        commitSecondWindow(plan);
        break;
    case Action::Kind::RemoveDuplicates:
    case Action::Kind::RemoveBlanks:
    case Action::Kind::ExtractLinks:
        // Memo1 alone: the counters, the panels and what the runs wrote stay.
        commitEdit(plan);
        boxes_.push_back(ExpectedBox{false, plan.notice, {}});
        break;
    default:
        commitEdit(plan);
        break;
    }
    applyFileSteps(plan.after);
}

// Keeps the expected history like an editor's two stacks. With `undo_` holding "" and "a" and the
// memo at "b", Undo puts "b" on `redo_` and takes "a" off, and the memo becomes "a". The old text
// is pushed before the assignment at the end replaces it.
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
        // Single keys may be grouped by the window in ways the model does not follow, so all
        // earlier steps are forgotten and the flag is set. The flag stays until an import or a
        // restart empties the history.
        undo_.clear();
        redo_.clear();
        undoUnknown_ = true;
        // Whole steps after the keys are known again.
        undo_ = plan.undoPoints;
    } else if (!plan.undoPoints.empty()) {
        // A new change ends what could be redone. An action without undo points does not come
        // here, so a key that changed nothing keeps the redo steps.
        redo_.clear();
        undo_.insert(undo_.end(), plan.undoPoints.begin(), plan.undoPoints.end());
    }
    memo1_ = plan.memo;
}

// Checks every file before the first member is assigned: each error return leaves memo, counters
// and history untouched, with just the box added. The checks run file by file, so with several bad
// files the first in the order decides which error is expected.
void WindowModel::commitImport(const Plan& plan) {
    if (plan.asked) {
        boxes_.push_back(ExpectedBox{false, *question(false), {}, true});
        if (plan.action.answer == "no")
            return; // everything as it was
    }
    // An error box is matched by pieces it must contain rather than by its whole text.
    const auto error = [&](std::vector<std::string> contains) {
        boxes_.push_back(ExpectedBox{true, {}, std::move(contains)});
    };
    // The files in order, each decoded on its own, one line break after a file whose last line
    // has none; the first that cannot be read leaves everything as it was.
    std::string text;
    std::size_t replacements = 0;
    std::size_t firstLine = 0;
    std::string firstFile;
    for (const std::string& path : plan.importPaths) {
        const auto found = files_.find(path);
        if (found == files_.end())
            return error({namedInBox(absolute(path)), systemWords(SystemError::NoSuchFile)});
        const Entry& entry = found->second;
        if (entry.type == Entry::Type::Folder)
            return error({namedInBox(absolute(path)), systemWords(SystemError::FolderOpened)});
        if (entry.type == Entry::Type::Sparse && entry.size > kBoxCapacity)
            return error({"Text exceeds memo capacity"});
        const ImportedText imported = decodeImportedFile(entry.bytes);
        const std::vector<std::string> lines = splitLines(imported.text);
        // The limit is in bytes, and the line named in the error counts from 1 within its own
        // file, not within the joined text.
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].size() > kLineCapacity)
                return error({"Text exceeds memo capacity", "line " + std::to_string(i + 1)});
        if (!text.empty() && text.back() != '\n')
            text += "\r\n";
        if (replacements == 0 && imported.replacements != 0) {
            firstLine = countLines(text) + imported.firstLine;
            firstFile = absolute(path);
        }
        replacements += imported.replacements;
        text += imported.text;
        if (text.size() > kBoxCapacity)
            return error({"Text exceeds memo capacity"});
    }

    memo1_ = text;
    const std::vector<std::string> lines = splitLines(text);
    panel_ = "共" + std::to_string(lines.size()) + "条";
    // A new list, in the first file's folder: its first line next, in a list file after that
    // folder's highest.
    cwd_ = folderOf(plan.importPath);
    // Must follow the change of `cwd_`, as the number belongs to the new folder. `written_` is
    // kept, so files this window wrote earlier are still known as its own.
    listNumber_ = nextListNumber(files_, cwd_);
    resumeIndex_ = 0;
    remembered_ = false;
    writtenLines_.clear();
    lastFileLines_.clear();
    // From here unwrittenLines() is 0 until the text is changed, so leaving or importing again
    // straight away brings no question.
    importedLines_ = lines;
    undo_.clear();
    redo_.clear();
    undoUnknown_ = false;
    // Loaded all the same; a notice then says where the unreadable places are.
    if (replacements != 0)
        boxes_.push_back(
            ExpectedBox{false, replacedPlacesNotice(firstFile, replacements, firstLine), {}});
}

void WindowModel::commitGenerate(const Plan& plan) {
    // Emptied before anything else, so the lines of an earlier failed file disappear even when
    // this click writes nothing.
    memo2_.clear();
    // Numbered against the folder as the steps before the click left it.
    const Run run = planRun(files_);
    const std::vector<PlannedFile>& files = run.files;
    if (files.empty())
        return; // an empty box, or the resume point past the end: nothing at all
    const std::vector<std::string> lines = splitLines(memo1_);
    const auto linesBefore = [&](std::size_t end) {
        return std::vector<std::string>(lines.begin(),
                                        lines.begin() + static_cast<std::ptrdiff_t>(end));
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        const PlannedFile& file = files[i];
        const std::string path = listPath(cwd_, file.number);
        if (plan.fileSizeLimit && file.bytes.size() > *plan.fileSizeLimit) {
            boxes_.push_back(ExpectedBox{
                true, {}, {namedInBox(absolute(path)), systemWords(SystemError::FileTooLarge)}});
            // Memo2 shows the lines of the file that failed. Files before it in the run are
            // already in the tree and stay there.
            memo2_ = joinWithCrLf(file.lines);
            // Nothing written: the counters and the lines written stay as they were before the
            // click.
            if (i == 0)
                return;
            // The file at the resume point was not written: the next number after the last
            // file written, and none of its lines.
            listNumber_ = files[i - 1].number + 1;
            resumeIndex_ = static_cast<std::int64_t>(file.firstLine);
            writtenLines_ = linesBefore(file.firstLine);
            lastFileLines_.clear();
            remembered_ = true;
            return;
        }
        files_[path] = Entry{Entry::Type::File, file.bytes, 0};
        written_[path] = true;
    }
    // The counters point at the last file itself, not behind it, because it may be partly filled:
    // the next run begins with its first line and writes it again, longer, if lines were added.
    listNumber_ = files.back().number;
    resumeIndex_ = static_cast<std::int64_t>(files.back().firstLine);
    writtenLines_ = linesBefore(files.back().firstLine);
    lastFileLines_ = files.back().lines;
    remembered_ = true;
    boxes_.push_back(ExpectedBox{false, "生成完毕", {}});
}

// Affects the shared folder and the boxes, while this window's memo, counters and remembered lines
// stay as they were. Its next new list will start after the numbers the second window used.
void WindowModel::commitSecondWindow(const Plan& plan) {
    if (plan.secondReplacements != 0)
        boxes_.push_back(
            ExpectedBox{false,
                        replacedPlacesNotice(absolute(plan.importPath), plan.secondReplacements,
                                             plan.secondFirstReplaced),
                        {}});
    for (const PlannedFile& file : plan.secondRun) {
        const std::string path = listPath(cwd_, file.number);
        // Whatever lies under this name now is the other window's, so this one may no longer
        // overwrite it.
        touched(path);
        files_[path] = Entry{Entry::Type::File, file.bytes, 0};
    }
    if (!plan.secondRun.empty())
        boxes_.push_back(ExpectedBox{false, "生成完毕", {}});
}

// Everything the window held in memory goes, while `files_` stays, as the folders outlive the
// window. With `written_` empty, its earlier lists count as foreign and are not overwritten. The
// number 0 is not used for a run: `remembered_` is false, so planRun takes the folder's next
// number.
void WindowModel::restart() {
    memo1_.clear();
    memo2_.clear();
    panel_.clear();
    listNumber_ = 0;
    resumeIndex_ = 0;
    written_.clear();
    remembered_ = false;
    writtenLines_.clear();
    lastFileLines_.clear();
    importedLines_.clear();
    cwd_ = startFolder();
    undo_.clear();
    redo_.clear();
    undoUnknown_ = false;
}

} // namespace model
