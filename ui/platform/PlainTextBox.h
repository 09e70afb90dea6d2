// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qsci/qsciscintilla.h>

#include <QAccessible>
#include <QColor>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "textbox/Messages.h"
#include "textbox/NewText.h"
#include "textbox/TextBox.h"
#include "textbox/WholeTextSteps.h"

class QsciScintillaBase;

// A QScintilla box set up as the plain multi-line edit of Windows: its keys only (no code-editor
// commands, no overtype, no zoom), Tab moving the focus, the edit's right-click menu, CR LF line
// ends, no wrapping. It keeps its text as UTF-8, which the list-making works on directly, and a
// key press costs the same at the end of a very long list as in an empty box.
class QMimeData;

class PlainTextBox : public QsciScintilla, private QAccessible::ActivationObserver {
    Q_OBJECT
    // Set by the style sheet: QScintilla paints its text area itself.
    Q_PROPERTY(QColor paperColor READ paperColor WRITE setPaperColor)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(QColor caretColor READ caretColor WRITE setCaretColor)
    Q_PROPERTY(QColor selectionBackgroundColor READ selectionBackgroundColor WRITE
                   setSelectionBackgroundColor)
    Q_PROPERTY(QColor selectionForegroundColor READ selectionForegroundColor WRITE
                   setSelectionForegroundColor)

  public:
    explicit PlainTextBox(QWidget* parent = nullptr);
    ~PlainTextBox() override;

    // The whole text, read in place, and the loads of a whole new one, which leave the box as it
    // was when they fail (textbox::textView, textbox::setText, textbox::NewText).
    std::string_view utf8View() const;
    void setUtf8Text(std::string_view text);

    // The box a new text's loader is asked of, never shown.
    class HiddenBox {
      public:
        HiddenBox();
        ~HiddenBox();
        std::intptr_t send(unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

      private:
        std::unique_ptr<QsciScintillaBase> box_;
    };
    using NewText = textbox::NewTextFrom<HiddenBox>;
    void useNewText(NewText& text);
    // Lines by the line rule: a final break opens no further line.
    std::size_t lineCount() const;

    QColor paperColor() const { return paper_; }
    void setPaperColor(const QColor& color);
    QColor textColor() const { return text_; }
    void setTextColor(const QColor& color);
    QColor caretColor() const { return caret_; }
    void setCaretColor(const QColor& color);
    QColor selectionBackgroundColor() const { return selectionBackground_; }
    void setSelectionBackgroundColor(const QColor& color);
    QColor selectionForegroundColor() const { return selectionForeground_; }
    void setSelectionForegroundColor(const QColor& color);

    void setFont(const QFont& font);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // The clipboard's text moves by its length: QScintilla's own ends it at a NUL.
    void copy() override;
    void cut() override;
    void paste() override;

    // Where a middle click's text comes from: the desktop's primary selection, or none where it
    // has none. Tests put their own in place; an empty one restores the desktop's. Returns the
    // one it replaced.
    using SelectionSource = std::function<const QMimeData*()>;
    static SelectionSource setSelectionSource(SelectionSource source);

    // The right-click menu's items, as it would show them now, and what choosing one does.
    std::vector<textbox::MenuItem> menuItems() const;
    void runMenuCommand(textbox::MenuCommand command);
    // Memo1's menu has the commands on the list too: choosing one hands it to the window.
    using ListCommands = std::function<void(form::ListCommand)>;
    void setListCommands(ListCommands handler) { listCommands_ = std::move(handler); }
    // The whole text replaced as one step of undo (textbox::WholeTextSteps).
    void replaceAsOneStep(std::string_view text);

    // Undo and redo, with the whole-text steps' texts put back once Scintilla has stepped.
    void undo() override;
    void redo() override;

  protected:
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    QMimeData* toMimeData(const QByteArray& text, bool rectangular) const override;
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;

  private:
    void accessibilityActiveChanged(bool active) override;
    // The box's messages, for the shared layer.
    textbox::Send send() const;
    void useChangeNotices();
    void usePlainEditKeys();
    void keepOneStreamSelection();
    std::string_view selectedView() const;
    void insertText(const QMimeData* data);
    void pasteSelectionAt(QPoint point);
    // After a message that may have undone, redone or edited: see WholeTextSteps::settle.
    void settleWholeTextSteps();

    ListCommands listCommands_;
    textbox::WholeTextSteps wholeTextSteps_;
    QColor paper_{Qt::white};
    QColor text_{Qt::black};
    QColor caret_{Qt::black};
    QColor selectionBackground_{Qt::darkBlue};
    QColor selectionForeground_{Qt::white};
};
