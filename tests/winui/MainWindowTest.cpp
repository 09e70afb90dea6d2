// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <vector>

#include "WindowFixture.h"

namespace {

using MainWindow = WindowFixture;

TEST_F(MainWindow, CaptionTabsAndVersion) {
    EXPECT_EQ(textOf(form_->Handle), L"Pelloran1.0.20140820");
    EXPECT_EQ(textOf(form_->Edit_SoftVer), L"1.0.20140820");
    wchar_t caption[64] = {};
    TCITEMW tab{};
    tab.mask = TCIF_TEXT;
    tab.pszText = caption;
    tab.cchTextMax = 64;
    ASSERT_EQ(TabCtrl_GetItemCount(form_->PageControl1), 2);
    TabCtrl_GetItem(form_->PageControl1, 0, &tab);
    EXPECT_STREQ(caption, L"Pelloran");
    TabCtrl_GetItem(form_->PageControl1, 1, &tab);
    EXPECT_STREQ(caption, L"关于");
    EXPECT_EQ(TabCtrl_GetCurSel(form_->PageControl1), 0);
    EXPECT_TRUE(::IsWindowVisible(form_->TabSheet1) || !::IsWindowVisible(form_->Handle));
    EXPECT_FALSE(::GetWindowLongW(form_->TabSheet2, GWL_STYLE) & WS_VISIBLE);
}

TEST_F(MainWindow, FixedSingleBorderWithSystemMenuAndMinimizeOnly) {
    const LONG style = ::GetWindowLongW(form_->Handle, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    RECT client{};
    ::GetClientRect(form_->Handle, &client);
    EXPECT_EQ(client.right, 730);
    EXPECT_EQ(client.bottom, 508);
}

struct PlaceCase {
    int id;
    bool onPage; // on TabSheet1, where GroupBox1 sits at 0, 0
    RECT bounds; // left, top, width, height
    bool shown;
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << "control " << c.id;
}

class Places : public WindowFixture, public testing::WithParamInterface<PlaceCase> {};

TEST_P(Places, AreThoseOfTheForm) {
    const PlaceCase& c = GetParam();
    const HWND parent = c.onPage ? form_->TabSheet1 : form_->Handle;
    const HWND control = ::GetDlgItem(parent, c.id);
    ASSERT_NE(control, nullptr);
    RECT r{};
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(nullptr, c.onPage ? form_->GroupBox1 : form_->Handle,
                      reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, c.bounds.left);
    EXPECT_EQ(r.top, c.bounds.top);
    EXPECT_EQ(r.right - r.left, c.bounds.right);
    EXPECT_EQ(r.bottom - r.top, c.bounds.bottom);
    EXPECT_EQ((::GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0, c.shown);
}

INSTANTIATE_TEST_SUITE_P(Table, Places,
                         testing::Values(PlaceCase{kStatusBar1, false, {0, 489, 730, 19}, true},
                                         PlaceCase{kButton1, false, {631, 458, 75, 25}, true},
                                         PlaceCase{kEditSoftVer, false, {304, 458, 121, 20}, false},
                                         PlaceCase{kButton2, false, {541, 458, 75, 25}, true},
                                         PlaceCase{kPageControl1, false, {0, 0, 730, 452}, true},
                                         PlaceCase{kGroupBox1, true, {0, 0, 722, 421}, true},
                                         PlaceCase{kMemo1, true, {16, 14, 450, 355}, true},
                                         PlaceCase{kButton3, true, {159, 382, 178, 25}, true},
                                         PlaceCase{kMemo2, true, {472, 14, 248, 355}, true},
                                         PlaceCase{kEdit1, true, {432, 375, 121, 20}, false},
                                         PlaceCase{kEdit2, true, {573, 375, 121, 20}, false},
                                         PlaceCase{kButton4, true, {15, 382, 138, 25}, true}));

TEST_F(MainWindow, BoxesScrollBothWaysAndDoNotWrap) {
    for (const HWND memo : {form_->Memo1.handle(), form_->Memo2.handle()}) {
        const LONG style = ::GetWindowLongW(memo, GWL_STYLE);
        EXPECT_TRUE(style & WS_VSCROLL);
        EXPECT_TRUE(style & WS_HSCROLL);
        EXPECT_TRUE(style & ES_MULTILINE);
        EXPECT_TRUE(style & ES_AUTOHSCROLL); // no wrapping
    }
    EXPECT_TRUE(::GetWindowLongW(form_->Edit1, GWL_STYLE) & ES_READONLY);
    EXPECT_TRUE(::GetWindowLongW(form_->Edit2, GWL_STYLE) & ES_READONLY);
    EXPECT_EQ(textOf(form_->Edit1), L"0");
    EXPECT_EQ(textOf(form_->Edit2), L"0");
}

TEST_F(MainWindow, StatusPanelsAre450And300Wide) {
    int edges[4] = {};
    ASSERT_EQ(::SendMessageW(form_->StatusBar1, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(edges)),
              2);
    EXPECT_EQ(edges[0], 450);
    EXPECT_EQ(edges[1] - edges[0], 300);
    EXPECT_EQ(form_->statusPanelText(0), L"");
    EXPECT_FALSE(form_->statusPanelText(1).empty());
}

// The written order, read as the cycle Tab goes round: hidden edits are skipped.
TEST_F(MainWindow, TabGoesRoundTheFormsOrder) {
    ::ShowWindow(form_->Handle, SW_SHOWNOACTIVATE);
    const std::vector<HWND> expected = {
        form_->Button1, form_->Button2,        form_->PageControl1, form_->Memo1.handle(),
        form_->Button3, form_->Memo2.handle(), form_->Button4,      form_->Button1};
    for (std::size_t i = 0; i + 1 < expected.size(); ++i) {
        EXPECT_EQ(::GetNextDlgTabItem(form_->Handle, expected[i], FALSE), expected[i + 1])
            << "after item " << i;
        EXPECT_EQ(::GetNextDlgTabItem(form_->Handle, expected[i + 1], TRUE), expected[i])
            << "before item " << i + 1;
    }
}

TEST_F(MainWindow, OpensCentredOnTheDesktop) {
    form_->Show();
    RECT frame{};
    ::GetWindowRect(form_->Handle, &frame);
    const int screenX = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int screenY = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
    EXPECT_LE(std::abs((frame.left - screenX) -
                       (screenX + ::GetSystemMetrics(SM_CXVIRTUALSCREEN) - frame.right)),
              1);
    EXPECT_LE(std::abs((frame.top - screenY) -
                       (screenY + ::GetSystemMetrics(SM_CYVIRTUALSCREEN) - frame.bottom)),
              1);
}

TEST_F(MainWindow, SecondTabShowsTheMakersAddress) {
    TabCtrl_SetCurSel(form_->PageControl1, 1);
    NMHDR change{form_->PageControl1, static_cast<UINT_PTR>(kPageControl1),
                 static_cast<UINT>(TCN_SELCHANGE)};
    ::SendMessageW(form_->Handle, WM_NOTIFY, kPageControl1, reinterpret_cast<LPARAM>(&change));
    EXPECT_TRUE(::GetWindowLongW(form_->TabSheet2, GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(::GetWindowLongW(form_->TabSheet1, GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(textOf(form_->Label1), L"http://update.example.com/");
}

TEST_F(MainWindow, ExitClosesTheWindow) {
    click(kButton1);
    EXPECT_FALSE(::IsWindow(form_->Handle));
}

struct AddressCase {
    int control;
    std::wstring address;
};

class WebLinks : public WindowFixture, public testing::WithParamInterface<AddressCase> {};

TEST_P(WebLinks, OpenTheirAddressWithTheVersion) {
    click(GetParam().control);
    EXPECT_EQ(opened_, std::vector<std::wstring>{GetParam().address});
    EXPECT_TRUE(boxes_.empty());
}

TEST_P(WebLinks, SayWhenNoBrowserOpens) {
    browserOpens_ = false;
    click(GetParam().control);
    ASSERT_EQ(boxes_.size(), 1U);
    EXPECT_EQ(boxes_[0].kind, MessageKind::Error);
    EXPECT_EQ(boxes_[0].title, L"Pelloran");
    EXPECT_EQ(boxes_[0].text, L"Cannot open the address " + GetParam().address +
                                  L": no web browser could be started.");
}

INSTANTIATE_TEST_SUITE_P(
    Table, WebLinks,
    testing::Values(AddressCase{kButton2, L"http://update.example.com/?qq=Pelloran1.0.20140820"},
                    AddressCase{kLabel2, L"http://blog.example.com/?qq=Pelloran1.0.20140820"}));

} // namespace
