// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the Pelloran windows from outside, for the end-to-end test: under Wine the text of a
// message box or a control cannot be copied or read from the X display.
//
//   pelloran-probe main   the main window's controls: the form's name for it, class, shown,
//                         screen rectangle and text, and where the form puts it at the window's
//                         display scale; which one has the focus; or that it is busy; for
//                         the status bar, each panel's text and panel 1's tip
//   pelloran-probe boxes [TITLE]
//                         the open message boxes titled "Pelloran", or whose title begins with
//                         TITLE (the setup program's windows and boxes): their text, icon,
//                         buttons and the text of their edits
//   pelloran-probe close  asks the main window to close, as its close button does
//   pelloran-probe tree   what a screen reader reads of the main window through MSAA: each
//                         object's role, name, description, states, value (its first
//                         characters and its length) and the form's name for its window,
//                         from the window object down; the parts of the frame (title bar,
//                         system menu, scroll bars) without their own parts; and the
//                         names the form gives the boxes
//   pelloran-probe screen-reader on|off
//                         tells Windows a screen reader starts or stops, as one does
//
// Prints one JSON object in UTF-8. It reads the windows in physical pixels, aware of the display
// scale as the program is.
#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "FormNames.h"
#include "batching/WideText.h"
#include "platform/Dpi.h"

namespace {

std::string json(const std::wstring& text) {
    std::string out = "\"";
    for (const char c : batching::toUtf8(text)) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::wstring className(HWND window) {
    wchar_t name[128] = {};
    ::GetClassNameW(window, name, 128);
    return name;
}

// The text through WM_GETTEXT, which Windows carries across processes.
std::wstring textOf(HWND window) {
    DWORD_PTR length = 0;
    ::SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length);
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    ::SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                          SMTO_ABORTIFHUNG, 20000, &copied);
    text.resize(copied);
    return text;
}

