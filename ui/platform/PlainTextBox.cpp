// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlainTextBox.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "batching/LineRule.h"

PlainTextBox::PlainTextBox(QWidget* parent) : QsciScintilla(parent) {
    setUtf8(true);
    setEolMode(EolWindows);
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
    // Undo would keep a second copy of a list that may be hundreds of megabytes.
    SendScintilla(SCI_SETUNDOCOLLECTION, 0);
    SendScintilla(SCI_CLEARALL);
    // Room for the whole text at once, rather than a buffer grown in steps, each a copy.
    SendScintilla(SCI_ALLOCATE, static_cast<unsigned long>(text.size() + 1));
    // Insertion notices would have QScintilla copy the whole text into a UTF-16 string for
    // accessibility: twice the text's size and a second of work for a large list.
    const long eventMask = SendScintilla(SCI_GETMODEVENTMASK);
    SendScintilla(SCI_SETMODEVENTMASK, 0UL);
    if (!text.empty())
        SendScintilla(SCI_APPENDTEXT, static_cast<unsigned long>(text.size()), text.c_str());
    SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(eventMask));
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETUNDOCOLLECTION, 1);
    SendScintilla(SCI_GOTOPOS, 0);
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

QString droppedLocalFile(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

void PlainTextBox::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedLocalFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        QsciScintilla::dragEnterEvent(event);
}

void PlainTextBox::dragMoveEvent(QDragMoveEvent* event) {
    if (!droppedLocalFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        QsciScintilla::dragMoveEvent(event);
}

void PlainTextBox::dropEvent(QDropEvent* event) {
    const QString path = droppedLocalFile(event->mimeData());
    if (path.isEmpty()) {
        QsciScintilla::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    emit fileDropped(path);
}
