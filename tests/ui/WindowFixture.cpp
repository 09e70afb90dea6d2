// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <sys/stat.h>

#include "platform/OpenDialog.h"
#include "platform/PlainTextBox.h"

WindowFixture::WindowFixture() : previousDir_(QDir::currentPath()) {
    QDir::setCurrent(dir_.path());
    setMessagePresenter([this](MessageKind kind, const QString& title, const QString& text) {
        (kind == MessageKind::Question ? questions_ : boxes_).append({kind, title, text});
        return kind != MessageKind::Question || questionAnswer_;
    });
    TOpenDialog::setRunner([this](QWidget*, const QString&) {
        ++dialogRuns_;
        return dialogAnswerer_ ? dialogAnswerer_() : dialogAnswer_;
    });
    form_ = std::make_unique<TForm1>();
    form_->show();
}

WindowFixture::~WindowFixture() {
    form_.reset();
    TOpenDialog::setRunner({});
    setMessagePresenter({});
    QDir::setCurrent(previousDir_);
}

void WindowFixture::click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
}

void WindowFixture::setMemo1(const std::string& utf8) {
    form_->Memo1->setUtf8Text(utf8);
}

std::string WindowFixture::memo1Text() const {
    return std::string(form_->Memo1->utf8View());
}

void WindowFixture::importFile(const QString& fileName) {
    dialogAnswerer_ = {};
    answerOpenDialog(fileName);
    click(form_->Button4);
}

QByteArray readFileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
}

std::string numberedLines(int count, const std::string& prefix) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += prefix + std::to_string(i) + "\r\n";
    return text;
}

QByteArray numberedListFile(int first, int count, const std::string& prefix) {
    QByteArray bytes;
    for (int i = first; i < first + count; ++i)
        bytes += QByteArray::fromStdString(prefix + std::to_string(i) + "\r\n");
    return bytes;
}

QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                               QDir::Name);
}

QMap<QString, FileMark> markFiles(const QString& dir) {
    QMap<QString, FileMark> marks;
    for (const QString& name : filesIn(dir)) {
        const QString path = dir + "/" + name;
        struct stat status {};
        if (::stat(QFile::encodeName(path).constData(), &status) != 0)
            qFatal("cannot look at %s", qPrintable(path));
        marks[name] = {static_cast<qulonglong>(status.st_ino), readFileBytes(path)};
    }
    return marks;
}
