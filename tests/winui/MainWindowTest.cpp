// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <Scintilla.h>

#include "FormNames.h"
#include "WindowFixture.h"
#include "platform/StyleManager.h"

// A failing case names the control; GoogleTest finds this beside ControlLayout.
void PrintTo(const ControlLayout& c, std::ostream* os) {
    *os << c.name;
}

namespace {

using MainWindow = WindowFixture;

// Joins the window fixture with GoogleTest's parameter interface, so that a TEST_P on an alias of
// it has both form_ and GetParam(). GoogleTest builds a new fixture for each case of a table, so
// what one case does to its form does not reach the next.
template <typename Case>
class WithParameter : public WindowFixture, public testing::WithParamInterface<Case> {};

TEST_F(MainWindow, FixedSingleBorderWithSystemMenuAndMinimizeOnly) {
    const LONG style = ::GetWindowLongW(form_->Handle, GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    // A client rectangle starts at 0,0, so its right and bottom are the width and the height.
    RECT client{};
    ::GetClientRect(form_->Handle, &client);
    const int dpi = static_cast<int>(form_->dotsPerInch());
    EXPECT_EQ(client.right, scaled(kClientWidth, dpi));
    EXPECT_EQ(client.bottom, scaled(kClientHeight, dpi));
}

using EveryControl = WithParameter<ControlLayout>;

TEST_P(EveryControl, SitsWhereTheFormPutsIt) {
    const ControlLayout& c = GetParam();
    const HWND control = controlOf(*form_, c);
    ASSERT_NE(control, nullptr);
    // The window rectangle comes in screen coordinates. MapWindowPoints treats it as two points,
    // top left and bottom right, and turns both into the parent's client coordinates, the ones the
    // table's bounds are compared in.
    RECT r{};
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(nullptr, parentWindow(*form_, c.parent), reinterpret_cast<POINT*>(&r), 2);
    const Bounds b = scaled(c.bounds, static_cast<int>(form_->dotsPerInch()));
    EXPECT_EQ(r.left, b.left);
    EXPECT_EQ(r.top, b.top);
    // For a control with this trait the table's size is a lower limit, while its place still has
    // to match exactly.
    if (c.traits & kGrowsToFit) {
        EXPECT_GE(r.right - r.left, b.width);
        EXPECT_GE(r.bottom - r.top, b.height);
    } else {
        EXPECT_EQ(r.right - r.left, b.width);
        EXPECT_EQ(r.bottom - r.top, b.height);
    }
    // The style bit belongs to the control itself, so the check holds even while the form or a
    // page around it is hidden.
    EXPECT_EQ((::GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0, !(c.traits & kHidden));
}

// 宋体 asked for in its own character set: with a Western one the font mapper may give a font
// without the Chinese captions' glyphs.
TEST_P(EveryControl, IsInSongTiOfItsHeight) {
    const ControlLayout& c = GetParam();
    const HWND control = controlOf(*form_, c);
    ASSERT_NE(control, nullptr);
    const LOGFONTW logFont = fontOf(control);
    EXPECT_STREQ(logFont.lfFaceName, L"宋体");
    // A negative lfHeight asks for the height of the characters, a positive one for that of the
    // whole cell. A table height of 12 at 96 dpi is therefore expected as -12.
    EXPECT_EQ(logFont.lfHeight, -scaled(c.fontHeight, static_cast<int>(form_->dotsPerInch())));
    EXPECT_EQ(logFont.lfCharSet, GB2312_CHARSET);
    EXPECT_FALSE(logFont.lfUnderline); // the default look underlines nothing
}

INSTANTIATE_TEST_SUITE_P(Table, EveryControl, testing::ValuesIn(kFormControls),
                         [](const testing::TestParamInfo<ControlLayout>& info) {
                             return std::string(info.param.name);
                         });

TEST(StyledForm, UnderlinesTheLinkLabelOnly) {
    struct DefaultLookAfter {
        ~DefaultLookAfter() { TStyleManager::useDefaultLook(); }
    } defaultLookAfter;
    ASSERT_TRUE(TStyleManager::TrySetStyle(L"Ruby Graphite", false));
    const TForm1 form(::GetModuleHandleW(nullptr));
    for (const ControlLayout& c : kFormControls) {
        const LOGFONTW logFont = fontOf(controlOf(form, c));
        EXPECT_EQ(logFont.lfUnderline != 0, (c.traits & kStyledLink) != 0) << c.name;
        EXPECT_EQ(logFont.lfCharSet, GB2312_CHARSET) << c.name;
    }
}

// A window's client area as it paints itself, through PrintWindow into a 32-bit image.
struct Printed {
    int width = 0;
    int height = 0;
    // Stays empty when the bitmap could not be made or the window did not print, although width
    // and height are set by then. Callers check for that before they use at().
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB, top row first

    // The point has to lie inside the image, as nothing is checked here. Rows follow one another
    // without gaps: in an image 200 wide, the point 3,2 is pixel 2 * 200 + 3 = 403.
    COLORREF at(int x, int y) const {
        const std::uint32_t pixel = pixels[static_cast<std::size_t>(y * width + x)];
        // A COLORREF holds red in its lowest byte, the image holds blue there, so the channels are
        // taken apart and put together again: pixel 0x00112233 becomes 0x00332211. Without this,
        // comparing with the palette would swap red and blue.
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }
};

// Draws the window into a bitmap in memory and copies the pixels out, so the result outlives all
// GDI objects used here. On failure it returns an image with its size but no pixels.
Printed printed(HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    Printed image;
    image.width = client.right;
    image.height = client.bottom;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image.width;
    info.bmiHeader.biHeight = -image.height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HDC memory = ::CreateCompatibleDC(nullptr);
    // The bitmap owns the memory that bits points to. It goes away with DeleteObject, so the
    // pixels must be copied before that.
    const HBITMAP bitmap = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap != nullptr) {
        // The bitmap the context came with is kept, to be selected again before the new one is
        // deleted: a bitmap must not be deleted while it is selected into a context.
        const HGDIOBJ old = ::SelectObject(memory, bitmap);
        if (::PrintWindow(window, memory, 0)) {
            const auto* first = static_cast<const std::uint32_t*>(bits);
            // At 32 bits a pixel the rows need no padding, so width * height values in one run are
            // the whole image.
            image.pixels.assign(first, first + image.width * image.height);
        }
        ::SelectObject(memory, old);
        ::DeleteObject(bitmap);
    }
    ::DeleteDC(memory);
    return image;
}

// Builds its own form instead of using the window fixture, because the style must be active before
// the form is made.
class StyledTabs : public testing::Test {
  protected:
    StyledTabs() {
        TStyleManager::TrySetStyle(L"Ruby Graphite", false);
        // GoogleTest's ASSERT macros cannot be used in a constructor, so the result of setting the
        // style is not examined here; the tests begin by asserting that the palette is not null.
        palette_ = TStyleManager::activePalette();
        form_ = std::make_unique<TForm1>(::GetModuleHandleW(nullptr));
        form_->Show();
    }
    ~StyledTabs() override {
        // Without this reset the form would live on until after the destructor's body, and the
        // look would change under a form that still exists.
        form_.reset();
        TStyleManager::useDefaultLook();
    }
    RECT tab(int index) const {
        RECT item{};
        TabCtrl_GetItemRect(form_->PageControl1, index, &item);
        return item;
    }

    // Borrowed from the style manager; this fixture does not free it.
    const Palette* palette_ = nullptr;
    std::unique_ptr<TForm1> form_;
};

// On the dark look nothing in the tab strip is near white: no light bevel of the system's
// colours around the tabs. Only the captions, inside the tabs' faces, may be light.
TEST_F(StyledTabs, StripHasNoLightBevel) {
    ASSERT_NE(palette_, nullptr);
    const HWND tabs = form_->PageControl1;
    RECT pageArea{};
    ::GetClientRect(tabs, &pageArea);
    // With FALSE, the call shrinks the control's whole area to the part left for a page. Its top
    // is then the height of the tab strip, and the rows above it are the ones searched below.
    TabCtrl_AdjustRect(tabs, FALSE, &pageArea);
    ASSERT_GT(pageArea.top, 0);
    const Printed image = printed(tabs);
    ASSERT_FALSE(image.pixels.empty());

    std::vector<RECT> captions;
    for (int i = 0; i < TabCtrl_GetItemCount(tabs); ++i) {
        // Each tab's rectangle is drawn in by 3 pixels on every side, and what remains is left out
        // of the search. A tab from 0 to 60 across leaves 3 to 57, so its outer edges, where a
        // bevel would be, are still looked at.
        RECT caption = tab(i);
        ::InflateRect(&caption, -3, -3);
        captions.push_back(caption);
    }
    int light = 0;
    int selectedFace = 0;
    POINT firstLight{-1, -1};
    for (int y = 0; y < pageArea.top; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const COLORREF colour = image.at(x, y);
            // Adds 1 for a match and 0 otherwise, and stands before the captions are skipped
            // because most of a tab's face lies in that skipped part. The count proves that the
            // strip was painted: an all-black image would have no light pixels either.
            selectedFace += colour == palette_->tabSelectedFace;
            const POINT at{x, y};
            if (std::any_of(captions.begin(), captions.end(),
                            [&](const RECT& r) { return ::PtInRect(&r, at); })) {
                continue;
            }
            // The darkest channel decides, so a pixel is near white if all three reach 0xF0:
            // F0,F5,FF counts, FF,6B,86 does not. The counter is raised only for such a pixel, and
            // the first one found, going row by row, is kept for the message.
            if (std::min({GetRValue(colour), GetGValue(colour), GetBValue(colour)}) >= 0xF0 &&
                light++ == 0) {
                firstLight = at;
            }
        }
    }
    EXPECT_GT(selectedFace, 0) << "the selected tab was not drawn in its colour";
    EXPECT_EQ(light, 0) << "the first at " << firstLight.x << "," << firstLight.y;
}

// The tab the keys move shows a dotted frame while the strip has the focus, and only then.
TEST_F(StyledTabs, FocusedTabShowsItsFrame) {
    ASSERT_NE(palette_, nullptr);
    const RECT selected = tab(0);
    // The frame's left side, clear of the caption, 3 pixels in at 96 dpi.
    const int inset = scaled(3, static_cast<int>(form_->dotsPerInch()));
    // Prints the strip anew at each call, so the two calls below see it with the focus and without
    // it. It counts the pixels of the selected text's colour in one column, down the left side of
    // the tab.
    const auto framePixels = [&] {
        const Printed image = printed(form_->PageControl1);
        int count = 0;
        // With no pixels the loop does not start and the count is 0, so a failed print shows up as
        // a failure of the first expectation below instead of a read outside the image.
        for (int y = selected.top + inset; y < selected.bottom - inset && !image.pixels.empty();
             ++y) {
            count += image.at(selected.left + inset, y) == palette_->tabSelectedText;
        }
        return count;
    };
    ::SetFocus(form_->PageControl1);
    // Setting the focus can fail, and the frame's absence would then say nothing about how it is
    // drawn.
    ASSERT_EQ(::GetFocus(), form_->PageControl1);
    // The frame is dotted, so not every pixel of the column has the colour; a few are enough to
    // tell it from a stray one.
    EXPECT_GT(framePixels(), 2);
    ::SetFocus(form_->Button1);
    EXPECT_EQ(framePixels(), 0);
}

// 作者博客 shows it has the keys, as the buttons do: the style's focus colour round its caption.
TEST_F(StyledTabs, FocusedLinkShowsTheFocusColour) {
    ASSERT_NE(palette_, nullptr);
    const auto marked = [&] {
        const Printed image = printed(form_->Label2);
        return std::count_if(image.pixels.begin(), image.pixels.end(), [&](std::uint32_t pixel) {
            return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF) ==
                   palette_->buttonFocusEdge;
        });
    };
    EXPECT_EQ(marked(), 0);
    ::SetFocus(form_->Label2);
    ASSERT_EQ(::GetFocus(), form_->Label2);
    RECT label{};
    ::GetClientRect(form_->Label2, &label);
    // The whole edge, and nothing inside it.
    EXPECT_EQ(marked(), 2 * (label.right + label.bottom) - 4);
    ::SetFocus(form_->Button1);
    EXPECT_EQ(marked(), 0);
}

