// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "RubyGraphiteLook.h"

#include <commctrl.h>

#include <map>
#include <string>
#include <utility>

#include "Application.h"
#include "Dpi.h"
#include "WindowText.h"
#include "form/FormLayout.h"

namespace look {

namespace {

// Windows tells subclasses apart by procedure and id together, so the four procedures here can
// share one id, and styling the same control twice leaves one subclass on it, not two.
constexpr UINT_PTR kSubclassId = 2;
// Present on a button while the pointer is over it. buttonProc sets and removes it; drawButton
// tests only whether it is there, so the value stored with it does not matter beyond being
// non-null.
constexpr wchar_t kHoverProperty[] = L"PelloranHover";

// Needs an active style, since the pointer is dereferenced as it comes. It is asked for again at
// each painting, so a changed palette shows the next time a control is drawn.
const Palette& palette() {
    return *TStyleManager::activePalette();
}

// A length of the look, drawn at 96 dpi, at the scale of the form the control is on.
int scaledFor(HWND control, int length) {
    return form::scaled(length, static_cast<int>(dpi::ofForm(control)));
}

// One pen per colour and width for the program's lifetime.
HPEN pen(COLORREF colour, int width = 1) {
    static std::map<std::pair<COLORREF, int>, HPEN> pens;
    // Indexing adds a null entry for a new pair, and the reference lets the new pen go straight
    // into the map. If creation fails the entry stays null, and the next call tries again. Callers
    // must not delete the pen they get.
    HPEN& found = pens[{colour, width}];
    if (found == nullptr) {
        found = ::CreatePen(PS_SOLID, width, colour);
    }
    return found;
}

// A rounded face with its edge, and the lit top and left edges of a raised control; the radius
// and the edge's width as the control's scale makes them.
void drawFace(HDC dc, HWND control, RECT r, COLORREF face, COLORREF edge, COLORREF litEdge,
              int radius) {
    radius = scaledFor(control, radius);
    // At a width of 1 the halving below gives 0 and the rectangle stays as it is; at 2 or 3 it
    // moves in by 1 on each side.
    const int width = scaledFor(control, 1);
    // A wide pen is centred on the edge: the face keeps within the control.
    ::InflateRect(&r, -(width / 2), -(width / 2));
    const HGDIOBJ oldPen = ::SelectObject(dc, pen(edge, width));
    const HGDIOBJ oldBrush = ::SelectObject(dc, brush(face));
    ::RoundRect(dc, r.left, r.top, r.right, r.bottom, radius * 2, radius * 2);
    // Passing one colour for both edges asks for a flat face. Otherwise the lit lines stop a
    // radius short of the corners, which keep the plain edge colour.
    if (litEdge != edge) {
        ::SelectObject(dc, pen(litEdge, width));
        ::MoveToEx(dc, r.left + radius, r.top, nullptr);
        ::LineTo(dc, r.right - radius, r.top);
        ::MoveToEx(dc, r.left, r.top + radius, nullptr);
        ::LineTo(dc, r.left, r.bottom - radius);
    }
    ::SelectObject(dc, oldBrush);
    ::SelectObject(dc, oldPen);
}

// Every other pixel of the rectangle's edge, as a focus frame is drawn.
void drawDottedFrame(HDC dc, const RECT& r, COLORREF colour) {
    // Right and bottom lie just outside the rectangle, hence the - 1 for the far sides. From left
    // 0 to right 5 the dots fall at 0, 2 and 4.
    for (LONG x = r.left; x < r.right; x += 2) {
        ::SetPixelV(dc, x, r.top, colour);
        ::SetPixelV(dc, x, r.bottom - 1, colour);
    }
    for (LONG y = r.top; y < r.bottom; y += 2) {
        ::SetPixelV(dc, r.left, y, colour);
        ::SetPixelV(dc, r.right - 1, y, colour);
    }
}

// DT_VCENTER works only together with DT_SINGLELINE, so a caption is one line. DT_NOPREFIX draws
// an ampersand as itself instead of underlining the letter after it.
void drawCaption(HDC dc, HWND control, const RECT& r, const std::wstring& text, COLORREF colour) {
    const HGDIOBJ oldFont =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, colour);
    RECT area = r;
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, oldFont);
}

LRESULT CALLBACK buttonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                            DWORD_PTR) {
    // Nothing it raises may unwind into the system's code that called it.
    return TApplication::procedure([&]() -> LRESULT {
        switch (message) {
        case WM_MOUSEMOVE:
            if (::GetPropW(window, kHoverProperty) == nullptr) {
                ::SetPropW(window, kHoverProperty, reinterpret_cast<HANDLE>(1));
                TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
                ::TrackMouseEvent(&track);
                ::InvalidateRect(window, nullptr, FALSE);
            }
            break;
        case WM_MOUSELEAVE:
            ::RemovePropW(window, kHoverProperty);
            ::InvalidateRect(window, nullptr, FALSE);
            break;
        case WM_NCDESTROY:
            ::RemovePropW(window, kHoverProperty);
            break;
        default:
            break;
        }
        return ::DefSubclassProc(window, message, wParam, lParam);
    });
}

