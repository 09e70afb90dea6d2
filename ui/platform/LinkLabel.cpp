// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkLabel.h"

#include <QMouseEvent>

// Emits clicked when the left button is released inside the label; letting go outside it emits
// nothing.
void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
