// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <csignal>
#include <functional>
#include <optional>
#include <sys/resource.h>

#include "LoweredLimit.h"
#include "WindowFixture.h"
#include "batching/LineRule.h"
#include "platform/ElidedLinkLabel.h"
#include "platform/PlainTextBox.h"

namespace {

using MemoEdit = std::function<void(PlainTextBox*)>;
// File name -> the lines [first, last) of the edited Memo1 it must hold.
using ExpectedFiles = QMap<QString, QPair<int, int>>;

const std::string kOther = "http://other.example.com/";

void pasteOver(PlainTextBox* memo, const std::string& text) {
    QApplication::clipboard()->setText(QString::fromStdString(text));
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
}

void pasteAtEnd(PlainTextBox* memo, const std::string& text) {
    QApplication::clipboard()->setText(QString::fromStdString(text));
    QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
}

QByteArray linesOf(const std::string& text, int first, int last) {
    const batching::TextLines lines(text);
    QByteArray bytes;
    for (int i = first; i < last; ++i)
        bytes += QByteArray::fromStdString(std::string(lines.line(static_cast<std::size_t>(i))) +
                                           "\r\n");
    return bytes;
}

} // namespace

Q_DECLARE_METATYPE(MemoEdit)

class GenerateTest : public QObject {
    Q_OBJECT

  private slots:
    void generatesEveryListFileAndTellsOnce() {
        WindowFixture fixture;
        TForm1& form = fixture.form();
        fixture.setMemo1(numberedLines(2500));

        fixture.click(form.Button3);

        QCOMPARE(readFileBytes(fixture.workDir() + "/0.downlist"), numberedListFile(0, 999));
        QCOMPARE(readFileBytes(fixture.workDir() + "/1.downlist"), numberedListFile(999, 999));
        QCOMPARE(readFileBytes(fixture.workDir() + "/2.downlist"), numberedListFile(1998, 502));
        QCOMPARE(filesIn(fixture.workDir()),
                 QStringList({"0.downlist", "1.downlist", "2.downlist"}));
        QCOMPARE(form.Edit1->text(), QStringLiteral("2"));
        QCOMPARE(form.Edit2->text(), QStringLiteral("1998"));
        QCOMPARE(fixture.boxes().size(), 1);
        QCOMPARE(fixture.boxes()[0].kind, MessageKind::Notice);
        QCOMPARE(fixture.boxes()[0].title, QStringLiteral("Pelloran"));
        QCOMPARE(fixture.boxes()[0].text, QStringLiteral("生成完毕"));
        QVERIFY(form.Memo2->utf8View().empty());
        QVERIFY(!QApplication::overrideCursor());
    }

    void listFilesAreInTheAnsiCodePage() {
        WindowFixture fixture;
        fixture.setMemo1("http://例子.cn/中文.zip\r\nhttp://x/€\r\nhttp://x/😀\r\n");
        fixture.click(fixture.form().Button3);
        QCOMPARE(readFileBytes(fixture.workDir() + "/0.downlist"),
                 QByteArray("http://\xc0\xfd\xd7\xd3.cn/\xd6\xd0\xce\xc4.zip\r\n"
                            "http://x/\x80\r\n"
                            "http://x/%F0%9F%98%80\r\n"));
    }

    void emptySourceDoesNothing() {
        WindowFixture fixture;
        fixture.click(fixture.form().Button3);
        QVERIFY(filesIn(fixture.workDir()).isEmpty());
        QVERIFY(fixture.boxes().isEmpty());
        QCOMPARE(fixture.form().Edit1->text(), QStringLiteral("0"));
    }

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

