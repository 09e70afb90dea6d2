// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The text boxes as a user meets them: what they show of a list, their keys, their menu, the
// clipboard, and how they are set up.
#include <windows.h>

#include <ole2.h>

#include <Scintilla.h>
#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "WindowFixture.h"
#include "batching/WideText.h"
#include "platform/StyleManager.h"

namespace {

using testing_support::readBytes;

// The box's lines as it shows them, without their breaks. The empty line after a final break,
// where the caret goes, holds no line of the list.
std::vector<std::string> shownLines(const MemoBox& box) {
    const std::string_view text = box.utf8View();
    std::vector<std::string> lines;
    const auto count = box.call(SCI_GETLINECOUNT);
    for (LRESULT line = 0; line < count; ++line) {
        const auto start = static_cast<std::size_t>(box.call(SCI_POSITIONFROMLINE, line));
        const auto end = static_cast<std::size_t>(box.call(SCI_GETLINEENDPOSITION, line));
        lines.emplace_back(text.substr(start, end - start));
    }
    if (!lines.empty() && lines.back().empty() && !text.empty() &&
        (text.back() == '\r' || text.back() == '\n')) {
        lines.pop_back();
    }
    return lines;
}

struct Key {
    UINT key;
    bool ctrl = false;
    bool shift = false;
    wchar_t typed = 0; // the character the key makes, as TranslateMessage would send it
};

// A key pressed and let go on a box with Ctrl and Shift held as given.
void press(HWND box, const Key& key) {
    BYTE before[256] = {};
    ::GetKeyboardState(before);
    BYTE held[256] = {};
    std::copy(std::begin(before), std::end(before), std::begin(held));
    held[VK_CONTROL] = held[VK_LCONTROL] = key.ctrl ? 0x80 : 0;
    held[VK_SHIFT] = held[VK_LSHIFT] = key.shift ? 0x80 : 0;
    ::SetKeyboardState(held);
    ::SendMessageW(box, WM_KEYDOWN, key.key, 1);
    if (key.typed != 0) {
        ::SendMessageW(box, WM_CHAR, key.typed, 1);
    }
    ::SendMessageW(box, WM_KEYUP, key.key, static_cast<LPARAM>(0xC0000001));
    ::SetKeyboardState(before);
}

void putOnClipboard(HWND owner, const std::wstring& text) {
    ASSERT_TRUE(::OpenClipboard(owner));
    ::EmptyClipboard();
    if (!text.empty()) {
        const HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
        auto* characters = static_cast<wchar_t*>(::GlobalLock(memory));
        std::copy(text.begin(), text.end(), characters);
        characters[text.size()] = L'\0';
        ::GlobalUnlock(memory);
        ::SetClipboardData(CF_UNICODETEXT, memory);
    }
    ::CloseClipboard();
}

struct ShownCase {
    const char* name;
    std::string text;
    std::vector<std::string> shown;
    std::string written;
};

void PrintTo(const ShownCase& c, std::ostream* os) {
    *os << c.name;
}

class WhatTheBoxShows : public WindowFixture, public testing::WithParamInterface<ShownCase> {};

// Every line the box shows is a line of the list file, and no other.
TEST_P(WhatTheBoxShows, IsWhatIsWritten) {
    const ShownCase& c = GetParam();
    setMemo1(c.text);
    EXPECT_EQ(shownLines(form_->Memo1), c.shown);
    click(kButton3);
    EXPECT_EQ(readBytes("0.downlist"), c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WhatTheBoxShows,
    testing::Values(
        ShownCase{"LoneCarriageReturnsBreakLines", "a\rb\rc", {"a", "b", "c"}, "a\r\nb\r\nc\r\n"},
        ShownCase{"CarriageReturnBeforeCrLfIsABlankLine", "x\r\r\n", {"x", ""}, "x\r\n\r\n"},
        ShownCase{"LoneLineFeedsBreakLines", "a\nb\n", {"a", "b"}, "a\r\nb\r\n"},
        ShownCase{"NulStaysInItsLine",
                  std::string("a\0b\r\nc", 6),
                  {std::string("a\0b", 3), "c"},
                  std::string("a\0b\r\nc\r\n", 8)}),
    [](const testing::TestParamInfo<ShownCase>& info) { return info.param.name; });

struct KeysCase {
    const char* name;
    std::string text;
    bool selectAll; // otherwise the caret is at the end
    std::vector<Key> keys;
    std::string after;
};

void PrintTo(const KeysCase& c, std::ostream* os) {
    *os << c.name;
}

class BoxKeys : public WindowFixture, public testing::WithParamInterface<KeysCase> {};

// The keys of a plain edit do what they do there; a code editor's keys change nothing.
TEST_P(BoxKeys, EditAsThePlainEditDoes) {
    const KeysCase& c = GetParam();
    setMemo1(c.text);
    form_->Memo1.call(c.selectAll ? SCI_SELECTALL : SCI_DOCUMENTEND);
    for (const Key& key : c.keys) {
        press(form_->Memo1.handle(), key);
    }
    EXPECT_EQ(form_->Memo1.utf8View(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BoxKeys,
    testing::Values(
        KeysCase{"BackspaceRemovesAWholeEmoji", "a😀", false, {{VK_BACK, false, false, 0x08}}, "a"},
        KeysCase{"TypedCharactersAreUtf8", "a", false, {{'A', false, false, L'中'}}, "a中"},
        KeysCase{"EnterStartsACrLfLine", "a", false, {{VK_RETURN, false, false, L'\r'}}, "a\r\n"},
        KeysCase{"CtrlAThenTypingReplacesAll",
                 "a\r\nb",
                 false,
                 {{'A', true, false, 0x01}, {'X', false, false, L'x'}},
                 "x"},
        KeysCase{
            "CtrlBackspaceDeletesAWord", "one two", false, {{VK_BACK, true, false, 0x7F}}, "one "},
        KeysCase{"CtrlXThenCtrlZ",
                 "ab",
                 true,
                 {{'X', true, false, 0x18}, {'Z', true, false, 0x1A}},
                 "ab"},
        KeysCase{"CtrlZThenCtrlY",
                 "ab",
                 false,
                 {{'C', false, false, L'c'}, {'Z', true, false, 0x1A}, {'Y', true, false, 0x19}},
                 "abc"},
        KeysCase{"CtrlDDuplicatesNothing", "ab", false, {{'D', true, false, 0x04}}, "ab"},
        KeysCase{"CtrlLCutsNoLine", "a\r\nb", false, {{'L', true, false, 0x0C}}, "a\r\nb"},
        KeysCase{"CtrlTSwapsNoLines", "a\r\nb", false, {{'T', true, false, 0x14}}, "a\r\nb"},
        KeysCase{"CtrlUChangesNoCase", "Ab", true, {{'U', true, false, 0x15}}, "Ab"},
        KeysCase{"CtrlShiftUChangesNoCase", "Ab", true, {{'U', true, true, 0x15}}, "Ab"},
        KeysCase{"InsertDoesNotOvertype",
                 "ab",
                 false,
                 {{VK_HOME}, {VK_INSERT}, {'X', false, false, L'x'}},
                 "xab"},
        KeysCase{"CtrlBTypesNothing", "ab", false, {{'B', true, false, 0x02}}, "ab"}),
    [](const testing::TestParamInfo<KeysCase>& info) { return info.param.name; });

using Boxes = WindowFixture;

// Scintilla's own paste would end the text at the NUL; the box's keeps it, turns lone line feeds
// into CR LF, and is one step of undo.
TEST_F(Boxes, PasteKeepsANulAndIsOneStepOfUndo) {
    setMemo1("start\r\n");
    form_->Memo1.call(SCI_DOCUMENTEND);
    putOnClipboard(form_->Handle, std::wstring(L"pasted\0line\nnext", 16));
    const std::string pasted("start\r\npasted\0line\r\nnext", 24);
    press(form_->Memo1.handle(), {'V', true, false, 0x16});
    EXPECT_EQ(form_->Memo1.utf8View(), pasted);
    press(form_->Memo1.handle(), {'Z', true, false, 0x1A});
    EXPECT_EQ(form_->Memo1.utf8View(), "start\r\n");
    press(form_->Memo1.handle(), {'Y', true, false, 0x19});
    EXPECT_EQ(form_->Memo1.utf8View(), pasted);
    click(kButton3);
    EXPECT_EQ(readBytes("0.downlist"), pasted + "\r\n");
}

// Links pasted one at a time at the end of a long list go into the room the box keeps: the list
// is not copied for each of them, which made every paste as slow as the list was long.
TEST_F(Boxes, PastingALineLeavesTheListWhereItIs) {
    std::string list;
    for (int line = 0; line < 20000; ++line) {
        list += "http://example.com/" + std::to_string(line) + "\r\n";
    }
    setMemo1(list);
    form_->Memo1.call(SCI_DOCUMENTEND);
    putOnClipboard(form_->Handle, L"http://example.com/one-more\r\n");
    press(form_->Memo1.handle(), {'V', true, false, 0x16});
    const LRESULT where = form_->Memo1.call(SCI_GETCHARACTERPOINTER);
    for (int paste = 0; paste < 10; ++paste) {
        press(form_->Memo1.handle(), {'V', true, false, 0x16});
        EXPECT_EQ(form_->Memo1.call(SCI_GETCHARACTERPOINTER), where) << "paste " << paste;
    }
    EXPECT_EQ(form_->Memo1.call(SCI_GETLINECOUNT), 20000 + 11 + 1);
}

// Scintilla's own copy would turn the NUL into a space, and a line cut and pasted elsewhere would
// come back changed; the box's copy and cut keep it, by each of their keys and the menu.
TEST_F(Boxes, CopyAndCutKeepANul) {
    const HWND memo = form_->Memo1.handle();
    const std::string line("a\0b", 3);
    for (const Key& copy : {Key{'C', true, false, 0x03}, Key{VK_INSERT, true, false, 0}}) {
        setMemo1(line);
        form_->Memo1.call(SCI_SELECTALL);
        press(memo, copy);
        form_->Memo1.call(SCI_DOCUMENTEND);
        press(memo, {'V', true, false, 0x16});
        EXPECT_EQ(form_->Memo1.utf8View(), line + line) << "key " << copy.key;
    }
    for (const Key& cut : {Key{'X', true, false, 0x18}, Key{VK_DELETE, false, true, 0}}) {
        setMemo1(line + "\r\nc");
        form_->Memo1.call(SCI_SETSEL, 0, 3);
        press(memo, cut);
        EXPECT_EQ(form_->Memo1.utf8View(), "\r\nc") << "key " << cut.key;
        form_->Memo1.call(SCI_DOCUMENTEND);
        press(memo, {'V', true, false, 0x16});
        EXPECT_EQ(form_->Memo1.utf8View(), "\r\nc" + line) << "key " << cut.key;
        press(memo, {'Z', true, false, 0x1A});
        press(memo, {'Z', true, false, 0x1A});
        EXPECT_EQ(form_->Memo1.utf8View(), line + "\r\nc") << "the cut is one step of undo";
    }
    setMemo1(line);
    form_->Memo1.call(SCI_SELECTALL);
    form_->Memo1.runMenuCommand(MemoBox::MenuCommand::Cut);
    EXPECT_EQ(form_->Memo1.utf8View(), "");
    form_->Memo1.runMenuCommand(MemoBox::MenuCommand::Paste);
    EXPECT_EQ(form_->Memo1.utf8View(), line);
}

TEST_F(Boxes, ShiftInsertAndTheMenuPasteToo) {
    putOnClipboard(form_->Handle, std::wstring(L"中\0x", 3));
    press(form_->Memo1.handle(), {VK_INSERT, false, true, 0});
    form_->Memo1.runMenuCommand(MemoBox::MenuCommand::Paste);
    EXPECT_EQ(form_->Memo1.utf8View(), std::string("中\0x中\0x", 10));
}

std::vector<std::wstring> labelsOf(const std::vector<MemoBox::MenuItem>& items) {
    std::vector<std::wstring> labels;
    for (const MemoBox::MenuItem& item : items) {
        labels.push_back(item.label == nullptr
                             ? L"-"
                             : batching::toWide(item.label) + (item.enabled ? L"" : L"(off)"));
    }
    return labels;
}

// The edit's own menu in Chinese, each item only where it would do something; Memo1's has the
// commands on the list below them, which say what they did even where that is nothing.
TEST_F(Boxes, MenuOffersTheEditsItemsWhereTheyWork) {
    putOnClipboard(form_->Handle, L"");
    EXPECT_EQ(labelsOf(form_->Memo1.menuItems()),
              (std::vector<std::wstring>{L"撤销(off)", L"-", L"剪切(off)", L"复制(off)",
                                         L"粘贴(off)", L"删除(off)", L"-", L"全选(off)", L"-",
                                         L"删除重复行", L"删除空行", L"提取链接"}));
    EXPECT_EQ(labelsOf(form_->Memo2.menuItems()),
              (std::vector<std::wstring>{L"撤销(off)", L"-", L"剪切(off)", L"复制(off)",
                                         L"粘贴(off)", L"删除(off)", L"-", L"全选(off)"}));
    setMemo1("ab");
    form_->Memo1.call(SCI_SETSEL, 0, 1);
    putOnClipboard(form_->Handle, L"c");
    EXPECT_EQ(
        labelsOf(form_->Memo1.menuItems()),
        (std::vector<std::wstring>{L"撤销(off)", L"-", L"剪切", L"复制", L"粘贴", L"删除", L"-",
                                   L"全选", L"-", L"删除重复行", L"删除空行", L"提取链接"}));
    form_->Memo1.runMenuCommand(MemoBox::MenuCommand::Delete);
    EXPECT_EQ(form_->Memo1.utf8View(), "b");
    EXPECT_EQ(labelsOf(form_->Memo1.menuItems()).front(), L"撤销");
    form_->Memo1.runMenuCommand(MemoBox::MenuCommand::Undo);
    EXPECT_EQ(form_->Memo1.utf8View(), "ab");
    form_->Memo1.runMenuCommand(MemoBox::MenuCommand::SelectAll);
    EXPECT_EQ(labelsOf(form_->Memo1.menuItems())[7], L"全选(off)");
    form_->Memo1.runMenuCommand(MemoBox::MenuCommand::Copy);
    form_->Memo1.call(SCI_DOCUMENTEND);
    form_->Memo1.runMenuCommand(MemoBox::MenuCommand::Paste);
    EXPECT_EQ(form_->Memo1.utf8View(), "abab");
}

std::string styleFont(const MemoBox& box) {
    char font[64] = {};
    box.call(SCI_STYLEGETFONT, STYLE_DEFAULT, reinterpret_cast<LPARAM>(font));
    return font;
}

// Both boxes, as made and after a load: a plain text box of one style over UTF-8 with CR LF.
TEST_F(Boxes, AreSetUpAsPlainTextBoxes) {
    form_->Memo2.setUtf8Text("loaded\r\n");
    for (const MemoBox* box : {&form_->Memo1, &form_->Memo2}) {
        EXPECT_EQ(box->call(SCI_GETCODEPAGE), SC_CP_UTF8);
        EXPECT_EQ(box->call(SCI_GETEOLMODE), SC_EOL_CRLF);
        EXPECT_EQ(box->call(SCI_GETDOCUMENTOPTIONS), SC_DOCUMENTOPTION_STYLES_NONE);
        EXPECT_TRUE(box->call(SCI_GETUNDOCOLLECTION));
        EXPECT_EQ(box->call(SCI_GETTECHNOLOGY), SC_TECHNOLOGY_DEFAULT);
        EXPECT_FALSE(box->call(SCI_GETMULTIPLESELECTION));
        EXPECT_FALSE(box->call(SCI_GETMOUSESELECTIONRECTANGULARSWITCH));
        // A file dropped on a box goes on to the window, which imports it.
        EXPECT_EQ(::RevokeDragDrop(box->handle()), DRAGDROP_E_NOTREGISTERED);
        for (int margin = 0; margin <= SC_MAX_MARGIN; ++margin) {
            EXPECT_EQ(box->call(SCI_GETMARGINWIDTHN, static_cast<WPARAM>(margin)), 0) << margin;
        }
        EXPECT_EQ(styleFont(*box), "宋体");
        EXPECT_EQ(box->call(SCI_STYLEGETSIZEFRACTIONAL, STYLE_DEFAULT), 900); // 12 pixels
        EXPECT_EQ(box->call(SCI_STYLEGETCHARACTERSET, STYLE_DEFAULT), SC_CHARSET_GB2312);
        EXPECT_EQ(static_cast<COLORREF>(box->call(SCI_STYLEGETBACK, STYLE_DEFAULT)),
                  ::GetSysColor(COLOR_WINDOW));
        EXPECT_EQ(static_cast<COLORREF>(box->call(SCI_STYLEGETFORE, STYLE_DEFAULT)),
                  ::GetSysColor(COLOR_WINDOWTEXT));
    }
    EXPECT_EQ(form_->Memo2.utf8View(), "loaded\r\n");
    // A load is not a step of undo.
    EXPECT_FALSE(form_->Memo2.call(SCI_CANUNDO));
}

// The style's colours for the text, the paper, the caret and the selection.
TEST_F(Boxes, TakeTheRubyGraphiteColours) {
    ASSERT_TRUE(TStyleManager::TrySetStyle(L"Ruby Graphite"));
    const auto styled = std::make_unique<TForm1>(::GetModuleHandleW(nullptr));
    TStyleManager::useDefaultLook();
    const MemoBox& box = styled->Memo1;
    const auto colour = [&](int element) {
        return static_cast<COLORREF>(box.call(SCI_GETELEMENTCOLOUR, static_cast<WPARAM>(element)) &
                                     0xFFFFFF);
    };
    EXPECT_EQ(static_cast<COLORREF>(box.call(SCI_STYLEGETBACK, STYLE_DEFAULT)),
              RGB(0x1f, 0x21, 0x24));
    EXPECT_EQ(static_cast<COLORREF>(box.call(SCI_STYLEGETFORE, STYLE_DEFAULT)),
              RGB(0xe6, 0xe6, 0xe6));
    EXPECT_EQ(colour(SC_ELEMENT_CARET), RGB(0xff, 0x6b, 0x86));
    EXPECT_EQ(colour(SC_ELEMENT_SELECTION_BACK), RGB(0x9b, 0x11, 0x1e));
    EXPECT_EQ(colour(SC_ELEMENT_SELECTION_INACTIVE_BACK), RGB(0x9b, 0x11, 0x1e));
    EXPECT_EQ(colour(SC_ELEMENT_SELECTION_TEXT), RGB(0xff, 0xff, 0xff));
}

} // namespace
