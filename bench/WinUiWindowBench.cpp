// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the Windows window: imports each link list through the import button and generates its
// list files through the generate button into a fresh folder, timing each and reading the peak
// working set; then pastes the same list into a new window's box from the clipboard and
// generates it again; last, pastes one link twenty times, as a user adding links one by one.
// Run under Wine on a display: pelloran-winui-bench LIST...
// With --command NAME LIST (remove-duplicates, remove-blanks, extract-links) it imports the list
// and times one of Memo1's commands from the menu instead, the box's update and undo included.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <Scintilla.h>

#include "Unit1.h"
#include "batching/WideText.h"
#include "platform/MessageBoxes.h"
#include "platform/OpenDialog.h"
#include "textbox/TextBox.h"

namespace {

double peakWorkingSetMb() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
}

template <typename Work> double secondsOf(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The text on the clipboard as a copy from another program leaves it: UTF-16 ending in a NUL.
void putOnClipboard(HWND owner, const std::wstring& text) {
    const HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    auto* characters = static_cast<wchar_t*>(::GlobalLock(memory));
    text.copy(characters, text.size());
    characters[text.size()] = L'\0';
    ::GlobalUnlock(memory);
    ::OpenClipboard(owner);
    ::EmptyClipboard();
    ::SetClipboardData(CF_UNICODETEXT, memory);
    ::CloseClipboard();
}

// Only the fetch of the clipboard's text, as the box's paste begins with it: under Wine the text
// comes from another process.
std::size_t clipboardCharacters(HWND owner) {
    std::size_t characters = 0;
    if (::OpenClipboard(owner)) {
        if (const HANDLE data = ::GetClipboardData(CF_UNICODETEXT); data != nullptr) {
            if (const auto* text = static_cast<const wchar_t*>(::GlobalLock(data))) {
                characters = std::wstring(text, ::GlobalSize(data) / sizeof(wchar_t)).size();
                ::GlobalUnlock(data);
            }
        }
        ::CloseClipboard();
    }
    return characters;
}

void print(const std::string& text) {
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()),
                &written, nullptr);
}

double workingSetMb() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<double>(counters.WorkingSetSize) / (1024.0 * 1024.0);
}