    // After a run over 2500 lines (0-2.downlist, counters 2 and 1998) the user changes Memo1 and
    // clicks again: no line of what the box now holds may be left out of the list files.
    void changedListIsWrittenWhole_data() {
        QTest::addColumn<MemoEdit>("edit");
        QTest::addColumn<ExpectedFiles>("files");
        QTest::addColumn<QString>("listNumber");
        QTest::addColumn<QString>("resumeIndex");
        QTest::addColumn<int>("notices");

        QTest::newRow("unchanged: the last file is rewritten")
            << MemoEdit([](PlainTextBox*) {}) << ExpectedFiles{{"2.downlist", {1998, 2500}}} << "2"
            << "1998" << 2;
        QTest::newRow("appended: the last file is completed and the list goes on")
            << MemoEdit([](PlainTextBox* memo) { pasteAtEnd(memo, numberedLines(600, kOther)); })
            << ExpectedFiles{{"2.downlist", {1998, 2997}}, {"3.downlist", {2997, 3100}}} << "3"
            << "2997" << 2;
        QTest::newRow("replaced by a shorter paste: a new list after the last file")
            << MemoEdit([](PlainTextBox* memo) { pasteOver(memo, numberedLines(500, kOther)); })
            << ExpectedFiles{{"3.downlist", {0, 500}}} << "3"
            << "0" << 2;
        QTest::newRow("replaced by a longer paste")
            << MemoEdit([](PlainTextBox* memo) { pasteOver(memo, numberedLines(2100, kOther)); })
            << ExpectedFiles{{"3.downlist", {0, 999}},
                             {"4.downlist", {999, 1998}},
                             {"5.downlist", {1998, 2100}}}
            << "5"
            << "1998" << 2;
        QTest::newRow("shortened above the resume point: lines 6-15 deleted")
            << MemoEdit([](PlainTextBox* memo) {
                   memo->setSelection(6, 0, 16, 0);
                   QTest::keyClick(memo, Qt::Key_Delete);
               })
            << ExpectedFiles{{"3.downlist", {0, 999}},
                             {"4.downlist", {999, 1998}},
                             {"5.downlist", {1998, 2490}}}
            << "5"
            << "1998" << 2;
        QTest::newRow("edited above the resume point")
            << MemoEdit([](PlainTextBox* memo) {
                   memo->setCursorPosition(5, 0);
                   QTest::keyClicks(memo, "x");
               })
            << ExpectedFiles{{"3.downlist", {0, 999}},
                             {"4.downlist", {999, 1998}},
                             {"5.downlist", {1998, 2500}}}
            << "5"
            << "1998" << 2;
        QTest::newRow("emptied: nothing is written and nothing moves")
            << MemoEdit([](PlainTextBox* memo) {
                   QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
                   QTest::keyClick(memo, Qt::Key_Delete);
               })
            << ExpectedFiles{} << "2"
            << "1998" << 1;
    }
    void changedListIsWrittenWhole() {
        QFETCH(MemoEdit, edit);
        QFETCH(ExpectedFiles, files);
        QFETCH(QString, listNumber);
        QFETCH(QString, resumeIndex);
        QFETCH(int, notices);
        WindowFixture fixture;
        TForm1& form = fixture.form();
        fixture.setMemo1(numberedLines(2500));
        fixture.click(form.Button3);
        // Tells what the second run writes, even with the same bytes, from what it leaves.
        const QMap<QString, FileMark> before = markFiles(fixture.workDir());

        edit(form.Memo1);
        const std::string edited = fixture.memo1Text();
        fixture.click(form.Button3);

        const QMap<QString, FileMark> after = markFiles(fixture.workDir());
        QStringList names = before.keys();
        for (auto file = files.cbegin(); file != files.cend(); ++file) {
            QVERIFY2(!before.contains(file.key()) ||
                         before[file.key()].file != after.value(file.key()).file,
                     qPrintable(file.key() + " was not written"));
            QVERIFY2(after.value(file.key()).bytes ==
                         linesOf(edited, file.value().first, file.value().second),
                     qPrintable(file.key()));
            if (!names.contains(file.key()))
                names.append(file.key());
        }
        names.sort();
        QCOMPARE(after.keys(), names);
        for (auto file = before.cbegin(); file != before.cend(); ++file)
            if (!files.contains(file.key()))
                QVERIFY2(after.value(file.key()) == file.value(), qPrintable(file.key()));
        QCOMPARE(form.Edit1->text(), listNumber);
        QCOMPARE(form.Edit2->text(), resumeIndex);
        QCOMPARE(fixture.boxes().size(), notices);
        for (const ShownBox& box : fixture.boxes())
            QCOMPARE(box.text, QStringLiteral("生成完毕"));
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

    void clickingAgainRewritesTheLastFile() {
        WindowFixture fixture;
        fixture.setMemo1(numberedLines(1000));
        fixture.click(fixture.form().Button3);
        QFile::remove(fixture.workDir() + "/1.downlist");
        fixture.click(fixture.form().Button3);
        QCOMPARE(filesIn(fixture.workDir()), QStringList({"0.downlist", "1.downlist"}));
        QCOMPARE(readFileBytes(fixture.workDir() + "/1.downlist"), numberedListFile(999, 1));
        QCOMPARE(fixture.boxes().size(), 2);
    }
};

QTEST_MAIN(GenerateTest)
#include "GenerateTest.moc"
