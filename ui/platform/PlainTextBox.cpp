// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlainTextBox.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QAccessibleWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QMimeData>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "Application.h"
#include "batching/LineRule.h"
#include "form/Replaceable.h"
#include "textbox/TextBox.h"

// The shared box's message numbers are QScintilla's.
#define PELLORAN_TEXTBOX_CHECK(name, scintillaName, number)                                        \
    static_assert(static_cast<long>(textbox::sci::name) ==                                         \
                      static_cast<long>(QsciScintillaBase::scintillaName),                         \
                  #scintillaName);
PELLORAN_TEXTBOX_MESSAGES(PELLORAN_TEXTBOX_CHECK)
PELLORAN_TEXTBOX_VALUES(PELLORAN_TEXTBOX_CHECK)
#undef PELLORAN_TEXTBOX_CHECK

namespace {

form::Replaceable<PlainTextBox::SelectionSource> selectionSource;

const QMimeData* desktopSelection() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard->supportsSelection() ? clipboard->mimeData(QClipboard::Selection) : nullptr;
}

// A key of the shared table as Qt names it: a letter's capital is its Qt key.
QKeyCombination qtKeyOf(const textbox::KeyBinding& binding) {
    namespace sci = textbox::sci;
    Qt::Key key = static_cast<Qt::Key>(binding.key);
    switch (binding.key) {
    case sci::KeyUp:
        key = Qt::Key_Up;
        break;
    case sci::KeyDown:
        key = Qt::Key_Down;
        break;
    case sci::KeyLeft:
        key = Qt::Key_Left;
        break;
    case sci::KeyRight:
        key = Qt::Key_Right;
        break;
    case sci::KeyHome:
        key = Qt::Key_Home;
        break;
    case sci::KeyEnd:
        key = Qt::Key_End;
        break;
    case sci::KeyPrior:
        key = Qt::Key_PageUp;
        break;
    case sci::KeyNext:
        key = Qt::Key_PageDown;
        break;
    case sci::KeyInsert:
        key = Qt::Key_Insert;
        break;
    case sci::KeyDelete:
        key = Qt::Key_Delete;
        break;
    case sci::KeyBack:
        key = Qt::Key_Backspace;
        break;
    case sci::KeyReturn:
        key = Qt::Key_Return;
        break;
    default:
        break;
    }
    Qt::KeyboardModifiers modifiers;
    if (binding.modifiers & sci::ModShift)
        modifiers |= Qt::ShiftModifier;
    if (binding.modifiers & sci::ModCtrl)
        modifiers |= Qt::ControlModifier;
    if (binding.modifiers & sci::ModAlt)
        modifiers |= Qt::AltModifier;
    return QKeyCombination(modifiers, key);
}

// Whether a screen reader listens, as the platform last told.
bool screenReaderListens = false;

// QScintilla's accessible counts the characters from the start of the text to the caret at every
// repaint. While no screen reader listens, the box gets a plain one that costs nothing.
QAccessibleInterface* quietAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("PlainTextBox") || screenReaderListens)
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::EditableText);
}

} // namespace

PlainTextBox::PlainTextBox(QWidget* parent) : QsciScintilla(parent) {
    textbox::setUp(send());
    // Input methods type into a box of UTF-8 text (QScintilla's switch for them).
    setUtf8(true);
    // QScintilla's own aids of a code editor.
    setAutoIndent(false);
    setBraceMatching(NoBraceMatch);
    setFolding(NoFoldStyle);
    setAutoCompletionSource(AcsNone);
    setCallTipsStyle(CallTipsNone);
    setIndentationGuides(false);
    setCaretLineVisible(false);
    // Both scroll bars always, as a plain text box has them: Qt's own bars, not Scintilla's.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setPaperColor(paper_);
    setTextColor(text_);
    setCaretColor(caret_);
    setSelectionBackgroundColor(selectionBackground_);
    setSelectionForegroundColor(selectionForeground_);
    usePlainEditKeys();
    // Once, for all the boxes.
    static const bool quietAccessibleInstalled = [] {
        screenReaderListens = QAccessible::isActive();
        QAccessible::installFactory(quietAccessible);
        return true;
    }();
    Q_UNUSED(quietAccessibleInstalled);
    QAccessible::installActivationObserver(this);
    // Scintilla's notice of a whole-text step undone or redone, which comes while it undoes.
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int, int modificationType, const char*, int, int, int, int, int, int token,
                   int) { wholeTextSteps_.notice(modificationType, token); });
    useChangeNotices();
}

