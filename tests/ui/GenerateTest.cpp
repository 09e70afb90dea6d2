// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "WindowFixture.h"
#include "platform/PlainTextBox.h"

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
        WindowFixture fixture;
        TForm1& form = fixture.form();
        fixture.setMemo1(numberedLines(1500));
        QVERIFY(QDir(fixture.workDir()).mkdir("1.downlist"));

        fixture.click(form.Button3);

        QCOMPARE(fixture.boxes().size(), 1);
        const ShownBox& box = fixture.boxes()[0];
        QCOMPARE(box.kind, MessageKind::Error);
        QCOMPARE(box.title, QStringLiteral("Pelloran"));
        QVERIFY2(box.text.contains(QDir(fixture.workDir()).filePath("1.downlist")),
                 qPrintable(box.text));
        QVERIFY2(box.text.endsWith(u'.'), qPrintable(box.text));
        // File 0 was written, so the counters moved to file 1 and stayed there.
        QCOMPARE(readFileBytes(fixture.workDir() + "/0.downlist"), numberedListFile(0, 999));
        QCOMPARE(form.Edit1->text(), QStringLiteral("1"));
        QCOMPARE(form.Edit2->text(), QStringLiteral("999"));
        QCOMPARE(form.Memo2->lineCount(), std::size_t{501});
        QCOMPARE(QByteArray::fromStdString(std::string(form.Memo2->utf8View())),
                 numberedListFile(999, 501));
        QCOMPARE(filesIn(fixture.workDir()), QStringList({"0.downlist", "1.downlist"}));
        QVERIFY(!QApplication::overrideCursor());

        // The window carries on: with the way cleared the same click completes the list.
        QVERIFY(QDir(fixture.workDir()).rmdir("1.downlist"));
        fixture.click(form.Button3);
        QCOMPARE(readFileBytes(fixture.workDir() + "/1.downlist"), numberedListFile(999, 501));
        QCOMPARE(fixture.boxes().size(), 2);
        QCOMPARE(fixture.boxes()[1].text, QStringLiteral("生成完毕"));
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
