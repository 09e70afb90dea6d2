// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include <commctrl.h>
#include <oleacc.h>
#include <shellapi.h>

#include <algorithm>
#include <iterator>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "BuildConfig.h"
#include "FormNames.h"
#include "batching/Counters.h"
#include "batching/FileIo.h"
#include "batching/ImportLinkList.h"
#include "batching/LineRule.h"
#include "batching/WideText.h"
#include "form/FormText.h"
#include "form/ImportIntoBox.h"
#include "form/PageKeys.h"
#include "form/Replaceable.h"
#include "form/ShownGroup.h"
#include "platform/Accessible.h"
#include "platform/Application.h"
#include "platform/BusyCursor.h"
#include "platform/Dpi.h"
#include "platform/LinkLabel.h"
#include "platform/MessageBoxes.h"
#include "platform/RubyGraphiteLook.h"
#include "platform/Shell.h"
#include "platform/StyleManager.h"

std::wstring SoftId;
std::wstring SoftName;

namespace {

constexpr wchar_t kFormClass[] = L"TForm1";
constexpr wchar_t kTabSheetClass[] = L"TTabSheet";
// Single fixed border, system menu and minimize only.
constexpr DWORD kFormStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
// Tab and the other dialog keys go into the pages; files can be dropped on the window.
constexpr DWORD kFormExStyle = WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES;

HWND makeControl(const wchar_t* className, const wchar_t* text, DWORD style, DWORD exStyle,
                 HWND parent, RECT bounds, int id) {
    return ::CreateWindowExW(
        exStyle, className, text, style, bounds.left, bounds.top, bounds.right, bounds.bottom,
        parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
        reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
}

#ifndef WM_GETDPISCALEDSIZE
#define WM_GETDPISCALEDSIZE 0x02E4
#endif

std::wstring captionOf(ControlId id) {
    return batching::toWide(formControl(id).caption);
}

// Left, top, width and height of a control, as the form gives them, at a display scale.
RECT at(ControlId id, UINT dpi) {
    const Bounds b = scaled(formControl(id).bounds, static_cast<int>(dpi));
    return RECT{b.left, b.top, b.width, b.height};
}

// Status panel 1, where the lists go, and the room its text leaves at each side at 96 dpi.
constexpr int kOutputPanel = 1;
constexpr int kPanelTextMargin = 4;

// The tab control's padding around a caption, as the system gives it at 96 dpi.
constexpr int kTabPaddingX = 6;
constexpr int kTabPaddingY = 3;
// The status bar's two panels, at their edges scaled.
void setPanels(HWND statusBar, UINT dpi) {
    constexpr int kPanelEdges[] = {450, 450 + 300};
    int edges[std::size(kPanelEdges)] = {};
    for (std::size_t i = 0; i < std::size(kPanelEdges); ++i) {
        edges[i] = scaled(kPanelEdges[i], static_cast<int>(dpi));
    }
    ::SendMessageW(statusBar, SB_SETPARTS, std::size(edges), reinterpret_cast<LPARAM>(edges));
}

// 宋体 in its own character set: asked for in ANSI_CHARSET, where 宋体 is missing the font mapper
// puts a Western font in its place, without the glyphs of the form's Chinese captions.
HFONT songTi(int pixelHeight, bool underline) {
    return ::CreateFontW(-pixelHeight, 0, 0, 0, FW_NORMAL, FALSE, underline, FALSE, GB2312_CHARSET,
                         OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                         DEFAULT_PITCH | FF_DONTCARE, L"宋体");
}

// Grows a label to the width and height of its caption in its font; it never shrinks.
void fitToCaption(HWND label, HFONT font) {
    const HDC dc = ::GetDC(label);
    if (dc == nullptr) {
        return;
    }
    const HGDIOBJ old = ::SelectObject(dc, font);
    wchar_t text[256] = {};
    const int length = ::GetWindowTextW(label, text, 256);
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, text, length, &extent);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(label, dc);
    RECT bounds{};
    ::GetWindowRect(label, &bounds);
    const int width = std::max<int>(bounds.right - bounds.left, extent.cx);
    const int height = std::max<int>(bounds.bottom - bounds.top, metrics.tmHeight);
    ::SetWindowPos(label, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A tab page holds its controls; what they report goes on to the form, as if they sat on it.
LRESULT CALLBACK tabSheetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Nothing it raises may unwind into the system's code that called it.
    return TApplication::procedure([&]() -> LRESULT {
        switch (message) {
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_DRAWITEM:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            return ::SendMessageW(::GetAncestor(window, GA_ROOT), message, wParam, lParam);
        case WM_ERASEBKGND: {
            RECT client{};
            ::GetClientRect(window, &client);
            const Palette* palette = TStyleManager::activePalette();
            ::FillRect(reinterpret_cast<HDC>(wParam), &client,
                       palette ? look::brush(palette->pane) : ::GetSysColorBrush(COLOR_BTNFACE));
            return 1;
        }
        default:
            return ::DefWindowProcW(window, message, wParam, lParam);
        }
    });
}

form::Replaceable<TForm1::ListLoader> listLoader;

void registerClasses(HINSTANCE instance) {
    static bool registered = false;
    if (registered) {
        return;
    }
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = DefWindowProcW; // replaced per window once it knows its form
    form.hInstance = instance;
    form.hIcon = ::LoadIconW(instance, L"MAINICON");
    form.hIconSm = static_cast<HICON>(::LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                                   ::GetSystemMetrics(SM_CXSMICON),
                                                   ::GetSystemMetrics(SM_CYSMICON), 0));
    form.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    form.lpszClassName = kFormClass;
    ::RegisterClassExW(&form);
    WNDCLASSEXW sheet{};
    sheet.cbSize = sizeof sheet;
    sheet.lpfnWndProc = tabSheetProc;
    sheet.hInstance = instance;
    sheet.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    sheet.lpszClassName = kTabSheetClass;
    ::RegisterClassExW(&sheet);
    MemoBox::registerClass(instance);
    registered = true;
}

} // namespace

