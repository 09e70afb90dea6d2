// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/PlainTextBox.h"

namespace {

// The box between two buttons, as in the window: the focus chain runs before, box, after.
struct BoxWindow {
    QWidget window;
    QPushButton* before = new QPushButton(QStringLiteral("before"), &window);
    PlainTextBox* box = new PlainTextBox(&window);
    QPushButton* after = new QPushButton(QStringLiteral("after"), &window);

    BoxWindow() {
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(box);
        layout->addWidget(after);
        window.resize(400, 200);
        window.show();
        QApplication::setActiveWindow(&window);
        box->setFocus();
    }
};

// The two ways a box gets a whole new text: at once, or a new document filled in pieces (three
// bytes each, so characters and CR LF pairs fall across them).
void loadWays() {
    QTest::addColumn<bool>("inPieces");
    QTest::newRow("at once") << false;
    QTest::newRow("in pieces") << true;
}

void load(PlainTextBox& box, const std::string& text, bool inPieces) {
    if (!inPieces) {
        box.setUtf8Text(text);
        return;
    }
    PlainTextBox::NewText newText(text.size());
    const std::string_view all = text;
    for (std::size_t at = 0; at < all.size(); at += 3)
        newText.append(all.substr(at, 3));
    box.useNewText(newText);
}

std::string textOf(const PlainTextBox& box) {
    return std::string(box.utf8View());
}

void select(PlainTextBox* box, int anchor, int caret) {
    box->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(anchor),
                       static_cast<long>(caret));
}

std::pair<long, long> selection(const PlainTextBox* box) {
    return {box->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART),
            box->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND)};
}

void setClipboard(const QString& text) {
    if (text.isEmpty())
        QGuiApplication::clipboard()->clear();
    else
        QGuiApplication::clipboard()->setText(text);
}

// Five links, each "abcd" at the same column.
const std::string blockLines =
    "http://h/1/abcd.rar\r\nhttp://h/2/abcd.rar\r\nhttp://h/3/abcd.rar\r\n"
    "http://h/4/abcd.rar\r\nhttp://h/5/abcd.rar\r\n";
// "bcd" of the first and third links: from before its "b" on line 0 to after its "d" on line 2.
constexpr int blockFrom = 12;
constexpr int blockTo = 2 * 21 + 15;

QPoint pointOf(const PlainTextBox* box, int position) {
    const auto x = box->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL,
                                      static_cast<long>(position));
    const auto y = box->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL,
                                      static_cast<long>(position));
    // Half a line down: the middle of the character cell, not its top edge.
    const auto height = box->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL);
    return {static_cast<int>(x), static_cast<int>(y + height / 2)};
}

void sendMouse(PlainTextBox* box, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    QWidget* viewport = box->viewport();
    QMouseEvent event(type, at, viewport->mapToGlobal(at), button, buttons, modifiers);
    QApplication::sendEvent(viewport, &event);
}

// A left-button drag from one position to another with the modifiers held throughout, moving
// through every line on the way as a hand would.
void drag(PlainTextBox* box, int from, int to, Qt::KeyboardModifiers modifiers) {
    const QPoint start = pointOf(box, from);
    const QPoint end = pointOf(box, to);
    sendMouse(box, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, modifiers);
    for (int step = 1; step <= 4; ++step)
        sendMouse(box, QEvent::MouseMove, start + (end - start) * step / 4, Qt::NoButton,
                  Qt::LeftButton, modifiers);
    sendMouse(box, QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton, modifiers);
}

// The drag over "bcd" of the first three links. The caret starts at the drag's start, so that a
// drag with Shift, which extends from the caret, covers the same text.
void dragOverBlock(PlainTextBox* box, Qt::KeyboardModifiers modifiers) {
    box->setUtf8Text(blockLines);
    select(box, blockFrom, blockFrom);
    drag(box, blockFrom, blockTo, modifiers);
}

// One plain selection, of running text.
bool isStreamSelection(const PlainTextBox* box) {
    return box->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONMODE) ==
               QsciScintillaBase::SC_SEL_STREAM &&
           box->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONS) == 1;
}