// The visible top-level windows of the class, titled wantedTitle (any title where it is null), or
// with a title that begins with it where titlePrefix is set.
std::vector<HWND> topLevel(const wchar_t* wantedClass, const wchar_t* wantedTitle,
                           bool titlePrefix = false) {
    struct Search {
        const wchar_t* wantedClass;
        const wchar_t* wantedTitle;
        bool titlePrefix;
        std::vector<HWND> found;
    } search{wantedClass, wantedTitle, titlePrefix, {}};
    ::EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            wchar_t title[256] = {};
            ::GetWindowTextW(window, title, 256);
            if (::IsWindowVisible(window) && className(window) == s.wantedClass &&
                (s.wantedTitle == nullptr ||
                 (s.titlePrefix ? std::wstring(title).rfind(s.wantedTitle, 0) == 0
                                : std::wstring(title) == s.wantedTitle))) {
                s.found.push_back(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<HWND> descendants(HWND window) {
    std::vector<HWND> found;
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM data) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(data)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// A message whose answer the control writes into memory of the caller's (a buffer, or the text
// of a tooltip's tool): asked with a buffer in the control's own process, read back from there.
std::wstring remoteText(HWND control, UINT message, WPARAM wParam,
                        const TTTOOLINFOW* tool = nullptr) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(control, &process);
    const HANDLE target =
        ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, process);
    if (target == nullptr) {
        return {};
    }
    constexpr std::size_t kCharacters = 4096;
    const std::size_t bytes = sizeof(TTTOOLINFOW) + kCharacters * sizeof(wchar_t);
    auto* remote = static_cast<char*>(
        ::VirtualAllocEx(target, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    std::wstring text(kCharacters, L'\0');
    if (remote != nullptr) {
        auto* remoteBuffer = reinterpret_cast<wchar_t*>(remote + sizeof(TTTOOLINFOW));
        LPARAM argument = reinterpret_cast<LPARAM>(remoteBuffer);
        if (tool != nullptr) {
            TTTOOLINFOW asked = *tool;
            asked.lpszText = remoteBuffer;
            ::WriteProcessMemory(target, remote, &asked, sizeof asked, nullptr);
            argument = reinterpret_cast<LPARAM>(remote);
            wParam = kCharacters;
        }
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutW(control, message, wParam, argument, SMTO_ABORTIFHUNG, 5000, &ignored);
        ::ReadProcessMemory(target, remoteBuffer, text.data(), kCharacters * sizeof(wchar_t),
                            nullptr);
        ::VirtualFreeEx(target, remote, 0, MEM_RELEASE);
    }
    ::CloseHandle(target);
    text.resize(std::min(text.find(L'\0'), text.size()));
    return text;
}

// The status bar's panels and panel 1's tip, the tooltip the main window owns.
std::string panels(HWND main, HWND bar) {
    std::string out = ",\"panels\":[";
    const auto parts = static_cast<int>(::SendMessageW(bar, SB_GETPARTS, 0, 0));
    for (int part = 0; part < parts; ++part) {
        out += part == 0 ? "" : ",";
        out += json(remoteText(bar, SB_GETTEXTW, static_cast<WPARAM>(part)));
    }
    struct Search {
        HWND owner;
        HWND tip;
    } search{main, nullptr};
    ::EnumWindows(
        [](HWND window, LPARAM found) {
            auto& s = *reinterpret_cast<Search*>(found);
            wchar_t name[64] = {};
            ::GetClassNameW(window, name, 64);
            if (::GetWindow(window, GW_OWNER) == s.owner &&
                ::lstrcmpW(name, TOOLTIPS_CLASSW) == 0) {
                s.tip = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    std::wstring tip;
    if (search.tip != nullptr) {
        TTTOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.hwnd = bar;
        tool.uId = 1;
        tip = remoteText(search.tip, TTM_GETTEXTW, 0, &tool);
    }
    return out + "],\"tip\":" + json(tip);
}

std::string rectangle(long left, long top, long width, long height) {
    char text[96];
    std::snprintf(text, sizeof text, "[%ld,%ld,%ld,%ld]", left, top, width, height);
    return text;
}

std::string rectangle(HWND window) {
    RECT r{};
    ::GetWindowRect(window, &r);
    return rectangle(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

const ControlLayout* layoutOf(int id) {
    for (const ControlLayout& control : kFormControls) {
        if (control.id == id) {
            return &control;
        }
    }
    return nullptr;
}

// The form's name for a control, or null for one it does not name.
std::string nameOfId(int id) {
    const ControlLayout* layout = layoutOf(id);
    return layout != nullptr ? json(batching::toWide(layout->name)) : "null";
}

std::string nameOf(HWND control) {
    return nameOfId(::GetDlgCtrlID(control));
}

// The window a control's place is measured in: the form's client area or a tab page's.
HWND parentOf(HWND main, const ControlLayout& layout) {
    switch (layout.parent) {
    case Parent::TabSheet1:
        return ::GetDlgItem(main, kTabSheet1);
    case Parent::TabSheet2:
        return ::GetDlgItem(main, kTabSheet2);
    case Parent::Form:
        break;
    }
    return main;
}

// Where the form puts the control on the screen at the display scale.
std::string design(HWND main, const ControlLayout& layout, int dpi) {
    const Bounds bounds = scaled(layout.bounds, dpi);
    POINT origin{bounds.left, bounds.top};
    ::ClientToScreen(parentOf(main, layout), &origin);
    return ",\"design\":" + rectangle(origin.x, origin.y, bounds.width, bounds.height) +
           ",\"grows\":" + ((layout.traits & kGrowsToFit) ? "true" : "false") +
           ",\"hidden\":" + ((layout.traits & kHidden) ? "true" : "false");
}

void print(const std::string& text) {
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()),
                &written, nullptr);
}

int probeMain() {
    const std::vector<HWND> windows = topLevel(L"TForm1", nullptr);
    if (windows.empty()) {
        print("{\"main\":null}\n");
        return 0;
    }
    const HWND main = windows.front();
    // A program still setting up (Wine reads its fonts at the first start) answers later.
    DWORD_PTR ignored = 0;
    if (!::SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored)) {
        print("{\"busy\":true}\n");
        return 0;
    }
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    ::GetGUIThreadInfo(::GetWindowThreadProcessId(main, nullptr), &thread);
    // The scale the window laid itself out at, as it records it: under Wine, GetDpiForWindow on
    // another program's window need not give the scale that program runs at.
    const int dpi = static_cast<int>(dpi::ofForm(main));
    RECT client{};
    ::GetClientRect(main, &client);
    POINT origin{0, 0};
    ::ClientToScreen(main, &origin);
    std::string out =
        "{\"title\":" + json(textOf(main)) + ",\"client\":[" + std::to_string(origin.x) + "," +
        std::to_string(origin.y) + "," + std::to_string(client.right) + "," +
        std::to_string(client.bottom) + "],\"dpi\":" + std::to_string(dpi) +
        ",\"design_client\":[" + std::to_string(scaled(kClientWidth, dpi)) + "," +
        std::to_string(scaled(kClientHeight, dpi)) +
        "],\"focus\":" + (thread.hwndFocus != nullptr ? nameOf(thread.hwndFocus) : "null") +
        ",\"controls\":[";
    bool first = true;
    for (const HWND control : descendants(main)) {
        out += first ? "" : ",";
        first = false;
        const ControlLayout* layout = layoutOf(::GetDlgCtrlID(control));
        out += "{\"id\":" + nameOf(control) +
               ",\"number\":" + std::to_string(::GetDlgCtrlID(control)) +
               ",\"class\":" + json(className(control)) +
               ",\"shown\":" + (::IsWindowVisible(control) ? "true" : "false") +
               ",\"rect\":" + rectangle(control) +
               (layout != nullptr ? design(main, *layout, dpi) : std::string()) +
               ",\"text\":" + json(textOf(control)) +
               (className(control) == STATUSCLASSNAMEW ? panels(main, control) : std::string()) +
               "}";
    }
    out += "],\"missing\":[";
    first = true;
    for (const ControlLayout& layout : kFormControls) {
        if (::GetDlgItem(parentOf(main, layout), layout.id) == nullptr) {
            out += first ? "" : ",";
            out += json(batching::toWide(layout.name));
            first = false;
        }
    }
    print(out + "]}\n");
    return 0;
}

int probeBoxes(const wchar_t* title, bool titlePrefix) {
    std::string out = "{\"boxes\":[";
    bool first = true;
    for (const HWND box : topLevel(L"#32770", title, titlePrefix)) {
        std::wstring text;
        bool icon = false;
        std::string buttons;
        std::string edits;
        for (const HWND child : descendants(box)) {
            const std::wstring name = className(child);
            if (name == L"Button" && ::IsWindowVisible(child)) {
                buttons += buttons.empty() ? "{\"text\":" : ",{\"text\":";
                buttons += json(textOf(child)) + ",\"rect\":" + rectangle(child) + "}";
                continue;
            }
            if (name == L"Edit" && ::IsWindowVisible(child)) {
                edits += edits.empty() ? "" : ",";
                edits += json(textOf(child));
                continue;
            }
            if (name != L"Static") {
                continue;
            }
            if ((::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
                // A box without an icon keeps the control, empty.
                icon = icon || ::SendMessageW(child, STM_GETICON, 0, 0) != 0;
            } else if (const std::wstring caption = textOf(child); !caption.empty()) {
                text = caption;
            }
        }
        out += first ? "" : ",";
        first = false;
        out += "{\"text\":" + json(text) + ",\"icon\":" + (icon ? "true" : "false") +
               ",\"rect\":" + rectangle(box) + ",\"buttons\":[" + buttons + "],\"edits\":[" +
               edits + "]}";
    }
    print(out + "]}\n");
    return 0;
}

// The roles and states a screen reader announces, by the names MSAA gives them.
std::string roleName(long role) {
    static const std::pair<long, const char*> kRoles[] = {
        {ROLE_SYSTEM_TITLEBAR, "title bar"},
        {ROLE_SYSTEM_MENUBAR, "menu bar"},
        {ROLE_SYSTEM_SCROLLBAR, "scroll bar"},
        {ROLE_SYSTEM_GRIP, "grip"},
        {ROLE_SYSTEM_WINDOW, "window"},
        {ROLE_SYSTEM_CLIENT, "client"},
        {ROLE_SYSTEM_TOOLTIP, "tooltip"},
        {ROLE_SYSTEM_DIALOG, "dialog"},
        {ROLE_SYSTEM_GROUPING, "grouping"},
        {ROLE_SYSTEM_STATUSBAR, "status bar"},
        {ROLE_SYSTEM_LINK, "link"},
        {ROLE_SYSTEM_PAGETAB, "page tab"},
        {ROLE_SYSTEM_PROPERTYPAGE, "page"},
        {ROLE_SYSTEM_STATICTEXT, "static text"},
        {ROLE_SYSTEM_TEXT, "text"},
        {ROLE_SYSTEM_PUSHBUTTON, "push button"},
        {ROLE_SYSTEM_PAGETABLIST, "page tab list"},
        {ROLE_SYSTEM_PANE, "pane"},
    };
    for (const auto& [value, name] : kRoles) {
        if (value == role) {
            return name;
        }
    }
    return std::to_string(role);
}

std::string stateNames(long state) {
    static const std::pair<long, const char*> kStates[] = {
        {STATE_SYSTEM_UNAVAILABLE, "unavailable"}, {STATE_SYSTEM_SELECTED, "selected"},
        {STATE_SYSTEM_FOCUSED, "focused"},         {STATE_SYSTEM_PRESSED, "pressed"},
        {STATE_SYSTEM_READONLY, "read-only"},      {STATE_SYSTEM_DEFAULT, "default"},
        {STATE_SYSTEM_INVISIBLE, "invisible"},     {STATE_SYSTEM_OFFSCREEN, "offscreen"},
        {STATE_SYSTEM_FOCUSABLE, "focusable"},     {STATE_SYSTEM_SELECTABLE, "selectable"},
        {STATE_SYSTEM_LINKED, "linked"},           {STATE_SYSTEM_PROTECTED, "protected"},
        {STATE_SYSTEM_HOTTRACKED, "hot-tracked"},  {STATE_SYSTEM_MULTISELECTABLE, "multi"},
    };
    std::string out = "[";
    for (const auto& [flag, name] : kStates) {
        if ((state & flag) != 0) {
            out += (out.size() > 1 ? ",\"" : "\"") + std::string(name) + "\"";
        }
    }
    return out + "]";
}

std::wstring taken(BSTR text) {
    std::wstring out = text != nullptr ? std::wstring(text, ::SysStringLen(text)) : L"";
    ::SysFreeString(text);
    return out;
}

// One object, the parent's child `child` (CHILDID_SELF for the object itself), with its own
// children where it has any and is not a part of the frame.
std::string accessibleTree(IAccessible* object, long child, int depth) {
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = child;
    VARIANT role{};
    VARIANT state{};
    object->get_accRole(self, &role);
    object->get_accState(self, &state);
    BSTR name = nullptr;
    BSTR description = nullptr;
    BSTR value = nullptr;
    object->get_accName(self, &name);
    object->get_accDescription(self, &description);
    object->get_accValue(self, &value);
    const long roleValue = role.vt == VT_I4 ? role.lVal : -1;
    const std::wstring valueText = taken(value);
    std::string out = "{\"role\":" + json(batching::toWide(roleName(roleValue))) +
                      ",\"name\":" + json(taken(name)) +
                      ",\"description\":" + json(taken(description)) +
                      ",\"state\":" + stateNames(state.vt == VT_I4 ? state.lVal : 0) +
                      ",\"value\":" + json(valueText.substr(0, 40)) +
                      ",\"value_length\":" + std::to_string(valueText.size());
    ::VariantClear(&role);
    ::VariantClear(&state);
    HWND window = nullptr;
    if (child == CHILDID_SELF && ::WindowFromAccessibleObject(object, &window) == S_OK) {
        out += ",\"control\":" + nameOf(window);
    }
    const bool framePart = roleValue == ROLE_SYSTEM_TITLEBAR || roleValue == ROLE_SYSTEM_MENUBAR ||
                           roleValue == ROLE_SYSTEM_SCROLLBAR || roleValue == ROLE_SYSTEM_GRIP;
    long count = 0;
    if (child != CHILDID_SELF || framePart || depth > 12 ||
        object->get_accChildCount(&count) != S_OK || count <= 0) {
        return out + "}";
    }
    std::vector<VARIANT> children(static_cast<std::size_t>(count));
    long obtained = 0;
    ::AccessibleChildren(object, 0, count, children.data(), &obtained);
    out += ",\"children\":[";
    for (long i = 0; i < obtained; ++i) {
        VARIANT& item = children[static_cast<std::size_t>(i)];
        out += i == 0 ? "" : ",";
        if (item.vt == VT_DISPATCH && item.pdispVal != nullptr) {
            IAccessible* inner = nullptr;
            if (item.pdispVal->QueryInterface(__uuidof(IAccessible),
                                              reinterpret_cast<void**>(&inner)) == S_OK) {
                // A child window is read as its client area, which holds what it is: Windows
                // puts a window object around it (with the frame's parts), Wine a stub.
                HWND window = nullptr;
                IAccessible* client = nullptr;
                if (::WindowFromAccessibleObject(inner, &window) == S_OK && window != nullptr &&
                    window != ::GetAncestor(window, GA_ROOT) &&
                    ::AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                                 __uuidof(IAccessible),
                                                 reinterpret_cast<void**>(&client)) == S_OK &&
                    client != nullptr) {
                    inner->Release();
                    inner = client;
                }
                out += accessibleTree(inner, CHILDID_SELF, depth + 1);
                inner->Release();
            } else {
                out += "null";
            }
        } else if (item.vt == VT_I4) {
            out += accessibleTree(object, item.lVal, depth + 1);
        } else {
            out += "null";
        }
        ::VariantClear(&item);
    }
    return out + "]}";
}

int probeTree() {
    const std::vector<HWND> windows = topLevel(L"TForm1", nullptr);
    if (windows.empty()) {
        print("{\"tree\":null}\n");
        return 0;
    }
    ::CoInitialize(nullptr);
    // From the window object, as a screen reader starts; where the system has none that answers
    // (Wine's is a stub), from the client area's.
    std::string out = "{\"tree\":null}";
    for (const LONG part : {OBJID_WINDOW, OBJID_CLIENT}) {
        IAccessible* root = nullptr;
        if (::AccessibleObjectFromWindow(windows.front(), static_cast<DWORD>(part),
                                         __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&root)) != S_OK ||
            root == nullptr) {
            continue;
        }
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        VARIANT role{};
        const bool answers = root->get_accRole(self, &role) == S_OK;
        ::VariantClear(&role);
        if (answers) {
            out = std::string("{\"from\":\"") + (part == OBJID_WINDOW ? "window" : "client") +
                  "\",\"tree\":" + accessibleTree(root, CHILDID_SELF, 0) + "}";
        }
        root->Release();
        if (answers) {
            break;
        }
    }
    ::CoUninitialize();
    // The names the form gives the boxes, which the tree must show.
    std::string table = ",\"accessible_texts\":{";
    bool first = true;
    for (const form::AccessibleText& text : form::kAccessibleTexts) {
        table += first ? "" : ",";
        first = false;
        table += nameOfId(text.id);
        table += ":{\"name\":";
        table += json(batching::toWide(text.name));
        table += ",\"description\":";
        table += json(batching::toWide(text.description));
        table += "}";
    }
    out.pop_back();
    print(out + table + "}}\n");
    return 0;
}

int probeScreenReader(bool on) {
    const bool told = ::SystemParametersInfoW(SPI_SETSCREENREADER, on ? TRUE : FALSE, nullptr,
                                              SPIF_SENDCHANGE) != 0;
    print(std::string("{\"screen_reader\":") + (told ? (on ? "true" : "false") : "null") + "}\n");
    return told ? 0 : 1;
}

int probeClose() {
    const std::vector<HWND> windows = topLevel(L"TForm1", nullptr);
    for (const HWND main : windows) {
        ::PostMessageW(main, WM_CLOSE, 0, 0);
    }
    print("{\"closed\":" + std::to_string(windows.size()) + "}\n");
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    dpi::becomeAware();
    const std::wstring what = argc > 1 ? argv[1] : L"";
    if (what == L"main") {
        return probeMain();
    }
    if (what == L"boxes") {
        return argc > 2 ? probeBoxes(argv[2], true) : probeBoxes(L"Pelloran", false);
    }
    if (what == L"close") {
        return probeClose();
    }
    if (what == L"tree") {
        return probeTree();
    }
    if (what == L"screen-reader" && argc > 2) {
        return probeScreenReader(std::wstring(argv[2]) == L"on");
    }
    print("usage: pelloran-probe main|boxes [TITLE]|close|tree|screen-reader on|off\n");
    return 2;
}