TForm1::TForm1(HINSTANCE instance) {
    registerClasses(instance);
    const SIZE frame =
        dpi::frameFor(kClientWidth, kClientHeight, kFormStyle, kFormExStyle, kDesignDpi);
    Handle =
        ::CreateWindowExW(kFormExStyle, kFormClass, L"", kFormStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                          frame.cx, frame.cy, nullptr, nullptr, instance, nullptr);
    if (Handle == nullptr) {
        throw std::runtime_error("Cannot create the main window");
    }
    ::SetWindowLongPtrW(Handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ::SetWindowLongPtrW(Handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TForm1::windowProc));
    // The scale of the monitor the window was made on; a move to another brings WM_DPICHANGED.
    dpi_ = dpi::ofWindow(Handle);
    dpi::set(Handle, dpi_);
    createControls(instance);
    setUpLook();
    placeControls();
    OpenDialog1 = std::make_unique<TOpenDialog>(Handle);
    counters_ = std::make_unique<EditCounters>(Edit1, Edit2);
    FormCreate();
    showOutputFolder();
}

TForm1::~TForm1() {
    if (::IsWindow(Handle)) {
        ::SetWindowLongPtrW(Handle, GWLP_USERDATA, 0);
        dpi::set(Handle, 0);
        ::DestroyWindow(Handle);
    }
    for (HFONT font : {formFont_, addressFont_, linkFont_}) {
        ::DeleteObject(font);
    }
}

