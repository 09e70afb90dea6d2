// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "MemoBox.h"

#include <commctrl.h>
#include <ole2.h>
#include <windowsx.h>

#include <ILoader.h>
#include <Scintilla.h>
#include <algorithm>
#include <stdexcept>
#include <string>

#include "DialogKeys.h"
#include "Dpi.h"
#include "EditBox.h"
#include "StyleManager.h"
#include "batching/LineRule.h"
#include "batching/PastedText.h"
#include "batching/TextCapacity.h"
#include "batching/WideText.h"
#include "form/FormLayout.h"

namespace {

struct KeyBinding {
    int key; // a virtual key, or a letter's capital
    int modifiers;
    int command;
};

constexpr int kShift = SCMOD_SHIFT;
constexpr int kCtrl = SCMOD_CTRL;

// The keys of the Windows multi-line edit, and no others (the Linux boxes have the same table).
// Ctrl with Up or Down moves as the arrow alone does there.
constexpr KeyBinding kPlainEditKeys[] = {
    {SCK_UP, 0, SCI_LINEUP},
    {SCK_UP, kCtrl, SCI_LINEUP},
    {SCK_UP, kShift, SCI_LINEUPEXTEND},
    {SCK_UP, kCtrl | kShift, SCI_LINEUPEXTEND},
    {SCK_DOWN, 0, SCI_LINEDOWN},
    {SCK_DOWN, kCtrl, SCI_LINEDOWN},
    {SCK_DOWN, kShift, SCI_LINEDOWNEXTEND},
    {SCK_DOWN, kCtrl | kShift, SCI_LINEDOWNEXTEND},
    {SCK_LEFT, 0, SCI_CHARLEFT},
    {SCK_LEFT, kShift, SCI_CHARLEFTEXTEND},
    {SCK_RIGHT, 0, SCI_CHARRIGHT},
    {SCK_RIGHT, kShift, SCI_CHARRIGHTEXTEND},
    {SCK_LEFT, kCtrl, SCI_WORDLEFT},
    {SCK_LEFT, kCtrl | kShift, SCI_WORDLEFTEXTEND},
    {SCK_RIGHT, kCtrl, SCI_WORDRIGHT},
    {SCK_RIGHT, kCtrl | kShift, SCI_WORDRIGHTEXTEND},
    {SCK_HOME, 0, SCI_HOME},
    {SCK_HOME, kShift, SCI_HOMEEXTEND},
    {SCK_END, 0, SCI_LINEEND},
    {SCK_END, kShift, SCI_LINEENDEXTEND},
    {SCK_HOME, kCtrl, SCI_DOCUMENTSTART},
    {SCK_HOME, kCtrl | kShift, SCI_DOCUMENTSTARTEXTEND},
    {SCK_END, kCtrl, SCI_DOCUMENTEND},
    {SCK_END, kCtrl | kShift, SCI_DOCUMENTENDEXTEND},
    {SCK_PRIOR, 0, SCI_PAGEUP},
    {SCK_PRIOR, kShift, SCI_PAGEUPEXTEND},
    {SCK_NEXT, 0, SCI_PAGEDOWN},
    {SCK_NEXT, kShift, SCI_PAGEDOWNEXTEND},
    {'A', kCtrl, SCI_SELECTALL},
    {'C', kCtrl, SCI_COPY},
    {SCK_INSERT, kCtrl, SCI_COPY},
    {'X', kCtrl, SCI_CUT},
    {SCK_DELETE, kShift, SCI_CUT},
    {'V', kCtrl, SCI_PASTE},
    {SCK_INSERT, kShift, SCI_PASTE},
    {'Z', kCtrl, SCI_UNDO},
    {'Y', kCtrl, SCI_REDO},
    {SCK_DELETE, 0, SCI_CLEAR},
    {SCK_BACK, 0, SCI_DELETEBACK},
    {SCK_BACK, kShift, SCI_DELETEBACK},
    {SCK_BACK, kCtrl, SCI_DELWORDLEFT},
    {SCK_DELETE, kCtrl, SCI_DELWORDRIGHT},
    {SCK_RETURN, 0, SCI_NEWLINE},
    {SCK_RETURN, kShift, SCI_NEWLINE},
};

// Room for what the user types after a load: Scintilla copies its whole text into a larger buffer
// when the room runs out, which the first key after a load of a long list would pay for.
constexpr std::size_t kTypingRoom = 64 * 1024;

// Scintilla's colours are RGB with an alpha byte on top; these are opaque.
LPARAM opaque(COLORREF colour) {
    return static_cast<LPARAM>(colour | 0xFF000000UL);
}

// The space between the box's edges and its text, at 96 dpi.
constexpr int kTextMargin = 2;

// The font the box was given, for WM_GETFONT.
constexpr wchar_t kFontProperty[] = L"Pelloran.MemoBox.Font";

bool keyIsDown(int virtualKey) {
    return ::GetKeyState(virtualKey) < 0;
}

} // namespace

