// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <string>

class QMimeData;
class QWidget;

// Takes a local file dropped on any watched widget and hands its path on; every other drop
// (text dragged into a box) goes on to the widget as usual.
class FileDrops : public QObject {
    Q_OBJECT
  public:
    explicit FileDrops(QObject* parent = nullptr) : QObject(parent) {}

    // A scroll area gets its drops through its viewport, so both are watched.
    void watch(QWidget* widget);

  signals:
    // The path as the file system has it: bytes, which a QString cannot hold when they are not
    // UTF-8 (names unpacked from Windows archives are often GBK).
    void fileDropped(const std::string& path);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The first local file among dropped data, or an empty string.
std::string droppedLocalFile(const QMimeData* data);
