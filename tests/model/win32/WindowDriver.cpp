// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Win32 window in this process, worked through its message loop as the window's own suite
// works it: keys and characters posted to the focused box, the clipboard in CF_UNICODETEXT,
// clicks as BM_CLICK, drops as WM_DROPFILES, the dialog and the boxes through their seams.
#include <windows.h>

#include <commctrl.h>
#include <cstdlib>
#include <shellapi.h>
#include <shlobj.h>

#include <Scintilla.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>

#include "TempDirectory.h"
#include "Unit1.h"
#include "WindowDriver.h"

#include "MenuChoice.h"
#include "WindowsDrops.h"
#include "WindowsKeys.h"
#include "batching/WideText.h"
#include "platform/Application.h"
#include "platform/MessageBoxes.h"
#include "platform/OpenDialog.h"
#include "platform/ScreenReader.h"
#include "platform/Shell.h"
#include "platform/StyleManager.h"

namespace model {

namespace {

namespace fs = std::filesystem;
using batching::toUtf8;
using batching::toWide;
using testing_support::pathOf;
using testing_support::pressOnFocused;
using testing_support::utf8Of;

struct KeyPress {
    UINT key;
    bool ctrl;
    bool shift;
};

KeyPress keyNamed(const std::string& name) {
    static const std::map<std::string, KeyPress> keys = {
        {"ctrl-a", {'A', true, false}},
        {"ctrl-c", {'C', true, false}},
        {"ctrl-insert", {VK_INSERT, true, false}},
        {"ctrl-x", {'X', true, false}},
        {"shift-delete", {VK_DELETE, false, true}},
        {"ctrl-v", {'V', true, false}},
        {"shift-insert", {VK_INSERT, false, true}},
        {"ctrl-z", {'Z', true, false}},
        {"ctrl-y", {'Y', true, false}},
        {"delete", {VK_DELETE, false, false}},
        {"backspace", {VK_BACK, false, false}},
        {"return", {VK_RETURN, false, false}},
    };
    const auto found = keys.find(name);
    if (found == keys.end())
        throw std::runtime_error("no key named " + name);
    return found->second;
}

// The path as the system writes it: the dialog and the shell hand back backslashes.
std::string systemSeparators(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::string textOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return toUtf8(text);
}

// Puts UTF-8 text on the clipboard as a program does: UTF-16 with its terminating NUL, in a
// block of its own the clipboard then owns. A NUL inside the text goes with it: the block's size
// says where the text ends.
void setClipboardText(HWND owner, const std::string& utf8) {
    const std::wstring wide = toWide(utf8);
    const HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, (wide.size() + 1) * sizeof(wchar_t));
    if (block == nullptr)
        throw std::runtime_error("no memory for the clipboard's text");
    auto* characters = static_cast<wchar_t*>(::GlobalLock(block));
    std::copy(wide.begin(), wide.end(), characters);
    characters[wide.size()] = L'\0';
    ::GlobalUnlock(block);
    if (!::OpenClipboard(owner)) {
        ::GlobalFree(block);
        throw std::runtime_error("cannot open the clipboard");
    }
    ::EmptyClipboard();
    if (::SetClipboardData(CF_UNICODETEXT, block) == nullptr)
        ::GlobalFree(block);
    ::CloseClipboard();
}

using testing_support::dropOf;

// Keys on whatever control has the focus, as the suite names them.
KeyPress focusedKeyNamed(const std::string& name) {
    static const std::map<std::string, KeyPress> keys = {
        {"tab", {VK_TAB, false, false}},
        {"shift-tab", {VK_TAB, false, true}},
        {"ctrl-tab", {VK_TAB, true, false}},
        {"ctrl-shift-tab", {VK_TAB, true, true}},
        {"ctrl-pgdn", {VK_NEXT, true, false}},
        {"ctrl-pgup", {VK_PRIOR, true, false}},
        {"pgdn", {VK_NEXT, false, false}},
        {"left", {VK_LEFT, false, false}},
        {"right", {VK_RIGHT, false, false}},
        {"return", {VK_RETURN, false, false}},
        {"keypad-enter", {VK_RETURN, false, false}},
        {"space", {VK_SPACE, false, false}},
    };
    const auto found = keys.find(name);
    if (found != keys.end())
        return found->second;
    return keyNamed(name);
}

HWND windowOf(const TForm1& form, Control control) {
    switch (control) {
    case Control::Memo1:
        return form.Memo1.handle();
    case Control::Memo2:
        return form.Memo2.handle();
    case Control::Button1:
        return form.Button1;
    case Control::Button2:
        return form.Button2;
    case Control::Button3:
        return form.Button3;
    case Control::Button4:
        return form.Button4;
    case Control::Label1:
        return form.Label1;
    case Control::Label2:
        return form.Label2;
    case Control::Label3:
        return form.Label3;
    case Control::EditSoftVer:
        return form.Edit_SoftVer;
    case Control::Edit1:
        return form.Edit1;
    case Control::Edit2:
        return form.Edit2;
    case Control::GroupBox1:
        return form.GroupBox1;
    case Control::Tabs:
        break;
    }
    return form.PageControl1;
}

} // namespace