// The box's right-click menu as the user sees it: each item's text, and whether it is enabled.
// `choose`, when given, is the item then clicked; `keys`, when given, open the menu instead of
// a right click.
QStringList contextMenu(PlainTextBox* box, const QString& choose = {},
                        const QKeySequence& keys = {}) {
    QStringList items;
    QTimer::singleShot(0, box, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions())
            items.append(action->isSeparator()
                             ? QStringLiteral("-")
                             : action->text() + (action->isEnabled() ? "" : " (disabled)"));
        for (QAction* action : menu->actions())
            if (!choose.isEmpty() && action->text() == choose)
                action->trigger();
        menu->close();
    });
    if (keys.isEmpty()) {
        const QPoint at = box->viewport()->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, box->viewport()->mapToGlobal(at));
        QApplication::sendEvent(box->viewport(), &event);
    } else {
        QTest::keySequence(box, keys);
    }
    return items;
}

} // namespace

class PlainTextBoxTest : public QObject {
    Q_OBJECT

    std::unique_ptr<BoxWindow> window_;
    PlainTextBox* box_ = nullptr;

  private slots:
    void init() {
        window_ = std::make_unique<BoxWindow>();
        box_ = window_->box;
        QVERIFY(QTest::qWaitForWindowActive(&window_->window));
        QVERIFY(box_->hasFocus());
    }
    void cleanup() {
        window_.reset();
        setClipboard({});
    }

