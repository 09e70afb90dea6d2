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
    bool answerNo_ = false; // how the next question is answered
    std::map<std::string, CachedFile> readCache_;
    unsigned actionsDone_ = 0;
};

} // namespace model
