// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Unit1.h"
#include "platform/MessageBoxes.h"

// Boxes the window shows, captured instead of opened.
struct ShownBox {
    MessageKind kind;
    QString title;
    QString text;
};

// A fresh window in a fresh working directory, with message boxes captured, the questions and the
// open dialog answered by the test.
class WindowFixture {
  public:
    WindowFixture();
    ~WindowFixture();

    TForm1& form() { return *form_; }
    // The notices and errors shown.
    const QList<ShownBox>& boxes() const { return boxes_; }
    // The questions asked, apart from the boxes: each is answered as answerQuestions says, 否
    // unless told.
    const QList<ShownBox>& questions() const { return questions_; }
    void answerQuestions(bool yes) { questionAnswer_ = yes; }
    QString workDir() const { return dir_.path(); }

    // What the open dialog answers next: a file, or nothing for Cancel.
    void answerOpenDialog(std::optional<QString> fileName) { dialogAnswer_ = std::move(fileName); }
    // The open dialog's answers come from `answer`, run while the dialog is open: what it does
    // happens between the user's choice and the load.
    void answerOpenDialogWith(std::function<std::optional<QString>()> answer) {
        dialogAnswerer_ = std::move(answer);
    }
    int openDialogRuns() const { return dialogRuns_; }

    void click(QWidget* widget);
    void setMemo1(const std::string& utf8);
    std::string memo1Text() const;
    // Chooses the file in the open dialog of "导入下载列表".
    void importFile(const QString& fileName);

  private:
    QString previousDir_;
    QTemporaryDir dir_;
    std::unique_ptr<TForm1> form_;
    QList<ShownBox> boxes_;
    QList<ShownBox> questions_;
    bool questionAnswer_ = false;
    std::optional<QString> dialogAnswer_;
    std::function<std::optional<QString>()> dialogAnswerer_;
    int dialogRuns_ = 0;
};

// Test helpers for files.
QByteArray readFileBytes(const QString& path);
void writeFileBytes(const QString& path, const QByteArray& bytes);
// "prefix0\r\nprefix1\r\n..." as the memo holds it.
std::string numberedLines(int count, const std::string& prefix = "http://example.com/file");
// The bytes a list file of lines [first, first + count) of numberedLines must have.
QByteArray numberedListFile(int first, int count,
                            const std::string& prefix = "http://example.com/file");
QStringList filesIn(const QString& dir);
// Which file has the name now: a file written anew (a temporary renamed over the name) is
// another file, even with the same bytes.
struct FileMark {
    qulonglong file = 0;
    QByteArray bytes;
    bool operator==(const FileMark&) const = default;
};
// Every file of the folder by name.
QMap<QString, FileMark> markFiles(const QString& dir);
