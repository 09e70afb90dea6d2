// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "form/BoxMemory.h"
#include "form/ListCommands.h"
#include "platform/EditCounters.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSessionManager;
class QStatusBar;
class QTabWidget;
class ElidedLinkLabel;
class LinkLabel;
class PlainTextBox;
class TOpenDialog;
namespace Ui {
class TForm1;
}

// The program's identity, set when the window is created.
extern QString SoftId;
extern QString SoftName;

class TForm1 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The window's controls under the names of the form they reproduce.
    QStatusBar* StatusBar1;   // the status bar: the imported line count, where the lists go
    QPushButton* Button1;     // 退出: closes the window
    QLineEdit* Edit_SoftVer;  // hidden: the version text
    QPushButton* Button2;     // 软件更新: opens the update page
    QTabWidget* PageControl1; // the two tabs
    QWidget* TabSheet1;       // the tab named after the program, with the work
    QWidget* TabSheet2;       // 关于: the maker's address
    QLabel* Label1;           // the maker's address on the 关于 tab
    QGroupBox* GroupBox1;     // the frame around the boxes and their buttons
    PlainTextBox* Memo1;      // the links to cut, one per line
    QPushButton* Button3;     // 按组(999条)生成下载列表: generate the list files
    PlainTextBox* Memo2;      // the group of the list file being written
    QLineEdit* Edit1;         // hidden: ListNumber, the number of the next list file
    QLineEdit* Edit2;         // hidden: ResumeIndex, the line the next run starts at
    QPushButton* Button4;     // 导入下载列表: import a list from a file
    LinkLabel* Label2;        // 作者博客: opens the blog
    QLabel* Label3;           // what the program does, in one line
    TOpenDialog* OpenDialog1; // the dialog that chooses the file to import

    // The two panels of StatusBar1.
    QLabel* StatusPanel0;          // 共N条 after an import
    ElidedLinkLabel* StatusPanel1; // the output folder, and the files the last run wrote there

    void FormCreate(QObject* Sender);        // the captions, when the window is made
    void Button1Click(QObject* Sender);      // exit
    void Button2Click(QObject* Sender);      // the update page
    void Button3Click(QObject* Sender);      // generate
    void Label2Click(QObject* Sender);       // the blog
    void Button4Click(QObject* Sender);      // import
    void StatusPanel1Click(QObject* Sender); // the output folder in the file manager
    // A command on the list from Memo1's menu: 删除重复行, 删除空行, 提取链接.
    void Memo1ListCommand(form::ListCommand command);

    // Imports a link list as the open dialog's choice would, for a file dropped on the window.
    void ImportFile(const QString& fileName);
    // The same for a path as the system's bytes: a name that is not UTF-8 (GBK, from a Windows
    // archive) has no QString that leads back to the file.
    void ImportFile(const std::string& path);
    // Several files, imported together in their order as one list, as a drop of them is.
    void ImportFiles(const std::vector<std::string>& paths);

  protected:
    // The page keys, from whichever control of the window has the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    // 退出, the close box and Alt+F4 all end here.
    void closeEvent(QCloseEvent* event) override;

  private:
    void placeControls();
    void setUpLook();
    void setUpStatusBar();
    // Centres the whole window, frame included, on the desktop.
    void centreOnDesktop();
    void wireHandlers();
    // Shows a page as a click on its tab would; focus on a page that goes away moves to the tabs.
    void selectPage(int index);
    QString webAddress(const char* host) const;
    // Whether Memo1 may be replaced or the window closed: nothing in it is lost, or the user said
    // 是 to losing it.
    bool mayDropUnwritten(form::Leaving leaving);
    // The end of the user's session: asked as a close is, where the session manager lets us.
    void commitData(QSessionManager& manager);
    // Panel 1: the working folder, and the numbers of the list files a run wrote there.
    void showWhereListsGo(const std::vector<std::int64_t>& written = {});

    std::unique_ptr<Ui::TForm1> ui_;
    std::unique_ptr<EditCounters> counters_;
    // What of Memo1 some file holds: the lines the runs wrote and the list last imported.
    form::BoxMemory memory_;
    // The folder panel 1 names, as the system's bytes, for its click.
    std::string outputFolder_;
    // The frame size the window was last centred with.
    QSize centredFrameSize_;
};
