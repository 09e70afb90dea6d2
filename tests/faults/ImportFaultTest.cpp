// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

#include "ReliabilityRecord.h"
#include "UserState.h"
#include "WindowFixture.h"

enum class ImportFault {
    Vanishes,
    BecomesFolder,
    IsFolder,
    SparseThreeGigabytes,
    NamedPipe,
    HundredMegabyteLine
};
Q_DECLARE_METATYPE(ImportFault)

namespace {

const QString kCapacityMessage = QStringLiteral("Text exceeds memo capacity.");

} // namespace

class ImportFaultTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { startReliabilityRecord(); }

    void failedImportLosesNothing_data() {
        QTest::addColumn<ImportFault>("fault");
        QTest::addColumn<bool>("badInput");
        QTest::addColumn<QString>("reason");
        QTest::newRow("the imported file vanishes between the dialog and the load")
            << ImportFault::Vanishes << false << "No such file or directory";
        QTest::newRow("the imported file becomes a folder between the dialog and the load")
            << ImportFault::BecomesFolder << false << "Is a directory";
        QTest::newRow("the imported file is a folder")
            << ImportFault::IsFolder << false << "Is a directory";
        // Never read: refused by its size alone, so memory stays where it was.
        QTest::newRow("a 3 GB sparse file is imported")
            << ImportFault::SparseThreeGigabytes << true << kCapacityMessage;
        // Reading it would wait for a writer that never comes, with the window frozen.
        QTest::newRow("a named pipe is imported")
            << ImportFault::NamedPipe << true << "It is not a regular file";
        // The box would lay the line out whole to show it: a gigabyte and most of a minute.
        QTest::newRow("one line of 100 MB is imported")
            << ImportFault::HundredMegabyteLine << true
            << "Text exceeds memo capacity: line 1 is 104857600 bytes long";
    }
    void failedImportLosesNothing() {
        QFETCH(ImportFault, fault);
        QFETCH(bool, badInput);
        QFETCH(QString, reason);
        WindowFixture fixture;
        TForm1& form = fixture.form();
        const QString folder = fixture.workDir() + QStringLiteral("/lists");
        QVERIFY(QDir().mkpath(folder));
        const QString problem = makePriorRun(fixture, folder);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));

        const QString chosen = folder + QStringLiteral("/chosen.txt");
        const QByteArray chosenBytes("http://example.com/never-loaded\r\n");
        switch (fault) {
        case ImportFault::Vanishes:
            writeFileBytes(chosen, chosenBytes);
            fixture.answerOpenDialogWith([chosen] {
                QFile::remove(chosen);
                return std::optional<QString>(chosen);
            });
            break;
        case ImportFault::BecomesFolder:
            writeFileBytes(chosen, chosenBytes);
            fixture.answerOpenDialogWith([chosen] {
                QFile::remove(chosen);
                QDir().mkdir(chosen);
                return std::optional<QString>(chosen);
            });
            break;
        case ImportFault::IsFolder:
            QVERIFY(QDir().mkdir(chosen));
            fixture.answerOpenDialog(chosen);
            break;
        case ImportFault::SparseThreeGigabytes: {
            QFile sparse(chosen);
            QVERIFY(sparse.open(QIODevice::WriteOnly) && sparse.resize(qint64{3} << 30));
            fixture.answerOpenDialog(chosen);
            break;
        }
        case ImportFault::NamedPipe:
            QVERIFY(mkfifo(QFile::encodeName(chosen).constData(), 0600) == 0);
            fixture.answerOpenDialog(chosen);
            break;
        case ImportFault::HundredMegabyteLine:
            writeFileBytes(chosen,
                           "http://example.com/" + QByteArray((100 << 20) - 23, 'x') + ".zip");
            fixture.answerOpenDialog(chosen);
            break;
        }
        const UserState before = captureUserState(fixture, folder);
        // What the folder holds once the dialog's runner has done its part.
        QMap<QString, QByteArray> expectedEntries = before.entries;
        if (fault == ImportFault::Vanishes)
            expectedEntries.remove(QStringLiteral("chosen.txt"));
        if (fault == ImportFault::BecomesFolder)
            expectedEntries.insert(QStringLiteral("chosen.txt"), "<folder>");

        PeakMemory memory;
        fixture.click(form.Button4);
        const double growth = memory.growthMb();

        ReliabilityRow row(badInput ? ReliabilityRow::Kind::Input : ReliabilityRow::Kind::Fault,
                           QString::fromUtf8(QTest::currentDataTag()));
        const qint64 bytesRead =
            fault == ImportFault::HundredMegabyteLine ? QFileInfo(chosen).size() : 0;
        row.setPeakGrowthMb(growth, memoryBoundMb(static_cast<double>(bytesRead), 1));
        QCOMPARE(fixture.openDialogRuns(), 2);
        QCOMPARE(fixture.boxes().size(), 2);
        const ShownBox box = fixture.boxes().constLast();
        row.setDid(QStringLiteral("error box \"%1\"").arg(box.text));
        QCOMPARE(box.kind, MessageKind::Error);
        if (reason == kCapacityMessage)
            QCOMPARE(box.text, kCapacityMessage);
        else if (fault == ImportFault::HundredMegabyteLine)
            QVERIFY2(box.text.startsWith(reason), qPrintable(box.text));
        else
            QVERIFY2(box.text.contains(chosen) && box.text.contains(reason), qPrintable(box.text));

        const UserState after = captureUserState(fixture, folder);
        row.keep(QStringLiteral("Memo1"), after.memo1 == before.memo1);
        row.keep(QStringLiteral("counters"),
                 after.listNumber == before.listNumber && after.resumeIndex == before.resumeIndex,
                 QStringLiteral("at %1 and %2").arg(after.listNumber, after.resumeIndex));
        row.keep(QStringLiteral("status panel"), after.panel == before.panel, after.panel);
        const QString changes = entryChanges(expectedEntries, after.entries);
        row.keep(QStringLiteral("list files, no new file"), changes.isEmpty(), changes);

        // The window carries on: the next list is written under the next numbers, and the
        // earlier ones stay.
        const QString next = followingRunProblem(fixture, folder, 2);
        row.keep(QStringLiteral("a following import and run work"),
                 next.isEmpty() && readFileBytes(folder + QStringLiteral("/1.downlist")) ==
                                       before.entries.value(QStringLiteral("1.downlist")),
                 next);
        row.finish();

        QVERIFY2(row.keptAll(), qPrintable(row.dataLost()));
        QVERIFY2(row.memoryOverBound().isEmpty(), qPrintable(row.memoryOverBound()));
    }
};

QTEST_MAIN(ImportFaultTest)
#include "ImportFaultTest.moc"
