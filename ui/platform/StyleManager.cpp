// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "StyleManager.h"

#include <QApplication>
#include <QFile>
#include <QStyleFactory>

#include "MessageBoxes.h"
#include "form/FormText.h"

bool TStyleManager::TrySetStyle(const QString& name, bool showErrorDialog, const QString& folder) {
    QString fileName = name;
    fileName.remove(u' ');
    QFile file(folder + u'/' + fileName + QStringLiteral(".qss"));
    if (!file.open(QIODevice::ReadOnly)) {
        if (showErrorDialog)
            ShowErrorBox(QString::fromStdString(form::styleNotFoundMessage(name.toStdString())));
        return false;
    }
    // Fusion draws every widget from the style sheet alike on any desktop.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    qApp->setStyleSheet(QString::fromUtf8(file.readAll()));
    return true;
}
