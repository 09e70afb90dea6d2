// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "batching/ImportLinkList.h"
#include "form/BoxMemory.h"
#include "form/FormLayout.h"
#include "form/ImportIntoBox.h"
#include "form/ListCommands.h"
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
    HWND StatusBar1 = nullptr;   // the status bar: the imported line count, where lists go
    HWND PanelTip = nullptr;     // the whole of status panel 1's text, over the panel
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
    HWND Label2 = nullptr;       // 作者博客: the link to the blog, by click, Enter or Space
    HWND Label3 = nullptr;       // what the program does, in one line
    std::unique_ptr<TOpenDialog> OpenDialog1; // chooses the file to import

    void FormCreate();   // the captions, when the window is made
    void Button1Click(); // exit
    void Button2Click(); // the update page
    void Button3Click(); // generate
    void Label2Click();  // the blog
    void Button4Click(); // import
    // A command on the list from Memo1's menu: 删除重复行, 删除空行, 提取链接.
    void Memo1ListCommand(form::ListCommand command);

    // Imports a link list as the open dialog's choice would, for the file named at start.
    void ImportFile(const std::wstring& fileName);
    // Imports several files as one list, in the order given, for the files dropped on the window.
    // Nothing changes unless every one loads.
    void ImportFiles(const std::vector<std::wstring>& fileNames);

    // Reads the files an import loads (UTF-8 paths) as one list, handing its text to the sink in
    // pieces. Tests put their own in place to look at the window while it loads; returns what it
    // replaced, an empty one restores the real reading.
    using ListLoader = form::ListLoader;
    static ListLoader setListLoader(ListLoader loader);

    // The text of status panel 0 or 1 as shown, panel 1 elided to fit.
    std::wstring statusPanelText(int panel) const;
    // Status panel 1's whole text, which its tooltip shows.
    const std::wstring& outputPanelText() const { return outputPanelText_; }
    // A click on status panel 1: the folder the lists go to, in the system's file manager.
    void StatusBar1Click();

    // Centres the window on the desktop, shows it and puts the focus on the first control.
    void Show();

    // Whether closing the window ends the message loop: true for the program's own window.
    bool EndsProgram = false;

    // The display scale the window is laid out at, in dots per inch (96 is 100 %).
    UINT dotsPerInch() const { return dpi_; }

  private:
    void createControls(HINSTANCE instance);
    // What a screen reader reads of the window beside the system's own: the boxes' names, the
    // link, the window without its hidden controls.
    void describeForScreenReaders();
    void setUpLook();
    // Fonts made for the window's scale, handed to every control; the ones they replace go.
    void useFonts();
    // The client area and every control at the form's places form::scaled to the window's scale.
    void placeControls();
    // Lays the window out again for a new scale, as a move to a monitor of another scale asks.
    void useDpi(UINT dotsPerInch);
    void setStatusPanelText(int panel, const std::wstring& text);
    // Panel 1 says where the lists go: the folder, or the files the last run wrote there.
    void showOutputFolder();
    void showWrittenFiles(const std::vector<std::int64_t>& numbers);
    // Panel 1's text elided to its width at the window's scale, the whole of it in the tip.
    void fitOutputPanel();
    // Whether the box may be replaced or the window closed: asks first where lines no file holds
    // would go.
    bool mayLeave(form::Leaving leaving);
    // WM_CLOSE, from 退出, the close box, Alt+F4 or another program.
    void FormClose();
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
    UINT dpi_ = form::kDesignDpi;
    HFONT formFont_ = nullptr;
    HFONT addressFont_ = nullptr;
    HFONT linkFont_ = nullptr;
    std::unique_ptr<EditCounters> counters_;
    // What files hold of Memo1: the lines its runs wrote and the list it last imported.
    form::BoxMemory memory_;
    // Where the lists go (UTF-8) and the file the last run wrote last there, which a click on
    // panel 1 opens; the panel's whole text.
    std::string outputFolder_;
    std::string lastWrittenFile_;
    std::wstring outputPanelText_;
};