PlainTextBox::~PlainTextBox() {
    QAccessible::removeActivationObserver(this);
}

textbox::Send PlainTextBox::send() const {
    return [this](unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
        return static_cast<std::intptr_t>(
            SendScintilla(message, static_cast<unsigned long>(wParam), static_cast<long>(lParam)));
    };
}

// The plain edit's keys, through QScintilla's command set, which also decides which keys the box
// claims before the window's shortcuts see them.
void PlainTextBox::usePlainEditKeys() {
    QsciCommandSet* commands = standardCommands();
    commands->clearKeys();
    commands->clearAlternateKeys();
    // The control keys QScintilla keeps to itself outside the command set.
    SendScintilla(SCI_CLEARALLCMDKEYS);
    // A command's first key in the table is its key, the second its alternate key.
    for (const textbox::KeyBinding& binding : textbox::kPlainEditKeys) {
        QsciCommand* command = commands->find(static_cast<QsciCommand::Command>(binding.command));
        if (command == nullptr || command->alternateKey() != 0)
            throw std::logic_error("a plain edit key QScintilla's command set cannot hold");
        const int key = qtKeyOf(binding).toCombined();
        if (command->key() == 0)
            command->setKey(key);
        else
            command->setAlternateKey(key);
    }
}

// QScintilla on X11 starts a block on a drag with Ctrl held whatever Scintilla is told, so a
// block that got made anyway becomes the running text between its two corners.
void PlainTextBox::keepOneStreamSelection() {
    const long mode = SendScintilla(SCI_GETSELECTIONMODE);
    if (mode == SC_SEL_STREAM && SendScintilla(SCI_GETSELECTIONS) == 1)
        return;
    const bool block = mode == SC_SEL_RECTANGLE || mode == SC_SEL_THIN;
    const long anchor = SendScintilla(block ? SCI_GETRECTANGULARSELECTIONANCHOR : SCI_GETANCHOR);
    const long caret = SendScintilla(block ? SCI_GETRECTANGULARSELECTIONCARET : SCI_GETCURRENTPOS);
    // An empty selection starts over as one range of running text; then it is drawn out.
    SendScintilla(SCI_SETEMPTYSELECTION, static_cast<unsigned long>(caret));
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
}

// Scintilla's notices of inserted and deleted text are what QScintilla turns into accessibility
// events, and each of those counts the characters from the start of the text to the change:
// every key at the end of a long list would pass over the whole list, twice with the repaint.
// They are only asked for while a screen reader or a receiver of the change signals uses them.
void PlainTextBox::useChangeNotices() {
    static const QMetaMethod changeSignals[] = {
        QMetaMethod::fromSignal(&QsciScintilla::textChanged),
        QMetaMethod::fromSignal(&QsciScintilla::linesChanged),
        QMetaMethod::fromSignal(&QsciScintillaBase::SCEN_CHANGE),
    };
    bool wanted = screenReaderListens;
    for (const QMetaMethod& signal : changeSignals)
        wanted = wanted || isSignalConnected(signal);
    // QScintilla itself and the box's whole-text steps listen to the raw notice; another
    // receiver wants it too.
    wanted = wanted || receivers(SIGNAL(SCN_MODIFIED(int, int, const char*, int, int, int, int, int,
                                                     int, int))) > 2;
    // The whole-text steps' marks are told of always: one notice an undo or redo of them.
    SendScintilla(SCI_SETMODEVENTMASK, wanted ? static_cast<unsigned long>(SC_MODEVENTMASKALL)
                                              : static_cast<unsigned long>(SC_MOD_CONTAINER));
}

void PlainTextBox::accessibilityActiveChanged(bool active) {
    screenReaderListens = active;
    useChangeNotices();
    // The next question for the box's accessible gets the one that fits: QScintilla's for a
    // screen reader, the quiet one otherwise.
    if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(this))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(accessible));
}