// In the system's look the link's mark is the system's dotted frame, along its edge only.
TEST_F(MainWindow, FocusedLinkShowsTheDottedFrame) {
    form_->Show();
    const Printed unfocused = printed(form_->Label2);
    ASSERT_FALSE(unfocused.pixels.empty());
    ::SetFocus(form_->Label2);
    ASSERT_EQ(::GetFocus(), form_->Label2);
    const Printed focused = printed(form_->Label2);
    ASSERT_EQ(focused.pixels.size(), unfocused.pixels.size());
    int onEdge = 0;
    int inside = 0;
    for (int y = 0; y < focused.height; ++y) {
        for (int x = 0; x < focused.width; ++x) {
            const bool edge = x == 0 || y == 0 || x == focused.width - 1 || y == focused.height - 1;
            if (focused.at(x, y) != unfocused.at(x, y)) {
                ++(edge ? onEdge : inside);
            }
        }
    }
    EXPECT_GT(onEdge, focused.width / 2);
    EXPECT_EQ(inside, 0);
    ::SetFocus(form_->Button1);
    EXPECT_EQ(printed(form_->Label2).pixels, unfocused.pixels);
}

// The ruby edge marks the focused button alone. With the pointer resting on 退出, Tab moves the
// focus on: 退出 shows only its lit face, and the button the keys would now press has the edge,
// under the pointer too.
TEST_F(StyledTabs, FocusFrameIsOnTheFocusedButtonOnly) {
    ASSERT_NE(palette_, nullptr);
    EXPECT_NE(palette_->buttonFocusEdge, palette_->buttonHoverEdge);
    const auto framed = [&](HWND button) {
        const Printed image = printed(button);
        return std::count_if(image.pixels.begin(), image.pixels.end(), [&](std::uint32_t pixel) {
            return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF) ==
                   palette_->buttonFocusEdge;
        });
    };
    const auto pressTab = [&] {
        MSG down{::GetFocus(), WM_KEYDOWN, VK_TAB, 0x000F0001, 0, {}};
        ::IsDialogMessageW(form_->Handle, &down);
        MSG up{::GetFocus(), WM_KEYUP, VK_TAB, static_cast<LPARAM>(0xC00F0001), 0, {}};
        ::IsDialogMessageW(form_->Handle, &up);
    };
    const auto pointerOn = [&](HWND button) {
        for (HWND other : {form_->Button1, form_->Button2, form_->Button3, form_->Button4}) {
            if (other != button) {
                ::SendMessageW(other, WM_MOUSELEAVE, 0, 0);
            }
        }
        ::SendMessageW(button, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    };
    const auto onlyFramed = [&](HWND expected) {
        for (HWND button : {form_->Button1, form_->Button2, form_->Button3, form_->Button4}) {
            EXPECT_EQ(framed(button) > 0, button == expected) << ::GetDlgCtrlID(button);
        }
    };
    ASSERT_EQ(::GetFocus(), form_->Button1);
    onlyFramed(form_->Button1);
    pointerOn(form_->Button1);
    onlyFramed(form_->Button1);
    pressTab();
    ASSERT_EQ(::GetFocus(), form_->Button2);
    onlyFramed(form_->Button2);
    pointerOn(form_->Button2);
    onlyFramed(form_->Button2);
    pressTab();
    onlyFramed(::GetFocus());
}

