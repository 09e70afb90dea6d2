// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

// Emits clicked when the left button is released inside the label; letting go outside it emits
// nothing.
void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (plain) {
            // A key held down opens the link once.
            if (!event->isAutoRepeat())
                emit clicked();
            event->accept();
            return;
        }
        break;
    default:
        break;
    }
    QLabel::keyPressEvent(event);
}

// The focus mark of a link on Windows: a dotted frame around the text, in the text's colour,
// inside the label.
void LinkLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    const QRect text = style()->itemTextRect(fontMetrics(), contentsRect(), alignment(),
                                             isEnabled(), this->text());
    const QRect frame = text.adjusted(-1, -1, 1, 1).intersected(rect());
    QPainter painter(this);
    painter.setPen(QPen(palette().color(foregroundRole()), 1, Qt::DotLine));
    // A one-pixel pen covers one pixel more than the rectangle it is given, right and down.
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
}
