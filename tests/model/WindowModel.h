// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Action.h"

namespace model {

// An entry of the session's folders, by its path below the session's root.
struct Entry {
    enum class Type { File, Folder, Sparse };
    Type type = Type::File;
    std::string bytes;      // a file's content
    std::uint64_t size = 0; // a sparse file's size; it is never read whole
    bool operator==(const Entry&) const = default;
};
using FileTree = std::map<std::string, Entry>;

// A message box the action must show.
struct ExpectedBox {
    bool error = false;
    std::string text;                  // the notice's or the question's exact text
    std::vector<std::string> contains; // what an error must name: the file, the reason
    bool question = false;             // a question with 是 and 否
};

// A change to the folders the test makes around an action, as the user would.
struct FileStep {
    enum class Op { WriteFile, MakeFolder, MakeSparse, Remove };
    Op op = Op::WriteFile;
    std::string path; // below the root
    std::string bytes;
    std::uint64_t size = 0;
};

// One thing done to the window, with where the caret must then be.
struct UiStep {
    enum class Op {
        CaretToLineStart,
        CaretToLineEnd,
        CaretToEnd,
        ExtendToLineStart,
        ExtendToLineEnd,
        ExtendToEnd,
        SetClipboard,
        Key,
        Type,
        InputMethod,
        ClickGenerate,
        ClickImport,
        Restart,
        SecondWindow,
    };
    Op op = Op::Key;
    std::size_t line = 0;
    std::size_t caret = 0;              // the caret's byte position after a caret or extend step
    std::size_t anchor = 0;             // the selection's other end
    std::string text;                   // clipboard text, typed text, a key's name, the chosen file
    bool cancel = false;                // the dialog is cancelled
    std::string dropOn;                 // the file is dropped on Memo1, Memo2 or the window instead
    std::vector<std::string> moreFiles; // dropped with it, after it
    bool answerNo = false;              // a question asked on the way is answered 否
    bool viaImport = false; // SecondWindow: `text` is the file its list is imported from,
                            // else the text pasted into it
    std::optional<std::uint64_t> fileSizeLimit;
    // Key: the key opens Memo1's menu ("menu", "shift-f10"), and this item of it is chosen.
    std::string menuItem;
};

// A step with its text (a key's name, the clipboard's or the typed text), the rest as it starts.
inline UiStep uiStep(UiStep::Op op, std::string text = {}) {
    UiStep step;
    step.op = op;
    step.text = std::move(text);
    return step;
}

// The key of that name pressed.
inline UiStep keyStep(const std::string& name) {
    return uiStep(UiStep::Op::Key, name);
}

// One list file a run is to write.
struct PlannedFile {
    std::int64_t number = 0;
    std::size_t firstLine = 0;
    std::vector<std::string> lines;
    std::string bytes;
};

// An action made concrete for the current state: what to do, and what it must do to Memo1.
struct Plan {
    Action action;
    bool applicable = true; // false: nothing to do in this state (delete in an empty box)
    std::vector<FileStep> before;
    std::vector<UiStep> steps;
    std::vector<FileStep> after;

    // Edits: Memo1's text afterwards, and the texts before each step Ctrl+Z takes back whole.
    std::string memo;
    std::vector<std::string> undoPoints;
    // Single keys: how the box joins them into undo steps is its own affair. The undo points
    // then are only those of the whole steps after them.
    bool unknownUndo = false;
    // A command of Memo1's menu: the notice it shows.
    std::string notice;

    std::string importPath;               // below the root
    std::vector<std::string> importPaths; // all the files imported together, importPath first
    bool asked = false;                   // the question about lines no file holds comes first

    // SecondWindow: the list it is given, and the files its run is to write.
    std::string secondText;
    std::size_t secondReplacements = 0;
    std::size_t secondFirstReplaced = 0;
    std::vector<PlannedFile> secondRun;