void MemoBox::registerClass(HINSTANCE instance) {
    static const bool registered = Scintilla_RegisterClasses(instance) != 0;
    static_cast<void>(registered);
}

MemoBox::MemoBox(HWND box) : box_(box) {
    wchar_t windowClass[16] = {};
    ::GetClassNameW(box_, windowClass, 16);
    if (::lstrcmpiW(windowClass, editbox::kClassName) == 0) {
        kind_ = Kind::SystemEdit;
        editbox::setUp(box_);
        return;
    }
    // GDI draws Chinese where DirectWrite, under Wine, draws black boxes.
    call(SCI_SETTECHNOLOGY, SC_TECHNOLOGY_DEFAULT);
    // Nobody listens to the change notices; each would cost a message per key.
    call(SCI_SETMODEVENTMASK, 0);
    call(SCI_SETCOMMANDEVENTS, FALSE);
    // A plain text keeps no styles: a paste or typing into the first document would otherwise
    // store a style byte beside every character, as the loaded lists' documents do not.
    const auto document = call(SCI_CREATEDOCUMENT, 0, SC_DOCUMENTOPTION_STYLES_NONE);
    call(SCI_SETDOCPOINTER, 0, document);
    call(SCI_RELEASEDOCUMENT, 0, document);
    useDocumentSettings();

    call(SCI_CLEARALLCMDKEYS);
    for (const KeyBinding& binding : kPlainEditKeys) {
        call(SCI_ASSIGNCMDKEY, static_cast<WPARAM>(binding.key | (binding.modifiers << 16)),
             binding.command);
    }
    call(SCI_USEPOPUP, SC_POPUP_NEVER);
    // A plain edit selects running text only: a block or several selections would have cut, paste
    // and typing work on pieces of links.
    call(SCI_SETMULTIPLESELECTION, FALSE);
    call(SCI_SETADDITIONALSELECTIONTYPING, FALSE);
    call(SCI_SETMOUSESELECTIONRECTANGULARSWITCH, FALSE);
    call(SCI_SETRECTANGULARSELECTIONMODIFIER, SCMOD_SUPER);

    call(SCI_SETWRAPMODE, SC_WRAP_NONE);
    for (int margin = 0; margin < SC_MAX_MARGIN + 1; ++margin) {
        call(SCI_SETMARGINWIDTHN, static_cast<WPARAM>(margin), 0);
    }
    call(SCI_SETMARGINLEFT, 0, kTextMargin);
    call(SCI_SETMARGINRIGHT, 0, kTextMargin);
    // Both scroll bars always, as a plain edit has them; the width follows the longest line.
    call(SCI_SETHSCROLLBAR, TRUE);
    call(SCI_SETVSCROLLBAR, TRUE);
    call(SCI_SETSCROLLWIDTH, 1);
    call(SCI_SETSCROLLWIDTHTRACKING, TRUE);
    call(SCI_SETPASTECONVERTENDINGS, TRUE);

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

    // A document without style storage from the start, as every load makes.
    setUtf8Text({});

    // Files dropped on a box go to the window, which imports them: Scintilla's own drop target
    // takes text only.
    ::RevokeDragDrop(box_);
    ::SetWindowSubclass(box_, boxProc, 1, 0);
}

// Scintilla keeps the font in its styles: the default, which every style is made from again. It
// takes the size in hundredths of a point and scales it by the scale Windows shows the box at, so
// the size given is the font's pixels at that scale: the font comes out at the pixels the form
// made it with.
void MemoBox::useFont(HFONT font) const {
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
    call(SCI_SETMARGINLEFT, 0, form::scaled(kTextMargin, dpi));
    call(SCI_SETMARGINRIGHT, 0, form::scaled(kTextMargin, dpi));
}

// A new document starts with Scintilla's defaults for these.
void MemoBox::useDocumentSettings() const {
    call(SCI_SETCODEPAGE, SC_CP_UTF8);
    call(SCI_SETEOLMODE, SC_EOL_CRLF);
    call(SCI_SETUNDOCOLLECTION, TRUE);
}

