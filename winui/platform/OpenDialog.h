// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include <commdlg.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// The open-file dialog of the form: no filter, no title of its own. It leaves the working
// directory alone; the import moves it, and only once the chosen file has loaded.
class TOpenDialog {
  public:
    // Shows the dialog, starting from `fileName`; the chosen file, or nothing when cancelled.
    using Runner =
        std::function<std::optional<std::wstring>(HWND owner, const std::wstring& fileName)>;
    // Tests put their own in place; returns what it replaced, an empty one restores the dialog.
    static Runner setRunner(Runner runner);

    explicit TOpenDialog(HWND owner) : owner_(owner) {}

    // True when a file was chosen; it is then in FileName.
    bool Execute();

    std::wstring FileName;

    // What the dialog is shown with: its owner, the flags, and `buffer` holding FileName to start
    // from and taking the choice.
    OPENFILENAMEW settings(std::vector<wchar_t>& buffer) const;

  private:
    HWND owner_;
};
