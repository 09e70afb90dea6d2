// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The text boxes as a user meets them: what they show of a list, their keys, their menu, the
// clipboard, and how they are set up.
#include <windows.h>

#include <ole2.h>

#include <Scintilla.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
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

// The ways a user opens a box's menu; and the message the keyboard's ways make, with its -1
// and -1 in the low words only, as a 64-bit lParam may carry them.
enum class MenuWay { RightClick, MenuKey, ShiftF10, KeyboardsMessage };

INPUT keyInput(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0U) | (key == VK_APPS ? KEYEVENTF_EXTENDEDKEY : 0U);
    return input;
}

// The pointer moved to a point of the screen and a button pressed and let go there, as the mouse
// gives them.
void clickAt(POINT at, DWORD down, DWORD up) {
    INPUT inputs[3] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
    }
    // The middle of the pixel, in the 0 to 65,535 the whole screen is given as.
    const auto along = [](LONG pixel, int metric) {
        const int pixels = ::GetSystemMetrics(metric);
        return static_cast<LONG>((2 * pixel + 1) * 65536LL / (2LL * pixels));
    };
    inputs[0].mi.dx = along(at.x, SM_CXSCREEN);
    inputs[0].mi.dy = along(at.y, SM_CYSCREEN);
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = down;
    inputs[2].mi.dwFlags = up;
    ::SendInput(3, inputs, sizeof(INPUT));
}

// The keyboard's and the mouse's own input, as the focused window and the window under the
// pointer get it: messages posted to the box skip what the system makes of real keys.
void openMenuBy(MenuWay way, HWND box, POINT pointer) {
    switch (way) {
    case MenuWay::KeyboardsMessage:
        ::PostMessageW(box, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(box),
                       static_cast<LPARAM>(0xFFFFFFFFUL));
        break;
    case MenuWay::RightClick:
        clickAt(pointer, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP);
        break;
    case MenuWay::MenuKey: {
        INPUT keys[] = {keyInput(VK_APPS, false), keyInput(VK_APPS, true)};
        ::SendInput(2, keys, sizeof(INPUT));
        break;
    }
    case MenuWay::ShiftF10: {
        INPUT keys[] = {keyInput(VK_SHIFT, false), keyInput(VK_F10, false), keyInput(VK_F10, true),
                        keyInput(VK_SHIFT, true)};
        ::SendInput(4, keys, sizeof(INPUT));
        break;
    }
    }
}

// The popup menu the thread shows next, read as it is shown and one of its items clicked, as a
// user chooses it. The menu window is caught as it is made; a message posted to it then reaches
// the menu's own loop once the menu is up, which hands it to the thread's message filter, where
// the menu is read. Nothing waits on the clock: a bound ends the menu, or the wait for one, and
// counts as a failure.
class MenuChoice {
  public:
    explicit MenuChoice(std::wstring caption) : caption_(std::move(caption)) {
        current_ = this;
        made_ = ::SetWindowsHookExW(WH_CBT, onWindowMade, nullptr, ::GetCurrentThreadId());
        filter_ = ::SetWindowsHookExW(WH_MSGFILTER, onMenuMessage, nullptr, ::GetCurrentThreadId());
    }
    MenuChoice(const MenuChoice&) = delete;
    MenuChoice& operator=(const MenuChoice&) = delete;
    ~MenuChoice() {
        ::UnhookWindowsHookEx(filter_);
        ::UnhookWindowsHookEx(made_);
        current_ = nullptr;
    }

    // Runs the thread's messages until the menu has been read and has closed; false where the
    // bound ended it first or no menu came.
    bool run() {
        const UINT_PTR bound = ::SetTimer(nullptr, 0, kBoundMilliseconds, onBound);
        while (!read_ && !outOfBounds_) {
            ::MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
            testing_support::runPostedMessages();
        }
        ::KillTimer(nullptr, bound);
        return read_ && !outOfBounds_;
    }

    // Each item as menuItems gives it: its caption, "(off)" after a greyed one, "-" a separator.
    std::vector<std::wstring> items;
    // Where the menu showed, on the screen.
    RECT place{};
    int menusShown = 0;

  private:
    static constexpr UINT kMenuUp = WM_APP + 0x28;
    static constexpr UINT kBoundMilliseconds = 10000;

