// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <csignal>
#include <optional>
#include <sys/resource.h>

#include "LoweredLimit.h"
#include "WindowFixture.h"
#include "batching/LineRule.h"
#include "platform/ElidedLinkLabel.h"
#include "platform/PlainTextBox.h"

namespace {

// The range is half open: 2997 to 3100 gives 103 lines. Each line gets its own CRLF, even a last
// one that had none. The bytes stay UTF-8, so the result equals a list file just for ASCII lines.
QByteArray linesOf(const std::string& text, int first, int last) {
    const batching::TextLines lines(text);
    QByteArray bytes;
    for (int i = first; i < last; ++i)
        bytes += QByteArray::fromStdString(std::string(lines.line(static_cast<std::size_t>(i))) +
                                           "\r\n");
    return bytes;
}

} // namespace

class GenerateTest : public QObject {
    Q_OBJECT

  private slots:
    void failedWriteShowsTheFileAndKeepsCountersAndGroup() {
        // A write past the file size limit then fails with its error, as on a full quota.
        std::signal(SIGXFSZ, SIG_IGN);
        WindowFixture fixture;
        TForm1& form = fixture.form();
        // The second file's links are long: it alone is larger than the process may write.
        const std::string longLinks = "http://example.com/" + std::string(200, 'x') + "/file";
        const std::string memo = numberedLines(999) + numberedLines(501, longLinks);
        fixture.setMemo1(memo);
        const QByteArray secondFile = linesOf(memo, 999, 1500);
        QVERIFY(numberedListFile(0, 999).size() < 60000 && secondFile.size() > 60000);
        std::optional<testing_support::LoweredLimit> smallFiles;
        smallFiles.emplace(RLIMIT_FSIZE, rlim_t{60000});

        fixture.click(form.Button3);
        smallFiles.reset();

        QCOMPARE(fixture.boxes().size(), 1);
        const ShownBox& box = fixture.boxes()[0];
        QCOMPARE(box.kind, MessageKind::Error);
        QCOMPARE(box.title, QStringLiteral("Pelloran"));
        QVERIFY2(box.text.contains(QDir(fixture.workDir()).filePath("1.downlist")),
                 qPrintable(box.text));
        QVERIFY2(box.text.contains(QStringLiteral("File too large")), qPrintable(box.text));
        QVERIFY2(box.text.endsWith(u'.'), qPrintable(box.text));
        // File 0 was written, so the counters moved to file 1 and stayed there.
        QCOMPARE(readFileBytes(fixture.workDir() + "/0.downlist"), numberedListFile(0, 999));
        QCOMPARE(form.Edit1->text(), QStringLiteral("1"));
        QCOMPARE(form.Edit2->text(), QStringLiteral("999"));
        QCOMPARE(form.Memo2->lineCount(), std::size_t{501});
        QCOMPARE(QByteArray::fromStdString(std::string(form.Memo2->utf8View())), secondFile);
        QCOMPARE(filesIn(fixture.workDir()), QStringList({"0.downlist"}));
        QVERIFY(!QApplication::overrideCursor());
        // The file the failed run did write is named where the user looks for the lists.
        const QString folder = QDir(fixture.workDir()).canonicalPath();
        QCOMPARE(form.StatusPanel1->fullText(), "已生成 0.downlist\u3000" + folder);

        // The window carries on: with the limit gone the same click completes the list.
        fixture.click(form.Button3);
        QCOMPARE(readFileBytes(fixture.workDir() + "/1.downlist"), secondFile);
        QCOMPARE(fixture.boxes().size(), 2);
        QCOMPARE(fixture.boxes()[1].text, QStringLiteral("生成完毕"));
        QCOMPARE(form.StatusPanel1->fullText(), "已生成 1.downlist\u3000" + folder);
    }

    // The notice's box runs the event loop, in which Memo1 can change: the run must be done with
    // Memo1's text by then. Here a key typed and taken back while the notice is up moves the
    // box's text within its buffer and leaves the list as it was, so the next click rewrites the
    // last file only, as after any box.
    void noticeComesAfterTheRunHasLetGoOfMemo1() {
        WindowFixture fixture;
        TForm1& form = fixture.form();
        fixture.setMemo1(numberedLines(2500));
        int notices = 0;
        setMessagePresenter([&](MessageKind kind, const QString&, const QString& text) {
            ++notices;
            QCOMPARE(kind, MessageKind::Notice);
            QCOMPARE(text, QStringLiteral("生成完毕"));
            QVERIFY(form.Memo2->utf8View().empty());
            QVERIFY(!QApplication::overrideCursor());
            QTest::keyClick(form.Memo1, Qt::Key_Home, Qt::ControlModifier);
            QTest::keyClick(form.Memo1, Qt::Key_X);
            QTest::keyClick(form.Memo1, Qt::Key_Backspace);
        });
        fixture.click(form.Button3);
        QCOMPARE(notices, 1);
        QCOMPARE(fixture.memo1Text(), numberedLines(2500));
        const QMap<QString, FileMark> before = markFiles(fixture.workDir());

        fixture.click(form.Button3);
        QCOMPARE(notices, 2);
        const QMap<QString, FileMark> after = markFiles(fixture.workDir());
        QCOMPARE(after.keys(), QStringList({"0.downlist", "1.downlist", "2.downlist"}));
        QCOMPARE(after["0.downlist"], before["0.downlist"]);
        QCOMPARE(after["1.downlist"], before["1.downlist"]);
        QVERIFY(after["2.downlist"].file != before["2.downlist"].file);
        QCOMPARE(after["2.downlist"].bytes, numberedListFile(1998, 502));
        QCOMPARE(form.Edit1->text(), QStringLiteral("2"));
        QCOMPARE(form.Edit2->text(), QStringLiteral("1998"));
    }
};

// Supplies main() with the QApplication that the widgets need. The moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(GenerateTest)
#include "GenerateTest.moc"
