// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ApplicationTitle.h"

namespace {
QString& title() {
    // Constructed on the first call and kept until exit, so a caption read before any
    // setApplicationTitle is "Pelloran", not empty.
    static QString value = QStringLiteral("Pelloran");
    return value;
}
} // namespace

QString applicationTitle() {
    return title();
}
void setApplicationTitle(const QString& value) {
    title() = value;
}