// The dialog leaves the working directory to the import, takes any name (a missing one is the
// import's error to show), and has no filter or title of its own.
TEST_F(MainWindow, OpenDialogKeepsTheFolderAndAsksForNothingMore) {
    form_->OpenDialog1->FileName = L"C:\\lists\\a.txt";
    // The settings hold a pointer to the file name's characters, so the buffer is owned here and
    // has to live as long as they are used.
    std::vector<wchar_t> buffer;
    const OPENFILENAMEW settings = form_->OpenDialog1->settings(buffer);
    EXPECT_EQ(settings.hwndOwner, form_->Handle);
    EXPECT_TRUE(settings.Flags & OFN_NOCHANGEDIR);
    EXPECT_TRUE(settings.Flags & OFN_EXPLORER);
    EXPECT_TRUE(settings.Flags & OFN_HIDEREADONLY);
    EXPECT_TRUE(settings.Flags & OFN_ENABLESIZING);
    // The flags are tried one at a time, so a failure prints the very flag that was set, in
    // hexadecimal. The DWORD braces give the list's elements one type.
    for (const DWORD asked : {DWORD{OFN_FILEMUSTEXIST}, DWORD{OFN_PATHMUSTEXIST},
                              DWORD{OFN_ALLOWMULTISELECT}, DWORD{OFN_CREATEPROMPT}}) {
        EXPECT_FALSE(settings.Flags & asked) << std::hex << asked;
    }
    EXPECT_EQ(settings.lpstrFilter, nullptr);
    EXPECT_EQ(settings.lpstrTitle, nullptr);
    EXPECT_STREQ(settings.lpstrFile, L"C:\\lists\\a.txt");
    // Windows limits a long path to about 32767 characters; one more leaves room for the ending
    // NUL. The size is in characters, not bytes, which is why it can be compared with the
    // vector's.
    EXPECT_GE(settings.nMaxFile, 32768U);
    EXPECT_EQ(settings.nMaxFile, buffer.size());
}

