// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "batching/WrittenLines.h"
#include "platform/EditCounters.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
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

    QStatusBar* StatusBar1;
    QPushButton* Button1;
    QLineEdit* Edit_SoftVer;
    QPushButton* Button2;
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;
    QLabel* Label1;
    QGroupBox* GroupBox1;
    PlainTextBox* Memo1;
    QPushButton* Button3;
    PlainTextBox* Memo2;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPushButton* Button4;
    LinkLabel* Label2;
    QLabel* Label3;
    TOpenDialog* OpenDialog1;

    // The two panels of StatusBar1.
    QLabel* StatusPanel0;
    QLabel* StatusPanel1;

    void FormCreate(QObject* Sender);
    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);
    void Button3Click(QObject* Sender);
    void Label2Click(QObject* Sender);
    void Button4Click(QObject* Sender);

    // Imports a link list as the open dialog's choice would, for a file dropped on the window.
    void ImportFile(const QString& fileName);

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

  private:
    void setUpLook();
    void setUpStatusBar();
    // Centres the whole window, frame included, on the desktop.
    void centreOnDesktop();
    void wireHandlers();
    QString webAddress(const char* host) const;

    std::unique_ptr<Ui::TForm1> ui_;
    std::unique_ptr<EditCounters> counters_;
    // The lines of Memo1 the last run wrote before its resume point.
    batching::WrittenLines writtenLines_;
    // The frame size the window was last centred with.
    QSize centredFrameSize_;
};