// The whole tab control: the control's own painting frames each tab drawn as a button with a
// bevel in the system's light colours, whatever the owner draws inside it.
void paintTabControl(HWND window, HDC dc) {
    const Palette& p = palette();
    RECT client{};
    ::GetClientRect(window, &client);
    ::FillRect(dc, &client, brush(p.window));
    // The frame around the page area, one pixel outside the pages that cover the rest.
    RECT pane = client;
    // Turns the client area into the area left for a page below the tabs. Only its top is kept:
    // the other three sides go back to the client's edges, so the frame runs the full width.
    TabCtrl_AdjustRect(window, FALSE, &pane);
    pane.left = client.left;
    pane.right = client.right;
    pane.bottom = client.bottom;
    drawFace(dc, window, pane, p.pane, p.paneEdge, p.paneEdge, 3);
    const int selected = TabCtrl_GetCurSel(window);
    // -1 matches no index, so no tab gets the focus frame while the focus is elsewhere.
    const int focused = ::GetFocus() == window ? TabCtrl_GetCurFocus(window) : -1;
    for (int index = 0; index < TabCtrl_GetItemCount(window); ++index) {
        // Filled in by hand as for an owner-drawn item, so drawTab can work from the same
        // structure here.
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_TAB;
        item.CtlID = static_cast<UINT>(::GetDlgCtrlID(window));
        item.itemID = static_cast<UINT>(index);
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState =
            (index == selected ? ODS_SELECTED : 0) | (index == focused ? ODS_FOCUS : 0);
        item.hwndItem = window;
        item.hDC = dc;
        TabCtrl_GetItemRect(window, index, &item.rcItem);
        drawTab(item, p);
    }
}

LRESULT CALLBACK tabControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                DWORD_PTR) {
    // Nothing it raises may unwind into the system's code that called it.
    return TApplication::procedure([&]() -> LRESULT {
        switch (message) {
        case WM_ERASEBKGND:
            return 1; // the painting covers it all
        case WM_PAINT:
            if (wParam != 0) {
                paintTabControl(window, reinterpret_cast<HDC>(wParam));
                return 0;
            } else {
                PAINTSTRUCT paint{};
                const HDC dc = ::BeginPaint(window, &paint);
                paintTabControl(window, dc);
                ::EndPaint(window, &paint);
                return 0;
            }
        case WM_PRINTCLIENT:
            paintTabControl(window, reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_SETFOCUS:
        case WM_KILLFOCUS: {
            // The focused tab's edge comes and goes with the focus.
            const LRESULT result = ::DefSubclassProc(window, message, wParam, lParam);
            ::InvalidateRect(window, nullptr, FALSE);
            return result;
        }
        default:
            return ::DefSubclassProc(window, message, wParam, lParam);
        }
    });
}

LRESULT CALLBACK groupBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR) {
    // Nothing it raises may unwind into the system's code that called it.
    return TApplication::procedure([&]() -> LRESULT {
        if (message == WM_ERASEBKGND) {
            return 1;
        }
        if (message == WM_PAINT) {
            PAINTSTRUCT paint{};
            const HDC dc = ::BeginPaint(window, &paint);
            RECT client{};
            ::GetClientRect(window, &client);
            drawFace(dc, window, client, palette().pane, palette().groupEdge, palette().groupEdge,
                     3);
            ::EndPaint(window, &paint);
            return 0;
        }
        return ::DefSubclassProc(window, message, wParam, lParam);
    });
}

LRESULT CALLBACK statusBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR) {
    // Nothing it raises may unwind into the system's code that called it.
    return TApplication::procedure([&]() -> LRESULT {
        if (message == WM_ERASEBKGND) {
            return 1;
        }
        if (message != WM_PAINT) {
            return ::DefSubclassProc(window, message, wParam, lParam);
        }
        const Palette& p = palette();
        PAINTSTRUCT paint{};
        const HDC dc = ::BeginPaint(window, &paint);
        RECT client{};
        ::GetClientRect(window, &client);
        ::FillRect(dc, &client, brush(p.barFace));
        const int edgeWidth = scaledFor(window, 1);
        RECT edge = client;
        edge.bottom = edge.top + edgeWidth;
        ::FillRect(dc, &edge, brush(p.barEdge));
        const auto parts = static_cast<int>(::SendMessageW(window, SB_GETPARTS, 0, 0));
        for (int part = 0; part < parts; ++part) {
            RECT r{};
            ::SendMessageW(window, SB_GETRECT, static_cast<WPARAM>(part),
                           reinterpret_cast<LPARAM>(&r));
            r.top = client.top + edgeWidth;
            r.bottom = client.bottom;
            drawFace(dc, window, r, p.barFace, p.panelEdge, p.panelEdge, 2);
            const auto length =
                LOWORD(::SendMessageW(window, SB_GETTEXTLENGTHW, static_cast<WPARAM>(part), 0));
            std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
            ::SendMessageW(window, SB_GETTEXTW, static_cast<WPARAM>(part),
                           reinterpret_cast<LPARAM>(text.data()));
            text.resize(length);
            const HGDIOBJ oldFont = ::SelectObject(
                dc, reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0)));
            ::SetBkMode(dc, TRANSPARENT);
            ::SetTextColor(dc, p.barText);
            RECT textArea = r;
            textArea.left += scaledFor(window, 4);
            ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textArea,
                        DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
            ::SelectObject(dc, oldFont);
        }
        ::EndPaint(window, &paint);
        return 0;
    });
}

} // namespace