// A path past 260 characters fits the dialog's buffer whole, and comes back whole.
TEST_F(MainWindow, OpenDialogTakesAPathPastMaxPath) {
    // 3 + 300 + 1 + 250 + 9 = 563 characters, more than twice the old limit. The path goes through
    // the dialog's settings alone, so no such file has to exist.
    const std::wstring longPath =
        L"C:\\" + std::wstring(300, L'd') + L"\\" + std::wstring(250, L'e') + L"\\list.txt";
    form_->OpenDialog1->FileName = longPath;
    std::vector<wchar_t> buffer;
    const OPENFILENAMEW settings = form_->OpenDialog1->settings(buffer);
    EXPECT_EQ(std::wstring(settings.lpstrFile), longPath);
    // Strictly greater, because the ending NUL needs a place too: 563 characters take at least
    // 564.
    EXPECT_GT(settings.nMaxFile, longPath.size());
}

// The program's manifest declares it aware of long paths, so the system hands them on whole; of
// each monitor's display scale, so the system does not stretch its picture; and the versions of
// Windows it is made for.
TEST(Manifest, DeclaresLongPathAndDisplayScaleAwarenessAndSupportedVersions) {
    // A null module means the running program itself, and id 1 is where Windows looks for the
    // manifest of an executable. The test therefore reads what was linked into this test program.
    const HRSRC found = ::FindResourceW(nullptr, MAKEINTRESOURCEW(1), RT_MANIFEST);
    ASSERT_NE(found, nullptr);
    const auto* bytes = static_cast<const char*>(::LockResource(::LoadResource(nullptr, found)));
    ASSERT_NE(bytes, nullptr);
    // A resource has no ending NUL, so its length must come from SizeofResource. The bytes belong
    // to the loaded module and are not freed.
    const std::string manifest(bytes, ::SizeofResource(nullptr, found));
    // The searches compare text, not parsed XML: a manifest with the same meaning but other
    // spacing, quotes or attribute order would fail them.
    EXPECT_NE(manifest.find("<longPathAware "
                            "xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true"
                            "</longPathAware>"),
              std::string::npos);
    // Windows versions that do not know the newer dpiAwareness element read this one, so both are
    // needed. The newer one lists its values in order of preference, with a fallback after
    // PerMonitorV2.
    EXPECT_NE(
        manifest.find("<dpiAware "
                      "xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm"
                      "</dpiAware>"),
        std::string::npos);
    EXPECT_NE(manifest.find("<dpiAwareness "
                            "xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
                            "PerMonitorV2, PerMonitor</dpiAwareness>"),
              std::string::npos);
    // Windows 7, 8, 8.1 and 10/11.
    for (const char* version :
         {"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
          "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"}) {
        EXPECT_NE(manifest.find(std::string("<supportedOS Id=\"") + version + "\"/>"),
                  std::string::npos)
            << version;
    }
    // Kept beside it: the common controls and the execution level.
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
}

