// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Status panel 1 says where the lists go: the folder, then the files a run wrote there, elided in
// the middle to fit at any scale, whole in its tip; a click on it opens the folder.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "WindowFixture.h"
#include "batching/FileIo.h"
#include "batching/WideText.h"

namespace {

using batching::toUtf8;
using batching::toWide;
using testing_support::writeBytes;

std::string links(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += "http://dl.example.com/" + std::to_string(i) + ".zip\r\n";
    }
    return text;
}

constexpr int kOutputPanel = 1;

class OutputPanel : public WindowFixture {
  protected:
    OutputPanel() {
        std::filesystem::create_directory(testing_support::pathOf(longFolder_));
        writeBytes(longFolder_ + "\\list.txt", links(1500));
    }

    // The panel as far as it shows: the form's reaches past the bar's right edge.
    RECT panel() const {
        RECT part{};
        ::SendMessageW(form_->StatusBar1, SB_GETRECT, kOutputPanel,
                       reinterpret_cast<LPARAM>(&part));
        RECT bar{};
        ::GetClientRect(form_->StatusBar1, &bar);
        part.right = std::min(part.right, bar.right);
        return part;
    }

    int widthInTheBarsFont(const std::wstring& text) const {
        const HDC dc = ::GetDC(form_->StatusBar1);
        const HGDIOBJ old = ::SelectObject(
            dc, reinterpret_cast<HFONT>(::SendMessageW(form_->StatusBar1, WM_GETFONT, 0, 0)));
        SIZE extent{};
        ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        ::SelectObject(dc, old);
        ::ReleaseDC(form_->StatusBar1, dc);
        return extent.cx;
    }

    TTTOOLINFOW tool(wchar_t* text) const {
        TTTOOLINFOW info{};
        info.cbSize = TTTOOLINFOW_V2_SIZE;
        info.hwnd = form_->StatusBar1;
        info.uId = kOutputPanel;
        info.lpszText = text;
        return info;
    }

    std::wstring tipText() const {
        std::vector<wchar_t> text(4096, L'\0');
        TTTOOLINFOW info = tool(text.data());
        ::SendMessageW(form_->PanelTip, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&info));
        return text.data();
    }

    // The panel shows the text whole where it fits, else its start and end around "…", within
    // the panel; the tip, over the whole panel, shows it whole.
    void expectShown(const std::wstring& whole) {
        EXPECT_EQ(form_->outputPanelText(), whole);
        EXPECT_EQ(tipText(), whole);
        const std::wstring shown = form_->statusPanelText(kOutputPanel);
        const RECT part = panel();
        EXPECT_LE(widthInTheBarsFont(shown), part.right - part.left) << toUtf8(shown);
        if (shown != whole) {
            const std::size_t cut = shown.find(L'…');
            ASSERT_NE(cut, std::wstring::npos) << toUtf8(shown);
            EXPECT_EQ(whole.rfind(shown.substr(0, cut), 0), 0U) << toUtf8(shown);
            const std::wstring end = shown.substr(cut + 1);
            EXPECT_EQ(whole.compare(whole.size() - end.size(), end.size(), end), 0)
                << toUtf8(shown);
            EXPECT_GT(cut, 3U) << "nothing of the start is left: " << toUtf8(shown);
        }
        // The tool's record comes with its text.
        std::vector<wchar_t> text(4096, L'\0');
        TTTOOLINFOW info = tool(text.data());
        ASSERT_TRUE(
            ::SendMessageW(form_->PanelTip, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)));
        EXPECT_TRUE(::EqualRect(&info.rect, &part));
    }

    void clickPanel(int part) {
        RECT r{};
        ::SendMessageW(form_->StatusBar1, SB_GETRECT, static_cast<WPARAM>(part),
                       reinterpret_cast<LPARAM>(&r));
        const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        ::SendMessageW(form_->StatusBar1, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageW(form_->StatusBar1, WM_LBUTTONUP, 0, at);
    }

    // A folder whose name is longer than the panel.
    const std::string longFolder_ = folder_.file("一个名字很长很长的下载文件夹 with a long name");
};

TEST_F(OutputPanel, SaysWhereTheListsGoThenWhatARunWroteThere) {
    expectShown(toWide("保存到 " + folder_.path()));
    setMemo1(links(2500));
    click(kButton3);
    expectShown(toWide("已生成 0–2.downlist\u3000" + folder_.path()));
    // The list completed, and one more file.
    setMemo1(links(3100));
    click(kButton3);
    expectShown(toWide("已生成 2–3.downlist\u3000" + folder_.path()));
}

TEST_F(OutputPanel, FollowsAnImportToItsFolderElidedInTheMiddle) {
    setMemo1(links(5));
    click(kButton3);
    chooseFile(toWide(longFolder_ + "\\list.txt"));
    click(kButton4);
    const std::wstring whole = toWide("保存到 " + longFolder_);
    expectShown(whole);
    EXPECT_NE(form_->statusPanelText(kOutputPanel), whole);
    click(kButton3);
    expectShown(toWide("已生成 0–1.downlist\u3000" + longFolder_));
}

// At another scale the panel is wider and its font larger: the text is elided again to fit.
TEST_F(OutputPanel, IsElidedAgainAtANewScale) {
    chooseFile(toWide(longFolder_ + "\\list.txt"));
    click(kButton4);
    const std::wstring at96 = form_->statusPanelText(kOutputPanel);
    for (const UINT dpi : {144U, 192U, 96U}) {
        RECT suggested{0, 0, 100, 100};
        ::SendMessageW(form_->Handle, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                       reinterpret_cast<LPARAM>(&suggested));
        expectShown(toWide("保存到 " + longFolder_));
    }
    EXPECT_EQ(form_->statusPanelText(kOutputPanel), at96);
}

// The folder, with the last file the run wrote selected once there is one; panel 0 opens nothing.
TEST_F(OutputPanel, ClickOpensTheFolderInTheFileManager) {
    clickPanel(0);
    EXPECT_TRUE(openedFolders_.empty());
    clickPanel(kOutputPanel);
    ASSERT_EQ(openedFolders_.size(), 1U);
    EXPECT_EQ(openedFolders_[0], std::make_pair(toWide(folder_.path()), std::wstring()));
    setMemo1(links(2500));
    click(kButton3);
    clickPanel(kOutputPanel);
    ASSERT_EQ(openedFolders_.size(), 2U);
    EXPECT_EQ(openedFolders_[1],
              std::make_pair(toWide(folder_.path()), toWide(batching::fullPath("2.downlist"))));
    EXPECT_EQ(boxes_.size(), 1U); // 生成完毕 only
}

TEST_F(OutputPanel, SaysWhenNoFileManagerOpens) {
    fileManagerOpens_ = false;
    clickPanel(kOutputPanel);
    ASSERT_EQ(boxes_.size(), 1U);
    EXPECT_EQ(boxes_[0].kind, MessageKind::Error);
    EXPECT_NE(boxes_[0].text.find(toWide(folder_.path())), std::wstring::npos)
        << toUtf8(boxes_[0].text);
    EXPECT_TRUE(::IsWindow(form_->Handle));
}

} // namespace
