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
#include <new>
#include <stdexcept>
#include <utility>

#include "batching/LineRule.h"
#include "batching/PastedText.h"
#include "batching/TextCapacity.h"
#include "form/Replaceable.h"

namespace {

form::Replaceable<PlainTextBox::SelectionSource> selectionSource;

const QMimeData* desktopSelection() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard->supportsSelection() ? clipboard->mimeData(QClipboard::Selection) : nullptr;
}

struct KeyBinding {
    QsciCommand::Command command;
    QKeyCombination key;
    QKeyCombination alternateKey = Qt::Key_unknown;
};

// The keys of the Windows multi-line edit, and no others. Ctrl with Up or Down moves as the
// arrow alone does there.
const KeyBinding plainEditKeys[] = {
    {QsciCommand::LineUp, Qt::Key_Up, Qt::CTRL | Qt::Key_Up},
    {QsciCommand::LineUpExtend, Qt::SHIFT | Qt::Key_Up, Qt::CTRL | Qt::SHIFT | Qt::Key_Up},
    {QsciCommand::LineDown, Qt::Key_Down, Qt::CTRL | Qt::Key_Down},
    {QsciCommand::LineDownExtend, Qt::SHIFT | Qt::Key_Down, Qt::CTRL | Qt::SHIFT | Qt::Key_Down},
    {QsciCommand::CharLeft, Qt::Key_Left},
    {QsciCommand::CharLeftExtend, Qt::SHIFT | Qt::Key_Left},
    {QsciCommand::CharRight, Qt::Key_Right},
    {QsciCommand::CharRightExtend, Qt::SHIFT | Qt::Key_Right},
    {QsciCommand::WordLeft, Qt::CTRL | Qt::Key_Left},
    {QsciCommand::WordLeftExtend, Qt::CTRL | Qt::SHIFT | Qt::Key_Left},
    {QsciCommand::WordRight, Qt::CTRL | Qt::Key_Right},
    {QsciCommand::WordRightExtend, Qt::CTRL | Qt::SHIFT | Qt::Key_Right},
    {QsciCommand::Home, Qt::Key_Home},
    {QsciCommand::HomeExtend, Qt::SHIFT | Qt::Key_Home},
    {QsciCommand::LineEnd, Qt::Key_End},
    {QsciCommand::LineEndExtend, Qt::SHIFT | Qt::Key_End},
    {QsciCommand::DocumentStart, Qt::CTRL | Qt::Key_Home},
    {QsciCommand::DocumentStartExtend, Qt::CTRL | Qt::SHIFT | Qt::Key_Home},
    {QsciCommand::DocumentEnd, Qt::CTRL | Qt::Key_End},
    {QsciCommand::DocumentEndExtend, Qt::CTRL | Qt::SHIFT | Qt::Key_End},
    {QsciCommand::PageUp, Qt::Key_PageUp},
    {QsciCommand::PageUpExtend, Qt::SHIFT | Qt::Key_PageUp},
    {QsciCommand::PageDown, Qt::Key_PageDown},
    {QsciCommand::PageDownExtend, Qt::SHIFT | Qt::Key_PageDown},
    {QsciCommand::SelectAll, Qt::CTRL | Qt::Key_A},
    {QsciCommand::SelectionCopy, Qt::CTRL | Qt::Key_C, Qt::CTRL | Qt::Key_Insert},
    {QsciCommand::SelectionCut, Qt::CTRL | Qt::Key_X, Qt::SHIFT | Qt::Key_Delete},
    {QsciCommand::Paste, Qt::CTRL | Qt::Key_V, Qt::SHIFT | Qt::Key_Insert},
    {QsciCommand::Undo, Qt::CTRL | Qt::Key_Z},
    {QsciCommand::Redo, Qt::CTRL | Qt::Key_Y},
    {QsciCommand::Delete, Qt::Key_Delete},
    {QsciCommand::DeleteBack, Qt::Key_Backspace, Qt::SHIFT | Qt::Key_Backspace},
    {QsciCommand::DeleteWordLeft, Qt::CTRL | Qt::Key_Backspace},
    {QsciCommand::DeleteWordRight, Qt::CTRL | Qt::Key_Delete},
    {QsciCommand::Newline, Qt::Key_Return, Qt::SHIFT | Qt::Key_Return},
};

