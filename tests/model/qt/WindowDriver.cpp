// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowDriver.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "LoweredLimit.h"
#include "Unit1.h"
#include "platform/MessageBoxes.h"
#include "platform/OpenDialog.h"
#include "platform/PlainTextBox.h"

namespace model {

namespace {

namespace fs = std::filesystem;

struct KeyPress {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

KeyPress keyNamed(const std::string& name) {
    static const std::map<std::string, KeyPress> keys = {
        {"ctrl-a", {Qt::Key_A, Qt::ControlModifier}},
        {"ctrl-c", {Qt::Key_C, Qt::ControlModifier}},
        {"ctrl-insert", {Qt::Key_Insert, Qt::ControlModifier}},
        {"ctrl-x", {Qt::Key_X, Qt::ControlModifier}},
        {"shift-delete", {Qt::Key_Delete, Qt::ShiftModifier}},
        {"ctrl-v", {Qt::Key_V, Qt::ControlModifier}},
        {"shift-insert", {Qt::Key_Insert, Qt::ShiftModifier}},
        {"ctrl-z", {Qt::Key_Z, Qt::ControlModifier}},
        {"ctrl-y", {Qt::Key_Y, Qt::ControlModifier}},
        {"delete", {Qt::Key_Delete, Qt::NoModifier}},
        {"backspace", {Qt::Key_Backspace, Qt::NoModifier}},
        {"return", {Qt::Key_Return, Qt::NoModifier}},
    };
    const auto found = keys.find(name);
    if (found == keys.end())
        throw std::runtime_error("no key named " + name);
    return found->second;
}

std::string utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

long sci(PlainTextBox* box, unsigned int message, unsigned long wParam = 0, long lParam = 0) {
    return box->SendScintilla(message, wParam, lParam);
}

} // namespace

struct DriverProcess::State {
    explicit State(int& argc, char** argv) : application(argc, argv) {}
    QApplication application;
};

DriverProcess::DriverProcess(int& argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A write past a lowered file-size limit must fail with EFBIG, not end the process.
    ::signal(SIGXFSZ, SIG_IGN);
    state_ = std::make_unique<State>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
}

DriverProcess::~DriverProcess() = default;

std::optional<std::string> leftOut(const Action&) {
    return std::nullopt;
}

WindowDriver::WindowDriver(std::string root) : root_(std::move(root)) {
    setMessagePresenter(
        MessagePresenter([this](MessageKind kind, const QString& title, const QString& text) {
            boxes_.push_back({kind == MessageKind::Error, kind == MessageKind::Question,
                              utf8(title), utf8(text)});
            return kind != MessageKind::Question || !answerNo_;
        }));
    TOpenDialog::setRunner([this](QWidget*, const QString&) -> std::optional<QString> {
        if (!dialogAnswer_)
            return std::nullopt;
        return QFile::decodeName(QByteArray::fromStdString(*dialogAnswer_));
    });
    openWindow();
}

WindowDriver::~WindowDriver() {
    form_.reset();
    TOpenDialog::setRunner({});
    setMessagePresenter({});
}

void WindowDriver::openWindow() {
    // A program started again starts in the folder it was started from.
    if (!QDir::setCurrent(
            QFile::decodeName(QByteArray::fromStdString(absolute(WindowModel::startFolder())))))
        throw std::runtime_error("cannot enter the session's first folder");
    form_ = std::make_unique<TForm1>();
    form_->show();
}

// Painting costs as much as all the rest, and repaints add up to one: every few actions.
void WindowDriver::settle() {
    if (++actionsDone_ % 5 == 0)
        QCoreApplication::processEvents();
}

std::optional<std::string> WindowDriver::doStep(const UiStep& step) {
    PlainTextBox* memo = form_->Memo1;
    switch (step.op) {
    case UiStep::Op::CaretToLineStart:
    case UiStep::Op::CaretToLineEnd:
    case UiStep::Op::CaretToEnd:
    case UiStep::Op::ExtendToLineStart:
    case UiStep::Op::ExtendToLineEnd:
    case UiStep::Op::ExtendToEnd:
        return moveCaret(step);
    case UiStep::Op::SetClipboard:
        QApplication::clipboard()->setText(fromUtf8(step.text));
        return std::nullopt;
    case UiStep::Op::Key: {
        const KeyPress press = keyNamed(step.text);
        QTest::keyClick(memo, press.key, press.modifiers);
        return std::nullopt;
    }
    case UiStep::Op::Type:
        QTest::keyClicks(memo, QString::fromLatin1(step.text.c_str()));
        return std::nullopt;
    case UiStep::Op::InputMethod: {
        QInputMethodEvent event;
        event.setCommitString(fromUtf8(step.text));
        QApplication::sendEvent(memo, &event);
        return std::nullopt;
    }
    case UiStep::Op::ClickGenerate: {
        // SIGXFSZ is ignored for the whole run, so a write past the limit fails with EFBIG
        // instead of ending the process.
        std::optional<testing_support::LoweredLimit> limit;
        if (step.fileSizeLimit)
            limit.emplace(RLIMIT_FSIZE, static_cast<rlim_t>(*step.fileSizeLimit));
        QTest::mouseClick(form_->Button3, Qt::LeftButton);
        return std::nullopt;
    }
    case UiStep::Op::ClickImport: {
        answerNo_ = step.answerNo;
        if (!step.dropOn.empty()) {
            const auto problem = dropFile(step);
            answerNo_ = false;
            return problem;
        }
        dialogAnswer_ = step.cancel ? std::nullopt : std::optional(absolute(step.text));
        QTest::mouseClick(form_->Button4, Qt::LeftButton);
        answerNo_ = false;
        return std::nullopt;
    }
    case UiStep::Op::Restart:
        answerNo_ = step.answerNo;
        QTest::mouseClick(form_->Button1, Qt::LeftButton);
        answerNo_ = false;
        // 否 to the question keeps the window, and the links, where they were.
        if (form_->isVisible())
            return step.answerNo ? std::nullopt
                                 : std::optional<std::string>("退出 left the window open");
        form_.reset();
        openWindow();
        return std::nullopt;
    case UiStep::Op::SecondWindow:
        return secondWindow(step);
    }
    return std::nullopt;
}

// Drags the file from a file manager and drops it: the target must take it.
std::optional<std::string> WindowDriver::dropFile(const UiStep& step) {
    QWidget* target = step.dropOn == "memo1"   ? static_cast<QWidget*>(form_->Memo1)
                      : step.dropOn == "memo2" ? static_cast<QWidget*>(form_->Memo2)
                                               : static_cast<QWidget*>(form_.get());
    QMimeData data;
    QList<QUrl> urls;
    urls.append(
        QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(absolute(step.text)))));
    for (const std::string& more : step.moreFiles)
        urls.append(
            QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(absolute(more)))));
    data.setUrls(urls);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return "the " + step.dropOn + " did not take the dragged file";
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return std::nullopt;
}

