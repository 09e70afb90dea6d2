// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ElidedLinkLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <algorithm>

#include "form/FormText.h"

ElidedLinkLabel::ElidedLinkLabel(QWidget* parent) : LinkLabel(parent) {
    // A path is shown as it is: a "<" in a folder's name must not start rich text.
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
}

void ElidedLinkLabel::setFullText(std::string_view text) {
    full_ = std::string(text);
    setToolTip(fullText());
    fit();
}

int ElidedLinkLabel::shownWidth() const {
    QRect shown = contentsRect();
    if (const QWidget* parent = parentWidget())
        shown &= QRect(mapFromParent(QPoint(0, 0)), parent->size());
    return std::max(0, shown.width() - std::max(0, indent()));
}

void ElidedLinkLabel::fit() {
    const QFontMetrics metrics = fontMetrics();
    const std::string shown = form::elideMiddle(full_, shownWidth(), [&](std::string_view piece) {
        return metrics.horizontalAdvance(
            QString::fromUtf8(piece.data(), static_cast<qsizetype>(piece.size())));
    });
    setText(QString::fromStdString(shown));
}

void ElidedLinkLabel::resizeEvent(QResizeEvent* event) {
    LinkLabel::resizeEvent(event);
    fit();
}

void ElidedLinkLabel::moveEvent(QMoveEvent* event) {
    LinkLabel::moveEvent(event);
    fit();
}

void ElidedLinkLabel::changeEvent(QEvent* event) {
    LinkLabel::changeEvent(event);
    // The style sheet gives the status bar its font after the label is made.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fit();
}