struct DriverProcess::State {};

DriverProcess::DriverProcess(int&, char**) {
    // As the program starts.
    INITCOMMONCONTROLSEX controls{sizeof controls,
                                  ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    TApplication::setTitle(L"Pelloran");
    TStyleManager::TrySetStyle(L"Ruby Graphite", false);
    // The boxes a user without a screen reader gets, Scintilla; the system edit where the suite
    // is run as a screen reader's user sees the window.
    const char* kind = std::getenv("PELLORAN_TEST_BOX_KIND");
    const bool systemEdit = kind != nullptr && std::string(kind) == "system-edit";
    setScreenReaderQuery([systemEdit] { return systemEdit; });
}

DriverProcess::~DriverProcess() {
    setScreenReaderQuery(nullptr);
}

std::optional<std::string> leftOut(const Action& action) {
    if (action.kind == Action::Kind::Generate && action.fault == "fsize")
        return "fault fsize: Windows has no limit on the size of the files a process writes to "
               "lower, so no write can be made to fail at a chosen size";
    return std::nullopt;
}

WindowDriver::WindowDriver(std::string root) : root_(std::move(root)) {
    setMessagePresenter(
        [this](MessageKind kind, const std::wstring& title, const std::wstring& text) {
            boxes_.push_back({kind == MessageKind::Error, kind == MessageKind::Question,
                              toUtf8(title), toUtf8(text)});
        });
    setQuestionPresenter([this](const std::wstring& title, const std::wstring& text) {
        boxes_.push_back({false, true, toUtf8(title), toUtf8(text)});
        return !(answerNo_ || !questionsYes_);
    });
    setAddressOpener([this](HWND, const std::wstring& address) {
        opened_.push_back(toUtf8(address));
        return browserOpens_;
    });
    TOpenDialog::setRunner([this](HWND, const std::wstring&) -> std::optional<std::wstring> {
        ++dialogRuns_;
        if (!dialogAnswer_)
            return std::nullopt;
        return toWide(*dialogAnswer_);
    });
    openWindow();
}

WindowDriver::~WindowDriver() {
    TApplication::setMainWindow(nullptr);
    form_.reset();
    setAddressOpener(nullptr);
    TOpenDialog::setRunner(nullptr);
    setQuestionPresenter(nullptr);
    setMessagePresenter(nullptr);
}

void WindowDriver::openWindow() {
    // A program started again starts in the folder it was started from.
    std::error_code failed;
    fs::current_path(pathOf(absolute(WindowModel::startFolder())), failed);
    if (failed)
        throw std::runtime_error("cannot enter the session's first folder");
    form_ = std::make_unique<TForm1>(::GetModuleHandleW(nullptr));
    TApplication::setMainWindow(form_->Handle);
    // Not shown, as in the window's own suite: shown, each key costs Wine the caret and the
    // scrolling drawn on the display, which doubles a session's time, and nothing compared
    // depends on it. The keys go to Memo1 all the same.
    ::SetFocus(form_->Memo1.handle());
    testing_support::runPostedMessages();
}

void WindowDriver::settle() {
    testing_support::runPostedMessages();
}

std::optional<std::string> WindowDriver::doStep(const UiStep& step) {
    const HWND memo = form_->Memo1.handle();
    // Keys go where the user clicked: into Memo1.
    if (::GetFocus() != memo)
        ::SetFocus(memo);
    switch (step.op) {
    case UiStep::Op::CaretToLineStart:
    case UiStep::Op::CaretToLineEnd:
    case UiStep::Op::CaretToEnd:
    case UiStep::Op::ExtendToLineStart:
    case UiStep::Op::ExtendToLineEnd:
    case UiStep::Op::ExtendToEnd:
        return moveCaret(step);
    case UiStep::Op::SetClipboard:
        setClipboardText(form_->Handle, step.text);
        return std::nullopt;
    case UiStep::Op::Key: {
        if (!step.menuItem.empty()) {
            // The menu key or Shift+F10 opens Memo1's menu, and the item is chosen.
            ::SetFocus(form_->Memo1.handle());
            return chooseFromMenu(form_->Memo1, step.menuItem);
        }
        const KeyPress press = keyNamed(step.text);
        pressOnFocused(press.key, press.ctrl, press.shift);
        return std::nullopt;
    }
    case UiStep::Op::Type:
        testing_support::sendCharacters(toWide(step.text), WM_CHAR);
        return std::nullopt;
    case UiStep::Op::InputMethod:
        // Wine gives no input method to compose with, and its WM_IME_CHAR goes through the ANSI
        // code page: the finished text arrives as the characters a Unicode window then gets,
        // WM_CHAR for each UTF-16 unit.
        testing_support::sendCharacters(toWide(step.text), WM_CHAR);
        return std::nullopt;
    case UiStep::Op::ClickGenerate:
        if (step.fileSizeLimit)
            return "a file-size limit cannot be set on Windows";
        ::SendMessageW(form_->Button3, BM_CLICK, 0, 0);
        return std::nullopt;
    case UiStep::Op::ClickImport: {
        answerNo_ = step.answerNo;
        if (!step.dropOn.empty()) {
            const auto problem = dropFile(step);
            answerNo_ = false;
            return problem;
        }
        dialogAnswer_ =
            step.cancel ? std::nullopt : std::optional(systemSeparators(absolute(step.text)));
        ::SendMessageW(form_->Button4, BM_CLICK, 0, 0);
        answerNo_ = false;
        return std::nullopt;
    }
    case UiStep::Op::SecondWindow:
        return secondWindow(step);
    case UiStep::Op::Restart:
        answerNo_ = step.answerNo;
        ::SendMessageW(form_->Button1, BM_CLICK, 0, 0);
        testing_support::runPostedMessages();
        answerNo_ = false;
        // 否 to the question keeps the window, and the links, where they were.
        if (::IsWindow(form_->Handle))
            return step.answerNo ? std::nullopt
                                 : std::optional<std::string>("退出 left the window open");
        TApplication::setMainWindow(nullptr);
        form_.reset();
        openWindow();
        return std::nullopt;
    }
    return std::nullopt;
}

// Drags the file from Explorer and drops it. Only the form takes files (WS_EX_ACCEPTFILES): a
// drop on a box reaches the form, as Windows hands a drop to the nearest window that takes one.
std::optional<std::string> WindowDriver::dropFile(const UiStep& step) {
    if ((::GetWindowLongW(form_->Handle, GWL_EXSTYLE) & WS_EX_ACCEPTFILES) == 0)
        return "the window does not take dropped files";
    std::vector<std::wstring> paths{toWide(systemSeparators(absolute(step.text)))};
    for (const std::string& more : step.moreFiles)
        paths.push_back(toWide(systemSeparators(absolute(more))));
    ::SendMessageW(form_->Handle, WM_DROPFILES, reinterpret_cast<WPARAM>(dropOf(paths)), 0);
    return std::nullopt;
}

// Another window started on the same folder, as "Open with" on a second list does: its list
// pasted or imported from the folder, generated, and the window closed with 退出.
std::optional<std::string> WindowDriver::secondWindow(const UiStep& step) {
    auto second = std::make_unique<TForm1>(::GetModuleHandleW(nullptr));
    testing_support::runPostedMessages();
    if (step.viaImport) {
        dialogAnswer_ = systemSeparators(absolute(step.text));
        ::SendMessageW(second->Button4, BM_CLICK, 0, 0);
    } else {
        setClipboardText(second->Handle, step.text);
        ::SetFocus(second->Memo1.handle());
        pressOnFocused('V', true, false);
    }
    ::SendMessageW(second->Button3, BM_CLICK, 0, 0);
    ::SendMessageW(second->Button1, BM_CLICK, 0, 0);
    testing_support::runPostedMessages();
    const bool open = ::IsWindow(second->Handle) != 0;
    second.reset();
    ::SetFocus(form_->Memo1.handle());
    if (open)
        return "退出 left the second window open";
    return std::nullopt;
}

// Moves the caret as a user does, looking at where it is: Ctrl+Home or Ctrl+End, pages while the
// line is far, then line by line, then Home or End. Extending holds Shift and starts where the
// selection's anchor already is.
std::optional<std::string> WindowDriver::moveCaret(const UiStep& step) {
    const MemoBox& memo = form_->Memo1;
    const bool extend = step.op == UiStep::Op::ExtendToLineStart ||
                        step.op == UiStep::Op::ExtendToLineEnd ||
                        step.op == UiStep::Op::ExtendToEnd;
    const auto caretLine = [&] {
        return static_cast<long>(
            memo.call(SCI_LINEFROMPOSITION, static_cast<WPARAM>(memo.call(SCI_GETCURRENTPOS))));
    };
    if (step.op == UiStep::Op::CaretToEnd || step.op == UiStep::Op::ExtendToEnd) {
        pressOnFocused(VK_END, true, extend);
    } else {
        const long target = static_cast<long>(step.line);
        // From the nearer end of the text, as a user would in a long list: each key costs the
        // box a few milliseconds under Wine.
        if (!extend) {
            const auto lines = static_cast<long>(memo.call(SCI_GETLINECOUNT));
            pressOnFocused(target > lines / 2 ? VK_END : VK_HOME, true, false);
        }
        for (int guard = 0; guard < 100000; ++guard) {
            const long line = caretLine();
            if (target - line > 40)
                pressOnFocused(VK_NEXT, false, extend);
            else if (line - target > 40)
                pressOnFocused(VK_PRIOR, false, extend);
            else if (line < target)
                pressOnFocused(VK_DOWN, false, extend);
            else if (line > target)
                pressOnFocused(VK_UP, false, extend);
            else
                break;
            if (caretLine() == line)
                return "the caret did not move from line " + std::to_string(line) +
                       " towards line " + std::to_string(target);
        }
        const bool toEnd =
            step.op == UiStep::Op::CaretToLineEnd || step.op == UiStep::Op::ExtendToLineEnd;
        pressOnFocused(toEnd ? VK_END : VK_HOME, false, extend);
    }
    // In bytes of its UTF-8 text, whichever kind the box is.
    std::size_t caret = 0;
    std::size_t anchor = 0;
    memo.selection(anchor, caret);
    if (caret != step.caret || anchor != step.anchor)
        return "the keys left the caret at " + std::to_string(caret) + " and the anchor at " +
               std::to_string(anchor) + ", not at " + std::to_string(step.caret) + " and " +
               std::to_string(step.anchor);
    return std::nullopt;
}

Observation WindowDriver::observe() {
    Observation seen;
    seen.memo1 = std::string(form_->Memo1.utf8View());
    seen.memo2 = std::string(form_->Memo2.utf8View());
    seen.panel = toUtf8(form_->statusPanelText(0));
    seen.edit1 = textOf(form_->Edit1);
    seen.edit2 = textOf(form_->Edit2);
    seen.boxes = boxes_;
    seen.busyCursor = ::GetCursor() != nullptr && ::GetCursor() == ::LoadCursorW(nullptr, IDC_WAIT);
    seen.panel1 = toUtf8(form_->outputPanelText());
    form_->Memo1.selection(seen.anchor, seen.caret);
    // 撤销 leads Memo1's menu, enabled while there is something to take back.
    seen.canUndo = form_->Memo1.menuItems().front().enabled;
    // Paths below the root as the model names them, with forward slashes.
    const auto below = [this](const fs::path& path) {
        std::string text = utf8Of(path);
        std::replace(text.begin(), text.end(), '\\', '/');
        const std::string root = [this] {
            std::string r = root_;
            std::replace(r.begin(), r.end(), '\\', '/');
            return r;
        }();
        return text.starts_with(root + "/") ? text.substr(root.size() + 1) : text;
    };
    seen.cwd = below(fs::current_path());

    // One directory listing a folder gives each entry's kind, size and times: under Wine each
    // further question about a file is a round trip to the server.
    std::map<std::string, CachedFile> stillThere;
    std::vector<std::wstring> folders{toWide(root_)};
    while (!folders.empty()) {
        const std::wstring folder = std::move(folders.back());
        folders.pop_back();
        WIN32_FIND_DATAW found{};
        const HANDLE listing =
            ::FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found,
                               FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
        if (listing == INVALID_HANDLE_VALUE)
            continue;
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring full = folder + L"\\" + name;
            const std::string path = below(fs::path(full));
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
                seen.files[path] = Entry{Entry::Type::File, "<not a regular file>", 0};
                continue;
            }
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                seen.files[path] = Entry{Entry::Type::Folder, {}, 0};
                folders.push_back(full);
                continue;
            }
            const auto size = static_cast<std::int64_t>(
                (static_cast<std::uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow);
            if (size > (std::int64_t{64} << 20)) {
                seen.files[path] = Entry{Entry::Type::Sparse, {}, static_cast<std::uint64_t>(size)};
                continue;
            }
            // A file whose size, time of making and time of writing (to the 100 ns) are
            // unchanged since it was last read is unchanged: a list file replaced by one of the
            // same size within the second is another file made at another time.
            const auto ticks = [](const FILETIME& time) {
                return static_cast<std::int64_t>(
                    (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
            };
            const CachedFile key{
                0, 0, size, ticks(found.ftLastWriteTime), ticks(found.ftCreationTime), {}};
            const auto cached = readCache_.find(path);
            if (cached != readCache_.end() && cached->second.size == key.size &&
                cached->second.modified == key.modified && cached->second.changed == key.changed) {
                stillThere[path] = cached->second;
            } else {
                CachedFile file = key;
                std::ifstream in(fs::path(full), std::ios::binary);
                file.bytes.assign(std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>());
                stillThere[path] = std::move(file);
            }
            seen.files[path] = Entry{Entry::Type::File, stillThere[path].bytes, 0};
        } while (::FindNextFileW(listing, &found));
        ::FindClose(listing);
    }
    readCache_ = std::move(stillThere);
    return seen;
}

void WindowDriver::setMemo1(const std::string& utf8) {
    form_->Memo1.setUtf8Text(utf8);
}

void WindowDriver::chooseInDialog(std::optional<std::string> path) {
    dialogAnswer_ = path ? std::optional(systemSeparators(absolute(*path))) : std::nullopt;
}

void WindowDriver::answerQuestions(bool yes) {
    questionsYes_ = yes;
}

void WindowDriver::click(Control control) {
    const HWND window = windowOf(*form_, control);
    if (control == Control::Label2)
        // A static control tells its parent of the click.
        ::SendMessageW(::GetParent(window), WM_COMMAND, MAKEWPARAM(form::kLabel2, STN_CLICKED),
                       reinterpret_cast<LPARAM>(window));
    else
        ::SendMessageW(window, BM_CLICK, 0, 0);
    testing_support::runPostedMessages();
}

// The close box and Alt+F4 are the system menu's close.
void WindowDriver::closeBox() {
    ::SendMessageW(form_->Handle, WM_SYSCOMMAND, SC_CLOSE, 0);
    testing_support::runPostedMessages();
}

// Shown or not (the driver leaves it hidden), the window is open until it is destroyed.
bool WindowDriver::isOpen() const {
    return ::IsWindow(form_->Handle) != 0;
}

void WindowDriver::focus(Control control) {
    // The dialog manager moves the focus only among the controls shown.
    if (!::IsWindowVisible(form_->Handle))
        form_->Show();
    ::SetFocus(windowOf(*form_, control));
    testing_support::runPostedMessages();
}

std::optional<Control> WindowDriver::focused() const {
    for (const Control control :
         {Control::Memo1, Control::Memo2, Control::Button1, Control::Button2, Control::Button3,
          Control::Button4, Control::Label2, Control::Tabs})
        if (::GetFocus() == windowOf(*form_, control))
            return control;
    return std::nullopt;
}

void WindowDriver::press(const std::string& keys) {
    const KeyPress press = focusedKeyNamed(keys);
    pressOnFocused(press.key, press.ctrl, press.shift);
}

// As the tabs tell their window of a new page.
void WindowDriver::openPage(int index) {
    TabCtrl_SetCurSel(form_->PageControl1, index);
    NMHDR change{form_->PageControl1, static_cast<UINT_PTR>(form::kPageControl1),
                 static_cast<UINT>(TCN_SELCHANGE)};
    ::SendMessageW(form_->Handle, WM_NOTIFY, form::kPageControl1,
                   reinterpret_cast<LPARAM>(&change));
}

int WindowDriver::pageShown() const {
    const int selected = TabCtrl_GetCurSel(form_->PageControl1);
    const bool first = (::GetWindowLongW(form_->TabSheet1, GWL_STYLE) & WS_VISIBLE) != 0;
    const bool second = (::GetWindowLongW(form_->TabSheet2, GWL_STYLE) & WS_VISIBLE) != 0;
    // The keys move the tabs' focus with the page.
    if (TabCtrl_GetCurFocus(form_->PageControl1) != selected || first == second)
        return -1;
    return (selected == 0) == first ? selected : -1;
}

std::vector<std::string> WindowDriver::pageCaptions() const {
    std::vector<std::string> captions;
    for (int i = 0; i < TabCtrl_GetItemCount(form_->PageControl1); ++i) {
        wchar_t caption[64] = {};
        TCITEMW tab{};
        tab.mask = TCIF_TEXT;
        tab.pszText = caption;
        tab.cchTextMax = 64;
        TabCtrl_GetItem(form_->PageControl1, i, &tab);
        captions.push_back(toUtf8(caption));
    }
    return captions;
}

std::string WindowDriver::windowCaption() const {
    return textOf(form_->Handle);
}

std::string WindowDriver::text(Control control) const {
    if (control == Control::Memo1)
        return std::string(form_->Memo1.utf8View());
    if (control == Control::Memo2)
        return std::string(form_->Memo2.utf8View());
    return textOf(windowOf(*form_, control));
}

} // namespace model