void PlainTextBox::connectNotify(const QMetaMethod& signal) {
    QsciScintilla::connectNotify(signal);
    useChangeNotices();
}

void PlainTextBox::disconnectNotify(const QMetaMethod& signal) {
    QsciScintilla::disconnectNotify(signal);
    // When a receiver is destroyed this is called with Qt's connection lock held, and asking
    // who still listens would wait on that lock for ever: the notices are set once the event
    // loop runs (until then they are only on longer than needed).
    QMetaObject::invokeMethod(
        this, [this] { useChangeNotices(); }, Qt::QueuedConnection);
}

PlainTextBox::HiddenBox::HiddenBox() = default;
PlainTextBox::HiddenBox::~HiddenBox() = default;

// Made with the new text's first piece: a file refused before any text is read costs no room.
std::intptr_t PlainTextBox::HiddenBox::send(unsigned message, std::uintptr_t wParam,
                                            std::intptr_t lParam) {
    if (!box_)
        box_ = std::make_unique<QsciScintillaBase>();
    return static_cast<std::intptr_t>(box_->SendScintilla(
        message, static_cast<unsigned long>(wParam), static_cast<long>(lParam)));
}

// The box's documents are its own: QScintilla's record of its document is not told, and this box
// never hands its document to another.
void PlainTextBox::useNewText(NewText& text) {
    textbox::useDocument(send(), text.takeDocument(), isReadOnly());
    wholeTextSteps_.forget();
}

std::string_view PlainTextBox::utf8View() const {
    return textbox::textView(send());
}

void PlainTextBox::setUtf8Text(std::string_view text) {
    textbox::setText(send(), text);
    wholeTextSteps_.forget();
}

std::size_t PlainTextBox::lineCount() const {
    return batching::countLines(utf8View());
}

void PlainTextBox::setPaperColor(const QColor& color) {
    paper_ = color;
    setPaper(color);
    SendScintilla(SCI_STYLESETBACK, STYLE_DEFAULT, color);
}

void PlainTextBox::setTextColor(const QColor& color) {
    text_ = color;
    setColor(color);
    SendScintilla(SCI_STYLESETFORE, STYLE_DEFAULT, color);
}

void PlainTextBox::setCaretColor(const QColor& color) {
    caret_ = color;
    setCaretForegroundColor(color);
}

void PlainTextBox::setSelectionBackgroundColor(const QColor& color) {
    selectionBackground_ = color;
    QsciScintilla::setSelectionBackgroundColor(color);
}

void PlainTextBox::setSelectionForegroundColor(const QColor& color) {
    selectionForeground_ = color;
    QsciScintilla::setSelectionForegroundColor(color);
}

void PlainTextBox::setFont(const QFont& font) {
    QsciScintilla::setFont(font);
    // Setting the font resets the default style; keep the colours.
    setPaperColor(paper_);
    setTextColor(text_);
}

// QScintilla answers these with the paragraph around the caret, and a list without blank lines
// is one paragraph: an input method asks after every key. The caret's line is what a plain edit
// gives.
QVariant PlainTextBox::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query != Qt::ImSurroundingText && query != Qt::ImCursorPosition &&
        query != Qt::ImAnchorPosition)
        return QsciScintilla::inputMethodQuery(query);
    const long caret = SendScintilla(SCI_GETCURRENTPOS);
    const long line = SendScintilla(SCI_LINEFROMPOSITION, caret);
    const long start = SendScintilla(SCI_POSITIONFROMLINE, line);
    const long end = SendScintilla(SCI_GETLINEENDPOSITION, line);
    QByteArray bytes(end - start + 1, '\0');
    SendScintilla(SCI_GETTEXTRANGE, start, end, bytes.data());
    bytes.chop(1);
    if (query == Qt::ImSurroundingText)
        return QString::fromUtf8(bytes);
    const long position = query == Qt::ImCursorPosition ? caret : SendScintilla(SCI_GETANCHOR);
    const long inLine = std::clamp(position, start, end) - start;
    return static_cast<int>(QString::fromUtf8(bytes.constData(), inLine).size());
}

