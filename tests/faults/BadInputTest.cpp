// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ReliabilityRecord.h"
#include "WindowFixture.h"

namespace {

// Every byte of a literal, NULs included.
template <std::size_t size> QByteArray bytes(const char (&literal)[size]) {
    return QByteArray(literal, size - 1);
}

// 10,000 characters: "http://例子.cn/" (13), "中文abc" 1,997 times, then "xy".
QByteArray longLineUtf8() {
    return "http://例子.cn/" + QByteArray("中文abc").repeated(1997) + "xy";
}
QByteArray longLineCp936() {
    return "http://\xc0\xfd\xd7\xd3.cn/" +
           QByteArray("\xd6\xd0\xce\xc4"
                      "abc")
               .repeated(1997) +
           "xy";
}

} // namespace

// Odd bytes a link list can hold, imported and written through the window.
class BadInputTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { startReliabilityRecord(); }

    void oddInputReachesTheListFile_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("memo");
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("did");
        QTest::addColumn<int>("replaced"); // places the import notice names
        QTest::newRow("invalid UTF-8 without a mark: a stray Latin-1 byte")
            << bytes("http://x/a.zip\r\nhttp://x/caf\xe9.zip\r\n")
            << bytes("http://x/a.zip\r\nhttp://x/caf\xef\xbf\xbd.zip\r\n")
            << bytes("http://x/a.zip\r\nhttp://x/caf%EF%BF%BD.zip\r\n") << "共2条"
            << "undefined in UTF-8 and in CP936 alike: the byte E9 shown as U+FFFD and written "
               "%EF%BF%BD"
            << 1;
        QTest::newRow("invalid UTF-8 without a mark beside UTF-8 Chinese")
            << bytes("http://x/\xe4\xb8\xad.zip\r\nhttp://x/caf\xe9.zip\r\n")
            << bytes("http://x/\xe4\xb8\xad.zip\r\nhttp://x/caf\xef\xbf\xbd.zip\r\n")
            << bytes("http://x/\xd6\xd0.zip\r\nhttp://x/caf%EF%BF%BD.zip\r\n") << "共2条"
            << "read as UTF-8, which needs fewer replacements than CP936: 中 kept, the byte E9 "
               "shown as U+FFFD and written %EF%BF%BD"
            << 1;
        QTest::newRow("a dangling byte at the end of UTF-16")
            << bytes("\xff\xfeh\0t\0t\0p\0:\0/\0/\0\x2d\x4e\n\0x")
            << bytes("http://\xe4\xb8\xad\r\n\xef\xbf\xbd")
            << bytes("http://\xd6\xd0\r\n%EF%BF%BD\r\n") << "共2条"
            << "the half unit shown as U+FFFD on a line of its own, written %EF%BF%BD" << 1;
        QTest::newRow("a NUL byte inside a line")
            << bytes("http://x/a\0b.zip\r\nhttp://x/c.zip\r\n")
            << bytes("http://x/a\0b.zip\r\nhttp://x/c.zip\r\n")
            << bytes("http://x/a\0b.zip\r\nhttp://x/c.zip\r\n") << "共2条"
            << "kept the NUL in Memo1 and in the list file" << 0;
        QTest::newRow("an emoji CP936 cannot represent")
            << bytes("http://x/\xf0\x9f\x98\x80.zip\r\n")
            << bytes("http://x/\xf0\x9f\x98\x80.zip\r\n") << bytes("http://x/%F0%9F%98%80.zip\r\n")
            << "共1条"
            << "wrote the emoji as %F0%9F%98%80" << 0;
        QTest::newRow("a line of 10,000 characters") << longLineUtf8() + "\r\n"
                                                     << longLineUtf8() + "\r\n"
                                                     << longLineCp936() + "\r\n"
                                                     << "共1条"
                                                     << "wrote the whole line in CP936" << 0;
    }
    void oddInputReachesTheListFile() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, memo);
        QFETCH(QByteArray, list);
        QFETCH(QString, panel);
        QFETCH(QString, did);
        QFETCH(int, replaced);
        WindowFixture fixture;
        TForm1& form = fixture.form();
        const QString source = fixture.workDir() + QStringLiteral("/links.txt");
        writeFileBytes(source, file);

        PeakMemory memory;
        fixture.importFile(source);
        const QString panelAfterImport = form.StatusPanel0->text();
        const QByteArray memoAfterImport = QByteArray::fromStdString(fixture.memo1Text());
        fixture.click(form.Button3);
        const double growth = memory.growthMb();

        ReliabilityRow row(ReliabilityRow::Kind::Input, QString::fromUtf8(QTest::currentDataTag()));
        row.setPeakGrowthMb(growth, memoryBoundMb(file.size(), 2));
        // A replaced place is told once, by the import's notice, before the run's own.
        QCOMPARE(fixture.boxes().size(), replaced == 0 ? 1 : 2);
        if (replaced != 0) {
            QCOMPARE(fixture.boxes().constFirst().kind, MessageKind::Notice);
            QVERIFY(fixture.boxes().constFirst().text.startsWith(
                QStringLiteral("导入的文本中有 %1 处").arg(replaced)));
        }
        QCOMPARE(fixture.boxes().constLast().text, QStringLiteral("生成完毕"));
        row.keep(QStringLiteral("every line"), panelAfterImport == panel, panelAfterImport);
        row.keep(QStringLiteral("Memo1 as read"), memoAfterImport == memo,
                 QString::fromLatin1(memoAfterImport.left(80).toPercentEncoding()));
        const QByteArray written = readFileBytes(fixture.workDir() + QStringLiteral("/0.downlist"));
        row.keep(QStringLiteral("0.downlist byte for byte"), written == list,
                 QString::fromLatin1(written.left(80).toPercentEncoding()));
        row.keep(QStringLiteral("no other file"),
                 filesIn(fixture.workDir()) == QStringList({"0.downlist", "links.txt"}),
                 filesIn(fixture.workDir()).join(QStringLiteral(", ")));
        row.setDid(row.keptAll() ? did : QStringLiteral("not as meant (%1)").arg(did));
        row.finish();

        QVERIFY2(row.keptAll(), qPrintable(row.dataLost()));
        QVERIFY2(row.memoryOverBound().isEmpty(), qPrintable(row.memoryOverBound()));
    }
};

QTEST_MAIN(BadInputTest)
#include "BadInputTest.moc"
