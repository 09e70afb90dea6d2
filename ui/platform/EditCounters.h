// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <string>

#include "form/EditCounters.h"

// The counters' edits are QLineEdits; their text as UTF-8.
inline std::string editText(const QLineEdit* edit) {
    return edit->text().toStdString();
}
inline void setEditText(QLineEdit* edit, const std::string& text) {
    edit->setText(QString::fromStdString(text));
}

using EditCounters = form::EditCounters<QLineEdit*>;
