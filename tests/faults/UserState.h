// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <string>

#include "WindowFixture.h"

// What the user has in the window and in the folder of the lists: everything a fault must leave
// as it was.
struct UserState {
    std::string memo1;
    QString listNumber;
    QString resumeIndex;
    QString panel;
    // Every entry of the folder, hidden ones too, with its bytes; a folder as "<folder>", a
    // file too large to hold as "<size bytes>".
    QMap<QString, QByteArray> entries;
};

inline constexpr qint64 kLargestComparedFile = qint64{64} << 20;

UserState captureUserState(WindowFixture& fixture, const QString& folder);

// The lines of the run before the fault: 1,500 links, so the counters stand at 1 and 999.
inline constexpr int kPriorLines = 1500;
inline const std::string kPriorPrefix = "http://example.com/earlier/";

// The window as a user leaves it after one run: a list imported from `folder` and generated
// there (0.downlist and 1.downlist). Returns what went wrong, or an empty string.
QString makePriorRun(WindowFixture& fixture, const QString& folder);

// Whether the window still works: a fresh 1,200-line list imported from `folder` and generated
// must land in list files `firstNumber` and the next. Returns what went wrong, or an empty
// string.
QString followingRunProblem(WindowFixture& fixture, const QString& folder, qint64 firstNumber);

// How the entries of a folder differ from those expected ("added .2.downlist.41.0.tmp; changed
// 1.downlist"), or an empty string when they are the same.
QString entryChanges(const QMap<QString, QByteArray>& expected,
                     const QMap<QString, QByteArray>& actual);
