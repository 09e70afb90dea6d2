// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The box as Scintilla's Win32 control: the shared plain edit (textbox/), with the clipboard, the
// menu, the fonts and the colours of Windows.
#include <windows.h>

#include <commctrl.h>
#include <ole2.h>
#include <windowsx.h>

#include <Scintilla.h>
#include <algorithm>
#include <new>
#include <string>

#include "Application.h"
#include "DialogKeys.h"
#include "Dpi.h"
#include "MemoBoxKinds.h"
#include "StyleManager.h"
#include "batching/WideText.h"
#include "form/FormLayout.h"
#include "textbox/WholeTextSteps.h"

// The shared box's message numbers are this Scintilla's.
#define PELLORAN_TEXTBOX_CHECK(name, scintillaName, number)                                        \
    static_assert(static_cast<long long>(textbox::sci::name) ==                                    \
                      static_cast<long long>(scintillaName),                                       \
                  #scintillaName);
PELLORAN_TEXTBOX_MESSAGES(PELLORAN_TEXTBOX_CHECK)
PELLORAN_TEXTBOX_VALUES(PELLORAN_TEXTBOX_CHECK)
#undef PELLORAN_TEXTBOX_CHECK
static_assert(textbox::sci::kMargins == SC_MAX_MARGIN + 1);

namespace {

// Scintilla's colours are RGB with an alpha byte on top; these are opaque.
LPARAM opaque(COLORREF colour) {
    return static_cast<LPARAM>(colour | 0xFF000000UL);
}

// The font the box was given, for WM_GETFONT.
constexpr wchar_t kFontProperty[] = L"Pelloran.MemoBox.Font";
// The box's whole-text steps of undo (textbox::WholeTextSteps), its own from its making to its
// destruction.
constexpr wchar_t kStepsProperty[] = L"Pelloran.MemoBox.WholeTextSteps";

textbox::WholeTextSteps* wholeTextStepsOf(HWND box) {
    return static_cast<textbox::WholeTextSteps*>(::GetPropW(box, kStepsProperty));
}

// Scintilla tells its parent of changes: the notice of a whole-text step undone or redone goes to
// the steps of the box it came from, named by the subclass's number.
LRESULT CALLBACK parentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR box,
                            DWORD_PTR) {
    if (message == WM_NOTIFY) {
        const auto* notice = reinterpret_cast<const SCNotification*>(lParam);
        if (notice->nmhdr.hwndFrom == reinterpret_cast<HWND>(box) &&
            notice->nmhdr.code == SCN_MODIFIED) {
            if (textbox::WholeTextSteps* steps = wholeTextStepsOf(reinterpret_cast<HWND>(box))) {
                steps->notice(notice->modificationType, notice->token);
            }
        }
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
}

// The modifiers held now, as the key table names them.
int modifiersHeld() {
    const auto held = [](int virtualKey) { return ::GetKeyState(virtualKey) < 0; };
    return (held(VK_SHIFT) ? textbox::sci::ModShift : 0) |
           (held(VK_CONTROL) ? textbox::sci::ModCtrl : 0) |
           (held(VK_MENU) ? textbox::sci::ModAlt : 0);
}

// A virtual key as the key table names it, for the clipboard's keys: the letters are their
// capitals in both.
int tableKeyOf(WPARAM virtualKey) {
    switch (virtualKey) {
    case VK_INSERT:
        return textbox::sci::KeyInsert;
    case VK_DELETE:
        return textbox::sci::KeyDelete;
    default:
        return virtualKey >= 'A' && virtualKey <= 'Z' ? static_cast<int>(virtualKey) : 0;
    }
}

} // namespace

textbox::Send scintillaMessages(HWND control) {
    return [control](unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
        return static_cast<std::intptr_t>(::SendMessageW(control, message, wParam, lParam));
    };
}

ScintillaMemoBox::ScintillaMemoBox(HWND box) : Impl(box) {
    // GDI draws Chinese where DirectWrite, under Wine, draws black boxes.
    call(SCI_SETTECHNOLOGY, SC_TECHNOLOGY_DEFAULT);
    // Nobody listens to the change notices, each of which would cost a message per key, but the
    // whole-text steps' marks: one notice an undo or redo of them.
    call(SCI_SETMODEVENTMASK, SC_MOD_CONTAINER);
    call(SCI_SETCOMMANDEVENTS, FALSE);
    const textbox::Send messages = send();
    textbox::setUp(messages);
    textbox::assignPlainEditKeys(messages);

    const Palette* palette = TStyleManager::activePalette();
    const COLORREF paper = palette ? palette->textArea : ::GetSysColor(COLOR_WINDOW);
    const COLORREF text = palette ? palette->textAreaText : ::GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF caret = palette ? palette->textAreaCaret : ::GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF selection =
        palette ? palette->textAreaSelection : ::GetSysColor(COLOR_HIGHLIGHT);
    const COLORREF selectionText =
        palette ? palette->textAreaSelectionText : ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    call(SCI_STYLESETBACK, STYLE_DEFAULT, static_cast<LPARAM>(paper));
    call(SCI_STYLESETFORE, STYLE_DEFAULT, static_cast<LPARAM>(text));
    // The text has one style; every style starts as the default.
    call(SCI_STYLECLEARALL);
    call(SCI_SETELEMENTCOLOUR, SC_ELEMENT_CARET, opaque(caret));
    // The selection keeps its colours when the box loses the focus, as the edit's does.
    for (const int element : {SC_ELEMENT_SELECTION_BACK, SC_ELEMENT_SELECTION_INACTIVE_BACK}) {
        call(SCI_SETELEMENTCOLOUR, static_cast<WPARAM>(element), opaque(selection));
    }
    for (const int element : {SC_ELEMENT_SELECTION_TEXT, SC_ELEMENT_SELECTION_INACTIVE_TEXT}) {
        call(SCI_SETELEMENTCOLOUR, static_cast<WPARAM>(element), opaque(selectionText));
    }

    // Files dropped on a box go to the window, which imports them: Scintilla's own drop target
    // takes text only.
    ::RevokeDragDrop(box_);
    if (wholeTextStepsOf(box_) == nullptr) {
        ::SetPropW(box_, kStepsProperty, static_cast<HANDLE>(new textbox::WholeTextSteps));
    }
    ::SetWindowSubclass(::GetParent(box_), parentProc, reinterpret_cast<UINT_PTR>(box_), 0);
    ::SetWindowSubclass(box_, boxProc, 1, 0);
}

// Scintilla keeps the font in its styles: the default, which every style is made from again. It
// takes the size in hundredths of a point and scales it by the scale Windows shows the box at, so
// the size given is the font's pixels at that scale: the font comes out at the pixels the form
// made it with.
void ScintillaMemoBox::useFont(HFONT font) const {
    LOGFONTW logFont{};
    if (font == nullptr || ::GetObjectW(font, sizeof logFont, &logFont) != sizeof logFont) {
        return;
    }
    const int pixels = logFont.lfHeight < 0 ? -logFont.lfHeight : logFont.lfHeight;
    const std::string face = batching::toUtf8(logFont.lfFaceName);
    call(SCI_STYLESETFONT, STYLE_DEFAULT, reinterpret_cast<LPARAM>(face.c_str()));
    call(SCI_STYLESETSIZEFRACTIONAL, STYLE_DEFAULT,
         ::MulDiv(pixels, 72 * SC_FONT_SIZE_MULTIPLIER, static_cast<int>(dpi::ofWindow(box_))));
    call(SCI_STYLESETCHARACTERSET, STYLE_DEFAULT, logFont.lfCharSet);
    call(SCI_STYLESETWEIGHT, STYLE_DEFAULT, logFont.lfWeight);
    call(SCI_STYLESETITALIC, STYLE_DEFAULT, logFont.lfItalic);
    // Every style, not only the text's: the line's height is the tallest of them, and one left
    // at Scintilla's own 10 points spaces the lines out at a large scale.
    call(SCI_STYLECLEARALL);
    // The caret and the text's margins grow with the form's scale, as its fonts do.
    const int dpi = static_cast<int>(dpi::ofForm(box_));
    call(SCI_SETCARETWIDTH, static_cast<WPARAM>(form::scaled(1, dpi)));
    call(SCI_SETMARGINLEFT, 0, form::scaled(textbox::kTextMargin, dpi));
    call(SCI_SETMARGINRIGHT, 0, form::scaled(textbox::kTextMargin, dpi));
}

bool ScintillaMemoBox::readOnly() const {
    return textbox::readOnly(send());
}

void ScintillaMemoBox::setReadOnly(bool readOnly) {
    call(SCI_SETREADONLY, readOnly ? TRUE : FALSE);
}

void ScintillaMemoBox::selection(std::size_t& anchor, std::size_t& caret) const {
    anchor = static_cast<std::size_t>(call(SCI_GETANCHOR));
    caret = static_cast<std::size_t>(call(SCI_GETCURRENTPOS));
}

void ScintillaMemoBox::select(std::size_t anchor, std::size_t caret) {
    call(SCI_SETSEL, anchor, static_cast<LPARAM>(caret));
}

std::string_view ScintillaMemoBox::utf8View() const {
    return textbox::textView(send());
}

void ScintillaMemoBox::setUtf8Text(std::string_view utf8) {
    textbox::setText(send(), utf8);
    wholeTextStepsOf(box_)->forget();
}

void ScintillaMemoBox::useDocument(void* document, HWND) {
    textbox::useDocument(send(), document, readOnly());
    wholeTextStepsOf(box_)->forget();
}

// Scintilla's own paste reads the clipboard's text as a C string, which ends at the first NUL: a
// list with a NUL in one line would lose every line after it.
namespace {

// The clipboard, open for as long as this lives: closed on every way out, a raised error's too,
// or no other program could use it again.
class ClipboardOpen {
  public:
    explicit ClipboardOpen(HWND owner) : open_(::OpenClipboard(owner) != 0) {}
    ClipboardOpen(const ClipboardOpen&) = delete;
    ClipboardOpen& operator=(const ClipboardOpen&) = delete;
    ~ClipboardOpen() {
        if (open_) {
            ::CloseClipboard();
        }
    }
    explicit operator bool() const { return open_; }

  private:
    bool open_;
};

// A global block's bytes, locked for as long as this lives.
class LockedBlock {
  public:
    explicit LockedBlock(HGLOBAL block) : block_(block), data_(::GlobalLock(block)) {}
    LockedBlock(const LockedBlock&) = delete;
    LockedBlock& operator=(const LockedBlock&) = delete;
    ~LockedBlock() {
        if (data_ != nullptr) {
            ::GlobalUnlock(block_);
        }
    }
    void* data() const { return data_; }

  private:
    HGLOBAL block_;
    void* data_;
};

} // namespace

void ScintillaMemoBox::paste() {
    if (readOnly() || !::IsClipboardFormatAvailable(CF_UNICODETEXT)) {
        return;
    }
    const ClipboardOpen clipboard(box_);
    if (!clipboard) {
        return;
    }
    // Read where the clipboard holds it.
    const HANDLE data = ::GetClipboardData(CF_UNICODETEXT);
    if (data == nullptr) {
        return;
    }
    const LockedBlock locked(data);
    if (const auto* characters = static_cast<const char16_t*>(locked.data())) {
        std::u16string_view text(characters, ::GlobalSize(data) / sizeof(char16_t));
        // The block ends in its terminating NUL, and may be rounded up past it.
        while (!text.empty() && text.back() == u'\0') {
            text.remove_suffix(1);
        }
        textbox::insertPieces(send(), text);
    }
}

void ScintillaMemoBox::copy() const {
    const std::string_view selected = textbox::selectedText(send());
    if (selected.empty()) {
        return;
    }
    // Where a paste reads it: UTF-16 with its terminating NUL, the block's size saying where the
    // text ends.
    const std::wstring text = batching::toWide(selected);
    const HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    {
        const LockedBlock locked(block);
        auto* characters = static_cast<wchar_t*>(locked.data());
        if (characters == nullptr) {
            ::GlobalFree(block);
            throw std::bad_alloc();
        }
        std::copy(text.begin(), text.end(), characters);
        characters[text.size()] = L'\0';
    }
    const ClipboardOpen clipboard(box_);
    if (!clipboard) {
        ::GlobalFree(block);
        return;
    }
    ::EmptyClipboard();
    // The clipboard owns the block once it takes it.
    if (::SetClipboardData(CF_UNICODETEXT, block) == nullptr) {
        ::GlobalFree(block);
    }
}

void ScintillaMemoBox::cut() {
    if (readOnly() || call(SCI_GETSELECTIONEMPTY)) {
        return;
    }
    copy();
    call(SCI_REPLACESEL, 0, reinterpret_cast<LPARAM>(""));
}

textbox::EditState ScintillaMemoBox::editState() const {
    return textbox::editState(send(), ::IsClipboardFormatAvailable(CF_UNICODETEXT) != 0);
}

// The menu's commands are Scintilla's, and the box's own clipboard calls take its cut, copy and
// paste (boxProc).
void ScintillaMemoBox::runMenuCommand(MemoBox::MenuCommand command) {
    if (const std::optional<form::ListCommand> listCommand = textbox::listCommandOf(command)) {
        if (const MemoBox::ListCommands* handler = listCommandsOf(box_)) {
            (*handler)(*listCommand);
        }
        return;
    }
    call(static_cast<UINT>(command));
}

void ScintillaMemoBox::replaceAsOneStep(std::string_view utf8) {
    wholeTextStepsOf(box_)->replace(send(), utf8);
}

void ScintillaMemoBox::showMenu(LPARAM at) {
    POINT where{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    // From the keyboard both are -1, in the low words, which a 64-bit lParam need not carry
    // sign-extended. The menu then opens at the caret, off its line, which stays in sight; where
    // the caret is scrolled out of the box, at the box's edge nearest it rather than off the box
    // or at the screen's.
    TPMPARAMS keepInSight{sizeof keepInSight, {}};
    const bool fromTheKeyboard = where.x == -1 && where.y == -1;
    UINT upwards = 0;
    if (fromTheKeyboard) {
        const LRESULT caret = call(SCI_GETCURRENTPOS);
        const LRESULT line = call(SCI_LINEFROMPOSITION, static_cast<WPARAM>(caret));
        RECT client{};
        ::GetClientRect(box_, &client);
        const auto within = [](LRESULT point, LONG start, LONG end) {
            return static_cast<LONG>(std::max<LRESULT>(start, std::min<LRESULT>(point, end - 1)));
        };
        const LRESULT top = call(SCI_POINTYFROMPOSITION, 0, caret);
        RECT& caretLine = keepInSight.rcExclude;
        caretLine.left = within(call(SCI_POINTXFROMPOSITION, 0, caret), client.left, client.right);
        caretLine.right = caretLine.left + 1;
        caretLine.top = within(top, client.top, client.bottom);
        caretLine.bottom = within(top + call(SCI_TEXTHEIGHT, static_cast<WPARAM>(line)), client.top,
                                  client.bottom);
        ::MapWindowPoints(box_, nullptr, reinterpret_cast<POINT*>(&caretLine), 2);
        where = {caretLine.left, caretLine.bottom};
        // Below the line, or above it where the screen has more room above. Windows keeps the
        // menu off the line by itself where it has to move it; Wine moves it up over the line.
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        if (::GetMonitorInfoW(::MonitorFromPoint(where, MONITOR_DEFAULTTONEAREST), &monitor) &&
            monitor.rcWork.bottom - caretLine.bottom < caretLine.top - monitor.rcWork.top) {
            where.y = caretLine.top;
            upwards = TPM_BOTTOMALIGN;
        }
    }
    const HMENU menu = ::CreatePopupMenu();
    for (const textbox::MenuItem& item :
         textbox::menuItems(editState(), listCommandsOf(box_) != nullptr)) {
        if (item.label == nullptr) {
            ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            ::AppendMenuW(menu, MF_STRING | (item.enabled ? 0U : MF_GRAYED),
                          static_cast<UINT_PTR>(item.command),
                          batching::toWide(item.label).c_str());
        }
    }
    const auto chosen = static_cast<UINT>(::TrackPopupMenuEx(
        menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY | TPM_VERTICAL | upwards, where.x,
        where.y, box_, fromTheKeyboard ? &keepInSight : nullptr));
    ::DestroyMenu(menu);
    if (chosen != 0) {
        runMenuCommand(static_cast<MemoBox::MenuCommand>(chosen));
    }
}

LRESULT CALLBACK ScintillaMemoBox::boxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR, DWORD_PTR) {
    // Nothing it raises may unwind into the system's code that called it.
    return TApplication::procedure([&]() -> LRESULT {
        const LRESULT result = handleMessage(window, message, wParam, lParam);
        // Once the message has returned, Scintilla takes edits again: an undo or redo of a
        // whole-text step puts its text back, and an edit after an undo ends what could be
        // redone.
        if (textbox::WholeTextSteps* steps = wholeTextStepsOf(window)) {
            steps->settle(scintillaMessages(window));
        }
        return result;
    });
}

LRESULT ScintillaMemoBox::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ScintillaMemoBox box(window, Existing{});
    switch (message) {
    case WM_GETDLGCODE:
        // Scintilla asks for every key.
        return leavingTabAndEscapeToTheForm(::DefSubclassProc(window, message, wParam, lParam),
                                            lParam);
    case WM_KEYDOWN:
        // The clipboard keys go through the box's own paste, copy and cut.
        switch (textbox::commandOfKey(tableKeyOf(wParam), modifiersHeld()).value_or(0)) {
        case textbox::sci::Paste:
            box.paste();
            return 0;
        case textbox::sci::Copy:
            box.copy();
            return 0;
        case textbox::sci::Cut:
            box.cut();
            return 0;
        default:
            break;
        }
        break;
    case EM_SETSEL:
        // The box's own selections go through SCI_SETSEL; an edit's message here comes from
        // outside and counts UTF-16 units, which Scintilla would take for bytes.
        return 0;
    case WM_COPY:
    case SCI_COPY:
        box.copy();
        return 0;
    case WM_CUT:
    case SCI_CUT:
        box.cut();
        return 0;
    case WM_CHAR:
        // Control characters are keys with Ctrl the edit has no command for: they type nothing.
        if (wParam < 0x20 || wParam == 0x7F) {
            return 0;
        }
        break;
    case WM_PASTE:
    case SCI_PASTE:
        box.paste();
        return 0;
    case WM_MOUSEWHEEL:
        // Scintilla zooms with Ctrl; a plain edit does not.
        if (GET_KEYSTATE_WPARAM(wParam) & MK_CONTROL) {
            return 0;
        }
        break;
    case WM_RBUTTONDOWN:
        // The selection stays as it was for the menu.
        ::SetFocus(window);
        return 0;
    case WM_CONTEXTMENU:
        box.showMenu(lParam);
        return 0;
    case WM_SETFONT:
        ::SetPropW(window, kFontProperty, reinterpret_cast<HANDLE>(wParam));
        box.useFont(reinterpret_cast<HFONT>(wParam));
        if (LOWORD(lParam) != 0) {
            ::InvalidateRect(window, nullptr, TRUE);
        }
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(::GetPropW(window, kFontProperty));
    case WM_NCDESTROY:
        ::RemovePropW(window, kFontProperty);
        forgetListCommands(window);
        ::RemoveWindowSubclass(::GetParent(window), parentProc, reinterpret_cast<UINT_PTR>(window));
        delete wholeTextStepsOf(window);
        ::RemovePropW(window, kStepsProperty);
        break;
    default:
        break;
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
}
