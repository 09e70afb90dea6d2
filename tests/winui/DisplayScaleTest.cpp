// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window moved to a monitor of another display scale, as Windows tells it with WM_DPICHANGED:
// the form laid out again at the scale, in fonts made for it, nothing clipped.
#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <Scintilla.h>

#include "FormNames.h"
#include "WindowFixture.h"
#include "batching/WideText.h"

namespace {

class AnyScale : public WindowFixture {
  protected:
    // Tells the window it now shows at the scale, at a place of Windows' choosing.
    void moveToScale(int dpi) {
        RECT frame{};
        ::GetWindowRect(form_->Handle, &frame);
        suggested_ =
            RECT{frame.left + 40, frame.top + 30, frame.left + 40 + 100, frame.top + 30 + 80};
        ::SendMessageW(form_->Handle, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                       reinterpret_cast<LPARAM>(&suggested_));
    }

    RECT suggested_{};
};

// A move to the scale of the parameter, from another: a window made at that scale first goes to
// 100 %.
class DisplayScale : public AnyScale, public testing::WithParamInterface<int> {
  protected:
    DisplayScale() {
        if (form_->dotsPerInch() == static_cast<UINT>(GetParam())) {
            moveToScale(kDesignDpi);
        }
    }
};

// The control's rectangle in the window its place is measured in.
RECT placeOf(const TForm1& form, const ControlLayout& c) {
    RECT r{};
    ::GetWindowRect(controlOf(form, c), &r);
    ::MapWindowPoints(nullptr, parentWindow(form, c.parent), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::wstring captionOf(HWND control) {
    wchar_t text[256] = {};
    return std::wstring(text, static_cast<std::size_t>(::GetWindowTextW(control, text, 256)));
}

// The size of the text in the control's own font.
SIZE extentIn(HWND control, const std::wstring& text) {
    const HDC dc = ::GetDC(control);
    const HGDIOBJ old =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    ::SelectObject(dc, old);
    ::ReleaseDC(control, dc);
    return extent;
}

TEST_P(DisplayScale, EveryControlAtTheFormsPlaceScaled) {
    const int dpi = GetParam();
    moveToScale(dpi);
    EXPECT_EQ(form_->dotsPerInch(), static_cast<UINT>(dpi));
    RECT frame{};
    ::GetWindowRect(form_->Handle, &frame);
    EXPECT_EQ(frame.left, suggested_.left);
    EXPECT_EQ(frame.top, suggested_.top);
    RECT client{};
    ::GetClientRect(form_->Handle, &client);
    EXPECT_EQ(client.right, scaled(kClientWidth, dpi));
    EXPECT_EQ(client.bottom, scaled(kClientHeight, dpi));
    for (const ControlLayout& c : kFormControls) {
        SCOPED_TRACE(c.name);
        const Bounds b = scaled(c.bounds, dpi);
        const RECT r = placeOf(*form_, c);
        EXPECT_LE(std::abs(r.left - b.left), 1);
        EXPECT_LE(std::abs(r.top - b.top), 1);
        if (c.traits & kGrowsToFit) {
            EXPECT_GE(r.right - r.left, b.width - 1);
            EXPECT_GE(r.bottom - r.top, b.height - 1);
        } else {
            EXPECT_LE(std::abs(r.right - r.left - b.width), 1);
            EXPECT_LE(std::abs(r.bottom - r.top - b.height), 1);
        }
    }
    // The pages fill the tab control's page area, at the page's size scaled.
    for (HWND page : {form_->TabSheet1, form_->TabSheet2}) {
        RECT r{};
        ::GetWindowRect(page, &r);
        EXPECT_EQ(r.right - r.left, scaled(kTabSheetWidth, dpi));
        EXPECT_EQ(r.bottom - r.top, scaled(kTabSheetHeight, dpi));
        RECT tabs{};
        ::GetWindowRect(form_->PageControl1, &tabs);
        EXPECT_GT(r.top, tabs.top); // under the tabs
        EXPECT_LE(r.bottom, tabs.bottom);
    }
    // The status bar's panel edges.
    int edges[2] = {};
    ASSERT_EQ(::SendMessageW(form_->StatusBar1, SB_GETPARTS, 2, reinterpret_cast<LPARAM>(edges)),
              2);
    EXPECT_EQ(edges[0], scaled(450, dpi));
    EXPECT_EQ(edges[1], scaled(750, dpi));
}

// Each control gets a font made for the scale; the ones it replaced are freed.
TEST_P(DisplayScale, FontsMadeForTheScaleAndTheOldOnesFreed) {
    const int dpi = GetParam();
    std::vector<HGDIOBJ> before;
    for (const ControlLayout& c : kFormControls) {
        before.push_back(
            reinterpret_cast<HGDIOBJ>(::SendMessageW(controlOf(*form_, c), WM_GETFONT, 0, 0)));
    }
    moveToScale(dpi);
    for (const ControlLayout& c : kFormControls) {
        SCOPED_TRACE(c.name);
        const LOGFONTW logFont = fontOf(controlOf(*form_, c));
        EXPECT_EQ(logFont.lfHeight, -scaled(c.fontHeight, dpi));
        EXPECT_STREQ(logFont.lfFaceName, L"宋体");
    }
    for (HGDIOBJ old : before) {
        LOGFONTW gone{};
        EXPECT_EQ(::GetObjectW(old, sizeof gone, &gone), 0) << "a replaced font is still there";
    }
}

// No caption is cut: each button's, label's and tab's text fits its control at every scale.
TEST_F(AnyScale, NoCaptionClipped) {
    for (const int dpi : {static_cast<int>(form_->dotsPerInch()), 120, 144, 192}) {
        SCOPED_TRACE(dpi);
        moveToScale(dpi);
        for (HWND control : {form_->Button1, form_->Button2, form_->Button3, form_->Button4,
                             form_->Label1, form_->Label2, form_->Label3}) {
            const std::wstring caption = captionOf(control);
            SCOPED_TRACE(batching::toUtf8(caption));
            const SIZE extent = extentIn(control, caption);
            RECT client{};
            ::GetClientRect(control, &client);
            EXPECT_LE(extent.cx, client.right);
            EXPECT_LE(extent.cy, client.bottom);
        }
        for (int tab = 0; tab < TabCtrl_GetItemCount(form_->PageControl1); ++tab) {
            wchar_t caption[64] = {};
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = caption;
            item.cchTextMax = 64;
            TabCtrl_GetItem(form_->PageControl1, tab, &item);
            SCOPED_TRACE(batching::toUtf8(caption));
            RECT r{};
            TabCtrl_GetItemRect(form_->PageControl1, tab, &r);
            const SIZE extent = extentIn(form_->PageControl1, caption);
            EXPECT_LE(extent.cx, r.right - r.left);
            EXPECT_LE(extent.cy, r.bottom - r.top);
        }
    }
}

// Back at 100 % after a larger scale the form is as designed again: a label grown to its caption
// at the larger font does not keep that size.
TEST_P(DisplayScale, BackToTheDesignAtTheFirstScale) {
    const auto first = static_cast<int>(form_->dotsPerInch());
    std::vector<RECT> designed;
    for (const ControlLayout& c : kFormControls) {
        designed.push_back(placeOf(*form_, c));
    }
    moveToScale(GetParam());
    moveToScale(first);
    RECT client{};
    ::GetClientRect(form_->Handle, &client);
    EXPECT_EQ(client.right, scaled(kClientWidth, first));
    EXPECT_EQ(client.bottom, scaled(kClientHeight, first));
    for (std::size_t i = 0; i < std::size(kFormControls); ++i) {
        SCOPED_TRACE(kFormControls[i].name);
        const RECT r = placeOf(*form_, kFormControls[i]);
        EXPECT_TRUE(::EqualRect(&r, &designed[i]));
    }
}

// Scintilla's boxes draw their text in the form's font at the scale's pixels: it takes a size in
// points and scales it by the display's scale itself. Their caret and margins grow with it.
TEST_P(DisplayScale, ScintillaTextCaretAndMarginsFollowTheScale) {
    reportScreenReader(false);
    form_.reset();
    form_ = std::make_unique<TForm1>(::GetModuleHandleW(nullptr));
    ASSERT_EQ(form_->Memo1.kind(), MemoBox::Kind::Scintilla);
    const int dpi = GetParam();
    if (form_->dotsPerInch() == static_cast<UINT>(dpi)) {
        moveToScale(kDesignDpi);
    }
    moveToScale(dpi);
    for (const MemoBox* box : {&form_->Memo1, &form_->Memo2}) {
        // The height of a line of text in the font the box was given, as GDI draws it.
        const HDC dc = ::GetDC(box->handle());
        const HGDIOBJ old = ::SelectObject(
            dc, reinterpret_cast<HFONT>(::SendMessageW(box->handle(), WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics{};
        ::GetTextMetricsW(dc, &metrics);
        ::SelectObject(dc, old);
        ::ReleaseDC(box->handle(), dc);
        EXPECT_NEAR(box->call(SCI_TEXTHEIGHT, 0), metrics.tmHeight, 2)
            << "in a font of " << -fontOf(box->handle()).lfHeight << " pixels";
        EXPECT_EQ(box->call(SCI_GETCARETWIDTH), scaled(1, dpi));
        EXPECT_EQ(box->call(SCI_GETMARGINLEFT), scaled(2, dpi));
        EXPECT_EQ(box->call(SCI_GETMARGINRIGHT), scaled(2, dpi));
    }
}

INSTANTIATE_TEST_SUITE_P(Dpi, DisplayScale, testing::Values(120, 144, 192),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param);
                         });

} // namespace