std::string_view MemoBox::utf8View() const {
    if (kind_ == Kind::SystemEdit) {
        editText_ = editbox::utf8Text(box_);
        return editText_;
    }
    const auto length = static_cast<std::size_t>(call(SCI_GETLENGTH));
    if (length == 0) {
        return {};
    }
    return {reinterpret_cast<const char*>(call(SCI_GETCHARACTERPOINTER)), length};
}

void MemoBox::setUtf8Text(std::string_view utf8) {
    if (kind_ == Kind::SystemEdit) {
        editbox::setUtf8Text(box_, utf8);
        return;
    }
    // A fresh document without style storage (a style byte beside every byte of text that a box
    // of one style never reads) and without undo (a second copy of a list that may be hundreds of
    // megabytes), with room for the whole text at once.
    auto* loader = reinterpret_cast<Scintilla::ILoader*>(
        call(SCI_CREATELOADER, utf8.size() + kTypingRoom, SC_DOCUMENTOPTION_STYLES_NONE));
    const int status = loader == nullptr ? SC_STATUS_BADALLOC
                       : utf8.empty()
                           ? SC_STATUS_OK
                           : loader->AddData(utf8.data(), static_cast<Sci_Position>(utf8.size()));
    if (status != SC_STATUS_OK) {
        if (loader != nullptr) {
            loader->Release();
        }
        // Making a loader resets the box's record of its lines: the box takes its own document
        // again, with the selection it had.
        const LRESULT anchor = call(SCI_GETANCHOR);
        const LRESULT caret = call(SCI_GETCURRENTPOS);
        const LRESULT document = call(SCI_GETDOCPOINTER);
        call(SCI_ADDREFDOCUMENT, 0, document);
        call(SCI_SETDOCPOINTER, 0, document);
        call(SCI_RELEASEDOCUMENT, 0, document);
        call(SCI_SETSEL, static_cast<WPARAM>(anchor), caret);
        call(SCI_SETSTATUS, SC_STATUS_OK);
        throw batching::CapacityError();
    }
    void* document = loader->ConvertToDocument();
    call(SCI_SETDOCPOINTER, 0, reinterpret_cast<LPARAM>(document));
    // The box holds the document now; the loader's reference goes.
    call(SCI_RELEASEDOCUMENT, 0, reinterpret_cast<LPARAM>(document));
    useDocumentSettings();
    // The width of the scroll range follows the longest line of this text, not of the last one.
    call(SCI_SETSCROLLWIDTH, 1);
    call(SCI_GOTOPOS, 0);
}

// The box never takes more than its capacity, whatever size the file claims (a sparse file may
// claim gigabytes).
MemoBox::NewText::NewText(std::size_t expectedBytes)
    : expected_(std::min(expectedBytes, batching::kTextCapacity)) {}

MemoBox::NewText::~NewText() {
    if (loader_ != nullptr) {
        loader_->Release();
    }
    if (maker_ != nullptr) {
        ::DestroyWindow(maker_);
    }
}

// Made with the first piece: a file refused before any text is read costs no room.
Scintilla::ILoader& MemoBox::NewText::loader() {
    if (used_) {
        throw std::logic_error("a new text used twice");
    }
    if (loader_ == nullptr) {
        if (maker_ == nullptr) {
            maker_ = ::CreateWindowExW(0, kClassName, L"", WS_POPUP, 0, 0, 0, 0, HWND_MESSAGE,
                                       nullptr, ::GetModuleHandleW(nullptr), nullptr);
            if (maker_ == nullptr) {
                throw batching::CapacityError();
            }
        }
        // Room for the whole text at once, and for what the user then types: Scintilla copies
        // its whole buffer into a larger one when the room runs out, which the first key after a
        // load would pay for. A loader collects no undo.
        loader_ = reinterpret_cast<Scintilla::ILoader*>(::SendMessageW(
            maker_, SCI_CREATELOADER, expected_ + kTypingRoom, SC_DOCUMENTOPTION_STYLES_NONE));
        if (loader_ == nullptr) {
            throw batching::CapacityError();
        }
    }
    return *loader_;
}

void MemoBox::NewText::append(std::string_view piece) {
    if (loader().AddData(piece.data(), static_cast<Sci_Position>(piece.size())) != SC_STATUS_OK) {
        throw batching::CapacityError();
    }
}