// Whether a screen reader listens, as the platform last told.
bool screenReaderListens = false;

// QScintilla's accessible counts the characters from the start of the text to the caret at every
// repaint. While no screen reader listens, the box gets a plain one that costs nothing.
QAccessibleInterface* quietAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("PlainTextBox") || screenReaderListens)
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::EditableText);
}

constexpr std::size_t typingRoom = 64 * 1024;

} // namespace

PlainTextBox::PlainTextBox(QWidget* parent) : QsciScintilla(parent) {
    useNewDocument(0);
    SendScintilla(SCI_SETPASTECONVERTENDINGS, 1);
    setWrapMode(WrapNone);
    setAutoIndent(false);
    setBraceMatching(NoBraceMatch);
    setFolding(NoFoldStyle);
    setAutoCompletionSource(AcsNone);
    setCallTipsStyle(CallTipsNone);
    setIndentationGuides(false);
    setCaretLineVisible(false);
    for (int margin = 0; margin < 5; ++margin)
        setMarginWidth(margin, 0);
    SendScintilla(SCI_SETMARGINLEFT, 0, 2L);
    // Both scroll bars always, as a plain text box has them; the width follows the longest line.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
    setPaperColor(paper_);
    setTextColor(text_);
    setCaretColor(caret_);
    setSelectionBackgroundColor(selectionBackground_);
    setSelectionForegroundColor(selectionForeground_);
    usePlainEditKeys();
    useOneStreamSelection();
    // Once, for all the boxes.
    static const bool quietAccessibleInstalled = [] {
        screenReaderListens = QAccessible::isActive();
        QAccessible::installFactory(quietAccessible);
        return true;
    }();
    Q_UNUSED(quietAccessibleInstalled);
    QAccessible::installActivationObserver(this);
    useChangeNotices();
}

PlainTextBox::~PlainTextBox() {
    QAccessible::removeActivationObserver(this);
}

void PlainTextBox::usePlainEditKeys() {
    // Through QScintilla's command set, which also decides which keys the box claims before the
    // window's shortcuts see them.
    QsciCommandSet* commands = standardCommands();
    commands->clearKeys();
    commands->clearAlternateKeys();
    // The control keys QScintilla keeps to itself outside the command set.
    SendScintilla(SCI_CLEARALLCMDKEYS);
    for (const KeyBinding& binding : plainEditKeys) {
        QsciCommand* command = commands->find(binding.command);
        command->setKey(binding.key.toCombined());
        if (binding.alternateKey.key() != Qt::Key_unknown)
            command->setAlternateKey(binding.alternateKey.toCombined());
    }
}

