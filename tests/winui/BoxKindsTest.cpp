// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The boxes of either kind, Scintilla or the system's edit for a screen reader: what both keep of
// a list, and the boxes made again in the other kind when a screen reader starts or stops.
#include <windows.h>

#include <algorithm>
#include <iterator>
#include <ostream>
#include <string>
#include <tuple>

#include "WindowFixture.h"
#include "batching/WideText.h"
#include "platform/Application.h"

namespace {

using testing_support::readBytes;
using testing_support::writeBytes;

MemoBox::Kind otherKind(MemoBox::Kind kind) {
    return kind == MemoBox::Kind::SystemEdit ? MemoBox::Kind::Scintilla : MemoBox::Kind::SystemEdit;
}

std::wstring classOf(HWND window) {
    wchar_t name[32] = {};
    ::GetClassNameW(window, name, 32);
    return name;
}

void expectOfKind(const MemoBox& box, MemoBox::Kind kind) {
    EXPECT_EQ(box.kind(), kind);
    EXPECT_EQ(::lstrcmpiW(classOf(box.handle()).c_str(), MemoBox::className(kind)), 0)
        << batching::toUtf8(classOf(box.handle()));
}

using BoxesOfEitherKind = EitherKindOfBox;

TEST_P(BoxesOfEitherKind, AreOfTheKindTheScreenReaderAsksFor) {
    expectOfKind(form_->Memo1, GetParam());
    expectOfKind(form_->Memo2, GetParam());
}

// What a box is given is what it holds and what the list file gets.
TEST_P(BoxesOfEitherKind, HoldWhatTheyAreGivenAndWriteIt) {
    const std::string text = "http://a/1\r\n中文.zip\r\n😀x";
    setMemo1(text);
    EXPECT_EQ(form_->Memo1.utf8View(), text);
    form_->Memo2.setUtf8Text("group");
    EXPECT_EQ(form_->Memo2.utf8View(), "group");
    click(kButton3);
    // In the system's code page (936 in the suite's runs), what it lacks escaped.
    EXPECT_EQ(readBytes("0.downlist"), "http://a/1\r\n\xD6\xD0\xCE\xC4.zip\r\n%F0%9F%98%80x\r\n");
}

TEST_P(BoxesOfEitherKind, MenuCommandsCutPasteAndUndo) {
    setMemo1("ab");
    form_->Memo1.runMenuCommand(MemoBox::MenuCommand::SelectAll);
    std::size_t anchor = 9;
    std::size_t caret = 9;
    form_->Memo1.selection(anchor, caret);
    EXPECT_EQ(std::minmax(anchor, caret), std::minmax<std::size_t>(0, 2));
    form_->Memo1.runMenuCommand(MemoBox::MenuCommand::Cut);
    EXPECT_EQ(form_->Memo1.utf8View(), "");
    form_->Memo1.runMenuCommand(MemoBox::MenuCommand::Paste);
    form_->Memo1.runMenuCommand(MemoBox::MenuCommand::Paste);
    EXPECT_EQ(form_->Memo1.utf8View(), "abab");
    form_->Memo1.runMenuCommand(MemoBox::MenuCommand::Undo);
    EXPECT_EQ(form_->Memo1.utf8View(), "ab");
}

// Tab and Shift+Tab move on from a box of either kind and type nothing into it.
TEST_P(BoxesOfEitherKind, TabMovesOnAndTypesNothing) {
    // The window as the program runs it: the main window of the application's message loop.
    TApplication::setMainWindow(form_->Handle);
    form_->Show();
    setMemo1("a");
    ::SetFocus(form_->Memo1.handle());
    pressOnFocused(VK_TAB, false, false);
    EXPECT_EQ(::GetFocus(), form_->Button3);
    ::SetFocus(form_->Memo2.handle());
    pressOnFocused(VK_TAB, false, true);
    EXPECT_EQ(::GetFocus(), form_->Button3);
    EXPECT_EQ(form_->Memo1.utf8View(), "a");
    EXPECT_EQ(form_->Memo2.utf8View(), "");
    TApplication::setMainWindow(nullptr);
}

struct TabIntoBoxCase {
    const char* name;
    HWND TForm1::*from; // the control Tab or Shift+Tab leaves
    bool shift;
    MemoBox TForm1::*into; // the box it reaches
};

void PrintTo(const TabIntoBoxCase& c, std::ostream* os) {
    *os << c.name;
}

class TabIntoABox : public WindowFixture,
                    public testing::WithParamInterface<std::tuple<MemoBox::Kind, TabIntoBoxCase>> {
  protected:
    TabIntoABox() : WindowFixture(std::get<0>(GetParam())) {}
};

// The dialog keys would select the text of a box that claims to take a selection on the way in,
// counting in UTF-16 units where Scintilla counts bytes: part of a Chinese list, which Delete or
// a paste then cut through. The caret and the selection stay as the user left them, and Ctrl+C
// copies what they had selected.
TEST_P(TabIntoABox, KeepsItsSelectionAndCaret) {
    const TabIntoBoxCase& c = std::get<1>(GetParam());
    TApplication::setMainWindow(form_->Handle);
    form_->Show();
    std::string list;
    for (int k = 0; k < 2000; ++k) {
        list += "http://a/中文链接/" + std::to_string(k) + "\r\n";
    }
    MemoBox& box = (*form_).*c.into;
    box.setUtf8Text(list);
    // "中文" of the second line, and the caret after it.
    const std::size_t second = list.find("\r\n") + 2;
    box.select(second + 9, second + 15);
    ::SetFocus((*form_).*c.from);
    pressOnFocused(VK_TAB, false, c.shift);
    EXPECT_EQ(::GetFocus(), box.handle());
    std::size_t anchor = 0;
    std::size_t caret = 0;
    box.selection(anchor, caret);
    EXPECT_EQ(std::minmax(anchor, caret), std::minmax(second + 9, second + 15));
    EXPECT_EQ(caret, second + 15);
    pressOnFocused('C', true, false);
    ASSERT_TRUE(::OpenClipboard(form_->Handle));
    std::wstring clipboard;
    if (const HANDLE data = ::GetClipboardData(CF_UNICODETEXT); data != nullptr) {
        clipboard = static_cast<const wchar_t*>(::GlobalLock(data));
        ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    EXPECT_EQ(clipboard, L"中文");
    EXPECT_EQ(box.utf8View(), list);
    TApplication::setMainWindow(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TabIntoABox,
    testing::Combine(testing::Values(MemoBox::Kind::Scintilla, MemoBox::Kind::SystemEdit),
                     testing::Values(TabIntoBoxCase{"ShiftTabFromButton3IntoMemo1",
                                                    &TForm1::Button3, true, &TForm1::Memo1},
                                     TabIntoBoxCase{"TabFromTheTabsIntoMemo1",
                                                    &TForm1::PageControl1, false, &TForm1::Memo1},
                                     TabIntoBoxCase{"TabFromButton3IntoMemo2", &TForm1::Button3,
                                                    false, &TForm1::Memo2},
                                     TabIntoBoxCase{"ShiftTabFromButton4IntoMemo2",
                                                    &TForm1::Button4, true, &TForm1::Memo2})),
    [](const testing::TestParamInfo<std::tuple<MemoBox::Kind, TabIntoBoxCase>>& info) {
        return std::string(std::get<1>(info.param).name) +
               (std::get<0>(info.param) == MemoBox::Kind::SystemEdit ? "SystemEdit" : "Scintilla");
    });

TEST_P(BoxesOfEitherKind, SelectionAndReadOnlyAreInBytesOfTheText) {
    setMemo1("a中\r\nb");
    form_->Memo1.select(1, 4);
    std::size_t anchor = 0;
    std::size_t caret = 0;
    form_->Memo1.selection(anchor, caret);
    EXPECT_EQ(anchor, 1U);
    EXPECT_EQ(caret, 4U);
    EXPECT_FALSE(form_->Memo1.readOnly());
    form_->Memo1.setReadOnly(true);
    EXPECT_TRUE(form_->Memo1.readOnly());
    ::SendMessageW(form_->Memo1.handle(), WM_CHAR, L'x', 1);
    EXPECT_EQ(form_->Memo1.utf8View(), "a中\r\nb");
}

// Read-only belongs to Scintilla's document, and a new document starts writable: a box loaded at
// once or from a new text stays read-only.
TEST_P(BoxesOfEitherKind, LoadsKeepAReadOnlyBoxReadOnly) {
    form_->Memo1.setReadOnly(true);
    form_->Memo1.setUtf8Text("loaded\r\n");
    EXPECT_TRUE(form_->Memo1.readOnly());
    MemoBox::NewText text(8);
    text.append("new ");
    text.append("text");
    form_->Memo1.useNewText(text);
    EXPECT_TRUE(form_->Memo1.readOnly());
    ::SendMessageW(form_->Memo1.handle(), WM_CHAR, L'x', 1);
    EXPECT_EQ(form_->Memo1.utf8View(), "new text");
}

// The setting's change notice makes both boxes again in the other kind, where they were, with
// what they held.
TEST_P(BoxesOfEitherKind, ScreenReaderChangeSwapsTheKindKeepingTheText) {
    form_->Show();
    const std::string text = "one\r\n二\r\nthree\r\n";
    setMemo1(text);
    form_->Memo1.select(5, 8);
    form_->Memo2.setUtf8Text("group\r\n");
    form_->Memo2.setReadOnly(true);
    ::SetFocus(form_->Memo1.handle());
    const HWND oldMemo1 = form_->Memo1.handle();
    const LRESULT font = ::SendMessageW(oldMemo1, WM_GETFONT, 0, 0);
    RECT before{};
    ::GetWindowRect(oldMemo1, &before);

    reportScreenReader(GetParam() == MemoBox::Kind::Scintilla);
    ::SendMessageW(form_->Handle, WM_SETTINGCHANGE, SPI_SETSCREENREADER, 0);

    const MemoBox::Kind now = otherKind(GetParam());
    expectOfKind(form_->Memo1, now);
    expectOfKind(form_->Memo2, now);
    EXPECT_FALSE(::IsWindow(oldMemo1));
    EXPECT_EQ(::GetDlgItem(form_->TabSheet1, kMemo1), form_->Memo1.handle());
    EXPECT_EQ(form_->Memo1.utf8View(), text);
    EXPECT_EQ(form_->Memo2.utf8View(), "group\r\n");
    std::size_t anchor = 0;
    std::size_t caret = 0;
    form_->Memo1.selection(anchor, caret);
    EXPECT_EQ(anchor, 5U);
    EXPECT_EQ(caret, 8U);
    EXPECT_FALSE(form_->Memo1.readOnly());
    EXPECT_TRUE(form_->Memo2.readOnly());
    EXPECT_EQ(::GetFocus(), form_->Memo1.handle());
    EXPECT_EQ(::SendMessageW(form_->Memo1.handle(), WM_GETFONT, 0, 0), font);
    RECT after{};
    ::GetWindowRect(form_->Memo1.handle(), &after);
    EXPECT_TRUE(::EqualRect(&before, &after));
    // Their places in the Tab order.
    EXPECT_EQ(::GetNextDlgTabItem(form_->Handle, form_->Memo1.handle(), FALSE), form_->Button3);
    EXPECT_EQ(::GetNextDlgTabItem(form_->Handle, form_->Button3, FALSE), form_->Memo2.handle());
    click(kButton3);
    EXPECT_EQ(readBytes("0.downlist"), "one\r\n\xB6\xFE\r\nthree\r\n");
}

// Another setting's notice, or the same answer again, leaves the boxes as they are.
TEST_P(BoxesOfEitherKind, OtherNoticesLeaveTheBoxes) {
    setMemo1("kept");
    const HWND memo1 = form_->Memo1.handle();
    ::SendMessageW(form_->Handle, WM_SETTINGCHANGE, SPI_SETSCREENREADER, 0);
    reportScreenReader(GetParam() == MemoBox::Kind::Scintilla);
    ::SendMessageW(form_->Handle, WM_SETTINGCHANGE, SPI_SETDESKWALLPAPER, 0);
    EXPECT_EQ(form_->Memo1.handle(), memo1);
    expectOfKind(form_->Memo1, GetParam());
    EXPECT_EQ(form_->Memo1.utf8View(), "kept");
    EXPECT_TRUE(boxes_.empty());
}

INSTANTIATE_FOR_EITHER_KIND_OF_BOX(BoxesOfEitherKind);

class EditKind : public WindowFixture {
  protected:
    EditKind() : WindowFixture(MemoBox::Kind::SystemEdit) {}
};

// The edit ends its text at a NUL: a list with one is refused there, naming its line, and the
// box, the count and the folder stay as they were.
TEST_F(EditKind, RefusesAnImportWithANul) {
    setMemo1("first\r\n");
    writeBytes("zero byte.txt", std::string("a\r\nb\0c\r\n", 8));
    chooseFile(L"zero byte.txt");
    click(kButton4);
    ASSERT_EQ(boxes_.size(), 1U);
    EXPECT_EQ(boxes_[0].kind, MessageKind::Error);
    EXPECT_NE(boxes_[0].text.find(L"Line 2 "), std::wstring::npos)
        << batching::toUtf8(boxes_[0].text);
    EXPECT_EQ(form_->Memo1.utf8View(), "first\r\n");
    EXPECT_EQ(form_->statusPanelText(0), L"");
}

class ScintillaKind : public WindowFixture {
  protected:
    ScintillaKind() : WindowFixture(MemoBox::Kind::Scintilla) {}
};

// A box holding a NUL stays Scintilla when a screen reader starts, and the user is told; the
// other box, without one, becomes the edit.
TEST_F(ScintillaKind, BoxWithANulStaysWhenAScreenReaderStarts) {
    const std::string text("a\0b\r\n", 5);
    setMemo1(text);
    reportScreenReader(true);
    ::SendMessageW(form_->Handle, WM_SETTINGCHANGE, SPI_SETSCREENREADER, 0);
    expectOfKind(form_->Memo1, MemoBox::Kind::Scintilla);
    EXPECT_EQ(form_->Memo1.utf8View(), text);
    expectOfKind(form_->Memo2, MemoBox::Kind::SystemEdit);
    ASSERT_EQ(boxes_.size(), 1U);
    EXPECT_EQ(boxes_[0].kind, MessageKind::Error);
    // Only Memo1's box (id kMemo1) is in the dialog, once.
    EXPECT_EQ(::GetDlgItem(form_->TabSheet1, kMemo1), form_->Memo1.handle());
}

} // namespace