void MemoBox::useNewText(NewText& text) {
    void* document = text.loader().ConvertToDocument();
    text.loader_ = nullptr;
    text.used_ = true;
    if (kind_ == Kind::SystemEdit) {
        // The edit control takes its text whole: read in place from the hidden box that made it,
        // which then owns the document until the new text goes.
        ::SendMessageW(text.maker_, SCI_SETDOCPOINTER, 0, reinterpret_cast<LPARAM>(document));
        ::SendMessageW(text.maker_, SCI_RELEASEDOCUMENT, 0, reinterpret_cast<LPARAM>(document));
        const auto length =
            static_cast<std::size_t>(::SendMessageW(text.maker_, SCI_GETLENGTH, 0, 0));
        const char* characters = length == 0 ? ""
                                             : reinterpret_cast<const char*>(::SendMessageW(
                                                   text.maker_, SCI_GETCHARACTERPOINTER, 0, 0));
        editbox::setUtf8Text(box_, std::string_view(characters, length));
        return;
    }
    call(SCI_SETDOCPOINTER, 0, reinterpret_cast<LPARAM>(document));
    // The box holds the document now; the loader's reference goes.
    call(SCI_RELEASEDOCUMENT, 0, reinterpret_cast<LPARAM>(document));
    useDocumentSettings();
    // The width of the scroll range follows the longest line of this text, not of the last one.
    call(SCI_SETSCROLLWIDTH, 1);
    call(SCI_GOTOPOS, 0);
}