// A plain edit selects running text only. A block or several selections would have cut, paste
// and typing work on pieces of links: the clipboard gets the text from the block's first corner
// to its last, and typing changes one line of it.
void PlainTextBox::useOneStreamSelection() {
    SendScintilla(SCI_SETMULTIPLESELECTION, 0UL);
    SendScintilla(SCI_SETADDITIONALSELECTIONTYPING, 0UL);
    SendScintilla(SCI_SETMOUSESELECTIONRECTANGULARSWITCH, 0UL);
    SendScintilla(SCI_SETRECTANGULARSELECTIONMODIFIER, static_cast<unsigned long>(SCMOD_SUPER));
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
    // QScintilla itself listens to the raw notice; another receiver wants it too.
    wanted = wanted || receivers(SIGNAL(SCN_MODIFIED(int, int, const char*, int, int, int, int, int,
                                                     int, int))) > 1;
    SendScintilla(SCI_SETMODEVENTMASK,
                  wanted ? static_cast<unsigned long>(SC_MODEVENTMASKALL) : 0UL);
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

// A document without style storage: Scintilla would keep a style byte beside every byte of text,
// which a box of one style never reads. QScintilla's own record of its document is not told;
// this box never hands its document to another.
void PlainTextBox::useNewDocument(std::size_t capacity) {
    useDocument(reinterpret_cast<void*>(
        SendScintilla(SCI_CREATEDOCUMENT, static_cast<unsigned long>(capacity),
                      static_cast<long>(SC_DOCUMENTOPTION_STYLES_NONE))));
}

void PlainTextBox::useDocument(void* document) {
    SendScintilla(SCI_SETDOCPOINTER, 0UL, document);
    // The box holds the document now; give up the reference its creation returned.
    SendScintilla(SCI_RELEASEDOCUMENT, 0UL, document);
    // These belong to the document, and a new one starts with Scintilla's defaults.
    setUtf8(true);
    setEolMode(EolWindows);
}

// Scintilla's interface of a document being loaded (ILoader.h, not among QScintilla's headers).
// Its three calls are the same in every Scintilla that has it; the name is the one QScintilla's
// Scintilla gives it, so the type the loader is called through is the type it has.
class ILoader {
  public:
    virtual int Release() = 0;
    virtual int AddData(const char* data, std::ptrdiff_t length) = 0;
    virtual void* ConvertToDocument() = 0;

  protected:
    ~ILoader() = default;
};

// The box never takes more than its capacity, whatever size the file claims (a sparse file
// may claim gigabytes).
PlainTextBox::NewText::NewText(std::size_t expectedBytes)
    : expected_(std::min(expectedBytes, batching::kTextCapacity)) {}

PlainTextBox::NewText::~NewText() {
    if (loader_ != nullptr)
        loader_->Release();
}

// Made with the first piece: a file refused before any text is read costs no room.
ILoader& PlainTextBox::NewText::loader() {
    if (used_)
        throw std::logic_error("a new text used twice");
    if (loader_ == nullptr) {
        maker_ = std::make_unique<QsciScintillaBase>();
        // Room for the whole text at once, rather than a buffer grown in steps, each a copy, and
        // for what the user then types: Scintilla copies its whole buffer into a larger one when
        // the room runs out, which the first key after a load would pay for. A loader collects
        // no undo.
        loader_ = reinterpret_cast<ILoader*>(maker_->SendScintilla(
            SCI_CREATELOADER, static_cast<unsigned long>(expected_ + typingRoom),
            static_cast<long>(SC_DOCUMENTOPTION_STYLES_NONE)));
        if (loader_ == nullptr)
            throw std::bad_alloc();
    }
    return *loader_;
}

void PlainTextBox::NewText::append(std::string_view piece) {
    const int status = loader().AddData(piece.data(), static_cast<std::ptrdiff_t>(piece.size()));
    if (status == SC_STATUS_BADALLOC)
        throw std::bad_alloc();
    if (status != SC_STATUS_OK)
        throw std::runtime_error("the text box could not take the text");
}

void PlainTextBox::useNewText(NewText& text) {
    const bool readOnly = isReadOnly();
    void* document = text.loader().ConvertToDocument();
    text.loader_ = nullptr;
    text.used_ = true;
    useDocument(document);
    settleNewText(readOnly);
}

// What a box's new text starts with: no undo history, notices as wanted, the box's read-only
// state, the view at the top.
void PlainTextBox::settleNewText(bool readOnly) {
    useChangeNotices();
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1);
    setReadOnly(readOnly);
    // The width of the scroll range follows the longest line of this text, not of the last one.
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    SendScintilla(SCI_GOTOPOS, 0);
}

std::string_view PlainTextBox::utf8View() const {
    const auto length = static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH));
    if (length == 0)
        return {};
    const auto* characters =
        static_cast<const char*>(SendScintillaPtrResult(SCI_GETCHARACTERPOINTER));
    return {characters, length};
}

