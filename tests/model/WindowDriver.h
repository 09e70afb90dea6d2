// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WindowModel.h"

class TForm1;

namespace model {

struct ShownBox {
    bool error = false;
    bool question = false; // asked with 是 and 否
    std::string title;
    std::string text;
};

// What the window shows and the folders hold after an action.
struct Observation {
    std::string memo1;
    std::string memo2;
    std::string panel;
    std::string edit1;
    std::string edit2;
    std::string cwd; // below the root, or the full path when outside it
    std::vector<ShownBox> boxes;
    bool busyCursor = false;
    FileTree files;
    // Beyond what the model compares: the window-behaviour suite's.
    std::string panel1;     // status panel 1 whole: where the lists go, what a run wrote
    std::size_t caret = 0;  // in Memo1, in bytes
    std::size_t anchor = 0; // the selection's other end
    bool canUndo = false;   // Memo1's 撤销 would take something back
};

// The controls the window-behaviour suite works directly, by the names the form gives them.
enum class Control {
    Memo1,
    Memo2,
    Button1, // 退出
    Button2, // 软件更新
    Button3, // 按组(999条)生成下载列表
    Button4, // 导入下载列表
    Label1,  // the maker's address on 关于
    Label2,  // 作者博客
    Label3,  // what the program does
    EditSoftVer,
    Edit1, // hidden: ListNumber
    Edit2, // hidden: ResumeIndex
    GroupBox1,
    Tabs,
};

// What the window needs in the process while drivers come and go: on Linux the application
// object and the offscreen platform, on Windows nothing but the thread's own message queue.
class DriverProcess {
  public:
    DriverProcess(int& argc, char** argv);
    ~DriverProcess();
    DriverProcess(const DriverProcess&) = delete;
    DriverProcess& operator=(const DriverProcess&) = delete;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// Why this window cannot do the action as a user would, or nothing when it can.
std::optional<std::string> leftOut(const Action& action);

// The real TForm1 (the Qt window offscreen on Linux, the Win32 window on Windows), worked as a
// user works it: keys and the clipboard in Memo1, clicks on the buttons, the open dialog answered
// through its seam, message boxes captured instead of shown.
class WindowDriver {
  public:
    // `root` holds the session's folders; the window starts in the first of them.
    explicit WindowDriver(std::string root);
    ~WindowDriver();
    WindowDriver(const WindowDriver&) = delete;
    WindowDriver& operator=(const WindowDriver&) = delete;

    // Does the plan's steps. Returns what went wrong on the way, such as the caret not where
    // the keys must have put it; empty when nothing did.
    std::vector<std::string> perform(const Plan& plan);
    Observation observe();

    // What the window-behaviour suite asks beyond a session's steps; a path is below the root.
    // Puts the text in Memo1 as one edit, as a program would.
    void setMemo1(const std::string& utf8);
    // The open dialog's next answers: the file chosen, or nothing for Cancel.
    void chooseInDialog(std::optional<std::string> path);
    // How the questions are answered from now on: 是, or 否.
    void answerQuestions(bool yes);
    // Whether the web browser can be started; the addresses it was asked to open.
    void letBrowserOpen(bool opens) { browserOpens_ = opens; }
    const std::vector<std::string>& openedAddresses() const { return opened_; }
    int dialogRuns() const { return dialogRuns_; }
    // A click as the user gives it, on a button or a label.
    void click(Control control);
    // The title bar's close box (and Alt+F4, which comes the same way).
    void closeBox();
    bool isOpen() const;
    // The focus put on a control as a click puts it, keys on the control that has it.
    void focus(Control control);
    std::optional<Control> focused() const;
    // Keys by name on the focused control: "tab", "ctrl-shift-tab", "ctrl-pgdn", "return", ...
    void press(const std::string& keys);
    // The page chosen from the tabs, and the page shown: -1 where the tabs and the pages differ.
    void openPage(int index);
    int pageShown() const;
    std::vector<std::string> pageCaptions() const;
    // The caption of the window or of a control, in UTF-8.
    std::string windowCaption() const;
    std::string text(Control control) const;
    // The boxes shown since the last perform, questions among them.
    const std::vector<ShownBox>& boxes() const { return boxes_; }
    void forgetBoxes() { boxes_.clear(); }

  private:
    void openWindow();
    void applyFileSteps(const std::vector<FileStep>& steps);
    std::optional<std::string> doStep(const UiStep& step);
    // Lets the window run what its loop would run between two inputs.
    void settle();
    std::optional<std::string> moveCaret(const UiStep& step);
    std::optional<std::string> dropFile(const UiStep& step);
    // A second window on the working folder: given its list, generated, closed.
    std::optional<std::string> secondWindow(const UiStep& step);
    std::string absolute(const std::string& path) const { return root_ + "/" + path; }

    struct CachedFile {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modified = 0;
        std::int64_t changed = 0;
        std::string bytes;
    };

    std::string root_;
    std::unique_ptr<TForm1> form_;
    std::vector<ShownBox> boxes_;
    std::optional<std::string> dialogAnswer_;
    bool answerNo_ = false;    // how the next question is answered
    bool questionsYes_ = true; // the suite's answer where no step gives one
    bool browserOpens_ = true;
    std::vector<std::string> opened_;
    int dialogRuns_ = 0;
    std::map<std::string, CachedFile> readCache_;
    unsigned actionsDone_ = 0;
};

} // namespace model