// Scintilla's own paste reads the clipboard's text as a C string, which ends at the first NUL: a
// list with a NUL in one line would lose every line after it.
void MemoBox::paste() {
    if (kind_ == Kind::SystemEdit) {
        ::SendMessageW(box_, WM_PASTE, 0, 0);
        return;
    }
    if (call(SCI_GETREADONLY) || !::IsClipboardFormatAvailable(CF_UNICODETEXT) ||
        !::OpenClipboard(box_)) {
        return;
    }
    // Read where the clipboard holds it, a piece at a time: a long list pasted is then held
    // whole only by the clipboard, the box and the box's undo.
    if (const HANDLE data = ::GetClipboardData(CF_UNICODETEXT); data != nullptr) {
        if (const auto* characters = static_cast<const char16_t*>(::GlobalLock(data))) {
            std::u16string_view text(characters, ::GlobalSize(data) / sizeof(char16_t));
            // The block ends in its terminating NUL, and may be rounded up past it.
            while (!text.empty() && text.back() == u'\0') {
                text.remove_suffix(1);
            }
            call(SCI_BEGINUNDOACTION);
            call(SCI_REPLACESEL, 0, reinterpret_cast<LPARAM>(""));
            if (const std::size_t room =
                    batching::roomBeforePaste(static_cast<std::size_t>(call(SCI_GETLENGTH)),
                                              batching::pastedTextSize(text), kTypingRoom);
                room != 0) {
                call(SCI_ALLOCATE, room);
            }
            batching::pastePieces(text, [this](std::string_view piece) {
                call(SCI_ADDTEXT, piece.size(), reinterpret_cast<LPARAM>(piece.data()));
            });
            call(SCI_ENDUNDOACTION);
            call(SCI_SCROLLCARET);
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
}

void MemoBox::copy() const {
    if (kind_ == Kind::SystemEdit) {
        ::SendMessageW(box_, WM_COPY, 0, 0);
        return;
    }
    const auto start = static_cast<std::size_t>(call(SCI_GETSELECTIONSTART));
    const auto end = static_cast<std::size_t>(call(SCI_GETSELECTIONEND));
    if (start == end) {
        return;
    }
    // Where a paste reads it: UTF-16 with its terminating NUL, the block's size saying where the
    // text ends.
    const std::wstring text = batching::toWide(utf8View().substr(start, end - start));
    const HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (block == nullptr) {
        return;
    }
    auto* characters = static_cast<wchar_t*>(::GlobalLock(block));
    std::copy(text.begin(), text.end(), characters);
    characters[text.size()] = L'\0';
    ::GlobalUnlock(block);
    if (!::OpenClipboard(box_)) {
        ::GlobalFree(block);
        return;
    }
    ::EmptyClipboard();
    if (::SetClipboardData(CF_UNICODETEXT, block) == nullptr) {
        ::GlobalFree(block);
    }
    ::CloseClipboard();
}

void MemoBox::cut() {
    if (kind_ == Kind::SystemEdit) {
        ::SendMessageW(box_, WM_CUT, 0, 0);
        return;
    }
    if (call(SCI_GETREADONLY) || call(SCI_GETSELECTIONEMPTY)) {
        return;
    }
    copy();
    call(SCI_REPLACESEL, 0, reinterpret_cast<LPARAM>(""));
}

std::vector<MemoBox::MenuItem> MemoBox::menuItems() const {
    const bool writable = !readOnly();
    std::size_t start = 0;
    std::size_t end = 0;
    this->selection(start, end);
    if (end < start) {
        std::swap(start, end);
    }
    const bool selection = start != end;
    const bool allSelected = start == 0 && end == utf8View().size();
    const bool canUndo = kind_ == Kind::SystemEdit ? call(EM_CANUNDO) != 0 : call(SCI_CANUNDO) != 0;
    return {
        {L"撤销", MenuCommand::Undo, writable && canUndo},
        {nullptr, MenuCommand::Undo, false},
        {L"剪切", MenuCommand::Cut, writable && selection},
        {L"复制", MenuCommand::Copy, selection},
        {L"粘贴", MenuCommand::Paste,
         writable && ::IsClipboardFormatAvailable(CF_UNICODETEXT) != 0},
        {L"删除", MenuCommand::Delete, writable && selection},
        {nullptr, MenuCommand::Undo, false},
        {L"全选", MenuCommand::SelectAll, !allSelected},
    };
}

void MemoBox::runMenuCommand(MenuCommand command) {
    if (kind_ == Kind::SystemEdit) {
        // The edit's own messages for its own menu's items.
        constexpr UINT kEditMessages[] = {WM_UNDO, WM_CUT, WM_COPY, WM_PASTE, WM_CLEAR, EM_SETSEL};
        const UINT message = kEditMessages[static_cast<UINT>(command) - 1];
        call(message, 0, message == EM_SETSEL ? -1 : 0);
        return;
    }
    switch (command) {
    case MenuCommand::Undo:
        call(SCI_UNDO);
        break;
    case MenuCommand::Cut:
        call(SCI_CUT);
        break;
    case MenuCommand::Copy:
        call(SCI_COPY);
        break;
    case MenuCommand::Paste:
        paste();
        break;
    case MenuCommand::Delete:
        call(SCI_CLEAR);
        break;
    case MenuCommand::SelectAll:
        call(SCI_SELECTALL);
        break;
    }
}

void MemoBox::showMenu(LPARAM at) {
    POINT where{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    // From the keyboard: at the caret.
    if (at == -1) {
        const LRESULT caret = call(SCI_GETCURRENTPOS);
        where = {static_cast<LONG>(call(SCI_POINTXFROMPOSITION, 0, caret)),
                 static_cast<LONG>(call(SCI_POINTYFROMPOSITION, 0, caret))};
        ::ClientToScreen(box_, &where);
    }
    const HMENU menu = ::CreatePopupMenu();
    for (const MenuItem& item : menuItems()) {
        if (item.label == nullptr) {
            ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            ::AppendMenuW(menu, MF_STRING | (item.enabled ? 0U : MF_GRAYED),
                          static_cast<UINT_PTR>(item.command), item.label);
        }
    }
    const auto chosen = static_cast<UINT>(::TrackPopupMenu(
        menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, where.x, where.y, 0, box_, nullptr));
    ::DestroyMenu(menu);
    if (chosen != 0) {
        runMenuCommand(static_cast<MenuCommand>(chosen));
    }
}

LRESULT CALLBACK MemoBox::boxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR) {
    MemoBox box;
    box.box_ = window;
    switch (message) {
    case WM_GETDLGCODE:
        // Scintilla asks for every key.
        return leavingTabAndEscapeToTheForm(::DefSubclassProc(window, message, wParam, lParam),
                                            lParam);
    case WM_KEYDOWN:
        // The paste keys go through the box's own paste.
        if ((wParam == 'V' && keyIsDown(VK_CONTROL) && !keyIsDown(VK_SHIFT) &&
             !keyIsDown(VK_MENU)) ||
            (wParam == VK_INSERT && keyIsDown(VK_SHIFT) && !keyIsDown(VK_CONTROL) &&
             !keyIsDown(VK_MENU))) {
            box.paste();
            return 0;
        }
        // And the copy and cut keys through its own copy and cut.
        if ((wParam == 'C' || wParam == VK_INSERT) && keyIsDown(VK_CONTROL) &&
            !keyIsDown(VK_SHIFT) && !keyIsDown(VK_MENU)) {
            box.copy();
            return 0;
        }
        if ((wParam == 'X' && keyIsDown(VK_CONTROL) && !keyIsDown(VK_SHIFT) &&
             !keyIsDown(VK_MENU)) ||
            (wParam == VK_DELETE && keyIsDown(VK_SHIFT) && !keyIsDown(VK_CONTROL) &&
             !keyIsDown(VK_MENU))) {
            box.cut();
            return 0;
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
        break;
    default:
        break;
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
}