int runCommand(const std::wstring& name, const std::filesystem::path& list) {
    const std::pair<const wchar_t*, textbox::MenuCommand> commands[] = {
        {L"remove-duplicates", textbox::MenuCommand::RemoveDuplicateLines},
        {L"remove-blanks", textbox::MenuCommand::RemoveBlankLines},
        {L"extract-links", textbox::MenuCommand::ExtractLinks},
    };
    const auto* found = std::find_if(std::begin(commands), std::end(commands),
                                     [&](const auto& command) { return name == command.first; });
    if (found == std::end(commands)) {
        print("no such command\n");
        return 2;
    }
    std::wstring box;
    setMessagePresenter(
        [&box](MessageKind, const std::wstring&, const std::wstring& text) { box = text; });
    const std::filesystem::path path = std::filesystem::absolute(list);
    TOpenDialog::setRunner([&](HWND, const std::wstring&) { return path.wstring(); });
    auto form = std::make_unique<TForm1>(::GetModuleHandleW(nullptr));
    form->Show();
    ::SendMessageW(form->Button4, BM_CLICK, 0, 0);
    const std::size_t bytes = form->Memo1.utf8View().size();
    const double before = workingSetMb();
    // Windows keeps one peak for the whole process, the import's among it: the command's own is
    // the working set read every millisecond while it runs.
    std::atomic<bool> running{true};
    double sampled = before;
    std::thread sampler([&] {
        while (running) {
            sampled = std::max(sampled, workingSetMb());
            ::Sleep(1);
        }
    });
    const double seconds = secondsOf([&] {
        form->Memo1.runMenuCommand(found->second);
        ::UpdateWindow(form->Handle);
    });
    running = false;
    sampler.join();
    sampled = std::max(sampled, workingSetMb());
    // The peak since the start, the import's among it: an upper bound of the command's own.
    const double peak = peakWorkingSetMb();
    const std::size_t resultBytes = form->Memo1.utf8View().size();
    // Ctrl+Z, as the user takes the command back.
    const double undoSeconds = secondsOf([&] {
        ::SendMessageW(form->Memo1.handle(), SCI_UNDO, 0, 0);
        ::UpdateWindow(form->Handle);
    });
    const bool undone = form->Memo1.utf8View().size() == bytes;
    char line[640];
    std::snprintf(line, sizeof line,
                  "command\tlist\tseconds\ttext MB\tresult MB\t(peak - before) / text\t"
                  "(sampled peak - before) / text\tundo s\tundone\tnotice\n"
                  "%s\t%s\t%.3f\t%.1f\t%.1f\t%.2f\t%.2f\t%.3f\t%s\t%s\n",
                  batching::toUtf8(name).c_str(), path.filename().string().c_str(), seconds,
                  static_cast<double>(bytes) / (1024.0 * 1024.0),
                  static_cast<double>(resultBytes) / (1024.0 * 1024.0),
                  (peak - before) * 1024.0 * 1024.0 / static_cast<double>(bytes),
                  (sampled - before) * 1024.0 * 1024.0 / static_cast<double>(bytes), undoSeconds,
                  undone ? "yes" : "no", batching::toUtf8(box).c_str());
    print(line);
    return box.empty() || !undone ? 1 : 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 4 && std::wstring(argv[1]) == L"--command") {
        return runCommand(argv[2], argv[3]);
    }
    std::wstring box;
    setMessagePresenter(
        [&box](MessageKind, const std::wstring&, const std::wstring& text) { box = text; });
    print("list\tlines\timport s\tgenerate s\t40 keys s\tfiles\tpeak MB\tpaste s\t"
          "generate after paste s\tpeak MB after paste\tclipboard fetch s\tone-line paste ms\t"
          "last box\n");
    // Named against the folder the bench started in; each import moves the working directory.
    std::vector<std::filesystem::path> lists;
    for (int i = 1; i < argc; ++i) {
        lists.push_back(std::filesystem::absolute(argv[i]));
    }
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const std::filesystem::path& list = lists[i];
        const std::filesystem::path out =
            std::filesystem::temp_directory_path() / ("pelloran-bench-" + std::to_string(i));
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
        // The list sits in the output folder, so the generated files land beside it there.
        std::filesystem::copy_file(list, out / list.filename());
        TOpenDialog::setRunner(
            [&](HWND, const std::wstring&) { return (out / list.filename()).wstring(); });
        auto form = std::make_unique<TForm1>(::GetModuleHandleW(nullptr));
        form->Show();
        box.clear();
        const double import = secondsOf([&] { ::SendMessageW(form->Button4, BM_CLICK, 0, 0); });
        const std::wstring panel = form->statusPanelText(0);
        const double generate = secondsOf([&] { ::SendMessageW(form->Button3, BM_CLICK, 0, 0); });
        const HWND memo = form->Memo1.handle();
        // Forty keys typed at the end of the list, each painted as a user would see it.
        ::SetFocus(memo);
        form->Memo1.call(SCI_DOCUMENTEND);
        const double typing = secondsOf([&] {
            for (int key = 0; key < 40; ++key) {
                ::SendMessageW(memo, WM_KEYDOWN, 'X', 1);
                ::SendMessageW(memo, WM_CHAR, L'x', 1);
                ::SendMessageW(memo, WM_KEYUP, 'X', static_cast<LPARAM>(0xC0000001));
                ::UpdateWindow(memo);
            }
        });
        std::size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(out)) {
            files += entry.path().extension() == ".downlist" ? 1 : 0;
        }
        const double peakAfterImport = peakWorkingSetMb();
        // The list as a copy from an editor would hand it over, for the paste below.
        putOnClipboard(memo, batching::toWide(std::string(form->Memo1.utf8View())));
        // The same list pasted into a new window's empty box, painted, then generated into the
        // emptied folder: what a user who copies the list from an editor waits for.
        form = std::make_unique<TForm1>(::GetModuleHandleW(nullptr));
        form->Show();
        for (const auto& entry : std::filesystem::directory_iterator(out)) {
            if (entry.path().extension() == ".downlist") {
                std::filesystem::remove(entry.path());
            }
        }
        std::size_t fetched = 0;
        const double fetch =
            secondsOf([&] { fetched = clipboardCharacters(form->Memo1.handle()); });
        const double paste = secondsOf([&] {
            ::SendMessageW(form->Memo1.handle(), WM_PASTE, 0, 0);
            ::UpdateWindow(form->Memo1.handle());
        });
        const double generateAfterPaste =
            secondsOf([&] { ::SendMessageW(form->Button3, BM_CLICK, 0, 0); });
        // One link at a time at the end of the pasted list: each paste should feel instant.
        putOnClipboard(form->Memo1.handle(), L"http://example.com/one-more-link\r\n");
        form->Memo1.call(SCI_DOCUMENTEND);
        constexpr int kLinePastes = 20;
        const double linePastes = secondsOf([&] {
            for (int paste = 0; paste < kLinePastes; ++paste) {
                ::SendMessageW(form->Memo1.handle(), WM_PASTE, 0, 0);
                ::UpdateWindow(form->Memo1.handle());
            }
        });
        char row[512];
        std::snprintf(
            row, sizeof row,
            "%s\t%s\t%.2f\t%.2f\t%.3f\t%zu\t%.0f\t%.2f\t%.2f\t%.0f\t%.2f (%zu)\t%.1f\t%s\n",
            batching::toUtf8(list.filename().wstring()).c_str(), batching::toUtf8(panel).c_str(),
            import, generate, typing, files, peakAfterImport, paste, generateAfterPaste,
            peakWorkingSetMb(), fetch, fetched, linePastes * 1000 / kLinePastes,
            batching::toUtf8(box).c_str());
        print(row);
        form.reset();
        // The import made the folder the working directory, which Windows will not remove.
        std::filesystem::current_path(std::filesystem::temp_directory_path());
        std::filesystem::remove_all(out);
    }
    return 0;
}
