// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The caption of every message box. Kept apart from Qt's application display name, which Qt
// would append to the main window's caption.
QString applicationTitle();
void setApplicationTitle(const QString& title);
