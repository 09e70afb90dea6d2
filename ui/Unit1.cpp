// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Unit1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSessionManager>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <cstddef>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "BuildConfig.h"
#include "batching/Counters.h"
#include "batching/FileIo.h"
#include "batching/LineRule.h"
#include "form/FormLayout.h"
#include "form/FormText.h"
#include "form/ImportIntoBox.h"
#include "form/PageKeys.h"
#include "form/ShownGroup.h"
#include "platform/Accessibles.h"
#include "platform/Application.h"
#include "platform/BusyCursor.h"
#include "platform/ElidedLinkLabel.h"
#include "platform/FileDrops.h"
#include "platform/MessageBoxes.h"
#include "platform/OpenDialog.h"
#include "platform/Shell.h"
#include "ui_Unit1.h"

QString SoftId;
QString SoftName;

TForm1::TForm1(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::TForm1>()) {
    // Before any control is asked for its accessible.
    installAccessibles();
    ui_->setupUi(this);
    StatusBar1 = ui_->StatusBar1;
    Button1 = ui_->Button1;
    Edit_SoftVer = ui_->Edit_SoftVer;
    Button2 = ui_->Button2;
    PageControl1 = ui_->PageControl1;
    TabSheet1 = ui_->TabSheet1;
    TabSheet2 = ui_->TabSheet2;
    Label1 = ui_->Label1;
    GroupBox1 = ui_->GroupBox1;
    Memo1 = ui_->Memo1;
    Button3 = ui_->Button3;
    Memo2 = ui_->Memo2;
    Edit1 = ui_->Edit1;
    Edit2 = ui_->Edit2;
    Button4 = ui_->Button4;
    Label2 = ui_->Label2;
    Label3 = ui_->Label3;
    OpenDialog1 = new TOpenDialog(this);
    placeControls();
    counters_ = std::make_unique<EditCounters>(Edit1, Edit2);

    setUpLook();
    setUpStatusBar();
    wireHandlers();
    // Seen before the focused control: the text boxes clear their key bindings, and a page key
    // must turn the pages from any control, as on Windows.
    qApp->installEventFilter(this);
    FormCreate(this);
}

TForm1::~TForm1() = default;

// The form file holds the controls and their kinds; their places and captions are the form's
// table, which the Windows window is made from too.
void TForm1::placeControls() {
    for (const form::ControlLayout& control : form::kFormControls) {
        auto* widget = findChild<QWidget*>(QString::fromUtf8(control.name));
        Q_ASSERT(widget);
        const form::Bounds& b = control.bounds;
        widget->setGeometry(b.left, b.top, b.width, b.height);
        const QString caption = QString::fromUtf8(control.caption);
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(caption);
        else if (auto* label = qobject_cast<QLabel*>(widget))
            label->setText(caption);
        else if (auto* edit = qobject_cast<QLineEdit*>(widget))
            edit->setText(caption);
        else if (auto* group = qobject_cast<QGroupBox*>(widget))
            group->setTitle(caption);
    }
    PageControl1->setTabText(0, QString::fromUtf8(form::kTabSheet1Caption));
    PageControl1->setTabText(1, QString::fromUtf8(form::kTabSheet2Caption));
    // What a screen reader reads for the boxes, which show no caption of their own.
    for (const form::AccessibleText& text : form::kAccessibleTexts) {
        auto* widget = findChild<QWidget*>(QString::fromUtf8(form::formControl(text.id).name));
        Q_ASSERT(widget);
        widget->setAccessibleName(QString::fromUtf8(text.name));
        widget->setAccessibleDescription(QString::fromUtf8(text.description));
    }
}

void TForm1::setUpLook() {
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(form::kClientWidth, form::kClientHeight);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);

    // 宋体 where it exists; elsewhere the CJK fonts a Linux desktop has.
    QFont formFont;
    formFont.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"),
                          QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Serif CJK SC"),
                          QStringLiteral("WenQuanYi Micro Hei"),
                          QStringLiteral("Droid Sans Fallback")});
    formFont.setPixelSize(form::kFormFontHeight);
    setFont(formFont);
    // QScintilla sizes its text in points only: 9 pt is 12 px at 96 dpi.
    QFont memoFont = formFont;
    memoFont.setPointSize(9);
    Memo1->setFont(memoFont);
    Memo2->setFont(memoFont);
    QFont addressFont = formFont;
    addressFont.setPixelSize(form::kAddressFontHeight);
    Label1->setFont(addressFont);
    Label1->adjustSize();
}