    // The code-editor commands QScintilla binds by default, and the keys a plain edit gives no
    // meaning: none may touch the text, overwrite it or zoom. The first line is selected, so that
    // the case and line commands would have something to work on.
    void codeEditorKeysChangeNothing_data() {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("typed");
        QTest::newRow("Ctrl+U, lower case") << QKeySequence(Qt::CTRL | Qt::Key_U) << "";
        QTest::newRow("Ctrl+Shift+U, upper case")
            << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U) << "";
        QTest::newRow("Ctrl+L, cut the line") << QKeySequence(Qt::CTRL | Qt::Key_L) << "";
        QTest::newRow("Ctrl+Shift+L, delete the line")
            << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L) << "";
        QTest::newRow("Ctrl+T, swap lines") << QKeySequence(Qt::CTRL | Qt::Key_T) << "";
        QTest::newRow("Ctrl+Shift+T, copy the line")
            << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T) << "";
        QTest::newRow("Ctrl+D, duplicate") << QKeySequence(Qt::CTRL | Qt::Key_D) << "";
        QTest::newRow("Alt+Shift+Down, block selection")
            << QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Down) << "";
        QTest::newRow("Ctrl+], next paragraph")
            << QKeySequence(Qt::CTRL | Qt::Key_BracketRight) << "";
        QTest::newRow("Alt+Backspace, undo") << QKeySequence(Qt::ALT | Qt::Key_Backspace) << "";
        QTest::newRow("Insert, then typing inserts")
            << QKeySequence(Qt::Key_Insert, Qt::Key_Home) << "x";
        QTest::newRow("Ctrl+plus") << QKeySequence(Qt::CTRL | Qt::Key_Plus) << "";
        QTest::newRow("Ctrl+minus") << QKeySequence(Qt::CTRL | Qt::Key_Minus) << "";
        const Qt::KeyboardModifiers ctrlOnKeypad = Qt::ControlModifier | Qt::KeypadModifier;
        QTest::newRow("Ctrl+keypad plus")
            << QKeySequence(QKeyCombination(ctrlOnKeypad, Qt::Key_Plus)) << "";
        QTest::newRow("Ctrl+keypad minus")
            << QKeySequence(QKeyCombination(ctrlOnKeypad, Qt::Key_Minus)) << "";
        QTest::newRow("Alt+letter") << QKeySequence(Qt::ALT | Qt::Key_X) << "";
    }
    void codeEditorKeysChangeNothing() {
        QFETCH(QKeySequence, keys);
        QFETCH(QString, typed);
        box_->setUtf8Text("Ab\r\ncD\r\n");
        select(box_, 0, 2);
        QTest::keySequence(box_, keys);
        QTest::keyClicks(box_, typed);
        if (typed.isEmpty()) {
            QCOMPARE(textOf(*box_), std::string("Ab\r\ncD\r\n"));
            QCOMPARE(selection(box_), std::make_pair(0L, 2L));
        } else {
            QCOMPARE(textOf(*box_), typed.toStdString() + "Ab\r\ncD\r\n");
        }
        QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
        QCOMPARE(box_->SendScintilla(QsciScintillaBase::SCI_GETZOOM), 0L);
    }

    void ctrlWheelDoesNotZoom() {
        box_->setUtf8Text("Ab\r\n");
        const QPointF at = box_->viewport()->rect().center();
        QWheelEvent wheel(at, box_->viewport()->mapToGlobal(at), {}, {0, 120}, Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(box_->viewport(), &wheel);
        QCOMPARE(box_->SendScintilla(QsciScintillaBase::SCI_GETZOOM), 0L);
    }

    // A few keys of the plain edit, each with the text, selection and clipboard before and the
    // text and clipboard after.
    void plainEditKeysWork_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("selectFrom");
        QTest::addColumn<int>("selectTo");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QString>("expectedClipboard");
        QTest::newRow("Ctrl+A, Backspace empties the box")
            << QByteArray("Ab\r\ncD") << 0 << 0 << ""
            << QKeySequence(Qt::CTRL | Qt::Key_A, QKeyCombination(Qt::Key_Backspace))
            << QByteArray() << "";
        QTest::newRow("Shift+Delete cuts")
            << QByteArray("Ab\r\ncD") << 0 << 2 << "" << QKeySequence(Qt::SHIFT | Qt::Key_Delete)
            << QByteArray("\r\ncD") << "Ab";
        QTest::newRow("Ctrl+Insert copies")
            << QByteArray("Ab\r\ncD") << 0 << 2 << "" << QKeySequence(Qt::CTRL | Qt::Key_Insert)
            << QByteArray("Ab\r\ncD") << "Ab";
        QTest::newRow("Shift+Insert pastes")
            << QByteArray("Ab") << 0 << 0 << "xy" << QKeySequence(Qt::SHIFT | Qt::Key_Insert)
            << QByteArray("xyAb") << "xy";
        QTest::newRow("Ctrl+V pastes with CR LF line ends")
            << QByteArray("Ab") << 2 << 2 << "x\ny" << QKeySequence(Qt::CTRL | Qt::Key_V)
            << QByteArray("Abx\r\ny") << "x\ny";
        QTest::newRow("Ctrl+Z undoes typing")
            << QByteArray("Ab") << 2 << 2 << ""
            << QKeySequence(QKeyCombination(Qt::Key_X), Qt::CTRL | Qt::Key_Z) << QByteArray("Ab")
            << "";
        QTest::newRow("Ctrl+Y redoes")
            << QByteArray("Ab") << 2 << 2 << ""
            << QKeySequence(QKeyCombination(Qt::Key_X), Qt::CTRL | Qt::Key_Z, Qt::CTRL | Qt::Key_Y)
            << QByteArray("Abx") << "";
        QTest::newRow("Ctrl+Backspace deletes a word")
            << QByteArray("one two") << 7 << 7 << "" << QKeySequence(Qt::CTRL | Qt::Key_Backspace)
            << QByteArray("one ") << "";
        QTest::newRow("Ctrl+Delete deletes a word")
            << QByteArray("one two") << 0 << 0 << "" << QKeySequence(Qt::CTRL | Qt::Key_Delete)
            << QByteArray("two") << "";
        QTest::newRow("Ctrl+Shift+End selects to the end")
            << QByteArray("Ab\r\ncD") << 1 << 1 << ""
            << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_End, QKeyCombination(Qt::Key_Delete))
            << QByteArray("A") << "";
        QTest::newRow("Shift+Enter breaks the line")
            << QByteArray("Ab") << 1 << 1 << "" << QKeySequence(Qt::SHIFT | Qt::Key_Return)
            << QByteArray("A\r\nb") << "";
    }
    void plainEditKeysWork() {
        QFETCH(QByteArray, text);
        QFETCH(int, selectFrom);
        QFETCH(int, selectTo);
        QFETCH(QString, clipboard);
        QFETCH(QKeySequence, keys);
        QFETCH(QByteArray, expected);
        QFETCH(QString, expectedClipboard);
        setClipboard(clipboard);
        box_->setUtf8Text(text.toStdString());
        select(box_, selectFrom, selectTo);
        QTest::keySequence(box_, keys);
        QCOMPARE(textOf(*box_), expected.toStdString());
        QCOMPARE(QGuiApplication::clipboard()->text(), expectedClipboard);
    }

    void tabMovesTheFocusAndTypesNothing_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("forward");
        QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier) << true;
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << false;
    }
    void tabMovesTheFocusAndTypesNothing() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, forward);
        box_->setUtf8Text("Ab");
        QTest::keyClick(box_, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(QApplication::focusWidget(), forward ? window_->after : window_->before);
        QCOMPARE(textOf(*box_), std::string("Ab"));
    }

    void pastedTabIsKept() {
        setClipboard(QStringLiteral("a\tb"));
        QTest::keyClick(box_, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(textOf(*box_), std::string("a\tb"));
    }

    // A NUL in a line is a character like any other on its way through the clipboard: cut,
    // then pasted twice, the lines after it are all there, line ends made CR LF.
    void clipboardKeepsEveryLineAfterANul_data() {
        QTest::addColumn<int>("cut");
        QTest::addColumn<int>("paste");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Ctrl+X, Ctrl+V")
            << int(Qt::Key_X) << int(Qt::Key_V) << int(Qt::ControlModifier);
        QTest::newRow("Shift+Delete, Shift+Insert")
            << int(Qt::Key_Delete) << int(Qt::Key_Insert) << int(Qt::ShiftModifier);
    }
    void clipboardKeepsEveryLineAfterANul() {
        QFETCH(int, cut);
        QFETCH(int, paste);
        QFETCH(int, modifiers);
        const std::string list("a\r\nb\0c\r\nd\r\n", 11);
        setClipboard(QString::fromUtf8(list.data(), qsizetype(list.size())));
        QTest::keyClick(box_, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(textOf(*box_), list);

        QTest::keyClick(box_, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box_, Qt::Key(cut), Qt::KeyboardModifiers(modifiers));
        QVERIFY(textOf(*box_).empty());
        QTest::keyClick(box_, Qt::Key(paste), Qt::KeyboardModifiers(modifiers));
        QTest::keyClick(box_, Qt::Key(paste), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(textOf(*box_), list + list);
        QTest::keyClick(box_, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(textOf(*box_), list);
    }

    // Links pasted one at a time at the end of a long list go into the room the box keeps: the
    // list is not copied for each of them, which made every paste as slow as the list was long.
    void pastingALineLeavesTheListWhereItIs() {
        std::string list;
        for (int line = 0; line < 20000; ++line)
            list += "http://example.com/" + std::to_string(line) + "\r\n";
        box_->setUtf8Text(list);
        box_->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        setClipboard("http://example.com/one-more\r\n");
        QTest::keyClick(box_, Qt::Key_V, Qt::ControlModifier);
        const long where = box_->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER);
        for (int paste = 0; paste < 10; ++paste) {
            QTest::keyClick(box_, Qt::Key_V, Qt::ControlModifier);
            QCOMPARE(box_->SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER), where);
        }
        QCOMPARE(box_->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT), 20000L + 11 + 1);
    }

    // A middle click pastes the primary selection at the click, all of it, a NUL and the lines
    // after it too, line ends made CR LF. The offscreen platform has no primary selection, so the
    // test gives the box its own.
    void middleClickPastesThePrimarySelectionWhole() {
        QMimeData selected;
        selected.setText(QString::fromUtf8(std::string_view("x\0y\nz", 5)));
        const auto previous = PlainTextBox::setSelectionSource([&] { return &selected; });
        box_->setUtf8Text("abc\r\n");
        sendMouse(box_, QEvent::MouseButtonPress, pointOf(box_, 1), Qt::MiddleButton,
                  Qt::MiddleButton, Qt::NoModifier);
        sendMouse(box_, QEvent::MouseButtonRelease, pointOf(box_, 1), Qt::MiddleButton,
                  Qt::NoButton, Qt::NoModifier);
        PlainTextBox::setSelectionSource(previous);
        QCOMPARE(textOf(*box_), std::string("ax\0y\r\nzbc\r\n", 11));
        QCOMPARE(selection(box_), std::make_pair(7L, 7L));
        QTest::keyClick(box_, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(textOf(*box_), std::string("abc\r\n"));
    }

    void middleClickPastesNothingIntoAReadOnlyBox() {
        QMimeData selected;
        selected.setText(QStringLiteral("x"));
        const auto previous = PlainTextBox::setSelectionSource([&] { return &selected; });
        box_->setUtf8Text("abc");
        box_->setReadOnly(true);
        sendMouse(box_, QEvent::MouseButtonPress, pointOf(box_, 1), Qt::MiddleButton,
                  Qt::MiddleButton, Qt::NoModifier);
        PlainTextBox::setSelectionSource(previous);
        QCOMPARE(textOf(*box_), std::string("abc"));
    }

    // Dragged text, copied or moved, is refused: a plain edit takes no drop, and a word dragged
    // from one link into another cut both.
    void droppedTextIsRefused_data() {
        QTest::addColumn<bool>("moved");
        QTest::newRow("copied") << false;
        QTest::newRow("moved") << true;
    }
    void droppedTextIsRefused() {
        QFETCH(bool, moved);
        box_->setUtf8Text("http://a/1\r\nhttp://a/2\r\n");
        QMimeData dragged;
        dragged.setText(QStringLiteral("inserted"));
        const QPoint at = pointOf(box_, 12);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &dragged, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(box_->viewport(), &enter);
        QVERIFY(!enter.isAccepted());
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &dragged, Qt::LeftButton,
                            Qt::NoModifier);
        QApplication::sendEvent(box_->viewport(), &move);
        QVERIFY(!move.isAccepted());
        QDropEvent drop(at, moved ? Qt::MoveAction : Qt::CopyAction, &dragged, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(box_->viewport(), &drop);
        QVERIFY(!drop.isAccepted());
        QCOMPARE(textOf(*box_), std::string("http://a/1\r\nhttp://a/2\r\n"));
    }

    // A press inside the selection that moves starts a new selection, as in a plain edit, and
    // no drag: the text stays where it is.
    void dragInsideTheSelectionSelectsAnew() {
        box_->setUtf8Text("http://a/word1\r\nhttp://a/word2\r\n");
        select(box_, 9, 14);
        drag(box_, 11, 25, Qt::NoModifier);
        QVERIFY(box_->findChildren<QDrag*>().isEmpty());
        QCOMPARE(textOf(*box_), std::string("http://a/word1\r\nhttp://a/word2\r\n"));
        QVERIFY(isStreamSelection(box_));
        QCOMPARE(selection(box_), std::make_pair(11L, 25L));
    }

    void pastedLineEndsBecomeCrLf() {
        setClipboard(QStringLiteral("a\nb\rc\r\nd"));
        QTest::keyClick(box_, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(textOf(*box_), std::string("a\r\nb\r\nc\r\nd"));
    }

    // The plain edit's menu, with each item enabled only where it would do something.
    void contextMenuOffersWhatApplies_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<int>("selectFrom");
        QTest::addColumn<int>("selectTo");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QStringList>("items");
        const QString off = QStringLiteral(" (disabled)");
        QTest::newRow("empty box")
            << QByteArray() << QByteArray() << 0 << 0 << false << ""
            << QStringList{"撤销" + off, "-",          "剪切" + off, "复制" + off,
                           "粘贴" + off, "删除" + off, "-",          "全选" + off};
        QTest::newRow("loaded text, text on the clipboard")
            << QByteArray("Ab\r\ncD") << QByteArray() << 6 << 6 << false << "x"
            << QStringList{"撤销" + off, "-",          "剪切" + off, "复制" + off,
                           "粘贴",       "删除" + off, "-",          "全选"};
        QTest::newRow("typed, part selected")
            << QByteArray("Ab\r\ncD") << QByteArray("z") << 0 << 1 << false << ""
            << QStringList{"撤销", "-", "剪切", "复制", "粘贴" + off, "删除", "-", "全选"};
        QTest::newRow("all selected")
            << QByteArray("Ab\r\ncD") << QByteArray() << 0 << 6 << false << "x"
            << QStringList{"撤销" + off, "-", "剪切", "复制", "粘贴", "删除", "-", "全选" + off};
        QTest::newRow("read-only, typed before, part selected")
            << QByteArray("Ab\r\ncD") << QByteArray("z") << 0 << 1 << true << "x"
            << QStringList{"撤销" + off, "-",          "剪切" + off, "复制",
                           "粘贴" + off, "删除" + off, "-",          "全选"};
    }
    void contextMenuOffersWhatApplies() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, typed);
        QFETCH(int, selectFrom);
        QFETCH(int, selectTo);
        QFETCH(bool, readOnly);
        QFETCH(QString, clipboard);
        QFETCH(QStringList, items);
        setClipboard(clipboard);
        box_->setUtf8Text(text.toStdString());
        QTest::keyClicks(box_, QString::fromUtf8(typed));
        box_->setReadOnly(readOnly);
        select(box_, selectFrom, selectTo);
        QCOMPARE(contextMenu(box_), items);
        // A right click keeps the selection, as the plain edit does.
        QCOMPARE(selection(box_), std::make_pair(long(selectFrom), long(selectTo)));
    }

    // "Ab|c", "b" selected, "x" on the clipboard, "z" typed before: what each item leaves.
    void contextMenuItemsAct_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<QString>("expectedClipboard");
        QTest::addColumn<QString>("expectedSelection");
        QTest::newRow("撤销") << "撤销" << QByteArray("Abc") << "x"
                              << "";
        QTest::newRow("剪切") << "剪切" << QByteArray("Azc") << "b"
                              << "";
        QTest::newRow("复制") << "复制" << QByteArray("Abzc") << "b"
                              << "b";
        QTest::newRow("粘贴") << "粘贴" << QByteArray("Axzc") << "x"
                              << "";
        QTest::newRow("删除") << "删除" << QByteArray("Azc") << "x"
                              << "";
        QTest::newRow("全选") << "全选" << QByteArray("Abzc") << "x"
                              << "Abzc";
    }
    void contextMenuItemsAct() {
        QFETCH(QString, item);
        QFETCH(QByteArray, expected);
        QFETCH(QString, expectedClipboard);
        QFETCH(QString, expectedSelection);
        setClipboard(QStringLiteral("x"));
        box_->setUtf8Text("Abc");
        box_->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 2L);
        QTest::keyClicks(box_, QStringLiteral("z"));
        select(box_, 1, 2);
        QVERIFY(contextMenu(box_, item).contains(item));
        QCOMPARE(textOf(*box_), expected.toStdString());
        QCOMPARE(QGuiApplication::clipboard()->text(), expectedClipboard);
        QCOMPARE(box_->selectedText(), expectedSelection);
    }

    // Memo1's menu has the commands on the list below the edit's items, from the menu key and
    // Shift+F10 as from a right click, enabled while the box can be written; choosing one hands
    // it to the window.
    void listCommandsFromEveryWayToTheMenu_data() {
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("right click") << QKeySequence();
        QTest::newRow("menu key") << QKeySequence(Qt::Key_Menu);
        QTest::newRow("Shift+F10") << QKeySequence(Qt::SHIFT | Qt::Key_F10);
    }
    void listCommandsFromEveryWayToTheMenu() {
        QFETCH(QKeySequence, keys);
        std::vector<form::ListCommand> chosen;
        box_->setListCommands([&chosen](form::ListCommand command) { chosen.push_back(command); });
        box_->setUtf8Text("a\r\n\r\n");
        const QString off = QStringLiteral(" (disabled)");
        const QStringList items = contextMenu(box_, QStringLiteral("删除空行"), keys);
        QCOMPARE(items.mid(8), (QStringList{"-", "删除重复行", "删除空行", "提取链接"}));
        QCOMPARE(chosen, std::vector<form::ListCommand>{form::ListCommand::RemoveBlankLines});
        box_->setReadOnly(true);
        QCOMPARE(contextMenu(box_, {}, keys).mid(9),
                 (QStringList{"删除重复行" + off, "删除空行" + off, "提取链接" + off}));
    }

    // A load goes into a document without style storage; the box keeps its look and settings,
    // and undo reaches back to the load but not past it. So for a document filled in pieces.
    void loadKeepsTheBoxAsItWas_data() { loadWays(); }
    void loadKeepsTheBoxAsItWas() {
        QFETCH(bool, inPieces);
        const QColor paper(0x12, 0x34, 0x56);
        const QColor ink(0xfe, 0xdc, 0xba);
        const auto styleless = [this] {
            return box_->SendScintilla(QsciScintillaBase::SCI_GETDOCUMENTOPTIONS) &
                   QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE;
        };
        QVERIFY(styleless());
        box_->setPaperColor(paper);
        box_->setTextColor(ink);
        QTest::keyClicks(box_, QStringLiteral("before the load"));
        load(*box_, "http://a/1\r\nhttp://b/2\r\n链接\r\n", inPieces);

        QVERIFY(styleless());
        QCOMPARE(textOf(*box_), std::string("http://a/1\r\nhttp://b/2\r\n链接\r\n"));
        QCOMPARE(box_->lineCount(), std::size_t{3});
        QCOMPARE(box_->eolMode(), QsciScintilla::EolWindows);
        QVERIFY(box_->isUtf8());
        QCOMPARE(box_->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), 0L);
        const QImage shown = box_->viewport()->grab().toImage();
        QCOMPARE(shown.pixelColor(shown.width() - 2, shown.height() - 2), paper);
        QCOMPARE(box_->SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, 0L),
                 long(ink.red() | ink.green() << 8 | ink.blue() << 16));

        QTest::keyClick(box_, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(box_, QStringLiteral("x"));
        QTest::keyClick(box_, Qt::Key_Return);
        QCOMPARE(textOf(*box_), std::string("http://a/1\r\nhttp://b/2\r\n链接\r\nx\r\n"));
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(box_, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(textOf(*box_), std::string("http://a/1\r\nhttp://b/2\r\n链接\r\n"));
        QVERIFY(!box_->isUndoAvailable());
        QVERIFY(box_->SendScintilla(QsciScintillaBase::SCI_GETUNDOCOLLECTION));
    }

    void loadKeepsReadOnly_data() { loadWays(); }
    void loadKeepsReadOnly() {
        QFETCH(bool, inPieces);
        box_->setReadOnly(true);
        load(*box_, "Ab", inPieces);
        QCOMPARE(textOf(*box_), std::string("Ab"));
        QVERIFY(box_->isReadOnly());
        QTest::keyClicks(box_, QStringLiteral("x"));
        QCOMPARE(textOf(*box_), std::string("Ab"));
    }

    // A document filled in pieces and then dropped, as when a list is refused half-way, leaves
    // the box's text, caret, view and undo as they were.
    void droppedNewTextLeavesTheBoxAsItWas() {
        std::string lines;
        for (int k = 0; k < 500; ++k)
            lines += "http://a/" + std::to_string(k) + "\r\n";
        box_->setUtf8Text(lines);
        QTest::keyClick(box_, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(box_, QStringLiteral("typed"));
        const long caret = box_->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        const long firstShown = box_->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
        QVERIFY(firstShown > 0);
        {
            PlainTextBox::NewText text(1 << 20);
            for (int k = 0; k < 1000; ++k)
                text.append("http://other/\r\n");
        }
        QCOMPARE(textOf(*box_), lines + "typed");
        QCOMPARE(box_->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), caret);
        QCOMPARE(box_->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE), firstShown);
        // Every line still has its place in the view.
        QCOMPARE(box_->SendScintilla(QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, 500L), 500L);
        QTest::keyClicks(box_, QStringLiteral("!"));
        QCOMPARE(textOf(*box_), lines + "typed!");
        QTest::keyClick(box_, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(box_, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(textOf(*box_), lines);
    }

    // An input method is told about the caret's line, in UTF-16 units, not the whole list.
    void inputMethodSeesTheCaretLine() {
        box_->setUtf8Text("第一行\r\n链接ab中\r\n末行");
        const int lineStart = box_->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 1L);
        // Anchor after "链", caret after "链接a": three bytes a character.
        select(box_, lineStart + 3, lineStart + 7);
        QCOMPARE(box_->inputMethodQuery(Qt::ImSurroundingText).toString(),
                 QStringLiteral("链接ab中"));
        QCOMPARE(box_->inputMethodQuery(Qt::ImCursorPosition).toInt(), 3);
        QCOMPARE(box_->inputMethodQuery(Qt::ImAnchorPosition).toInt(), 1);
        // An anchor on another line counts from the caret's line's start.
        select(box_, 0, lineStart + 7);
        QCOMPARE(box_->inputMethodQuery(Qt::ImAnchorPosition).toInt(), 0);
    }

    // The notices QScintilla turns into slow accessibility events are off while no one listens;
    // a receiver of the change signals still hears every change: a character, a line break and
    // a Backspace that takes the break back.
    void changeSignalsStillReachTheirReceivers_data() {
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<int>("notices");
        QTest::newRow("textChanged") << QByteArray(SIGNAL(textChanged())) << 3;
        QTest::newRow("linesChanged") << QByteArray(SIGNAL(linesChanged())) << 2;
        QTest::newRow("SCEN_CHANGE") << QByteArray(SIGNAL(SCEN_CHANGE())) << 3;
        QTest::newRow("SCN_MODIFIED")
            << QByteArray(
                   SIGNAL(SCN_MODIFIED(int, int, const char*, int, int, int, int, int, int, int)))
            << 3;
    }
    void changeSignalsStillReachTheirReceivers() {
        QFETCH(QByteArray, signal);
        QFETCH(int, notices);
        QSignalSpy spy(box_, signal.constData());
        QTest::keyClicks(box_, QStringLiteral("a"));
        QTest::keyClick(box_, Qt::Key_Return);
        QTest::keyClick(box_, Qt::Key_Backspace);
        // Scintilla may send more than one notice for a change.
        QVERIFY2(spy.size() >= notices, qPrintable(QString::number(spy.size())));
    }

    // A drag with Alt or Ctrl held selects running text, as a plain drag does: no block.
    void modifiedDragSelectsRunningText_data() {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Alt") << Qt::KeyboardModifiers(Qt::AltModifier);
        QTest::newRow("Ctrl") << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("Ctrl+Alt") << (Qt::ControlModifier | Qt::AltModifier);
        QTest::newRow("Alt+Shift") << (Qt::AltModifier | Qt::ShiftModifier);
        QTest::newRow("Ctrl+Shift") << (Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("none") << Qt::KeyboardModifiers();
    }
    void modifiedDragSelectsRunningText() {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        dragOverBlock(box_, modifiers);
        QVERIFY(isStreamSelection(box_));
        QCOMPARE(selection(box_), std::make_pair(long{blockFrom}, long{blockTo}));
    }

    // Cut and pasted back, the dragged text leaves every link whole, none lost or doubled.
    void cutAndPasteAfterModifiedDragKeepsEveryLink_data() {
        modifiedDragSelectsRunningText_data();
    }
    void cutAndPasteAfterModifiedDragKeepsEveryLink() {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        dragOverBlock(box_, modifiers);
        QTest::keyClick(box_, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(textOf(*box_), blockLines.substr(0, blockFrom) + blockLines.substr(blockTo));
        QTest::keyClick(box_, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(textOf(*box_), blockLines);
    }

    // Typing over the dragged text replaces all of it, once.
    void typingOverModifiedDragReplacesItOnce_data() { modifiedDragSelectsRunningText_data(); }
    void typingOverModifiedDragReplacesItOnce() {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        dragOverBlock(box_, modifiers);
        QTest::keyClicks(box_, QStringLiteral("Z"));
        QCOMPARE(textOf(*box_), blockLines.substr(0, blockFrom) + "Z" + blockLines.substr(blockTo));
    }

    // Alt+Shift with the arrows makes no block from the keyboard: typing then puts one
    // character at the caret.
    void altShiftArrowsMakeNoBlock() {
        box_->setUtf8Text(blockLines);
        select(box_, blockFrom, blockFrom);
        for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Right})
            QTest::keyClick(box_, key, Qt::AltModifier | Qt::ShiftModifier);
        QVERIFY(isStreamSelection(box_));
        QTest::keyClicks(box_, QStringLiteral("Z"));
        const auto caret = static_cast<std::size_t>(selection(box_).first) - 1;
        QCOMPARE(textOf(*box_), blockLines.substr(0, caret) + "Z" + blockLines.substr(caret));
    }

    // Held after a plain drag has started, Alt does not switch it to a block.
    void altDuringDragMakesNoBlock() {
        box_->setUtf8Text(blockLines);
        const QPoint start = pointOf(box_, blockFrom);
        const QPoint end = pointOf(box_, blockTo);
        sendMouse(box_, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton, {});
        sendMouse(box_, QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton, Qt::AltModifier);
        sendMouse(box_, QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton,
                  Qt::AltModifier);
        QVERIFY(isStreamSelection(box_));
        QCOMPARE(selection(box_), std::make_pair(long{blockFrom}, long{blockTo}));
    }

    void screenReaderReadsTheText() {
        box_->setUtf8Text("链接 http://a/1\r\n");
        QAccessible::setActive(true);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box_);
        QAccessibleTextInterface* text = accessible ? accessible->textInterface() : nullptr;
        const QString read = text ? text->text(0, text->characterCount()) : QString();
        QAccessible::setActive(false);
        QCOMPARE(read, QStringLiteral("链接 http://a/1\r\n"));
    }
};

QTEST_MAIN(PlainTextBoxTest)
#include "PlainTextBoxTest.moc"
