// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Styles are style sheets embedded as resources, found by name ("Ruby Graphite" is
// RubyGraphite.qss).
class TStyleManager {
  public:
    // On failure the default look stays, and with showErrorDialog the user is told
    // "Style '<name>' not found".
    static bool TrySetStyle(const QString& name, bool showErrorDialog = true,
                            const QString& folder = QStringLiteral(":/styles"));
};