bool PlainTextBox::focusNextPrevChild(bool next) {
    // QScintilla keeps Tab for itself; a plain edit hands it to the window's tab order.
    return QWidget::focusNextPrevChild(next);
}

void PlainTextBox::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // The menu key and Shift+F10 open the menu at the caret, as on Windows.
    if ((event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
        (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        const long caret = SendScintilla(SCI_GETCURRENTPOS);
        const QPoint at(static_cast<int>(SendScintilla(SCI_POINTXFROMPOSITION, 0UL, caret)),
                        static_cast<int>(SendScintilla(SCI_POINTYFROMPOSITION, 0UL, caret)));
        QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, at, viewport()->mapToGlobal(at),
                                    modifiers);
        contextMenuEvent(&menuEvent);
        return;
    }
    const QsciCommand* command = standardCommands()->boundTo(event->key() | modifiers.toInt());
    // A key with Ctrl, Alt or Meta either has a command of the plain edit or does nothing; left to
    // QScintilla, its text would be typed (Ctrl with plus types "+").
    if (!command && (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        event->ignore();
        return;
    }
    // The clipboard keys go through the box's own copy, cut and paste; what they raise (a long
    // list out of memory) is shown, and never unwinds through Qt's event delivery.
    switch (command ? command->command() : QsciCommand::Command{}) {
    case QsciCommand::SelectionCopy:
        TApplication::handle([this] { copy(); });
        return;
    case QsciCommand::SelectionCut:
        TApplication::handle([this] { cut(); });
        return;
    case QsciCommand::Paste:
        TApplication::handle([this] { paste(); });
        return;
    default:
        QsciScintilla::keyPressEvent(event);
        keepOneStreamSelection();
        // Ctrl+Z and Ctrl+Y step through the whole-text steps too, and typing after an undo
        // ends what could be redone.
        TApplication::handle([this] { settleWholeTextSteps(); });
    }
}

void PlainTextBox::inputMethodEvent(QInputMethodEvent* event) {
    QsciScintilla::inputMethodEvent(event);
    TApplication::handle([this] { settleWholeTextSteps(); });
}

void PlainTextBox::settleWholeTextSteps() {
    wholeTextSteps_.settle(send());
}

void PlainTextBox::undo() {
    QsciScintilla::undo();
    settleWholeTextSteps();
}

void PlainTextBox::redo() {
    QsciScintilla::redo();
    settleWholeTextSteps();
}

void PlainTextBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        TApplication::handle([&] { pasteSelectionAt(event->position().toPoint()); });
        event->accept();
        return;
    }
    // Scintilla starts dragging the selection when a press inside it moves; a plain edit starts a
    // new selection there instead, so the press lands on an empty one.
    if (event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ShiftModifier)) {
        const QPoint point = event->position().toPoint();
        const long position =
            SendScintilla(SCI_POSITIONFROMPOINT, static_cast<unsigned long>(point.x()),
                          static_cast<long>(point.y()));
        const long start = SendScintilla(SCI_GETSELECTIONSTART);
        const long end = SendScintilla(SCI_GETSELECTIONEND);
        if (start != end && position >= start && position <= end)
            SendScintilla(SCI_SETEMPTYSELECTION, static_cast<unsigned long>(position));
    }
    QsciScintilla::mousePressEvent(event);
    keepOneStreamSelection();
}

void PlainTextBox::mouseMoveEvent(QMouseEvent* event) {
    QsciScintilla::mouseMoveEvent(event);
    keepOneStreamSelection();
}

void PlainTextBox::mouseReleaseEvent(QMouseEvent* event) {
    QsciScintilla::mouseReleaseEvent(event);
    keepOneStreamSelection();
}

// The clipboard and the primary selection both get the selection from here, NULs kept.
std::string_view PlainTextBox::selectedView() const {
    return textbox::selectedText(send());
}

void PlainTextBox::copy() {
    const std::string_view selected = selectedView();
    if (selected.empty())
        return;
    QGuiApplication::clipboard()->setText(
        QString::fromUtf8(selected.data(), static_cast<qsizetype>(selected.size())));
}

void PlainTextBox::cut() {
    if (isReadOnly() || !hasSelectedText())
        return;
    copy();
    removeSelectedText();
    settleWholeTextSteps();
}

