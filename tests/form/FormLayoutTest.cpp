// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/FormLayout.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string>

#include "BuildConfig.h"

namespace {

using form::Parent;

struct DesignedControl {
    const char* name;
    Parent parent;
    int left, top, width, height;
    int fontHeight;
    unsigned traits;
    std::string caption;
};

// The form as it was designed, written out once: both windows are checked against the shared
// table, and the table against this.
const DesignedControl kDesign[] = {
    {"StatusBar1", Parent::Form, 0, 489, 730, 19, 12, form::kPlain, ""},
    {"Button1", Parent::Form, 631, 458, 75, 25, 12, form::kPlain, "退出"},
    {"Edit_SoftVer", Parent::Form, 304, 458, 121, 20, 12, form::kHidden, PELLORAN_VERSION_TEXT},
    {"Button2", Parent::Form, 541, 458, 75, 25, 12, form::kPlain, "软件更新"},
    {"PageControl1", Parent::Form, 0, 0, 730, 452, 12, form::kPlain, ""},
    {"Memo1", Parent::TabSheet1, 16, 14, 450, 355, 12, form::kPlain, ""},
    {"Button3", Parent::TabSheet1, 159, 382, 178, 25, 12, form::kPlain, "按组(999条)生成下载列表"},
    {"Memo2", Parent::TabSheet1, 472, 14, 248, 355, 12, form::kPlain, ""},
    {"Edit1", Parent::TabSheet1, 432, 375, 121, 20, 12, form::kHidden, "0"},
    {"Edit2", Parent::TabSheet1, 573, 375, 121, 20, 12, form::kHidden, "0"},
    {"Button4", Parent::TabSheet1, 15, 382, 138, 25, 12, form::kPlain, "导入下载列表"},
    {"Label3", Parent::TabSheet1, 347, 390, 360, 12, 12, form::kGrowsToFit,
     "本程序可以将上千上万下载链接按组(999条)快速生成迅雷下载列表."},
    {"GroupBox1", Parent::TabSheet1, 0, 0, 722, 421, 12, form::kPlain, ""},
    {"Label1", Parent::TabSheet2, 296, 176, 120, 19, 19, form::kGrowsToFit,
     "http://" PELLORAN_UPDATE_HOST "/"},
    {"Label2", Parent::Form, 19, 464, 78, 12, 12, form::kLinkLabel, "作者博客"},
};

TEST(FormLayout, TableIsTheDesignedForm) {
    ASSERT_EQ(std::size(form::kFormControls), std::size(kDesign));
    for (std::size_t i = 0; i < std::size(kDesign); ++i) {
        const DesignedControl& d = kDesign[i];
        const form::ControlLayout& c = form::kFormControls[i];
        SCOPED_TRACE(d.name);
        EXPECT_EQ(std::string(c.name), d.name);
        EXPECT_EQ(c.parent, d.parent);
        EXPECT_EQ(c.bounds.left, d.left);
        EXPECT_EQ(c.bounds.top, d.top);
        EXPECT_EQ(c.bounds.width, d.width);
        EXPECT_EQ(c.bounds.height, d.height);
        EXPECT_EQ(c.fontHeight, d.fontHeight);
        EXPECT_EQ(c.traits, d.traits);
        EXPECT_EQ(c.caption, d.caption);
        EXPECT_EQ(&form::formControl(c.id), &c);
    }
    EXPECT_EQ(form::kClientWidth, 730);
    EXPECT_EQ(form::kClientHeight, 508);
    EXPECT_EQ(form::kTabSheetWidth, 722);
    EXPECT_EQ(form::kTabSheetHeight, 421);
    EXPECT_EQ(std::string(form::kTabSheet1Caption), "TabSheet1");
    EXPECT_EQ(std::string(form::kTabSheet2Caption), "关于");
}

// Rounded as MulDiv rounds, halves away from zero: at 144 dpi the 25-pixel buttons are 38 high.
TEST(FormLayout, LengthsScaleAsTheSystemRounds) {
    struct Case {
        int length, dpi, scaled;
    };
    for (const Case& c :
         {Case{25, 96, 25}, Case{25, 144, 38}, Case{25, 120, 31}, Case{75, 192, 150},
          Case{1, 144, 2}, Case{-25, 144, -38}, Case{0, 240, 0}}) {
        EXPECT_EQ(form::scaled(c.length, c.dpi), c.scaled) << c.length << " at " << c.dpi;
    }
}

} // namespace
