// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Win32 window in this process, worked through its message loop as the window's own suite
// works it: keys and characters posted to the focused box, the clipboard in CF_UNICODETEXT,
// clicks as BM_CLICK, drops as WM_DROPFILES, the dialog and the boxes through their seams.
#include <windows.h>

#include <commctrl.h>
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
#include "WindowsDrops.h"
#include "WindowsKeys.h"
#include "batching/WideText.h"
#include "platform/Application.h"
#include "platform/MessageBoxes.h"
#include "platform/OpenDialog.h"
#include "platform/ScreenReader.h"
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

} // namespace

struct DriverProcess::State {};

DriverProcess::DriverProcess(int&, char**) {
    // As the program starts.
    INITCOMMONCONTROLSEX controls{sizeof controls,
                                  ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    TApplication::setTitle(L"Pelloran");
    TStyleManager::TrySetStyle(L"Ruby Graphite", false);
    // The boxes a user without a screen reader gets: Scintilla.
    setScreenReaderQuery([] { return false; });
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
        return !answerNo_;
    });
    TOpenDialog::setRunner([this](HWND, const std::wstring&) -> std::optional<std::wstring> {
        if (!dialogAnswer_)
            return std::nullopt;
        return toWide(*dialogAnswer_);
    });
    openWindow();
}

WindowDriver::~WindowDriver() {
    TApplication::setMainWindow(nullptr);
    form_.reset();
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
    const auto caret = static_cast<std::size_t>(memo.call(SCI_GETCURRENTPOS));
    const auto anchor = static_cast<std::size_t>(memo.call(SCI_GETANCHOR));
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

} // namespace model
