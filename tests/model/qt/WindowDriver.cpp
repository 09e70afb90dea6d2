// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowDriver.h"

#include "MenuChoice.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "LoweredLimit.h"
#include "Unit1.h"
#include "platform/ElidedLinkLabel.h"
#include "platform/LinkLabel.h"
#include "platform/MessageBoxes.h"
#include "platform/OpenDialog.h"
#include "platform/PlainTextBox.h"
#include "platform/Shell.h"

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

// Keys on whatever control has the focus, as the suite names them.
KeyPress focusedKeyNamed(const std::string& name) {
    static const std::map<std::string, KeyPress> keys = {
        {"tab", {Qt::Key_Tab, Qt::NoModifier}},
        {"shift-tab", {Qt::Key_Backtab, Qt::ShiftModifier}},
        {"ctrl-tab", {Qt::Key_Tab, Qt::ControlModifier}},
        {"ctrl-shift-tab", {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier}},
        {"ctrl-pgdn", {Qt::Key_PageDown, Qt::ControlModifier}},
        {"ctrl-pgup", {Qt::Key_PageUp, Qt::ControlModifier}},
        {"pgdn", {Qt::Key_PageDown, Qt::NoModifier}},
        {"left", {Qt::Key_Left, Qt::NoModifier}},
        {"right", {Qt::Key_Right, Qt::NoModifier}},
        {"return", {Qt::Key_Return, Qt::NoModifier}},
        {"keypad-enter", {Qt::Key_Enter, Qt::KeypadModifier}},
        {"space", {Qt::Key_Space, Qt::NoModifier}},
    };
    const auto found = keys.find(name);
    if (found != keys.end())
        return found->second;
    return keyNamed(name);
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
            return kind != MessageKind::Question || !(answerNo_ || !questionsYes_);
        }));
    setAddressOpener([this](const QString& address) {
        opened_.push_back(utf8(address));
        return browserOpens_;
    });
    TOpenDialog::setRunner([this](QWidget*, const QString&) -> std::optional<QString> {
        ++dialogRuns_;
        if (!dialogAnswer_)
            return std::nullopt;
        return QFile::decodeName(QByteArray::fromStdString(*dialogAnswer_));
    });
    openWindow();
}

WindowDriver::~WindowDriver() {
    form_.reset();
    setAddressOpener({});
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
        if (!step.menuItem.empty()) {
            // The menu key or Shift+F10 opens Memo1's menu, and the item is chosen.
            memo->setFocus();
            return chooseFromMenu(*form_->Memo1, step.menuItem);
        }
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
    seen.panel1 = utf8(form_->StatusPanel1->fullText());
    seen.caret = static_cast<std::size_t>(sci(form_->Memo1, QsciScintillaBase::SCI_GETCURRENTPOS));
    seen.anchor = static_cast<std::size_t>(sci(form_->Memo1, QsciScintillaBase::SCI_GETANCHOR));
    seen.canUndo = form_->Memo1->isUndoAvailable();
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

void WindowDriver::setMemo1(const std::string& utf8) {
    form_->Memo1->setUtf8Text(utf8);
}

void WindowDriver::chooseInDialog(std::optional<std::string> path) {
    dialogAnswer_ = path ? std::optional(absolute(*path)) : std::nullopt;
}

void WindowDriver::answerQuestions(bool yes) {
    questionsYes_ = yes;
}

namespace {

QWidget* widgetOf(TForm1& form, Control control) {
    switch (control) {
    case Control::Memo1:
        return form.Memo1;
    case Control::Memo2:
        return form.Memo2;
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
    return form.PageControl1->tabBar();
}

} // namespace

void WindowDriver::click(Control control) {
    QTest::mouseClick(widgetOf(*form_, control), Qt::LeftButton);
}

void WindowDriver::closeBox() {
    form_->close();
}

bool WindowDriver::isOpen() const {
    return form_->isVisible();
}

void WindowDriver::focus(Control control) {
    // Keys reach the focused control only in the active window.
    QApplication::setActiveWindow(form_.get());
    if (!QTest::qWaitForWindowActive(form_.get()))
        throw std::runtime_error("the window did not become active");
    widgetOf(*form_, control)->setFocus(Qt::OtherFocusReason);
}

std::optional<Control> WindowDriver::focused() const {
    for (const Control control :
         {Control::Memo1, Control::Memo2, Control::Button1, Control::Button2, Control::Button3,
          Control::Button4, Control::Label2, Control::Tabs})
        if (QApplication::focusWidget() == widgetOf(*form_, control))
            return control;
    return std::nullopt;
}

void WindowDriver::press(const std::string& keys) {
    const KeyPress press = focusedKeyNamed(keys);
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr)
        throw std::runtime_error("no control has the focus");
    QTest::keyClick(target, press.key, press.modifiers);
}

void WindowDriver::openPage(int index) {
    form_->PageControl1->setCurrentIndex(index);
}

int WindowDriver::pageShown() const {
    const int index = form_->PageControl1->currentIndex();
    QWidget* page = form_->PageControl1->widget(index);
    return page != nullptr && page->isVisible() ? index : -1;
}

std::vector<std::string> WindowDriver::pageCaptions() const {
    std::vector<std::string> captions;
    for (int i = 0; i < form_->PageControl1->count(); ++i)
        captions.push_back(utf8(form_->PageControl1->tabText(i)));
    return captions;
}

std::string WindowDriver::windowCaption() const {
    return utf8(form_->windowTitle());
}

std::string WindowDriver::text(Control control) const {
    QWidget* widget = widgetOf(*form_, control);
    if (auto* button = qobject_cast<QPushButton*>(widget))
        return utf8(button->text());
    if (auto* label = qobject_cast<QLabel*>(widget))
        return utf8(label->text());
    if (auto* group = qobject_cast<QGroupBox*>(widget))
        return utf8(group->title());
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return utf8(edit->text());
    if (auto* box = qobject_cast<PlainTextBox*>(widget))
        return std::string(box->utf8View());
    throw std::runtime_error("no text to read in that control");
}

} // namespace model
