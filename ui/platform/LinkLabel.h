// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

// A label that acts as a link: a click opens it, and so do Enter and Space when it has the
// keyboard focus, which it shows with a dotted frame around its text.
class LinkLabel : public QLabel {
    Q_OBJECT
  public:
    using QLabel::QLabel;

    // Opens the link as a click would (for the keys and a screen reader's press).
    void activate() { emit clicked(); }

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
