// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dpi.h"

#include "form/FormLayout.h"

namespace dpi {

namespace {

constexpr wchar_t kFormDpiProperty[] = L"Pelloran.FormDpi";

// A user32 function the system may lack, or null.
template <typename Function> Function fromUser32(const char* name) {
    const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    return user32 == nullptr ? nullptr
                             : reinterpret_cast<Function>(
                                   reinterpret_cast<void*>(::GetProcAddress(user32, name)));
}

UINT screenDpi() {
    const HDC screen = ::GetDC(nullptr);
    const int found = screen != nullptr ? ::GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen != nullptr) {
        ::ReleaseDC(nullptr, screen);
    }
    return found > 0 ? static_cast<UINT>(found) : form::kDesignDpi;
}

} // namespace

// Windows 8.1 and 10 before 1607 tell a monitor's scale through shcore.dll only.
UINT monitorDpi(HWND window) {
    using GetDpiForMonitorCall = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static const auto getDpiForMonitor = [] {
        const HMODULE shcore =
            ::LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return shcore == nullptr ? nullptr
                                 : reinterpret_cast<GetDpiForMonitorCall>(reinterpret_cast<void*>(
                                       ::GetProcAddress(shcore, "GetDpiForMonitor")));
    }();
    UINT x = 0;
    UINT y = 0;
    // 0: the effective scale, the one the user chose.
    if (getDpiForMonitor != nullptr &&
        getDpiForMonitor(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), 0, &x, &y) ==
            S_OK) {
        return y;
    }
    return 0;
}

UINT ofWindow(HWND window) {
    using GetDpiForWindowCall = UINT(WINAPI*)(HWND);
    static const auto getDpiForWindow = fromUser32<GetDpiForWindowCall>("GetDpiForWindow");
    if (window != nullptr) {
        if (const UINT found = getDpiForWindow != nullptr ? getDpiForWindow(window) : 0;
            found != 0) {
            return found;
        }
        if (const UINT found = monitorDpi(window); found != 0) {
            return found;
        }
    }
    return screenDpi();
}

UINT ofForm(HWND control) {
    const HWND top = ::GetAncestor(control, GA_ROOT);
    const auto recorded =
        static_cast<UINT>(reinterpret_cast<UINT_PTR>(::GetPropW(top, kFormDpiProperty)));
    return recorded != 0 ? recorded : ofWindow(control);
}

void set(HWND topWindow, UINT dotsPerInch) {
    if (dotsPerInch == 0) {
        ::RemovePropW(topWindow, kFormDpiProperty);
        return;
    }
    ::SetPropW(topWindow, kFormDpiProperty,
               reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(dotsPerInch)));
}

SIZE frameFor(int width, int height, DWORD style, DWORD exStyle, UINT dotsPerInch) {
    using AdjustCall = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static const auto adjustForDpi = fromUser32<AdjustCall>("AdjustWindowRectExForDpi");
    RECT frame{0, 0, width, height};
    if (adjustForDpi == nullptr || !adjustForDpi(&frame, style, FALSE, exStyle, dotsPerInch)) {
        frame = RECT{0, 0, width, height};
        ::AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    }
    return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

void becomeAware() {
    using SetContextCall = BOOL(WINAPI*)(HANDLE);
    static const auto setContext = fromUser32<SetContextCall>("SetProcessDpiAwarenessContext");
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, by value: older headers lack it.
    if (setContext != nullptr && setContext(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)))) {
        return;
    }
    ::SetProcessDPIAware();
}

} // namespace dpi