void TForm1::setUpStatusBar() {
    // Placed by hand: the status bar's own layout puts spacing and margins between its items,
    // which would move panel 1 off its place right after panel 0.
    StatusPanel0 = new QLabel(StatusBar1);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel0->setGeometry(0, 0, 450, StatusBar1->height());
    StatusPanel1 = new ElidedLinkLabel(StatusBar1);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel1->setGeometry(450, 0, 300, StatusBar1->height());
    showWhereListsGo();
}

void TForm1::showWhereListsGo(const std::vector<std::int64_t>& written) {
    outputFolder_ = batching::workingFolder();
    const std::string folder = form::validUtf8(outputFolder_);
    StatusPanel1->setFullText(written.empty() ? form::outputFolderText(folder)
                                              : form::writtenFilesText(written, folder));
}

void TForm1::centreOnDesktop() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = frameGeometry();
    centredFrameSize_ = frame.size();
    frame.moveCenter(screen->availableVirtualGeometry().center());
    // A window taller or wider than the screen keeps its title bar, and its left edge, on it.
    const QRect available = screen->availableGeometry();
    frame.moveTop(std::max(frame.top(), available.top()));
    frame.moveLeft(std::max(frame.left(), available.left()));
    move(frame.topLeft());
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The frame's size is known only once the window exists.
    if (!event->spontaneous())
        centreOnDesktop();
}

void TForm1::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // A window manager frames the window only after it is shown; centre the whole frame then.
    if (isVisible() && frameGeometry().size() != centredFrameSize_)
        centreOnDesktop();
}

void TForm1::wireHandlers() {
    // The application object shows what a handler raises; the handlers themselves catch nothing.
    const auto wire = [this](auto* sender, auto signal, void (TForm1::*handler)(QObject*)) {
        connect(sender, signal, this, [this, sender, handler] {
            TApplication::handle([&] { (this->*handler)(sender); });
        });
    };
    wire(Button1, &QPushButton::clicked, &TForm1::Button1Click);
    wire(Button2, &QPushButton::clicked, &TForm1::Button2Click);
    wire(Button3, &QPushButton::clicked, &TForm1::Button3Click);
    wire(Button4, &QPushButton::clicked, &TForm1::Button4Click);
    wire(Label2, &LinkLabel::clicked, &TForm1::Label2Click);
    wire(StatusPanel1, &LinkLabel::clicked, &TForm1::StatusPanel1Click);
    // Files dropped on the window or on either box are imported as a chosen one is.
    auto* drops = new FileDrops(this);
    for (QWidget* target :
         {static_cast<QWidget*>(this), static_cast<QWidget*>(Memo1), static_cast<QWidget*>(Memo2)})
        drops->watch(target);
    connect(drops, &FileDrops::filesDropped, this, [this](const std::vector<std::string>& paths) {
        TApplication::handle([&] { ImportFiles(paths); });
    });
    Memo1->setListCommands([this](form::ListCommand command) {
        TApplication::handle([&] { Memo1ListCommand(command); });
    });
    // The end of the session asks as a close does: the session manager closes no window itself.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        TApplication::handle([&] { commitData(manager); });
    });
}

namespace {

std::optional<form::PageKey> pageKeyOf(int key) {
    switch (key) {
    case Qt::Key_Left:
        return form::PageKey::Left;
    case Qt::Key_Right:
        return form::PageKey::Right;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return form::PageKey::Tab;
    case Qt::Key_PageDown:
        return form::PageKey::PageDown;
    case Qt::Key_PageUp:
        return form::PageKey::PageUp;
    default:
        return std::nullopt;
    }
}

} // namespace

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto* target = static_cast<QWidget*>(watched);
    if (target != this && !isAncestorOf(target))
        return false;
    const auto* keyEvent = static_cast<const QKeyEvent*>(event);
    const std::optional<form::PageKey> key = pageKeyOf(keyEvent->key());
    if (!key)
        return false;
    const Qt::KeyboardModifiers modifiers = keyEvent->modifiers();
    form::KeyPress press{*key};
    press.ctrl = modifiers.testFlag(Qt::ControlModifier);
    press.shift = modifiers.testFlag(Qt::ShiftModifier) || keyEvent->key() == Qt::Key_Backtab;
    press.alt = modifiers.testFlag(Qt::AltModifier) || modifiers.testFlag(Qt::MetaModifier);
    press.onTabStrip = target == PageControl1->tabBar();
    const std::optional<int> page =
        form::pageAfterKey(press, PageControl1->currentIndex(), PageControl1->count());
    if (!page)
        return false;
    selectPage(*page);
    return true;
}

