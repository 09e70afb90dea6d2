// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>

#include "BuildConfig.h"

// The form as designed: each control's identifier, the window it sits on, its place at 96 dpi, its
// font and its caption. Both windows, their tests and the probe that reads the running program
// take them from here, so the form is written down once.
namespace form {

// Control identifiers; none is IDOK or IDCANCEL, which the dialog keys send.
enum ControlId : int {
    kButton1 = 101,
    kButton2,
    kButton3,
    kButton4,
    kMemo1 = 111,
    kMemo2,
    kEditSoftVer = 121,
    kEdit1,
    kEdit2,
    kLabel1 = 131,
    kLabel2,
    kLabel3,
    kPageControl1 = 141,
    kStatusBar1 = 151,
    kGroupBox1 = 161,
    kTabSheet1 = 171,
    kTabSheet2,
};

// The form's font, 宋体, in pixels: the form's own and the maker's address on the 关于 tab.
inline constexpr int kFormFontHeight = 12;
inline constexpr int kAddressFontHeight = 19;

// The form's client area.
inline constexpr int kClientWidth = 730;
inline constexpr int kClientHeight = 508;
// A tab page fills the tab control's page area, as large as the group box on it.
inline constexpr int kTabSheetWidth = 722;
inline constexpr int kTabSheetHeight = 421;

// The window a control's place is measured in: the form's client area or a tab page's.
enum class Parent { Form, TabSheet1, TabSheet2 };

// Left, top, width and height.
struct Bounds {
    int left;
    int top;
    int width;
    int height;
};

// What sets a control apart from a plain one, shown at its place in the form's font.
enum Trait : unsigned {
    kPlain = 0,
    kHidden = 1,     // not shown; it still holds its text
    kGrowsToFit = 2, // a label grows to its caption in the font the system puts for 宋体
    kStyledLink = 4, // underlined while the style is on
    kLinkLabel = kGrowsToFit | kStyledLink,
};

struct ControlLayout {
    ControlId id;
    const char* name; // as the form names it
    Parent parent;
    Bounds bounds;
    int fontHeight;
    unsigned traits;
    const char* caption; // UTF-8
};

// The captions of the tab pages' tabs.
inline constexpr const char* kTabSheet1Caption = "TabSheet1";
inline constexpr const char* kTabSheet2Caption = "关于";

// In the order the window makes them. The tab pages are placed by the tab control, not here.
inline constexpr ControlLayout kFormControls[] = {
    {kStatusBar1, "StatusBar1", Parent::Form, {0, 489, 730, 19}, kFormFontHeight, kPlain, ""},
    {kButton1, "Button1", Parent::Form, {631, 458, 75, 25}, kFormFontHeight, kPlain, "退出"},
    {kEditSoftVer,
     "Edit_SoftVer",
     Parent::Form,
     {304, 458, 121, 20},
     kFormFontHeight,
     kHidden,
     PELLORAN_VERSION_TEXT},
    {kButton2, "Button2", Parent::Form, {541, 458, 75, 25}, kFormFontHeight, kPlain, "软件更新"},
    {kPageControl1, "PageControl1", Parent::Form, {0, 0, 730, 452}, kFormFontHeight, kPlain, ""},
    {kMemo1, "Memo1", Parent::TabSheet1, {16, 14, 450, 355}, kFormFontHeight, kPlain, ""},
    {kButton3,
     "Button3",
     Parent::TabSheet1,
     {159, 382, 178, 25},
     kFormFontHeight,
     kPlain,
     "按组(999条)生成下载列表"},
    {kMemo2, "Memo2", Parent::TabSheet1, {472, 14, 248, 355}, kFormFontHeight, kPlain, ""},
    {kEdit1, "Edit1", Parent::TabSheet1, {432, 375, 121, 20}, kFormFontHeight, kHidden, "0"},
    {kEdit2, "Edit2", Parent::TabSheet1, {573, 375, 121, 20}, kFormFontHeight, kHidden, "0"},
    {kButton4,
     "Button4",
     Parent::TabSheet1,
     {15, 382, 138, 25},
     kFormFontHeight,
     kPlain,
     "导入下载列表"},
    {kLabel3,
     "Label3",
     Parent::TabSheet1,
     {347, 390, 360, 12},
     kFormFontHeight,
     kGrowsToFit,
     "本程序可以将上千上万下载链接按组(999条)快速生成迅雷下载列表."},
    // Last on its page, so it lies under the controls it frames.
    {kGroupBox1, "GroupBox1", Parent::TabSheet1, {0, 0, 722, 421}, kFormFontHeight, kPlain, ""},
    {kLabel1,
     "Label1",
     Parent::TabSheet2,
     {296, 176, 120, 19},
     kAddressFontHeight,
     kGrowsToFit,
     "http://" PELLORAN_UPDATE_HOST "/"},
    {kLabel2, "Label2", Parent::Form, {19, 464, 78, 12}, kFormFontHeight, kLinkLabel, "作者博客"},
};

// The form is drawn at 96 dpi (100 %). At any other display scale each length of it is scaled by
// this one rule, rounded to the nearest pixel as the system's MulDiv rounds; the window, its
// tests and the probe all scale through it.
inline constexpr int kDesignDpi = 96;

constexpr int scaled(int length, int dpi) {
    const long long product = static_cast<long long>(length) * dpi;
    const long long half = kDesignDpi / 2;
    return static_cast<int>((product >= 0 ? product + half : product - half) / kDesignDpi);
}

constexpr Bounds scaled(const Bounds& bounds, int dpi) {
    return Bounds{scaled(bounds.left, dpi), scaled(bounds.top, dpi), scaled(bounds.width, dpi),
                  scaled(bounds.height, dpi)};
}

// The layout of a control of the form; every identifier but the tab pages' has one.
constexpr const ControlLayout& formControl(ControlId id) {
    for (const ControlLayout& control : kFormControls) {
        if (control.id == id) {
            return control;
        }
    }
    throw std::out_of_range("not a control of the form's table");
}

// What a screen reader reads for the controls that show no caption of their own.
struct AccessibleText {
    ControlId id;
    const char* name;        // UTF-8
    const char* description; // UTF-8
};

inline constexpr AccessibleText kAccessibleTexts[] = {
    {kMemo1, "下载链接列表",
     "每行一条下载链接，按组(999条)生成下载列表时每 999 条写成一个列表文件"},
    {kMemo2, "当前分组", "最近一次生成写入列表文件的一组链接"},
};

// The accessible text of a control that has one.
constexpr const AccessibleText& accessibleText(ControlId id) {
    for (const AccessibleText& text : kAccessibleTexts) {
        if (text.id == id) {
            return text;
        }
    }
    throw std::out_of_range("the control has no accessible text");
}

} // namespace form
