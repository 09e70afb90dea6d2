// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the Pelloran windows from outside, for the end-to-end test: under Wine the text of a
// message box or a control cannot be copied or read from the X display.
//
//   pelloran-probe main   the main window's controls: the form's name for it, class, shown,
//                         screen rectangle and text, and where the form puts it at the window's
//                         display scale; which one has the focus; or that it is busy; for
//                         the status bar, each panel's text and panel 1's tip
//   pelloran-probe boxes  the open message boxes titled "Pelloran": their text, icon and buttons
//   pelloran-probe close  asks the main window to close, as its close button does
//
// Prints one JSON object in UTF-8. It reads the windows in physical pixels, aware of the display
// scale as the program is.
#include <windows.h>

#include <commctrl.h>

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

std::vector<HWND> topLevel(const wchar_t* wantedClass, const wchar_t* wantedTitle) {
    struct Search {
        const wchar_t* wantedClass;
        const wchar_t* wantedTitle;
        std::vector<HWND> found;
    } search{wantedClass, wantedTitle, {}};
    ::EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            wchar_t title[256] = {};
            ::GetWindowTextW(window, title, 256);
            if (::IsWindowVisible(window) && className(window) == s.wantedClass &&
                (s.wantedTitle == nullptr || std::wstring(title) == s.wantedTitle)) {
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
std::string nameOf(HWND control) {
    const ControlLayout* layout = layoutOf(::GetDlgCtrlID(control));
    return layout != nullptr ? json(batching::toWide(layout->name)) : "null";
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

int probeBoxes() {
    std::string out = "{\"boxes\":[";
    bool first = true;
    for (const HWND box : topLevel(L"#32770", L"Pelloran")) {
        std::wstring text;
        bool icon = false;
        std::string buttons;
        for (const HWND child : descendants(box)) {
            const std::wstring name = className(child);
            if (name == L"Button" && ::IsWindowVisible(child)) {
                buttons += buttons.empty() ? "{\"text\":" : ",{\"text\":";
                buttons += json(textOf(child)) + ",\"rect\":" + rectangle(child) + "}";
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
               ",\"rect\":" + rectangle(box) + ",\"buttons\":[" + buttons + "]}";
    }
    print(out + "]}\n");
    return 0;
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
        return probeBoxes();
    }
    if (what == L"close") {
        return probeClose();
    }
    print("usage: pelloran-probe main|boxes|close\n");
    return 2;
}