// The brushes are shared and stay in the map, so callers must not delete them.
HBRUSH brush(COLORREF colour) {
    static std::map<COLORREF, HBRUSH> brushes;
    HBRUSH& found = brushes[colour];
    if (found == nullptr) {
        found = ::CreateSolidBrush(colour);
    }
    return found;
}

void drawButton(const DRAWITEMSTRUCT& item, const Palette& p) {
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool focused = (item.itemState & ODS_FOCUS) != 0;
    const bool hover = ::GetPropW(item.hwndItem, kHoverProperty) != nullptr;
    // The corners show the page behind the rounded face.
    const HWND parent = ::GetParent(item.hwndItem);
    const bool onPage = ::GetParent(parent) != nullptr;
    ::FillRect(item.hDC, &item.rcItem, brush(onPage ? p.pane : p.window));
    COLORREF face = p.buttonFace;
    COLORREF edge = p.buttonEdge;
    COLORREF litEdge = p.buttonLitEdge;
    COLORREF text = p.buttonText;
    if (pressed) {
        face = p.buttonPressedFace;
        edge = litEdge = p.buttonPressedEdge;
        text = p.buttonPressedText;
    } else {
        if (hover) {
            face = p.buttonHoverFace;
            edge = litEdge = p.buttonHoverEdge;
        }
        // The focus's edge is its own: a button under the pointer keeps it, and no other has it.
        if (focused) {
            edge = litEdge = p.buttonFocusEdge;
        }
    }
    drawFace(item.hDC, item.hwndItem, item.rcItem, face, edge, litEdge, 3);
    drawCaption(item.hDC, item.hwndItem, item.rcItem, windowText(item.hwndItem), text);
}

void drawTab(const DRAWITEMSTRUCT& item, const Palette& p) {
    // Room for 63 characters and the null. It starts zeroed, so a call that fails leaves an empty
    // caption.
    wchar_t caption[64] = {};
    TCITEMW tab{};
    tab.mask = TCIF_TEXT;
    tab.pszText = caption;
    tab.cchTextMax = 64;
    TabCtrl_GetItem(item.hwndItem, static_cast<int>(item.itemID), &tab);
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const bool focused = (item.itemState & ODS_FOCUS) != 0;
    ::FillRect(item.hDC, &item.rcItem, brush(p.window));
    RECT face = item.rcItem;
    const int inset = scaledFor(item.hwndItem, 1);
    ::InflateRect(&face, -inset, -inset);
    const COLORREF text = selected ? p.tabSelectedText : p.tabText;
    if (selected) {
        drawFace(item.hDC, item.hwndItem, face, p.tabSelectedFace, p.tabSelectedEdge,
                 p.tabSelectedLitEdge, 3);
    } else {
        drawFace(item.hDC, item.hwndItem, face, p.tabFace, p.tabEdge, p.tabLitEdge, 3);
    }
    if (focused) {
        // The keyboard's place: a dotted frame inside the face, in the caption's colour.
        RECT frame = item.rcItem;
        // Measured from the whole item, as the face's inset of 1 is, so at 96 dpi the dots run 2
        // pixels inside the face.
        const int frameInset = scaledFor(item.hwndItem, 3);
        ::InflateRect(&frame, -frameInset, -frameInset);
        drawDottedFrame(item.hDC, frame, text);
    }
    drawCaption(item.hDC, item.hwndItem, face, caption, text);
}

// Adds the hover tracking alone, so the button must be owner-drawn, with its parent calling
// drawButton.
void styleButton(HWND button) {
    ::SetWindowSubclass(button, buttonProc, kSubclassId, 0);
}

// Tabs are then drawn from paintTabControl, without a draw request to the parent.
void styleTabControl(HWND tabControl) {
    ::SetWindowSubclass(tabControl, tabControlProc, kSubclassId, 0);
}

// SetWindowSubclass works only on the thread that owns the window, which holds for all four of
// these functions.
void styleGroupBox(HWND groupBox) {
    ::SetWindowSubclass(groupBox, groupBoxProc, kSubclassId, 0);
}

void styleStatusBar(HWND statusBar) {
    ::SetWindowSubclass(statusBar, statusBarProc, kSubclassId, 0);
}

} // namespace look
