// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "LinkLabel.h"

// A link label for a text that can be longer than its room, such as a folder's path: shortened
// in the middle to the part of the label the window shows, so that both the start and the last
// folder stay in view, and whole in its tooltip. It shows the pointing hand of a link.
class ElidedLinkLabel : public LinkLabel {
    Q_OBJECT
  public:
    explicit ElidedLinkLabel(QWidget* parent = nullptr);

    // The text, in UTF-8.
    void setFullText(std::string_view text);
    QString fullText() const { return QString::fromStdString(full_); }

    // The width the text is fitted to: the label's, less what the window clips of it.
    int shownWidth() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void fit();

    std::string full_;
};