// Another window started on the same folder, as "Open with" on a second list does: its list
// pasted or imported from the folder, generated, and the window closed with 退出.
std::optional<std::string> WindowDriver::secondWindow(const UiStep& step) {
    auto second = std::make_unique<TForm1>();
    second->show();
    if (step.viaImport) {
        dialogAnswer_ = absolute(step.text);
        QTest::mouseClick(second->Button4, Qt::LeftButton);
    } else {
        QApplication::clipboard()->setText(fromUtf8(step.text));
        QTest::keyClick(second->Memo1, Qt::Key_V, Qt::ControlModifier);
    }
    QTest::mouseClick(second->Button3, Qt::LeftButton);
    QTest::mouseClick(second->Button1, Qt::LeftButton);
    if (second->isVisible())
        return "退出 left the second window open";
    return std::nullopt;
}

// Moves the caret as a user does, looking at where it is: Ctrl+Home, pages down while the line
// is far, then line by line, then Home or End. Extending holds Shift and starts where the
// selection's anchor already is.
std::optional<std::string> WindowDriver::moveCaret(const UiStep& step) {
    PlainTextBox* memo = form_->Memo1;
    const bool extend = step.op == UiStep::Op::ExtendToLineStart ||
                        step.op == UiStep::Op::ExtendToLineEnd ||
                        step.op == UiStep::Op::ExtendToEnd;
    const Qt::KeyboardModifiers shift = extend ? Qt::ShiftModifier : Qt::NoModifier;
    const auto caretLine = [&] {
        return sci(memo, QsciScintillaBase::SCI_LINEFROMPOSITION,
                   static_cast<unsigned long>(sci(memo, QsciScintillaBase::SCI_GETCURRENTPOS)));
    };
    if (step.op == UiStep::Op::CaretToEnd || step.op == UiStep::Op::ExtendToEnd) {
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier | shift);
    } else {
        if (!extend)
            QTest::keyClick(memo, Qt::Key_Home, Qt::ControlModifier);
        const long target = static_cast<long>(step.line);
        for (int guard = 0; guard < 100000; ++guard) {
            const long line = caretLine();
            if (target - line > 40)
                QTest::keyClick(memo, Qt::Key_PageDown, shift);
            else if (line - target > 40)
                QTest::keyClick(memo, Qt::Key_PageUp, shift);
            else if (line < target)
                QTest::keyClick(memo, Qt::Key_Down, shift);
            else if (line > target)
                QTest::keyClick(memo, Qt::Key_Up, shift);
            else
                break;
            if (caretLine() == line)
                return "the caret did not move from line " + std::to_string(line) +
                       " towards line " + std::to_string(target);
        }
        const bool toEnd =
            step.op == UiStep::Op::CaretToLineEnd || step.op == UiStep::Op::ExtendToLineEnd;
        QTest::keyClick(memo, toEnd ? Qt::Key_End : Qt::Key_Home, shift);
    }
    const auto caret = static_cast<std::size_t>(sci(memo, QsciScintillaBase::SCI_GETCURRENTPOS));
    const auto anchor = static_cast<std::size_t>(sci(memo, QsciScintillaBase::SCI_GETANCHOR));
    if (caret != step.caret || anchor != step.anchor)
        return "the keys left the caret at " + std::to_string(caret) + " and the anchor at " +
               std::to_string(anchor) + ", not at " + std::to_string(step.caret) + " and " +
               std::to_string(step.anchor);
    return std::nullopt;
}