// Shown with more lines than fit and lines wider than the box, both scroll bars are there; a line
// stays one line however long.
TEST_F(MainWindow, BoxesScrollBothWaysAndDoNotWrap) {
    form_->Show();
    // Empty, both bars are there too, as a plain edit's are.
    for (const MemoBox* memo : {&form_->Memo1, &form_->Memo2}) {
        const LONG style = ::GetWindowLongW(memo->handle(), GWL_STYLE);
        EXPECT_TRUE(style & WS_VSCROLL);
        EXPECT_TRUE(style & WS_HSCROLL);
    }
    std::string wide;
    for (int line = 0; line < 100; ++line) {
        // 19 characters of address and 300 of filler make 319 to a line, and a hundred such lines
        // overrun the box in both directions.
        wide += "http://example.com/" + std::string(300, 'w') + "\r\n";
    }
    for (MemoBox* memo : {&form_->Memo1, &form_->Memo2}) {
        memo->setUtf8Text(wide);
        ::RedrawWindow(memo->handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    // Scintilla widens its scroll range on a timer after painting a wider line.
    for (int round = 0; round < 20; ++round) {
        MSG message{};
        // The timer's messages arrive through this thread's queue, so sleeping alone would not let
        // the scroll range grow. Twenty rounds with 20 ms of sleep give it at least 400 ms.
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::DispatchMessageW(&message);
        }
        ::Sleep(20);
    }
    for (const MemoBox* memo : {&form_->Memo1, &form_->Memo2}) {
        // The text has 100 lines, and the last one's break opens an empty line after it, which
        // Scintilla counts too.
        EXPECT_EQ(memo->call(SCI_GETLINECOUNT), 101);
        const LONG style = ::GetWindowLongW(memo->handle(), GWL_STYLE);
        EXPECT_TRUE(style & WS_VSCROLL);
        EXPECT_TRUE(style & WS_HSCROLL);
        EXPECT_TRUE(memo->call(SCI_GETVSCROLLBAR));
        EXPECT_TRUE(memo->call(SCI_GETHSCROLLBAR));
        EXPECT_EQ(memo->call(SCI_GETWRAPMODE), SC_WRAP_NONE);
    }
    EXPECT_TRUE(::GetWindowLongW(form_->Edit1, GWL_STYLE) & ES_READONLY);
    EXPECT_TRUE(::GetWindowLongW(form_->Edit2, GWL_STYLE) & ES_READONLY);
    EXPECT_EQ(textOf(form_->Edit1), L"0");
    EXPECT_EQ(textOf(form_->Edit2), L"0");
}

// 450 and 300 pixels wide at 96 dpi.
TEST_F(MainWindow, StatusPanelsAre450And300Wide) {
    // The message returns the number of panels and fills in their right edges. There is room for
    // four, so a bar with an extra panel would be noticed by the count and not overrun the array.
    int edges[4] = {};
    ASSERT_EQ(::SendMessageW(form_->StatusBar1, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(edges)),
              2);
    const int dpi = static_cast<int>(form_->dotsPerInch());
    EXPECT_EQ(edges[0], scaled(450, dpi));
    // An edge is measured from the bar's left side, not from the panel before it, so the second
    // lies at 750 for a panel 300 wide.
    EXPECT_EQ(edges[1], scaled(450 + 300, dpi));
    EXPECT_EQ(form_->statusPanelText(0), L"");
    EXPECT_FALSE(form_->statusPanelText(1).empty());
}

struct PlacementCase {
    const char* name;
    UINT dpi;
    RECT workArea;
};

void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

// The work area the system reports for the primary monitor, until the test ends.
class SmallWorkArea : public WindowFixture, public testing::WithParamInterface<PlacementCase> {
  protected:
    SmallWorkArea() {
        ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &before_, 0);
        RECT work = GetParam().workArea;
        ::SystemParametersInfoW(SPI_SETWORKAREA, 0, &work, 0);
    }
    ~SmallWorkArea() override { ::SystemParametersInfoW(SPI_SETWORKAREA, 0, &before_, 0); }

    RECT before_{};
};

