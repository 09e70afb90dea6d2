// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ReliabilityRecord.h"
#include "UserState.h"
#include "WindowFixture.h"
#include "platform/PlainTextBox.h"

namespace {

// Pushes one list of ten million empty lines through the window and measures what arrives at each
// end. A first small run sets the counters, then the big source is imported and generated while a
// memory gauge is running. Outcomes are gathered as keep() results in one ReliabilityRow, so a
// lost item is noted and the later items are still checked, and the verdict falls at the end. The
// order matters: the panel and counters are read between import and generation, and the folder is
// counted before the closing run adds files to it.
QString listFile(qint64 number) {
    return QStringLiteral("%1.downlist").arg(number);
}

// Builds the expected bytes of a list file of empty lines. The source has bare LF, but list files
// end their lines in CRLF, so 999 lines make 1,998 bytes.
QByteArray emptyLines(int count) {
    QByteArray lines;
    for (int i = 0; i < count; ++i)
        lines += "\r\n";
    return lines;
}

} // namespace

// Inputs at the sizes a user can reach, imported and generated through the window. Each starts
// after a run, so the new list's files begin at 2.downlist.
class LargeInputTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { startReliabilityRecord(); }

    void tenMillionEmptyLines() {
        constexpr int kLines = 10'000'000;
        // 10,000,000 = 10,010 x 999 + 10.
        constexpr int kFiles = 10'011;
        // Files 0 and 1 belong to the earlier run, so the last number is 2 + 10,011 - 1 = 10,012.
        constexpr int kFirst = 2;
        constexpr int kLast = kFirst + kFiles - 1;
        WindowFixture fixture;
        TForm1& form = fixture.form();
        const QString folder = fixture.workDir() + QStringLiteral("/lists");
        QVERIFY(QDir().mkpath(folder));
        const QString problem = makePriorRun(fixture, folder);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        const QString source = folder + QStringLiteral("/empty-lines.txt");
        writeFileBytes(source, QByteArray(kLines, '\n'));

        // Built before the import, so that a QCOMPARE below that fails and returns still leaves a
        // row through the destructor.
        ReliabilityRow row(ReliabilityRow::Kind::Input,
                           QStringLiteral("10,000,000 empty lines (LF only, 10 MB) imported and "
                                          "generated"));
        // Starts after the source has been written, so the test's own 10 MB buffer falls outside
        // the measured work.
        PeakMemory memory;
        fixture.importFile(source);
        const QString panel = form.StatusPanel0->text();
        const QString countersAfterImport = form.Edit1->text() + u'/' + form.Edit2->text();
        fixture.click(form.Button3);
        const double growth = memory.growthMb();
        // With 20,000,000 bytes of CRLF text and 10,000,000 lines the bound is 380,000,000 /
        // 1,048,576 + 100, about 462.4 MB.
        row.setPeakGrowthMb(growth, memoryBoundMb(2.0 * kLines, kLines));

        // One box from the earlier run and one from this run.
        QCOMPARE(fixture.boxes().size(), 2);
        QCOMPARE(fixture.boxes().constLast().text, QStringLiteral("生成完毕"));
        QCOMPARE(panel, QStringLiteral("共10000000条"));
        // The import alone moves the list number on to 2 and puts the resume index back to 0.
        QCOMPARE(countersAfterImport, QStringLiteral("2/0"));
        const std::string_view memo = form.Memo1->utf8View();
        // The size is compared first, which also keeps at + 1 inside the view in the loop below.
        bool memoKept = memo.size() == std::size_t{2} * kLines;
        for (std::size_t at = 0; memoKept && at < memo.size(); at += 2)
            memoKept = memo[at] == '\r' && memo[at + 1] == '\n';
        row.keep(QStringLiteral("every line in Memo1"), memoKept);

        // Every list file has its full count of lines, and no line is left out.
        QStringList wrongSizes;
        qint64 listedBytes = 0;
        for (int number = kFirst; number <= kLast; ++number) {
            const QFileInfo file(QDir(folder).filePath(listFile(number)));
            // The last file takes the 10 lines left over after 10,010 full files.
            const qint64 expected = number == kLast ? 2 * 10 : 2 * 999;
            listedBytes += file.size();
            if (!file.isFile() || file.size() != expected)
                wrongSizes.append(file.fileName());
        }
        row.keep(QStringLiteral("every line in the list files"),
                 wrongSizes.isEmpty() && listedBytes == qint64{2} * kLines,
                 wrongSizes.mid(0, 5).join(QStringLiteral(", ")));
        const bool spotChecks =
            readFileBytes(QDir(folder).filePath(listFile(kFirst))) == emptyLines(999) &&
            readFileBytes(QDir(folder).filePath(listFile(5000))) == emptyLines(999) &&
            readFileBytes(QDir(folder).filePath(listFile(kLast))) == emptyLines(10);
        row.keep(QStringLiteral("list file bytes"), spotChecks);
        // Must come before followingRunProblem, which leaves a source and two more list files
        // here.
        const QStringList entries = filesIn(folder);
        // Files 0 to 10,012 make kLast + 1 = 10,013 entries, and the two sources, earlier.txt and
        // empty-lines.txt, bring it to 10,015.
        row.keep(QStringLiteral("no other file"), entries.size() == kLast + 1 + 2,
                 QStringLiteral("%1 entries").arg(entries.size()));
        // The second counter is the index of the last file's first line: 999 x 10,010 = 9,999,990.
        row.keep(QStringLiteral("counters"),
                 form.Edit1->text() == QString::number(kLast) &&
                     form.Edit2->text() == QString::number(999 * (kFiles - 1)),
                 QStringLiteral("at %1 and %2").arg(form.Edit1->text(), form.Edit2->text()));
        row.setDid(QStringLiteral("imported %1 lines (panel %2); wrote %3 list files, %4 to %5")
                       .arg(kLines)
                       .arg(panel)
                       .arg(kFiles)
                       .arg(listFile(kFirst), listFile(kLast)));
        const QString next = followingRunProblem(fixture, folder, kLast + 1);
        row.keep(QStringLiteral("a following import and run work"), next.isEmpty(), next);
        // Comes after the last keep(), since dataLost() reports an unfinished row as unknown.
        row.finish();

        QVERIFY2(row.keptAll(), qPrintable(row.dataLost()));
        QVERIFY2(row.memoryOverBound().isEmpty(), qPrintable(row.memoryOverBound()));
    }
};

QTEST_MAIN(LargeInputTest)
#include "LargeInputTest.moc"
