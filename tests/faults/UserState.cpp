// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "UserState.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <sys/stat.h>

// Takes snapshots of the window and its list folder, and drives known runs whose results can be
// checked byte by byte. The two run helpers share a pattern: write a numbered source, import it,
// click the generate button, then compare the message box and the list files with what the
// numbering predicts. They report the first mismatch as text and an empty string for success. Both
// leave their source and list files in the folder, so a snapshot that is to be compared later has
// to be taken with that in mind.
UserState captureUserState(WindowFixture& fixture, const QString& folder) {
    TForm1& form = fixture.form();
    UserState state{
        fixture.memo1Text(), form.Edit1->text(), form.Edit2->text(), form.StatusPanel0->text(), {}};
    for (const QString& name : filesIn(folder)) {
        const QFileInfo entry(QDir(folder).filePath(name));
        struct stat status {};
        // stat follows symbolic links, so a link to a plain file is regular and a dangling link
        // ends up as "<special>".
        const bool regular =
            ::stat(QFile::encodeName(entry.filePath()).constData(), &status) == 0 &&
            S_ISREG(status.st_mode);
        // The order of these branches matters: folders and special entries are sorted out before
        // anything is opened, and the size is checked before the bytes are read. A file of exactly
        // 64 MiB is still read in full.
        if (entry.isDir())
            state.entries.insert(name, QByteArray("<folder>"));
        else if (!regular) // a named pipe: opening it to compare would wait for a writer
            state.entries.insert(name, QByteArray("<special>"));
        else if (entry.size() > kLargestComparedFile)
            state.entries.insert(name, "<" + QByteArray::number(entry.size()) + " bytes>");
        else
            state.entries.insert(name, readFileBytes(entry.filePath()));
    }
    return state;
}

QString makePriorRun(WindowFixture& fixture, const QString& folder) {
    const QString source = QDir(folder).filePath(QStringLiteral("earlier.txt"));
    writeFileBytes(source, QByteArray::fromStdString(numberedLines(kPriorLines, kPriorPrefix)));
    fixture.importFile(source);
    fixture.click(fixture.form().Button3);
    // Expects exactly one box so far, so the fixture must be fresh, with no run or message before
    // this one.
    if (fixture.boxes().size() != 1 ||
        fixture.boxes().constLast().text != QStringLiteral("生成完毕"))
        return QStringLiteral("the run before the fault did not complete");
    if (readFileBytes(QDir(folder).filePath("0.downlist")) !=
            numberedListFile(0, 999, kPriorPrefix) ||
        readFileBytes(QDir(folder).filePath("1.downlist")) !=
            numberedListFile(999, 501, kPriorPrefix))
        return QStringLiteral("the run before the fault wrote wrong list files");
    // The counters name the last file written and the index of its first line, not the next free
    // number.
    if (fixture.form().Edit1->text() != QStringLiteral("1") ||
        fixture.form().Edit2->text() != QStringLiteral("999"))
        return QStringLiteral("the run before the fault left the counters at %1 and %2")
            .arg(fixture.form().Edit1->text(), fixture.form().Edit2->text());
    return {};
}

QString followingRunProblem(WindowFixture& fixture, const QString& folder, qint64 firstNumber) {
    static const std::string kPrefix = "http://example.com/after/";
    const QString source = QDir(folder).filePath(QStringLiteral("after.txt"));
    writeFileBytes(source, QByteArray::fromStdString(numberedLines(1200, kPrefix)));
    // Earlier runs have left boxes of their own, so success is measured as one more than this
    // count.
    const qsizetype boxes = fixture.boxes().size();
    fixture.importFile(source);
    // Checked before the click, so a failed import is reported as such and not as a failed run.
    if (fixture.form().StatusPanel0->text() != QStringLiteral("共1200条"))
        return QStringLiteral("the next import left the panel at ") +
               fixture.form().StatusPanel0->text();
    fixture.click(fixture.form().Button3);
    if (fixture.boxes().size() != boxes + 1 ||
        fixture.boxes().constLast().text != QStringLiteral("生成完毕"))
        return QStringLiteral("the next run did not complete");
    const QString first = QDir(folder).filePath(QStringLiteral("%1.downlist").arg(firstNumber));
    const QString second =
        QDir(folder).filePath(QStringLiteral("%1.downlist").arg(firstNumber + 1));
    // The 1,200 lines split into 999 and 201. The prefix differs from that of the earlier run, so
    // leftover files with old links cannot pass for new ones.
    if (readFileBytes(first) != numberedListFile(0, 999, kPrefix) ||
        readFileBytes(second) != numberedListFile(999, 201, kPrefix))
        return QStringLiteral("the next run wrote wrong list files");
    return {};
}

// Compares two folder snapshots by name and content. The maps are sorted by key, so the names in
// each group come out in a stable order.
QString entryChanges(const QMap<QString, QByteArray>& expected,
                     const QMap<QString, QByteArray>& actual) {
    QStringList added, missing, changed;
    for (auto entry = actual.cbegin(); entry != actual.cend(); ++entry) {
        // Presence is tested first because value() returns an empty array for an absent key, which
        // would make a new empty file look unchanged.
        if (!expected.contains(entry.key()))
            added.append(entry.key());
        else if (expected.value(entry.key()) != entry.value())
            changed.append(entry.key());
    }
    // The loop above walks the actual entries, so names that are gone can only be found from the
    // expected side.
    for (auto entry = expected.cbegin(); entry != expected.cend(); ++entry)
        if (!actual.contains(entry.key()))
            missing.append(entry.key());
    QStringList changes;
    if (!added.isEmpty())
        changes.append(QStringLiteral("added ") + added.join(QStringLiteral(", ")));
    if (!missing.isEmpty())
        changes.append(QStringLiteral("missing ") + missing.join(QStringLiteral(", ")));
    if (!changed.isEmpty())
        changes.append(QStringLiteral("changed ") + changed.join(QStringLiteral(", ")));
    return changes.join(QStringLiteral("; "));
}
