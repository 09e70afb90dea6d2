// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <optional>

#include "LoweredLimit.h"
#include "ReliabilityRecord.h"
#include "TmpfsMount.h"
#include "UserState.h"
#include "WindowFixture.h"

enum class WriteFault { FileTooLarge, ReadOnlyFolder, DiskFull };
Q_DECLARE_METATYPE(WriteFault)

namespace {

// Five list files of 999 lines and one of 5; each file about 240 KB, which a small disk
// notices.
constexpr int kLines = 5000;
const std::string kLongPrefix =
    "http://example.com/reliability/" + std::string(200, 'x') + "/part-";
constexpr std::int64_t kRoomyDisk = std::int64_t{8} << 20;

QString listFile(int number) {
    return QStringLiteral("%1.downlist").arg(number);
}

// The bytes the list file `index` of this run (counted from its first) must have.
QByteArray longListFile(int index) {
    const int first = index * 999;
    return numberedListFile(first, std::min(999, kLines - first), kLongPrefix);
}

} // namespace

class GenerateFaultTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        startReliabilityRecord();
        // A write past the file size limit then fails with its error, as on a full quota.
        std::signal(SIGXFSZ, SIG_IGN);
    }

    void failedListFileLosesNothing_data() {
        QTest::addColumn<WriteFault>("fault");
        QTest::addColumn<bool>("priorRun");
        QTest::addColumn<int>("filesBeforeFault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("the first list file is larger than the process may write")
            << WriteFault::FileTooLarge << false << 0 << "File too large";
        QTest::newRow("the working folder is read-only")
            << WriteFault::ReadOnlyFolder << true << 0 << "Read-only file system";
        QTest::newRow("the disk is too full for the first list file")
            << WriteFault::DiskFull << true << 0 << "No space left on device";
        QTest::newRow("the disk fills during the third list file")
            << WriteFault::DiskFull << true << 2 << "No space left on device";
    }
    void failedListFileLosesNothing() {
        QFETCH(WriteFault, fault);
        QFETCH(bool, priorRun);
        QFETCH(int, filesBeforeFault);
        QFETCH(QString, reason);
        const bool mounts = fault != WriteFault::FileTooLarge;
        if (mounts && !whyMountsCannotRun().isEmpty())
            QSKIP(qPrintable(whyMountsCannotRun()));

        WindowFixture fixture;
        TForm1& form = fixture.form();
        const QString folder = fixture.workDir() + QStringLiteral("/lists");
        QVERIFY(QDir().mkpath(folder));
        std::optional<TmpfsMount> disk;
        if (mounts) {
            disk.emplace(folder, kRoomyDisk);
            if (disk->refused())
                QSKIP(qPrintable(QStringLiteral("cannot mount here (") + disk->error() +
                                 QStringLiteral("); the core's own tests cover failed writes")));
            QVERIFY2(disk->mounted(), qPrintable(disk->error()));
        }
        if (priorRun) {
            const QString problem = makePriorRun(fixture, folder);
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
        const QString source = folder + QStringLiteral("/links.txt");
        writeFileBytes(source, QByteArray::fromStdString(numberedLines(kLines, kLongPrefix)));
        fixture.importFile(source);
        const int first = priorRun ? 2 : 0;
        QCOMPARE(form.Edit1->text(), QString::number(first));
        QCOMPARE(form.Edit2->text(), QStringLiteral("0"));
        const qsizetype boxesBefore = fixture.boxes().size();

        std::optional<testing_support::LoweredLimit> smallFiles;
        switch (fault) {
        case WriteFault::FileTooLarge:
            smallFiles.emplace(RLIMIT_FSIZE, static_cast<rlim_t>(longListFile(0).size() / 2));
            break;
        case WriteFault::ReadOnlyFolder:
            QVERIFY2(disk->setReadOnly(true), qPrintable(disk->error()));
            break;
        case WriteFault::DiskFull: {
            const std::int64_t fileBytes = longListFile(0).size();
            const std::int64_t room = filesBeforeFault * fileBytes + fileBytes / 2;
            QVERIFY2(disk->setSize(disk->usedBytes() + room), qPrintable(disk->error()));
            break;
        }
        }
        const UserState before = captureUserState(fixture, folder);
        PeakMemory memory;
        fixture.click(form.Button3);
        smallFiles.reset();
        const double growth = memory.growthMb();

        ReliabilityRow row(ReliabilityRow::Kind::Fault,
                           QString::fromUtf8(QTest::currentDataTag()) +
                               QStringLiteral(": generating 5,000 links of about 240 bytes"));
        row.setPeakGrowthMb(growth,
                            memoryBoundMb(static_cast<double>(before.memo1.size()), kLines));
        QCOMPARE(fixture.boxes().size(), boxesBefore + 1);
        const ShownBox box = fixture.boxes().constLast();
        row.setDid(QStringLiteral("error box \"%1\"").arg(box.text));
        const int failed = first + filesBeforeFault;
        const QString failedPath = QDir(folder).canonicalPath() + u'/' + listFile(failed);
        QCOMPARE(box.kind, MessageKind::Error);
        QVERIFY2(box.text.contains(failedPath) && box.text.contains(reason), qPrintable(box.text));

        const UserState after = captureUserState(fixture, folder);
        row.keep(QStringLiteral("Memo1"), after.memo1 == before.memo1);
        row.keep(QStringLiteral("status panel"), after.panel == before.panel);
        // Counters name the file that failed and the line it starts with, so a further click
        // writes exactly what is missing.
        row.keep(QStringLiteral("counters"),
                 after.listNumber == QString::number(failed) &&
                     after.resumeIndex == QString::number(999 * filesBeforeFault),
                 QStringLiteral("at %1 and %2").arg(after.listNumber, after.resumeIndex));
        QMap<QString, QByteArray> expected = before.entries;
        for (int index = 0; index < filesBeforeFault; ++index)
            expected.insert(listFile(first + index), longListFile(index));
        const QString changes = entryChanges(expected, after.entries);
        row.keep(QStringLiteral("earlier files, no partial or temporary file"), changes.isEmpty(),
                 changes);

        switch (fault) {
        case WriteFault::FileTooLarge:
            break;
        case WriteFault::ReadOnlyFolder:
            QVERIFY2(disk->setReadOnly(false), qPrintable(disk->error()));
            break;
        case WriteFault::DiskFull:
            QVERIFY2(disk->setSize(kRoomyDisk), qPrintable(disk->error()));
            break;
        }
        fixture.click(form.Button3);
        const int lastFile = (kLines - 1) / 999;
        for (int index = 0; index <= lastFile; ++index)
            expected.insert(listFile(first + index), longListFile(index));
        const QString finalChanges =
            entryChanges(expected, captureUserState(fixture, folder).entries);
        const bool completed = fixture.boxes().size() == boxesBefore + 2 &&
                               fixture.boxes().constLast().text == QStringLiteral("生成完毕") &&
                               finalChanges.isEmpty() &&
                               form.Edit1->text() == QString::number(first + lastFile) &&
                               form.Edit2->text() == QString::number(999 * lastFile);
        row.keep(QStringLiteral("clicking again once the fault is gone completes the list"),
                 completed, finalChanges);
        row.finish();

        QVERIFY2(row.keptAll(), qPrintable(row.dataLost()));
        QVERIFY2(row.memoryOverBound().isEmpty(), qPrintable(row.memoryOverBound()));
    }
};

QTEST_MAIN(GenerateFaultTest)
#include "GenerateFaultTest.moc"
