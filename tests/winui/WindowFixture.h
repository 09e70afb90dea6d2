// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "FormNames.h"
#include "TempDirectory.h"
#include "Unit1.h"
#include "WindowsKeys.h"
#include "platform/MessageBoxes.h"
#include "platform/OpenDialog.h"
#include "platform/Shell.h"

// A form in a fresh working directory, with the desktop's calls replaced: the boxes it shows,
// the addresses it opens and the file the open dialog hands back are recorded or given here.
class WindowFixture : public testing::Test {
  protected:
    struct Box {
        MessageKind kind;
        std::wstring title;
        std::wstring text;
    };

    // The boxes of the kind Windows asks for, or of the given kind (a screen reader is reported
    // running for the edit, and not for Scintilla, until the fixture ends).
    explicit WindowFixture(std::optional<MemoBox::Kind> boxKind = std::nullopt);
    ~WindowFixture() override;
    // Reports a screen reader running, or not, from now on.
    static void reportScreenReader(bool running);

    // Clicks a control as the window's own message handling receives the click.
    void click(int controlId);
    // The open dialog hands back this file at the next click of 导入下载列表; nothing cancels.
    void chooseFile(std::optional<std::wstring> file);
    void setMemo1(const std::string& utf8);
    std::wstring textOf(HWND window) const;
    std::string counters() const; // "ListNumber/ResumeIndex"
    std::string workingDirectory() const;

    testing_support::TempDirectory folder_;
    testing_support::WorkingDirectory inside_;
    std::unique_ptr<TForm1> form_;
    std::vector<Box> boxes_;
    std::vector<std::wstring> opened_;
    bool browserOpens_ = true;
    // The questions asked, in their boxes, answered with answer_ (是 when true).
    std::vector<Box> questions_;
    bool answer_ = true;
    // The folders a click opened in the file manager: the folder, and the file to select.
    std::vector<std::pair<std::wstring, std::wstring>> openedFolders_;
    bool fileManagerOpens_ = true;
    std::optional<std::wstring> chosen_;
};

// The fixture over both kinds of box: the tests of a suite derived from it run once for each.
class EitherKindOfBox : public WindowFixture, public testing::WithParamInterface<MemoBox::Kind> {
  protected:
    EitherKindOfBox() : WindowFixture(GetParam()) {}
};

using testing_support::pressOnFocused;

// The window a control's place is measured in: the form's client area or a tab page's.
HWND parentWindow(const TForm1& form, Parent parent);
HWND controlOf(const TForm1& form, const ControlLayout& c);
// The font a control was given; a failure where it has none.
LOGFONTW fontOf(HWND control);

std::string kindName(const testing::TestParamInfo<MemoBox::Kind>& info);
void PrintTo(MemoBox::Kind kind, std::ostream* os);

#define INSTANTIATE_FOR_EITHER_KIND_OF_BOX(suite)                                                  \
    INSTANTIATE_TEST_SUITE_P(Kinds, suite,                                                         \
                             testing::Values(MemoBox::Kind::Scintilla, MemoBox::Kind::SystemEdit), \
                             kindName)