    // Generate: the files the run is to write, in order, and the fault.
    std::vector<PlannedFile> run;
    bool newList = false;
    bool lastFileKept = false; // the last file's lines were changed: it stays, the run follows it
    std::int64_t firstNumber = 0; // where the run starts numbering
    std::optional<std::uint64_t> fileSizeLimit;
};

// What the window must show and the folders must hold, kept by the plain rules of the program
// and nothing of its code: the line rule, the 999-line groups, the counters as Edit1 and Edit2
// hold them, the lines written before the resume point and in the last file, the list last
// imported, the working folder, the list files' bytes, which of them this window wrote and left
// unchanged (only those it may write over; a new list numbers after the folder's highest), the
// question before lines no file holds are thrown away, and what a failed import or run must
// leave as it was.
class WindowModel {
  public:
    // `root` is the session's folder, as error messages name paths.
    explicit WindowModel(std::string root);

    static const std::vector<std::string>& folders();
    static const std::string& startFolder();

    Plan plan(const Action& action) const;
    // The action has been done: the state it must leave. The plan's file steps are applied too.
    void commit(const Plan& plan);

    // The state the window must show.
    const std::string& memo1() const { return memo1_; }
    const std::string& memo2() const { return memo2_; }
    const std::string& panel() const { return panel_; }
    std::int64_t listNumber() const { return listNumber_; }
    std::int64_t resumeIndex() const { return resumeIndex_; }
    const std::string& cwd() const { return cwd_; }
    const FileTree& files() const { return files_; }
    const std::vector<ExpectedBox>& boxes() const { return boxes_; }
    std::size_t lineCount() const;
    // Lines of Memo1 that no file holds: those after the longest start of it that the last
    // import or this window's runs put in files.
    std::size_t unwrittenLines() const;
    bool canUndo() const { return !undo_.empty() || !undoUnknown_; }
    // A path below the root as the program names it.
    std::string absolute(const std::string& path) const;

  private:
    struct Run {
        std::vector<PlannedFile> files; // numbered from the first number; commit finds theirs
        std::int64_t firstNumber = 0;
        bool newList = false;
        bool lastFileKept = false;
    };
    Run planRun(const FileTree& files) const;
    // The number a new list starts at in the folder: one after its highest list file.
    static std::int64_t nextListNumber(const FileTree& files, const std::string& folder);
    void planSecondWindow(Plan& plan) const;
    void commitSecondWindow(const Plan& plan);
    // The question, when lines no file holds would be lost; nothing when none would.
    std::optional<std::string> question(bool exiting) const;
    void planEdit(Plan& plan) const;
    void planImport(Plan& plan) const;
    void planGenerate(Plan& plan) const;
    void applyFileSteps(const std::vector<FileStep>& steps);
    void commitEdit(const Plan& plan);
    void commitImport(const Plan& plan);
    void commitGenerate(const Plan& plan);
    void restart();
    // A step of the user's or another window's changed the entry at the path: if this window
    // wrote a list file there, that file is no longer the one it wrote.
    void touched(const std::string& path);

    std::string root_;
    FileTree files_;
    std::string memo1_;
    std::string memo2_;
    std::string panel_;
    std::int64_t listNumber_ = 0;
    std::int64_t resumeIndex_ = 0;
    // The list files this window wrote, by path: true while still as it wrote them.
    std::map<std::string, bool> written_;
    bool remembered_ = false;                // a run wrote lines of the current list
    std::vector<std::string> writtenLines_;  // the lines before the resume point at the last run
    std::vector<std::string> lastFileLines_; // the lines the last file written holds
    std::vector<std::string> importedLines_; // the list last imported
    std::string cwd_;
    std::vector<std::string> undo_;
    std::vector<std::string> redo_;
    bool undoUnknown_ = false; // below undo_ lie steps the model cannot take back
    std::vector<ExpectedBox> boxes_;
};

} // namespace model
