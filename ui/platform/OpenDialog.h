// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

// The open-file dialog: no filter, no title of its own, and the named file need not exist.
class TOpenDialog : public QObject {
    Q_OBJECT
  public:
    // Returns the chosen file, or nothing when the user cancelled. Tests put their own in place.
    using Runner = std::function<std::optional<QString>(QWidget* parent, const QString& fileName)>;
    static Runner setRunner(Runner runner);

    explicit TOpenDialog(QWidget* parent);

    bool Execute();
    QString FileName;

  private:
    QWidget* parentWidget_;
};
