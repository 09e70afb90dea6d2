// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "FormLayout.h"
#include "batching/ImportLinkList.h"
#include "batching/WrittenLines.h"
#include "platform/EditCounters.h"
#include "platform/MemoBox.h"
#include "platform/OpenDialog.h"

// The program's identity, set when the window is created.
extern std::wstring SoftId;
extern std::wstring SoftName;

class TForm1 {
  public:
    explicit TForm1(HINSTANCE instance);
    ~TForm1();
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    HWND Handle = nullptr; // the window itself

    // The window's controls under the names of the form they reproduce.
    HWND StatusBar1 = nullptr;   // the status bar: the imported line count, the maker's line
    HWND Button1 = nullptr;      // 退出: closes the window
    HWND Edit_SoftVer = nullptr; // hidden: the version text
    HWND Button2 = nullptr;      // 软件更新: opens the update page
    HWND PageControl1 = nullptr; // the two tabs, drawn as buttons
    HWND TabSheet1 = nullptr;    // the tab named after the program, with the work
    HWND TabSheet2 = nullptr;    // 关于: the maker's address
    HWND Label1 = nullptr;       // the maker's address on the 关于 tab
    HWND GroupBox1 = nullptr;    // the frame around the boxes and their buttons
    MemoBox Memo1;               // the links to cut, one per line
    HWND Button3 = nullptr;      // 按组(999条)生成下载列表: generate the list files
    MemoBox Memo2;               // the group of the list file being written
    HWND Edit1 = nullptr;        // hidden: ListNumber, the number of the next list file
    HWND Edit2 = nullptr;        // hidden: ResumeIndex, the line the next run starts at
    HWND Button4 = nullptr;      // 导入下载列表: import a list from a file
    HWND Label2 = nullptr;       // 作者博客: opens the blog
    HWND Label3 = nullptr;       // what the program does, in one line
    std::unique_ptr<TOpenDialog> OpenDialog1; // chooses the file to import

    void FormCreate();   // the captions, when the window is made
    void Button1Click(); // exit
    void Button2Click(); // the update page
    void Button3Click(); // generate
    void Label2Click();  // the blog
    void Button4Click(); // import

    // Imports a link list as the open dialog's choice would, for a file dropped on the window.
    void ImportFile(const std::wstring& fileName);

    // Reads the file an import loads (UTF-8 path), handing its text to the sink in pieces. Tests
    // put their own in place to look at the window while it loads; returns what it replaced, an
    // empty one restores the real reading.
    using ListLoader = std::function<batching::LoadedLinkList(const std::string& path,
                                                              const batching::TextPieceSink& sink)>;
    static ListLoader setListLoader(ListLoader loader);

    // The text of status panel 0 or 1.
    std::wstring statusPanelText(int panel) const;

    // Centres the window on the desktop, shows it and puts the focus on the first control.
    void Show();

    // Whether closing the window ends the message loop: true for the program's own window.
    bool EndsProgram = false;

    // The display scale the window is laid out at, in dots per inch (96 is 100 %).
    UINT dotsPerInch() const { return dpi_; }

  private:
    void createControls(HINSTANCE instance);
    void setUpLook();
    // Fonts made for the window's scale, handed to every control; the ones they replace go.
    void useFonts();
    // The client area and every control at the form's places scaled to the window's scale.
    void placeControls();
    // Lays the window out again for a new scale, as a move to a monitor of another scale asks.
    void useDpi(UINT dotsPerInch);
    void setStatusPanelText(int panel, const std::wstring& text);
    void showPage(int index);
    // Selects and shows a page as a click on its tab would; focus on a page that goes away moves
    // to the tabs.
    void selectPage(int index);
    // Turns the pages for a page key, from whichever control has the focus.
    bool previewKey(const MSG& key);
    std::wstring webAddress(const char* host) const;
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void onCommand(int id, int code, HWND control);
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND focusedBeforeLeaving_ = nullptr;
    UINT dpi_ = kDesignDpi;
    HFONT formFont_ = nullptr;
    HFONT addressFont_ = nullptr;
    HFONT linkFont_ = nullptr;
    std::unique_ptr<EditCounters> counters_;
    // The lines of Memo1 the last run wrote before its resume point.
    batching::WrittenLines writtenLines_;
};