// Centred on the part of the screen the taskbar leaves; a window larger than that keeps its
// title bar and its left edge on it, where the user can take hold of it.
TEST_P(SmallWorkArea, WindowOpensCentredWithItsTitleBarOnIt) {
    const PlacementCase& c = GetParam();
    RECT work{};
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    ASSERT_TRUE(::EqualRect(&work, &c.workArea)) << "the system keeps no work area of ours";
    if (form_->dotsPerInch() != c.dpi) {
        RECT suggested{0, 0, 100, 100};
        ::SendMessageW(form_->Handle, WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi),
                       reinterpret_cast<LPARAM>(&suggested));
    }
    form_->Show();
    RECT frame{};
    ::GetWindowRect(form_->Handle, &frame);
    const LONG width = frame.right - frame.left;
    const LONG height = frame.bottom - frame.top;
    if (width <= work.right - work.left) {
        EXPECT_LE(std::abs((frame.left - work.left) - (work.right - frame.right)), 1);
    } else {
        EXPECT_EQ(frame.left, work.left);
    }
    if (height <= work.bottom - work.top) {
        EXPECT_LE(std::abs((frame.top - work.top) - (work.bottom - frame.bottom)), 1);
    } else {
        EXPECT_EQ(frame.top, work.top);
    }
    TITLEBARINFO title{};
    title.cbSize = sizeof title;
    ASSERT_TRUE(::GetTitleBarInfo(form_->Handle, &title));
    EXPECT_GE(title.rcTitleBar.top, work.top);
    EXPECT_LE(title.rcTitleBar.bottom, work.bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SmallWorkArea,
    testing::Values(PlacementCase{"FitsAt100Percent", 96, RECT{40, 30, 1000, 700}},
                    // The form at 150 % is taller than a 1366 × 768 screen's 728 pixels.
                    PlacementCase{"TallerAt150Percent", 144, RECT{0, 0, 1024, 728}},
                    PlacementCase{"LargerBothWaysAt200Percent", 192, RECT{40, 30, 1000, 700}}),
    [](const testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

} // namespace