void TForm1::createControls(HINSTANCE) {
    const bool styled = TStyleManager::activePalette() != nullptr;
    const DWORD child = WS_CHILD | WS_VISIBLE;
    const DWORD button = child | WS_TABSTOP | (styled ? BS_OWNERDRAW : BS_PUSHBUTTON);
    const DWORD memo = child | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | (styled ? WS_BORDER : 0);
    const DWORD memoEx = styled ? 0 : WS_EX_CLIENTEDGE;
    const DWORD hiddenEdit = WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL;

    // Made in the form's tab order; the pages are then raised above the tab control, which
    // keeps the order's cycle: the page's controls, 退出, 软件更新, the tabs, the page again.
    StatusBar1 =
        makeControl(STATUSCLASSNAMEW, L"", child | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER,
                    0, Handle, at(kStatusBar1, dpi_), kStatusBar1);
    setPanels(StatusBar1, dpi_);
    // Panel 1 elides a long folder in the middle; the tip shows it whole.
    PanelTip = ::CreateWindowExW(
        WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle, nullptr,
        reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(Handle, GWLP_HINSTANCE)), nullptr);
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = StatusBar1;
    tool.uId = kOutputPanel;
    tool.lpszText = const_cast<wchar_t*>(L"");
    ::SendMessageW(PanelTip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    Button1 = makeControl(L"BUTTON", captionOf(kButton1).c_str(), button, 0, Handle,
                          at(kButton1, dpi_), kButton1);
    Edit_SoftVer = makeControl(L"EDIT", captionOf(kEditSoftVer).c_str(), hiddenEdit,
                               WS_EX_CLIENTEDGE, Handle, at(kEditSoftVer, dpi_), kEditSoftVer);
    Button2 = makeControl(L"BUTTON", captionOf(kButton2).c_str(), button, 0, Handle,
                          at(kButton2, dpi_), kButton2);
    PageControl1 = makeControl(WC_TABCONTROLW, L"",
                               child | WS_TABSTOP | WS_CLIPSIBLINGS | TCS_BUTTONS |
                                   (styled ? TCS_OWNERDRAWFIXED : 0),
                               0, Handle, at(kPageControl1, dpi_), kPageControl1);
    TCITEMW tab{};
    tab.mask = TCIF_TEXT;
    std::wstring tabCaption = batching::toWide(kTabSheet1Caption);
    tab.pszText = tabCaption.data();
    TabCtrl_InsertItem(PageControl1, 0, &tab);
    tabCaption = batching::toWide(kTabSheet2Caption);
    tab.pszText = tabCaption.data();
    TabCtrl_InsertItem(PageControl1, 1, &tab);

    // The pages are placed with the rest once the tab control has its font.
    const RECT page{};
    TabSheet1 = makeControl(kTabSheetClass, L"", child | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT,
                            Handle, page, kTabSheet1);
    const MemoBox::Kind memoKind = MemoBox::kindToMake();
    Memo1 = MemoBox(makeControl(MemoBox::className(memoKind), L"", memo | MemoBox::style(memoKind),
                                memoEx, TabSheet1, at(kMemo1, dpi_), kMemo1));
    // The box's menu runs inside its own procedure: what the command raises is shown there.
    Memo1.setListCommands([this](form::ListCommand command) {
        TApplication::handle([&] { Memo1ListCommand(command); });
    });
    Button3 = makeControl(L"BUTTON", captionOf(kButton3).c_str(), button, 0, TabSheet1,
                          at(kButton3, dpi_), kButton3);
    Memo2 = MemoBox(makeControl(MemoBox::className(memoKind), L"", memo | MemoBox::style(memoKind),
                                memoEx, TabSheet1, at(kMemo2, dpi_), kMemo2));
    Edit1 = makeControl(L"EDIT", captionOf(kEdit1).c_str(), hiddenEdit | ES_READONLY,
                        WS_EX_CLIENTEDGE, TabSheet1, at(kEdit1, dpi_), kEdit1);
    Edit2 = makeControl(L"EDIT", captionOf(kEdit2).c_str(), hiddenEdit | ES_READONLY,
                        WS_EX_CLIENTEDGE, TabSheet1, at(kEdit2, dpi_), kEdit2);
    Button4 = makeControl(L"BUTTON", captionOf(kButton4).c_str(), button, 0, TabSheet1,
                          at(kButton4, dpi_), kButton4);
    Label3 = makeControl(L"STATIC", captionOf(kLabel3).c_str(), child | SS_NOPREFIX, 0, TabSheet1,
                         at(kLabel3, dpi_), kLabel3);
    // Last, so it lies under the controls it frames.
    GroupBox1 = makeControl(L"BUTTON", L"", child | BS_GROUPBOX | WS_CLIPSIBLINGS, 0, TabSheet1,
                            at(kGroupBox1, dpi_), kGroupBox1);
    TabSheet2 = makeControl(kTabSheetClass, L"", WS_CHILD | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT,
                            Handle, page, kTabSheet2);
    Label1 = makeControl(L"STATIC", captionOf(kLabel1).c_str(), child | SS_NOPREFIX, 0, TabSheet2,
                         at(kLabel1, dpi_), kLabel1);
    Label2 = makeControl(L"STATIC", captionOf(kLabel2).c_str(), child | WS_TABSTOP | SS_NOTIFY, 0,
                         Handle, at(kLabel2, dpi_), kLabel2);
    makeLinkLabel(Label2);
    ::SetWindowPos(TabSheet2, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::SetWindowPos(TabSheet1, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // 作者博客 comes after the page's controls and before 退出 in the Tab order.
    ::SetWindowPos(Label2, TabSheet2, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    describeForScreenReaders();
}

void TForm1::describeForScreenReaders() {
    // The window by its caption; what it keeps out of sight is not read out.
    accessible::Description window;
    window.leavesOutHidden = true;
    window.frame = true;
    accessible::describe(Handle, window);
    // A page by its tab's caption.
    for (auto [sheet, caption] :
         {std::pair{TabSheet1, form::kSoftName}, std::pair{TabSheet2, kTabSheet2Caption}}) {
        accessible::Description page;
        page.name = batching::toWide(caption);
        page.role = ROLE_SYSTEM_PROPERTYPAGE;
        page.leavesOutHidden = true;
        accessible::describe(sheet, page);
    }
    for (auto [box, id] : {std::pair{&Memo1, kMemo1}, std::pair{&Memo2, kMemo2}}) {
        const form::AccessibleText& text = form::accessibleText(id);
        box->setAccessibleText(batching::toWide(text.name), batching::toWide(text.description));
    }
    accessible::Description link;
    link.role = ROLE_SYSTEM_LINK;
    link.addedStates = STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_LINKED;
    link.defaultAction = L"打开";
    accessible::describe(Label2, link);
}

void TForm1::useFonts() {
    const Palette* palette = TStyleManager::activePalette();
    const int dpi = static_cast<int>(dpi_);
    const HFONT replaced[] = {formFont_, addressFont_, linkFont_};
    formFont_ = songTi(scaled(kFormFontHeight, dpi), false);
    addressFont_ = songTi(scaled(kAddressFontHeight, dpi), false);
    linkFont_ = songTi(scaled(kFormFontHeight, dpi), palette != nullptr);
    for (HWND control : {StatusBar1, Button1, Edit_SoftVer, Button2, PageControl1, Memo1.handle(),
                         Button3, Memo2.handle(), Edit1, Edit2, Button4, Label3, GroupBox1}) {
        ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(formFont_), FALSE);
    }
    ::SendMessageW(Label1, WM_SETFONT, reinterpret_cast<WPARAM>(addressFont_), FALSE);
    ::SendMessageW(Label2, WM_SETFONT, reinterpret_cast<WPARAM>(linkFont_), FALSE);
    for (HFONT font : replaced) {
        if (font != nullptr) {
            ::DeleteObject(font);
        }
    }
}

void TForm1::placeControls() {
    const int dpi = static_cast<int>(dpi_);
    const int clientWidth = scaled(kClientWidth, dpi);
    const int clientHeight = scaled(kClientHeight, dpi);
    const SIZE frame = dpi::frameFor(clientWidth, clientHeight, kFormStyle, kFormExStyle, dpi_);
    ::SetWindowPos(Handle, nullptr, 0, 0, frame.cx, frame.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Where the frame is drawn at another scale than the one asked for (a system without the
    // per-scale frame), the client area is still the form's.
    RECT client{};
    ::GetClientRect(Handle, &client);
    if (client.right != clientWidth || client.bottom != clientHeight) {
        ::SetWindowPos(Handle, nullptr, 0, 0, frame.cx + clientWidth - client.right,
                       frame.cy + clientHeight - client.bottom,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (const ControlLayout& control : kFormControls) {
        const HWND parent = control.parent == Parent::TabSheet1   ? TabSheet1
                            : control.parent == Parent::TabSheet2 ? TabSheet2
                                                                  : Handle;
        const RECT r = at(control.id, dpi_);
        ::SetWindowPos(::GetDlgItem(parent, control.id), nullptr, r.left, r.top, r.right, r.bottom,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    TabCtrl_SetPadding(PageControl1, scaled(kTabPaddingX, dpi), scaled(kTabPaddingY, dpi));
    // The pages fill the tab control's page area, as large as the group box on it.
    const RECT tabs = at(kPageControl1, dpi_);
    RECT pageArea{0, 0, tabs.right, tabs.bottom};
    TabCtrl_AdjustRect(PageControl1, FALSE, &pageArea);
    const int pageWidth = scaled(kTabSheetWidth, dpi);
    for (HWND page : {TabSheet1, TabSheet2}) {
        ::SetWindowPos(page, nullptr, tabs.left + (tabs.right - pageWidth) / 2,
                       tabs.top + pageArea.top, pageWidth, scaled(kTabSheetHeight, dpi),
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    setPanels(StatusBar1, dpi_);
    fitOutputPanel();
    // A label sizes itself to its caption: the font the system puts in place of 宋体 can be
    // taller than the form's.
    fitToCaption(Label1, addressFont_);
    fitToCaption(Label2, linkFont_);
    fitToCaption(Label3, formFont_);
}

void TForm1::useDpi(UINT dotsPerInch) {
    if (dotsPerInch != 0 && dotsPerInch != dpi_) {
        dpi_ = dotsPerInch;
        dpi::set(Handle, dpi_);
        useFonts();
    }
    // The form's size again, whatever the rectangle the window was moved to.
    placeControls();
    ::RedrawWindow(Handle, nullptr, nullptr,
                   RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void TForm1::setUpLook() {
    const Palette* palette = TStyleManager::activePalette();
    useFonts();
    if (palette == nullptr) {
        return;
    }
    for (HWND button : {Button1, Button2, Button3, Button4}) {
        look::styleButton(button);
    }
    look::styleTabControl(PageControl1);
    look::styleGroupBox(GroupBox1);
    look::styleStatusBar(StatusBar1);
}

void TForm1::FormCreate() {
    SoftId = batching::toWide(form::kSoftId);
    SoftName = batching::toWide(form::kSoftName);
    wchar_t version[64] = {};
    ::GetWindowTextW(Edit_SoftVer, version, 64);
    ::SetWindowTextW(Handle, (SoftName + version).c_str());
    TCITEMW tab{};
    tab.mask = TCIF_TEXT;
    tab.pszText = SoftName.data();
    TabCtrl_SetItem(PageControl1, 0, &tab);
}

namespace {

// The part of the window's monitor that taskbars leave free. The primary monitor's is the
// system's work area setting, which the monitor's record may lag behind.
RECT workAreaOf(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    const bool known =
        ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor) != 0;
    if (known && (monitor.dwFlags & MONITORINFOF_PRIMARY) == 0) {
        return monitor.rcWork;
    }
    RECT work{};
    if (::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) {
        return work;
    }
    return known ? monitor.rcWork
                 : RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

// Centred on the work area, and its top-left kept inside it: a window larger than the area (the
// form at 150 % on a 1366 × 768 screen) then shows its title bar, by which it can be moved.
LONG placedAlong(LONG start, LONG end, LONG size) {
    return std::max(start, std::min(start + (end - start - size) / 2, end - size));
}

} // namespace

void TForm1::Show() {
    RECT frame{};
    ::GetWindowRect(Handle, &frame);
    const RECT work = workAreaOf(Handle);
    const LONG left = placedAlong(work.left, work.right, frame.right - frame.left);
    const LONG top = placedAlong(work.top, work.bottom, frame.bottom - frame.top);
    ::SetWindowPos(Handle, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ::ShowWindow(Handle, SW_SHOWNORMAL);
    ::UpdateWindow(Handle);
    ::SetFocus(Button1);
}

void TForm1::Button1Click() {
    ::SendMessageW(Handle, WM_CLOSE, 0, 0);
}

void TForm1::FormClose() {
    if (mayLeave(form::Leaving::Exit)) {
        ::DestroyWindow(Handle);
    }
}

bool TForm1::mayLeave(form::Leaving leaving) {
    std::optional<std::string> question;
    {
        const batching::TextLines lines(Memo1.utf8View());
        question = form::unwrittenQuestion(memory_, lines, leaving);
    }
    // Asked once the box's text is let go: the question's box runs the message loop.
    return !question || AskYesNo(batching::toWide(*question));
}

std::wstring TForm1::webAddress(const char* host) const {
    wchar_t version[64] = {};
    ::GetWindowTextW(Edit_SoftVer, version, 64);
    return batching::toWide(
        form::webAddress(host, batching::toUtf8(SoftId), batching::toUtf8(version)));
}

void TForm1::Button2Click() {
    ShellOpen(Handle, webAddress(PELLORAN_UPDATE_HOST));
}

void TForm1::Label2Click() {
    ShellOpen(Handle, webAddress(PELLORAN_BLOG_HOST));
}

void TForm1::Button3Click() {
    std::optional<std::string> notice;
    std::vector<std::int64_t> written;
    {
        BusyCursor busy;
        const batching::TextLines source(Memo1.utf8View());
        try {
            notice = form::runShownPass(source, Memo2, *counters_, memory_.written(), &written);
        } catch (...) {
            // A run that stopped part way still says which files it wrote.
            if (!written.empty()) {
                showWrittenFiles(written);
            }
            throw;
        }
    }
    if (!written.empty()) {
        showWrittenFiles(written);
    }
    if (notice) {
        ShowMessage(batching::toWide(*notice));
    }
}

void TForm1::Memo1ListCommand(form::ListCommand command) {
    std::string notice;
    {
        BusyCursor busy;
        notice = form::runListCommandIn(Memo1, command);
    }
    ShowMessage(batching::toWide(notice));
}

void TForm1::Button4Click() {
    if (!OpenDialog1->Execute() || !mayLeave(form::Leaving::Import)) {
        return;
    }
    ImportFile(OpenDialog1->FileName);
}

TForm1::ListLoader TForm1::setListLoader(ListLoader loader) {
    return listLoader.replace(std::move(loader));
}

void TForm1::ImportFile(const std::wstring& fileName) {
    ImportFiles({fileName});
}

void TForm1::ImportFiles(const std::vector<std::wstring>& fileNames) {
    if (fileNames.empty()) {
        return;
    }
    // The load holds the message loop: what the dialog uncovered, the pressed button among it,
    // is painted now, or it stays blank until the list is in.
    ::RedrawWindow(Handle, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    std::vector<std::string> paths;
    for (const std::wstring& fileName : fileNames) {
        paths.push_back(batching::toUtf8(fileName));
    }
    form::ImportedList list;
    {
        BusyCursor busy;
        list = form::importIntoBox(
            paths, Memo1, *counters_, memory_,
            [](const std::vector<std::string>& all, const batching::TextPieceSink& sink) {
                return listLoader.call(form::readLinkLists, all, sink);
            });
    }
    // The list is in and the folder entered: the panels say so.
    form::showImportedList([&] {
        setStatusPanelText(0, batching::toWide(list.lineCount));
        showOutputFolder();
    });
    // The list is in and usable; the user is only told where to look for what was lost.
    if (list.notice) {
        ShowMessage(batching::toWide(*list.notice));
    }
}

void TForm1::showOutputFolder() {
    outputFolder_ = batching::workingFolder();
    lastWrittenFile_.clear();
    outputPanelText_ = batching::toWide(form::outputFolderText(outputFolder_));
    fitOutputPanel();
}

void TForm1::showWrittenFiles(const std::vector<std::int64_t>& numbers) {
    // The run wrote into the working folder, where panel 1 said the lists go.
    outputFolder_ = batching::workingFolder();
    const bool endsInSeparator =
        !outputFolder_.empty() && (outputFolder_.back() == '\\' || outputFolder_.back() == '/');
    lastWrittenFile_ = outputFolder_ + (endsInSeparator ? "" : "\\") +
                       std::to_string(numbers.back()) + ".downlist";
    outputPanelText_ = batching::toWide(form::writtenFilesText(numbers, outputFolder_));
    fitOutputPanel();
}

void TForm1::fitOutputPanel() {
    if (StatusBar1 == nullptr || outputPanelText_.empty()) {
        return;
    }
    // The form's panel reaches past the bar's right edge: what shows is the part inside it.
    RECT part{};
    ::SendMessageW(StatusBar1, SB_GETRECT, kOutputPanel, reinterpret_cast<LPARAM>(&part));
    RECT bar{};
    ::GetClientRect(StatusBar1, &bar);
    part.right = std::min(part.right, bar.right);
    const int room = part.right - part.left - 2 * scaled(kPanelTextMargin, static_cast<int>(dpi_));
    std::string shown;
    if (const HDC dc = ::GetDC(StatusBar1); dc != nullptr) {
        // Measured in the font the bar draws with.
        const HGDIOBJ old = ::SelectObject(
            dc, reinterpret_cast<HFONT>(::SendMessageW(StatusBar1, WM_GETFONT, 0, 0)));
        shown = form::elideMiddle(
            batching::toUtf8(outputPanelText_), room, [dc](std::string_view text) {
                const std::wstring wide = batching::toWide(text);
                SIZE extent{};
                ::GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &extent);
                return static_cast<int>(extent.cx);
            });
        ::SelectObject(dc, old);
        ::ReleaseDC(StatusBar1, dc);
    } else {
        shown = batching::toUtf8(outputPanelText_);
    }
    setStatusPanelText(kOutputPanel, batching::toWide(shown));
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = StatusBar1;
    tool.uId = kOutputPanel;
    tool.rect = part;
    tool.lpszText = outputPanelText_.data();
    ::SendMessageW(PanelTip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    ::SendMessageW(PanelTip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    // A long path wraps in the tip rather than running off the screen.
    ::SendMessageW(PanelTip, TTM_SETMAXTIPWIDTH, 0, scaled(600, static_cast<int>(dpi_)));
}

void TForm1::StatusBar1Click() {
    ShellOpenFolder(Handle, batching::toWide(outputFolder_), batching::toWide(lastWrittenFile_));
}

std::wstring TForm1::statusPanelText(int panel) const {
    const auto length =
        LOWORD(::SendMessageW(StatusBar1, SB_GETTEXTLENGTHW, static_cast<WPARAM>(panel), 0));
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::SendMessageW(StatusBar1, SB_GETTEXTW, static_cast<WPARAM>(panel),
                   reinterpret_cast<LPARAM>(text.data()));
    text.resize(length);
    return text;
}

void TForm1::setStatusPanelText(int panel, const std::wstring& text) {
    ::SendMessageW(StatusBar1, SB_SETTEXTW, static_cast<WPARAM>(panel),
                   reinterpret_cast<LPARAM>(text.c_str()));
}

void TForm1::showPage(int index) {
    ::ShowWindow(TabSheet1, index == 0 ? SW_SHOW : SW_HIDE);
    ::ShowWindow(TabSheet2, index == 1 ? SW_SHOW : SW_HIDE);
}

namespace {

std::optional<form::PageKey> pageKeyOf(WPARAM virtualKey) {
    switch (virtualKey) {
    case VK_LEFT:
        return form::PageKey::Left;
    case VK_RIGHT:
        return form::PageKey::Right;
    case VK_TAB:
        return form::PageKey::Tab;
    case VK_NEXT:
        return form::PageKey::PageDown;
    case VK_PRIOR:
        return form::PageKey::PageUp;
    default:
        return std::nullopt;
    }
}

bool isDown(int virtualKey) {
    return ::GetKeyState(virtualKey) < 0;
}

} // namespace

void TForm1::selectPage(int index) {
    const int current = TabCtrl_GetCurSel(PageControl1);
    const HWND leaving = current == 0 ? TabSheet1 : TabSheet2;
    const HWND focused = ::GetFocus();
    const bool focusLeaves = index != current && focused != nullptr && ::IsChild(leaving, focused);
    TabCtrl_SetCurSel(PageControl1, index);
    // Buttons keep a focus frame apart from the selection: it goes along.
    TabCtrl_SetCurFocus(PageControl1, index);
    showPage(index);
    // The focus must not stay on a hidden control; 关于 has none to take it, so the tabs do.
    if (focusLeaves) {
        ::SetFocus(PageControl1);
    }
}

bool TForm1::previewKey(const MSG& key) {
    const std::optional<form::PageKey> pageKey = pageKeyOf(key.wParam);
    if (!pageKey || (key.hwnd != Handle && !::IsChild(Handle, key.hwnd))) {
        return false;
    }
    form::KeyPress press{*pageKey};
    press.ctrl = isDown(VK_CONTROL);
    press.shift = isDown(VK_SHIFT);
    press.alt = isDown(VK_MENU);
    press.onTabStrip = key.hwnd == PageControl1;
    const std::optional<int> page = form::pageAfterKey(press, TabCtrl_GetCurSel(PageControl1),
                                                       TabCtrl_GetItemCount(PageControl1));
    if (!page) {
        return false;
    }
    selectPage(*page);
    return true;
}

void TForm1::onCommand(int id, int code, HWND) {
    switch (id) {
    case kButton1:
        Button1Click();
        break;
    case kButton2:
        Button2Click();
        break;
    case kButton3:
        Button3Click();
        break;
    case kButton4:
        Button4Click();
        break;
    case kLabel2:
        if (code == STN_CLICKED) {
            Label2Click();
        }
        break;
    case IDOK:
        // Enter: the dialog keys press the focused button, whatever its drawing.
        if (const HWND focused = ::GetFocus();
            focused == Button1 || focused == Button2 || focused == Button3 || focused == Button4) {
            ::SendMessageW(focused, BM_CLICK, 0, 0);
        } else if (focused == Label2) {
            // A link opens with Enter as with a click.
            Label2Click();
        }
        break;
    default:
        break;
    }
}

LRESULT CALLBACK TForm1::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Nothing it raises may unwind into the system's code that called it.
    return TApplication::procedure([&]() -> LRESULT {
        auto* form = reinterpret_cast<TForm1*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (form == nullptr) {
            return ::DefWindowProcW(window, message, wParam, lParam);
        }
        return form->handleMessage(message, wParam, lParam);
    });
}

LRESULT TForm1::handleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const Palette* palette = TStyleManager::activePalette();
    if (message == TApplication::keyPreviewMessage()) {
        return previewKey(*reinterpret_cast<const MSG*>(lParam)) ? 1 : 0;
    }
    switch (message) {
    case WM_COMMAND:
        TApplication::handle(
            [&] { onCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)); });
        return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->hwndFrom == PageControl1 && header->code == TCN_SELCHANGE) {
            showPage(TabCtrl_GetCurSel(PageControl1));
        } else if (header->hwndFrom == StatusBar1 && header->code == NM_CLICK) {
            // The part under the point: the bar says which only on some systems.
            POINT at = reinterpret_cast<const NMMOUSE*>(lParam)->pt;
            RECT part{};
            ::SendMessageW(StatusBar1, SB_GETRECT, kOutputPanel, reinterpret_cast<LPARAM>(&part));
            if (::PtInRect(&part, at)) {
                TApplication::handle([&] { StatusBar1Click(); });
            }
        }
        return 0;
    }
    case WM_DRAWITEM:
        if (palette != nullptr) {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item.CtlType == ODT_BUTTON) {
                look::drawButton(item, *palette);
            } else if (item.CtlType == ODT_TAB) {
                look::drawTab(item, *palette);
            }
            return TRUE;
        }
        break;
    case WM_CTLCOLOREDIT:
        if (palette != nullptr) {
            const auto dc = reinterpret_cast<HDC>(wParam);
            ::SetTextColor(dc, palette->textAreaText);
            ::SetBkColor(dc, palette->textArea);
            return reinterpret_cast<LRESULT>(look::brush(palette->textArea));
        }
        break;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        if (palette != nullptr) {
            const auto dc = reinterpret_cast<HDC>(wParam);
            const auto control = reinterpret_cast<HWND>(lParam);
            const COLORREF background =
                ::GetParent(control) == Handle ? palette->window : palette->pane;
            ::SetTextColor(dc, control == Label2 ? palette->link : palette->text);
            ::SetBkColor(dc, background);
            ::SetBkMode(dc, TRANSPARENT);
            return reinterpret_cast<LRESULT>(look::brush(background));
        }
        break;
    case WM_ERASEBKGND: {
        RECT client{};
        ::GetClientRect(Handle, &client);
        ::FillRect(reinterpret_cast<HDC>(wParam), &client,
                   palette ? look::brush(palette->window) : ::GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    case WM_DROPFILES: {
        // Every file of the drop, in its order, imported as one list.
        const auto drop = reinterpret_cast<HDROP>(wParam);
        std::vector<std::wstring> paths;
        const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            std::wstring path(static_cast<std::size_t>(::DragQueryFileW(drop, i, nullptr, 0)) + 1,
                              L'\0');
            path.resize(::DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
            if (!path.empty()) {
                paths.push_back(std::move(path));
            }
        }
        ::DragFinish(drop);
        if (!paths.empty()) {
            TApplication::handle([&] {
                if (mayLeave(form::Leaving::Import)) {
                    ImportFiles(paths);
                }
            });
        }
        return 0;
    }
    case WM_ACTIVATE:
        // As a dialog does: the focus comes back to the control that had it.
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (const HWND focused = ::GetFocus();
                focused != nullptr && ::IsChild(Handle, focused)) {
                focusedBeforeLeaving_ = focused;
            }
        } else if (focusedBeforeLeaving_ != nullptr && ::IsWindow(focusedBeforeLeaving_)) {
            ::SetFocus(focusedBeforeLeaving_);
            return 0;
        }
        break;
    case WM_SETTINGCHANGE:
        // A screen reader started or stopped: the boxes become the kind it can read, or the
        // fast one again.
        if (wParam == SPI_SETSCREENREADER) {
            // Each on its own: a box whose text the edit cannot hold stays as it is, and says so.
            for (MemoBox* box : {&Memo1, &Memo2}) {
                TApplication::handle([&] { box->remakeInKindToMake(); });
            }
        }
        break;
    case WM_GETMINMAXINFO: {
        // At a large scale the form may be larger than the screen; it keeps its size even so.
        const int dpi = static_cast<int>(dpi_);
        const SIZE frame = dpi::frameFor(scaled(kClientWidth, dpi), scaled(kClientHeight, dpi),
                                         kFormStyle, kFormExStyle, dpi_);
        // The frame as it is drawn now, which may be another scale's for a moment.
        RECT window{};
        RECT client{};
        ::GetWindowRect(Handle, &window);
        ::GetClientRect(Handle, &client);
        const LONG drawnWidth =
            scaled(kClientWidth, dpi) + (window.right - window.left) - client.right;
        const LONG drawnHeight =
            scaled(kClientHeight, dpi) + (window.bottom - window.top) - client.bottom;
        auto& limits = *reinterpret_cast<MINMAXINFO*>(lParam);
        limits.ptMaxTrackSize.x = std::max({limits.ptMaxTrackSize.x, frame.cx, drawnWidth});
        limits.ptMaxTrackSize.y = std::max({limits.ptMaxTrackSize.y, frame.cy, drawnHeight});
        return 0;
    }
    case WM_GETDPISCALEDSIZE: {
        // The frame of the form's client area at the new scale, so the suggested rectangle of
        // the WM_DPICHANGED that follows fits it.
        const int dpi = static_cast<int>(wParam);
        *reinterpret_cast<SIZE*>(lParam) =
            dpi::frameFor(scaled(kClientWidth, dpi), scaled(kClientHeight, dpi), kFormStyle,
                          kFormExStyle, static_cast<UINT>(wParam));
        return TRUE;
    }
    case WM_DPICHANGED: {
        // Moved to a monitor of another scale: to the place Windows suggests, then laid out anew.
        const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
        ::SetWindowPos(Handle, nullptr, suggested.left, suggested.top,
                       suggested.right - suggested.left, suggested.bottom - suggested.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
        useDpi(HIWORD(wParam));
        return 0;
    }
    case WM_CLOSE:
        // 退出, the close box, Alt+F4: links no file holds are not thrown away unasked.
        TApplication::handle([&] { FormClose(); });
        return 0;
    case WM_QUERYENDSESSION: {
        // The user's session ends: the same question, and 否 keeps it from ending, as does an
        // error on the way, which would otherwise let the links go unasked.
        bool mayEnd = false;
        TApplication::handle([&] { mayEnd = mayLeave(form::Leaving::Exit); });
        return mayEnd ? TRUE : FALSE;
    }
    case WM_DESTROY:
        // The window's properties go with it, taken off by their owner.
        dpi::set(Handle, 0);
        if (EndsProgram) {
            ::PostQuitMessage(0);
        }
        return 0;
    default:
        break;
    }
    return ::DefWindowProcW(Handle, message, wParam, lParam);
}