void TForm1::selectPage(int index) {
    QWidget* focused = QApplication::focusWidget();
    QWidget* leaving = PageControl1->currentWidget();
    const bool focusLeaves = index != PageControl1->currentIndex() && focused && leaving &&
                             leaving->isAncestorOf(focused);
    PageControl1->setCurrentIndex(index);
    // The focus must not stay on a hidden control; 关于 has none to take it, so the tabs do.
    if (focusLeaves)
        PageControl1->tabBar()->setFocus(Qt::TabFocusReason);
}

void TForm1::FormCreate(QObject*) {
    SoftId = QString::fromUtf8(form::kSoftId);
    SoftName = QString::fromUtf8(form::kSoftName);
    setWindowTitle(SoftName + Edit_SoftVer->text());
    PageControl1->setTabText(0, SoftName);
}

void TForm1::Button1Click(QObject*) {
    close();
}

bool TForm1::mayDropUnwritten(form::Leaving leaving) {
    // The question is made, and the view of Memo1 let go, before the box runs the event loop.
    const std::optional<std::string> question =
        form::unwrittenQuestion(memory_, batching::TextLines(Memo1->utf8View()), leaving);
    return !question || AskYesNo(QString::fromStdString(*question));
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Refused until asked: an error on the way keeps the window, and the links, open.
    event->ignore();
    if (mayDropUnwritten(form::Leaving::Exit))
        event->accept();
}

void TForm1::commitData(QSessionManager& manager) {
    if (!form::unwrittenQuestion(memory_, batching::TextLines(Memo1->utf8View()),
                                 form::Leaving::Exit))
        return;
    // Without leave to ask, the session ends whatever the window would say.
    if (!manager.allowsInteraction())
        return;
    const bool leave = mayDropUnwritten(form::Leaving::Exit);
    manager.release();
    if (!leave)
        manager.cancel();
}

QString TForm1::webAddress(const char* host) const {
    return QString::fromStdString(
        form::webAddress(host, SoftId.toStdString(), Edit_SoftVer->text().toStdString()));
}

void TForm1::Button2Click(QObject*) {
    ShellOpen(webAddress(PELLORAN_UPDATE_HOST));
}

void TForm1::Label2Click(QObject*) {
    ShellOpen(webAddress(PELLORAN_BLOG_HOST));
}

void TForm1::StatusPanel1Click(QObject*) {
    ShellOpenFolder(outputFolder_);
}

void TForm1::Button3Click(QObject*) {
    std::optional<std::string> notice;
    std::vector<std::int64_t> written;
    try {
        BusyCursor busy;
        // A view of Memo1's own buffer, valid only until Memo1 changes: it ends here, before the
        // notice's box runs the event loop.
        const batching::TextLines source(Memo1->utf8View());
        notice = form::runShownPass(source, *Memo2, *counters_, memory_.written(), &written);
    } catch (...) {
        // The files a failed run wrote before it stopped are where the user must look too.
        if (!written.empty())
            showWhereListsGo(written);
        throw;
    }
    // An empty box does nothing, the panel included.
    if (!written.empty())
        showWhereListsGo(written);
    if (notice)
        ShowMessage(QString::fromStdString(*notice));
}

void TForm1::Memo1ListCommand(form::ListCommand command) {
    std::string notice;
    {
        BusyCursor busy;
        notice = form::runListCommandIn(*Memo1, command);
    }
    ShowMessage(QString::fromStdString(notice));
}

void TForm1::Button4Click(QObject*) {
    if (!OpenDialog1->Execute())
        return;
    ImportFile(OpenDialog1->FileName);
}

void TForm1::ImportFile(const QString& fileName) {
    ImportFile(QFile::encodeName(fileName).toStdString());
}

void TForm1::ImportFile(const std::string& path) {
    ImportFiles({path});
}

void TForm1::ImportFiles(const std::vector<std::string>& paths) {
    if (paths.empty() || !mayDropUnwritten(form::Leaving::Import))
        return;
    form::ImportedList list;
    {
        BusyCursor busy;
        // The load holds the event loop: what the dialog or the question uncovered, the pressed
        // button among it, is painted now, or it stays blank until the list is in.
        repaint();
        list = form::importIntoBox(paths, *Memo1, *counters_, memory_);
    }
    // The list is in and the folder entered: the panels say so.
    form::showImportedList([&] {
        StatusPanel0->setText(QString::fromStdString(list.lineCount));
        showWhereListsGo();
    });
    // The list is in and usable; the user is only told where to look for what was lost.
    if (list.notice)
        ShowMessage(QString::fromStdString(*list.notice));
}
