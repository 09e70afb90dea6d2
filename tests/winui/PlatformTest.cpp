// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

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

} // namespace
