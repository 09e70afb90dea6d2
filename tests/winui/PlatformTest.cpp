// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Application.h"
#include "platform/MessageBoxes.h"
#include "platform/StyleManager.h"
#include "platform/StyleSheet.h"

namespace {

TEST(StyleSheet, ReadsRulesAcrossCommentsSelectorsAndLines) {
    const StyleSheet sheet("/* a { color: #000000; } */\n"
                           "A, B:hover {\n  color: #102030;\n  border: 1px solid #0a0b0c;\n}\n"
                           "A { color: #ffffff; }\n"
                           "C QLabel { padding: 0 3px }\n");
    EXPECT_EQ(sheet.colour("A", "color"), 0xFFFFFFUL); // the later rule wins
    EXPECT_EQ(sheet.colour("B:hover", "color"), 0x302010UL);
    EXPECT_EQ(sheet.colour("A", "border"), 0x0C0B0AUL);
    EXPECT_EQ(sheet.value("C QLabel", "padding"), "0 3px");
    EXPECT_EQ(sheet.colour("C QLabel", "padding"), std::nullopt);
    EXPECT_EQ(sheet.value("a", "color"), std::nullopt);
    EXPECT_EQ(sheet.value("D", "color"), std::nullopt);
}

class Styles : public testing::Test {
  protected:
    Styles() {
        setMessagePresenter(
            [this](MessageKind kind, const std::wstring&, const std::wstring& text) {
                errors_.push_back(kind == MessageKind::Error ? text : L"(notice) " + text);
            });
    }
    ~Styles() override {
        setMessagePresenter(nullptr);
        TStyleManager::useDefaultLook();
    }
    std::vector<std::wstring> errors_;
};

// The palette comes from the same sheet the Linux window applies, built into the program.
TEST_F(Styles, RubyGraphiteIsFoundWithTheSheetsColours) {
    ASSERT_TRUE(TStyleManager::TrySetStyle(L"Ruby Graphite"));
    EXPECT_TRUE(errors_.empty());
    const Palette* palette = TStyleManager::activePalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->window, RGB(0x3a, 0x3d, 0x42));
    EXPECT_EQ(palette->text, RGB(0xe6, 0xe6, 0xe6));
    EXPECT_EQ(palette->textArea, RGB(0x1f, 0x21, 0x24));
    EXPECT_EQ(palette->tabSelectedFace, RGB(0x9b, 0x11, 0x1e));
    EXPECT_EQ(palette->buttonFocusEdge, RGB(0xc2, 0x1e, 0x3a));
    EXPECT_EQ(palette->link, RGB(0xff, 0x6b, 0x86));
}

TEST_F(Styles, MissingStyleSaysSoAndKeepsTheDefaultLook) {
    EXPECT_FALSE(TStyleManager::TrySetStyle(L"Ruby Granite"));
    EXPECT_EQ(errors_, std::vector<std::wstring>{L"Style 'Ruby Granite' not found."});
    EXPECT_EQ(TStyleManager::activePalette(), nullptr);
    EXPECT_FALSE(TStyleManager::TrySetStyle(L"Ruby Granite", false));
    EXPECT_EQ(errors_.size(), 1U);
}

TEST_F(Styles, SheetWithoutAColourCannotBeApplied) {
    EXPECT_TRUE(paletteFrom(StyleSheet("QWidget#Form1 { color: #ffffff; }")) == std::nullopt);
}

std::wstring longPath() {
    std::wstring path = L"C:\\srv";
    while (path.size() < 5000)
        path += L"\\folder-" + std::to_wstring(path.size());
    return path;
}

// The text rule is the form's; here, that the box gets it.
TEST(ErrorBox, ShowsALongPathByItsStartAndEndAndTheReasonWhole) {
    std::vector<std::wstring> shown;
    setMessagePresenter(
        [&](MessageKind, const std::wstring&, const std::wstring& text) { shown.push_back(text); });
    const std::wstring path = longPath();
    ShowErrorBox(L"Cannot open " + path + L": 系统找不到指定的文件");
    setMessagePresenter(nullptr);
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0].substr(0, 20), L"Cannot open C:\\srv\\f");
    EXPECT_NE(shown[0].find(L"…"), std::wstring::npos);
    EXPECT_NE(shown[0].find(path.substr(path.size() - 30) + L": 系统找不到指定的文件."),
              std::wstring::npos);
    EXPECT_LT(shown[0].size(), 200U);
}