    static LRESULT CALLBACK onWindowMade(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_CREATEWND && current_ != nullptr) {
            wchar_t name[16] = {};
            ::GetClassNameW(reinterpret_cast<HWND>(wParam), name, 16);
            // The class every popup menu's window is of.
            if (std::wstring_view(name) == L"#32768") {
                ++current_->menusShown;
                ::PostMessageW(reinterpret_cast<HWND>(wParam), kMenuUp, 0, 0);
            }
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static LRESULT CALLBACK onMenuMessage(int code, WPARAM wParam, LPARAM lParam) {
        const auto* message = reinterpret_cast<const MSG*>(lParam);
        if (code == MSGF_MENU && current_ != nullptr && message->message == kMenuUp) {
            current_->readAndChoose(message->hwnd);
            return TRUE;
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static void CALLBACK onBound(HWND, UINT, UINT_PTR, DWORD) {
        if (current_ != nullptr) {
            current_->outOfBounds_ = true;
        }
        ::EndMenu();
    }

    void readAndChoose(HWND window) {
        read_ = true;
        ::GetWindowRect(window, &place);
        const auto menu = reinterpret_cast<HMENU>(::SendMessageW(window, MN_GETHMENU, 0, 0));
        int chosen = -1;
        const int count = ::GetMenuItemCount(menu);
        for (int index = 0; index < count; ++index) {
            wchar_t caption[64] = {};
            MENUITEMINFOW info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_STRING;
            info.dwTypeData = caption;
            info.cch = static_cast<UINT>(std::size(caption));
            ::GetMenuItemInfoW(menu, static_cast<UINT>(index), TRUE, &info);
            if ((info.fType & MFT_SEPARATOR) != 0) {
                items.emplace_back(L"-");
                continue;
            }
            const bool greyed = (info.fState & MFS_GRAYED) != 0;
            items.push_back(caption + std::wstring(greyed ? L"(off)" : L""));
            if (caption_ == caption && !greyed) {
                chosen = index;
            }
        }
        RECT item{};
        if (chosen < 0 || !::GetMenuItemRect(nullptr, menu, static_cast<UINT>(chosen), &item)) {
            ::EndMenu();
            return;
        }
        clickAt({(item.left + item.right) / 2, (item.top + item.bottom) / 2}, MOUSEEVENTF_LEFTDOWN,
                MOUSEEVENTF_LEFTUP);
    }

    static inline MenuChoice* current_ = nullptr;
    std::wstring caption_;
    HHOOK made_ = nullptr;
    HHOOK filter_ = nullptr;
    bool read_ = false;
    bool outOfBounds_ = false;
};

struct MenuWayCase {
    const char* name;
    MenuWay way;
    enum { InSight, ScrolledAway, AtTheScreensFoot } caret;
};

void PrintTo(const MenuWayCase& c, std::ostream* os) {
    *os << c.name;
}

// Scintilla's box: the system's edit keeps the system's own menu.
class MenuOpenedAsAUserDoes : public WindowFixture,
                              public testing::WithParamInterface<MenuWayCase> {
  protected:
    MenuOpenedAsAUserDoes() : WindowFixture(MemoBox::Kind::Scintilla) {}
};

// The real popup menu, opened each way with the keyboard's and the mouse's own input on the
// window in front: the items menuItems gives, in order and enabled as it says, and 删除空行
// chosen from it with the mouse runs on the box and says what it did. From the keyboard the menu
// opens under the caret's line, above it where there is no room below on the screen, and at the
// box's edge where the caret is scrolled out of sight.
TEST_P(MenuOpenedAsAUserDoes, ShowsTheBoxsItemsAndRunsTheOneChosen) {
    const MenuWayCase& c = GetParam();
    std::string text;
    std::string kept;
    for (int line = 0; line < 200; ++line) {
        const std::string link = "http://example.com/" + std::to_string(line) + "\r\n";
        text += link + (line % 2 == 0 ? "\r\n" : " \t\r\n");
        kept += link;
    }
    setMemo1(text);
    MemoBox& memo = form_->Memo1;
    form_->Show();
    ::SetForegroundWindow(form_->Handle);
    ::SetFocus(memo.handle());
    // A selection on the fifth line: the items on a selection are enabled, undo and paste not.
    const bool scrolledAway = c.caret == MenuWayCase::ScrolledAway;
    const auto lineStart = memo.call(SCI_POSITIONFROMLINE, scrolledAway ? 0 : 4);
    memo.call(SCI_SETSEL, static_cast<WPARAM>(lineStart), lineStart + 7);
    if (scrolledAway) {
        memo.call(SCI_SETFIRSTVISIBLELINE, 150);
    }
    const auto caret = memo.call(SCI_GETCURRENTPOS);
    const auto caretLine = [&] {
        POINT top{static_cast<LONG>(memo.call(SCI_POINTXFROMPOSITION, 0, caret)),
                  static_cast<LONG>(memo.call(SCI_POINTYFROMPOSITION, 0, caret))};
        ::ClientToScreen(memo.handle(), &top);
        return RECT{top.x, top.y, top.x + 1,
                    top.y + static_cast<LONG>(memo.call(SCI_TEXTHEIGHT, 0))};
    };
    if (c.caret == MenuWayCase::AtTheScreensFoot) {
        // The caret's line a little above the screen's foot, with no room for the menu below.
        RECT frame{};
        ::GetWindowRect(form_->Handle, &frame);
        const LONG down = ::GetSystemMetrics(SM_CYSCREEN) - 20 - caretLine().bottom;
        ::SetWindowPos(form_->Handle, nullptr, frame.left, frame.top + down, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER);
    }
    putOnClipboard(form_->Handle, L"");
    testing_support::runPostedMessages();
    ASSERT_EQ(::GetForegroundWindow(), form_->Handle);
    ASSERT_EQ(::GetFocus(), memo.handle());
    const std::vector<std::wstring> offered = labelsOf(memo.menuItems());
    ASSERT_EQ(offered.back(), L"提取链接");

    RECT box{};
    ::GetClientRect(memo.handle(), &box);
    ::MapWindowPoints(memo.handle(), nullptr, reinterpret_cast<POINT*>(&box), 2);
    const POINT pointer{box.left + 120, box.top + 90};
    const RECT line = caretLine();

    MenuChoice choice(L"删除空行");
    openMenuBy(c.way, memo.handle(), pointer);
    ASSERT_TRUE(choice.run()) << (choice.menusShown == 0 ? "no menu opened" : "the menu stayed");
    EXPECT_EQ(choice.menusShown, 1);
    EXPECT_EQ(choice.items, offered);

    const RECT& opened = choice.place;
    const auto closeTo = [](LONG at, LONG expected) { return std::abs(at - expected) <= 1; };
    if (c.way == MenuWay::RightClick) {
        EXPECT_TRUE(closeTo(opened.left, pointer.x) && closeTo(opened.top, pointer.y))
            << opened.left << "," << opened.top;
    } else {
        EXPECT_TRUE(closeTo(opened.left, line.left)) << opened.left << " for " << line.left;
        switch (c.caret) {
        case MenuWayCase::InSight:
            EXPECT_TRUE(closeTo(opened.top, line.bottom)) << opened.top << " for " << line.bottom;
            break;
        case MenuWayCase::ScrolledAway:
            EXPECT_EQ(opened.top, box.top) << "the box's edge nearest the caret";
            break;
        case MenuWayCase::AtTheScreensFoot:
            EXPECT_TRUE(closeTo(opened.bottom, line.top)) << opened.bottom << " for " << line.top;
            break;
        }
    }

    EXPECT_EQ(memo.utf8View(), kept);
    ASSERT_EQ(boxes_.size(), 1U);
    EXPECT_EQ(boxes_[0].kind, MessageKind::Notice);
    EXPECT_EQ(boxes_[0].text, L"删除了 200 行空行，剩余 200 行。");
}

INSTANTIATE_TEST_SUITE_P(
    Table, MenuOpenedAsAUserDoes,
    testing::Values(
        MenuWayCase{"RightClick", MenuWay::RightClick, MenuWayCase::InSight},
        MenuWayCase{"MenuKey", MenuWay::MenuKey, MenuWayCase::InSight},
        MenuWayCase{"ShiftF10", MenuWay::ShiftF10, MenuWayCase::InSight},
        MenuWayCase{"MenuKeyWithTheCaretOutOfSight", MenuWay::MenuKey, MenuWayCase::ScrolledAway},
        MenuWayCase{"ShiftF10WithTheCaretOutOfSight", MenuWay::ShiftF10, MenuWayCase::ScrolledAway},
        MenuWayCase{"MenuKeyAtTheScreensFoot", MenuWay::MenuKey, MenuWayCase::AtTheScreensFoot},
        MenuWayCase{"KeyboardsMessageInTheLowWords", MenuWay::KeyboardsMessage,
                    MenuWayCase::InSight}),
    [](const testing::TestParamInfo<MenuWayCase>& info) { return info.param.name; });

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