void PlainTextBox::paste() {
    insertText(QGuiApplication::clipboard()->mimeData());
}

// In place of the selection, as one step of undo, a piece at a time.
void PlainTextBox::insertText(const QMimeData* data) {
    if (isReadOnly() || !data || !data->hasText())
        return;
    const QString text = data->text();
    textbox::insertPieces(send(),
                          std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                              static_cast<std::size_t>(text.size())));
    settleWholeTextSteps();
}

PlainTextBox::SelectionSource PlainTextBox::setSelectionSource(SelectionSource source) {
    return selectionSource.replace(std::move(source));
}

// As QScintilla does on X11: the caret goes to the click, and the primary selection is pasted
// there.
void PlainTextBox::pasteSelectionAt(QPoint point) {
    const QMimeData* data = selectionSource.call(desktopSelection);
    if (isReadOnly() || !data || !data->hasText())
        return;
    const long position = SendScintilla(
        SCI_POSITIONFROMPOINT, static_cast<unsigned long>(point.x()), static_cast<long>(point.y()));
    SendScintilla(SCI_SETEMPTYSELECTION, static_cast<unsigned long>(position));
    insertText(data);
}

void PlainTextBox::wheelEvent(QWheelEvent* event) {
    // QScintilla zooms with Ctrl; a plain edit does nothing.
    if (event->modifiers() & Qt::ControlModifier) {
        event->accept();
        return;
    }
    QsciScintilla::wheelEvent(event);
}

void PlainTextBox::contextMenuEvent(QContextMenuEvent* event) {
    // The edit's own menu. Unlike QScintilla's, a right click leaves the selection as it was.
    QMenu menu(this);
    for (const textbox::MenuItem& item : menuItems()) {
        if (item.label == nullptr) {
            menu.addSeparator();
            continue;
        }
        menu.addAction(QString::fromUtf8(item.label), this,
                       [this, command = item.command] {
                           TApplication::handle([&] { runMenuCommand(command); });
                       })
            ->setEnabled(item.enabled);
    }
    menu.exec(event->globalPos());
}

std::vector<textbox::MenuItem> PlainTextBox::menuItems() const {
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    return textbox::menuItems(textbox::editState(send(), clipboard && clipboard->hasText()),
                              static_cast<bool>(listCommands_));
}

void PlainTextBox::replaceAsOneStep(std::string_view text) {
    wholeTextSteps_.replace(send(), text);
}

// Cut, copy and paste go through the box's own, which keep a NUL.
void PlainTextBox::runMenuCommand(textbox::MenuCommand command) {
    if (const std::optional<form::ListCommand> listCommand = textbox::listCommandOf(command)) {
        if (listCommands_)
            listCommands_(*listCommand);
        return;
    }
    switch (command) {
    case textbox::MenuCommand::Undo:
        undo();
        break;
    case textbox::MenuCommand::Cut:
        cut();
        break;
    case textbox::MenuCommand::Copy:
        copy();
        break;
    case textbox::MenuCommand::Paste:
        paste();
        break;
    case textbox::MenuCommand::Delete:
        removeSelectedText();
        settleWholeTextSteps();
        break;
    case textbox::MenuCommand::SelectAll:
        selectAll();
        break;
    default:
        break;
    }
}

// A plain edit takes no dragged text, from itself or from elsewhere: a word dragged out of one
// link into another left both cut. A dropped file is the window's, taken before the box sees it.
void PlainTextBox::dragEnterEvent(QDragEnterEvent* event) {
    event->ignore();
}

void PlainTextBox::dragMoveEvent(QDragMoveEvent* event) {
    event->ignore();
}

void PlainTextBox::dropEvent(QDropEvent* event) {
    event->ignore();
}

// What the primary selection carries. QScintilla hands over its
// selection with each NUL made a space; the selection's own bytes are given instead.
QMimeData* PlainTextBox::toMimeData(const QByteArray& text, bool rectangular) const {
    const std::string_view selected = selectedView();
    if (selected.empty())
        return QsciScintilla::toMimeData(text, rectangular);
    auto* data = new QMimeData;
    data->setText(QString::fromUtf8(selected.data(), static_cast<qsizetype>(selected.size())));
    return data;
}