// The real box for that error, as Windows lays it out: inside the work area, its OK button too.
TEST(ErrorBox, ForALongPathFitsTheScreen) {
    // A title of its own, by which the box is found among the windows.
    const std::wstring previousTitle = TApplication::title();
    TApplication::setTitle(L"Pelloran long path box");
    std::atomic<bool> found{false};
    const DWORD testThread = ::GetCurrentThreadId();
    RECT box{};
    RECT button{};
    RECT work{};
    std::thread answerer([&] {
        for (int attempt = 0; attempt < 200 && !found; ++attempt) {
            ::Sleep(50);
            const HWND window = ::FindWindowW(L"#32770", TApplication::title().c_str());
            if (!window || !::IsWindowVisible(window))
                continue;
            ::GetWindowRect(window, &box);
            ::GetWindowRect(::GetDlgItem(window, IDOK), &button);
            MONITORINFO monitor{};
            monitor.cbSize = sizeof monitor;
            ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
            work = monitor.rcWork;
            found = true;
            ::PostMessageW(window, WM_COMMAND, IDOK, 0);
        }
        // A box never found would keep the test waiting: its message loop ends on WM_QUIT.
        if (!found)
            ::PostThreadMessageW(testThread, WM_QUIT, 0, 0);
    });
    ShowErrorBox(L"Cannot open " + longPath() + L": 系统找不到指定的文件");
    answerer.join();
    TApplication::setTitle(previousTitle);
    ASSERT_TRUE(found);
    const auto inside = [&](const RECT& r) {
        return r.left >= work.left && r.top >= work.top && r.right <= work.right &&
               r.bottom <= work.bottom;
    };
    EXPECT_TRUE(inside(box)) << box.left << "," << box.top << " " << box.right << "," << box.bottom;
    EXPECT_TRUE(inside(button));
}

struct AnswerCase {
    const char* name;
    bool yes; // the answer the action gives
    // What the user does in the open question, from another thread.
    void (*act)(HWND dialog, HWND focused);
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class RealQuestion : public testing::TestWithParam<AnswerCase> {};

// The real question box: 否 is the default, Escape and the close box answer 否, and only 是 says
// yes.
TEST_P(RealQuestion, AnswersAsTheUserChose) {
    const std::wstring previousTitle = TApplication::title();
    TApplication::setTitle(L"Pelloran question box");
    std::atomic<bool> found{false};
    std::wstring text;
    const DWORD testThread = ::GetCurrentThreadId();
    std::thread user([&] {
        for (int attempt = 0; attempt < 200 && !found; ++attempt) {
            ::Sleep(50);
            const HWND dialog = ::FindWindowW(L"#32770", TApplication::title().c_str());
            GUITHREADINFO thread{};
            thread.cbSize = sizeof thread;
            if (!dialog || !::IsWindowVisible(dialog) || !::GetGUIThreadInfo(testThread, &thread) ||
                thread.hwndFocus == nullptr) {
                continue;
            }
            found = true;
            GetParam().act(dialog, thread.hwndFocus);
        }
        if (!found) {
            ::PostThreadMessageW(testThread, WM_QUIT, 0, 0);
        }
    });
    const bool yes = AskYesNo(L"文本框中有 600 条链接尚未生成下载列表，仍要退出吗？");
    user.join();
    TApplication::setTitle(previousTitle);
    ASSERT_TRUE(found);
    EXPECT_EQ(yes, GetParam().yes);
}

void pressKey(HWND focused, UINT key) {
    ::PostMessageW(focused, WM_KEYDOWN, key, 1);
    ::PostMessageW(focused, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
}

INSTANTIATE_TEST_SUITE_P(
    Table, RealQuestion,
    testing::Values(
        AnswerCase{"EscapeIsNo", false, [](HWND, HWND focused) { pressKey(focused, VK_ESCAPE); }},
        AnswerCase{"EnterOnTheDefaultIsNo", false,
                   [](HWND, HWND focused) { pressKey(focused, VK_RETURN); }},
        AnswerCase{"CloseBoxIsNo", false,
                   [](HWND dialog, HWND) { ::PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        AnswerCase{"YesIsYes", true,
                   [](HWND dialog, HWND) {
                       ::PostMessageW(::GetDlgItem(dialog, IDYES), BM_CLICK, 0, 0);
                   }}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

} // namespace