void PlainTextBox::setUtf8Text(const std::string& text) {
    const bool readOnly = isReadOnly();
    // Room for the whole text at once, rather than a buffer grown in steps, each a copy, and for
    // what the user then types: Scintilla copies its whole buffer into a larger one when the room
    // runs out, which the first key after a load would pay for.
    useNewDocument(text.size() + typingRoom);
    // Undo would keep a second copy of a list that may be hundreds of megabytes.
    SendScintilla(SCI_SETUNDOCOLLECTION, 0);
    // Insertion notices would have QScintilla copy the whole text into a UTF-16 string for
    // accessibility: twice the text's size and a second of work for a large list.
    SendScintilla(SCI_SETMODEVENTMASK, 0UL);
    if (!text.empty())
        SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(text.size()), text.c_str());
    settleNewText(readOnly);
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
    const QsciCommand* command = standardCommands()->boundTo(event->key() | modifiers.toInt());
    // A key with Ctrl, Alt or Meta either has a command of the plain edit or does nothing; left to
    // QScintilla, its text would be typed (Ctrl with plus types "+").
    if (!command && (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        event->ignore();
        return;
    }
    // The clipboard keys go through the box's own copy, cut and paste.
    switch (command ? command->command() : QsciCommand::Command{}) {
    case QsciCommand::SelectionCopy:
        copy();
        return;
    case QsciCommand::SelectionCut:
        cut();
        return;
    case QsciCommand::Paste:
        paste();
        return;
    default:
        QsciScintilla::keyPressEvent(event);
        keepOneStreamSelection();
    }
}

void PlainTextBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        pasteSelectionAt(event->position().toPoint());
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

// Scintilla hands clipboard text around as C strings, which end at the first NUL: a list with a
// NUL in one line would lose every line after it on the way through the clipboard.
// The same holds for the primary selection: both go through here.
std::string_view PlainTextBox::selectedView() const {
    const auto start = static_cast<std::size_t>(SendScintilla(SCI_GETSELECTIONSTART));
    const auto end = static_cast<std::size_t>(SendScintilla(SCI_GETSELECTIONEND));
    return utf8View().substr(start, end - start);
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
}

void PlainTextBox::paste() {
    insertText(QGuiApplication::clipboard()->mimeData());
}

// In place of the selection, as one step of undo.
void PlainTextBox::insertText(const QMimeData* data) {
    if (isReadOnly() || !data || !data->hasText())
        return;
    SendScintilla(SCI_BEGINUNDOACTION);
    SendScintilla(SCI_REPLACESEL, "");
    addText(data->text());
    SendScintilla(SCI_ENDUNDOACTION);
    SendScintilla(SCI_SCROLLCARET);
}

// At the caret, a piece at a time, so that a long list pasted or dropped is held whole only by
// the clipboard, the box and the box's undo. Returns the bytes added.
std::size_t PlainTextBox::addText(const QString& text) {
    const std::u16string_view units(reinterpret_cast<const char16_t*>(text.utf16()),
                                    static_cast<std::size_t>(text.size()));
    const std::size_t size = batching::pastedTextSize(units);
    const auto length = static_cast<std::size_t>(SendScintilla(SCI_GETLENGTH));
    if (const std::size_t room = batching::roomBeforePaste(length, size, typingRoom); room != 0)
        SendScintilla(SCI_ALLOCATE, static_cast<unsigned long>(room));
    batching::pastePieces(units, [this](std::string_view piece) {
        SendScintilla(SCI_ADDTEXT, static_cast<unsigned long>(piece.size()), piece.data());
    });
    return size;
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
    // The edit's own menu: each item only where it would do something. Unlike QScintilla's, a
    // right click leaves the selection as it was.
    const bool writable = !isReadOnly();
    const bool selection = hasSelectedText();
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    const long length = SendScintilla(SCI_GETLENGTH);
    const bool allSelected =
        SendScintilla(SCI_GETSELECTIONSTART) == 0 && SendScintilla(SCI_GETSELECTIONEND) == length;

    QMenu menu(this);
    menu.addAction(QStringLiteral("撤销"), this, &QsciScintilla::undo)
        ->setEnabled(writable && isUndoAvailable());
    menu.addSeparator();
    menu.addAction(QStringLiteral("剪切"), this, &QsciScintilla::cut)
        ->setEnabled(writable && selection);
    menu.addAction(QStringLiteral("复制"), this, &QsciScintilla::copy)->setEnabled(selection);
    menu.addAction(QStringLiteral("粘贴"), this, &QsciScintilla::paste)
        ->setEnabled(writable && clipboard && clipboard->hasText());
    menu.addAction(QStringLiteral("删除"), this, &QsciScintilla::removeSelectedText)
        ->setEnabled(writable && selection);
    menu.addSeparator();
    menu.addAction(QStringLiteral("全选"), this, [this] { selectAll(); })->setEnabled(!allSelected);
    menu.exec(event->globalPos());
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
