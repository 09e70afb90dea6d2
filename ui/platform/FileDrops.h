// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <string>
#include <vector>

class QMimeData;
class QWidget;

// Takes local files dropped on any watched widget and hands their paths on, all of them in the
// order given; every other drop (text dragged into a box) goes on to the widget as usual.
class FileDrops : public QObject {
    Q_OBJECT
  public:
    explicit FileDrops(QObject* parent = nullptr) : QObject(parent) {}

    // A scroll area gets its drops through its viewport, so both are watched.
    void watch(QWidget* widget);

  signals:
    // The paths as the file system has them: bytes, which a QString cannot hold when they are
    // not UTF-8 (names unpacked from Windows archives are often GBK).
    void filesDropped(const std::vector<std::string>& paths);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The local files among dropped data, in their order; none where it holds no local file.
std::vector<std::string> droppedLocalFiles(const QMimeData* data);