Observation WindowDriver::observe() {
    Observation seen;
    seen.memo1 = std::string(form_->Memo1->utf8View());
    seen.memo2 = std::string(form_->Memo2->utf8View());
    seen.panel = utf8(form_->StatusPanel0->text());
    seen.edit1 = utf8(form_->Edit1->text());
    seen.edit2 = utf8(form_->Edit2->text());
    seen.boxes = boxes_;
    seen.busyCursor = QApplication::overrideCursor() != nullptr;
    const std::string cwd = QFile::encodeName(QDir::currentPath()).toStdString();
    seen.cwd = cwd.starts_with(root_ + "/") ? cwd.substr(root_.size() + 1) : cwd;

    std::map<std::string, CachedFile> stillThere;
    for (auto it = fs::recursive_directory_iterator(root_);
         it != fs::recursive_directory_iterator(); ++it) {
        const std::string full = it->path().string();
        const std::string path = full.substr(root_.size() + 1);
        struct stat status {};
        if (::lstat(full.c_str(), &status) != 0)
            continue;
        if (S_ISDIR(status.st_mode)) {
            seen.files[path] = Entry{Entry::Type::Folder, {}, 0};
            continue;
        }
        if (!S_ISREG(status.st_mode)) {
            seen.files[path] = Entry{Entry::Type::File, "<not a regular file>", 0};
            continue;
        }
        if (status.st_size > (std::int64_t{64} << 20)) {
            seen.files[path] =
                Entry{Entry::Type::Sparse, {}, static_cast<std::uint64_t>(status.st_size)};
            continue;
        }
        // A file whose inode, size and times are unchanged since it was last read is unchanged.
        const CachedFile key{status.st_dev,
                             status.st_ino,
                             status.st_size,
                             status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec,
                             status.st_ctim.tv_sec * 1000000000LL + status.st_ctim.tv_nsec,
                             {}};
        const auto cached = readCache_.find(path);
        if (cached != readCache_.end() && cached->second.device == key.device &&
            cached->second.inode == key.inode && cached->second.size == key.size &&
            cached->second.modified == key.modified && cached->second.changed == key.changed) {
            stillThere[path] = cached->second;
        } else {
            CachedFile file = key;
            std::ifstream in(full, std::ios::binary);
            file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            stillThere[path] = std::move(file);
        }
        seen.files[path] = Entry{Entry::Type::File, stillThere[path].bytes, 0};
    }
    readCache_ = std::move(stillThere);
    return seen;
}

} // namespace model
