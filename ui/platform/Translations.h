// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

// Qt's own texts (OK buttons, the file dialog) in Chinese, as the rest of the window. False
// when Qt's translations are not installed; the texts then stay English.
bool installQtTranslations(QCoreApplication& application);
