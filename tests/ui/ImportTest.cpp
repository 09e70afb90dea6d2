// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include "WindowFixture.h"
#include "platform/ElidedLinkLabel.h"
#include "platform/LinkLabel.h"
#include "platform/PlainTextBox.h"
#include "platform/Shell.h"

namespace {

// Makes a copy, so the result stays valid for comparison after the box's text changes.
std::string memoText(TForm1& form) {
    return std::string(form.Memo1->utf8View());
}

// Sends the two events a real drop brings, first the enter and then the drop. If the enter is
// refused, QVERIFY returns from this helper alone, and the caller goes on without a drop.
// sendEvent is synchronous, so the local QMimeData outlives both events.
void dropUriList(QWidget* target, const QByteArray& uriList) {
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), uriList);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

} // namespace

class ImportTest : public QObject {
    Q_OBJECT

  private slots:
    // Panel 1 names the folder the lists go to, whole in its tooltip, and follows it: at the
    // start, after an import from another folder, after a run with the files it wrote.
    void panel1ShowsWhereTheListsGo() {
        WindowFixture fixture;
        TForm1& form = fixture.form();
        const QString start = QDir::currentPath();
        QCOMPARE(form.StatusPanel1->fullText(), "保存到 " + start);
        QCOMPARE(form.StatusPanel1->toolTip(), "保存到 " + start);
        QVERIFY(!form.StatusPanel1->text().contains(QStringLiteral("GPL")));

        QVERIFY(QDir(fixture.workDir()).mkpath("lists"));
        const QString lists = QDir(fixture.workDir() + "/lists").canonicalPath();
        writeFileBytes(lists + "/links.txt", QByteArray(numberedLines(2500).c_str()));
        fixture.importFile(lists + "/links.txt");
        QCOMPARE(form.StatusPanel1->fullText(), "保存到 " + lists);

        fixture.click(form.Button3);
        QCOMPARE(form.StatusPanel1->fullText(), "已生成 0–2.downlist\u3000" + lists);
        QCOMPARE(form.StatusPanel1->toolTip(), form.StatusPanel1->fullText());
        // An empty box does nothing, to the panel too.
        fixture.setMemo1("");
        fixture.click(form.Button3);
        QCOMPARE(form.StatusPanel1->fullText(), "已生成 0–2.downlist\u3000" + lists);
    }

    // A folder too long for the panel keeps its start and its last folder in view, the middle
    // elided, and fits the part of the panel the window shows.
    void panel1ElidesALongFolderInTheMiddle() {
        WindowFixture fixture;
        TForm1& form = fixture.form();
        QString deep = fixture.workDir();
        for (int level = 0; level < 8; ++level)
            deep += QStringLiteral("/文件夹-%1").arg(level);
        deep += QStringLiteral("/最后的文件夹");
        QVERIFY(QDir().mkpath(deep));
        writeFileBytes(deep + "/links.txt", "http://a/1\r\n");
        fixture.importFile(deep + "/links.txt");

        ElidedLinkLabel* panel = form.StatusPanel1;
        const QString full = "保存到 " + QDir(deep).canonicalPath();
        QCOMPARE(panel->fullText(), full);
        QCOMPARE(panel->toolTip(), full);
        const QString shown = panel->text();
        QVERIFY2(shown != full && shown.contains(QStringLiteral("…")), qPrintable(shown));
        QVERIFY2(shown.startsWith(QStringLiteral("保存到 /")), qPrintable(shown));
        QVERIFY2(shown.endsWith(QStringLiteral("/最后的文件夹")), qPrintable(shown));
        // The window ends 20 px before the panel does.
        QCOMPARE(panel->shownWidth(), form.width() - 450);
        QVERIFY(panel->fontMetrics().horizontalAdvance(shown) <= panel->shownWidth());
        QCOMPARE(panel->cursor().shape(), Qt::PointingHandCursor);
    }

    // A click on panel 1 opens its folder in the file manager; where none can, an error says so.
    void panel1ClickOpensTheFolder_data() {
        QTest::addColumn<bool>("opens");
        QTest::newRow("opened") << true;
        QTest::newRow("no file manager") << false;
    }
    void panel1ClickOpensTheFolder() {
        QFETCH(bool, opens);
        WindowFixture fixture;
        TForm1& form = fixture.form();
        // A name that a file address must encode.
        const QString folder = QDir(fixture.workDir()).canonicalPath() + "/下载 50%#";
        QVERIFY(QDir().mkpath(folder));
        writeFileBytes(folder + "/links.txt", "http://a/1\r\n");
        fixture.importFile(folder + "/links.txt");
        QStringList opened;
        const AddressOpener previous = setAddressOpener([&](const QString& address) {
            opened.append(address);
            return opens;
        });
        fixture.click(form.StatusPanel1);
        setAddressOpener(previous);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(QUrl(opened[0]).toLocalFile(), folder);
        if (opens) {
            QVERIFY(fixture.boxes().isEmpty());
            return;
        }
        QCOMPARE(fixture.boxes().size(), 1);
        QCOMPARE(fixture.boxes()[0].kind, MessageKind::Error);
        QCOMPARE(fixture.boxes()[0].text,
                 "Cannot open the folder " + folder + ": no file manager could be started.");
    }

    // The load holds the event loop: the window is painted before it, the pressed button's
    // caption with it, under the busy cursor.
    void windowIsPaintedUnderTheBusyCursorBeforeTheLoad() {
        WindowFixture fixture;
        TForm1& form = fixture.form();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        fixture.setMemo1("typed by hand\r\n");
        fixture.answerQuestions(true);
        const QString file = fixture.workDir() + "/links.txt";
        writeFileBytes(file, "loaded\r\n");
        struct PaintWatch : QObject {
            TForm1* form = nullptr;
            bool armed = false;
            QList<std::string> memoAtPaint;
            QList<bool> busyAtPaint;
            bool eventFilter(QObject*, QEvent* event) override {
                if (armed && event->type() == QEvent::Paint) {
                    memoAtPaint.append(std::string(form->Memo1->utf8View()));
                    const QCursor* cursor = QApplication::overrideCursor();
                    busyAtPaint.append(cursor != nullptr && cursor->shape() == Qt::WaitCursor);
                }
                return false;
            }
        } watch;
        watch.form = &form;
        form.Button4->installEventFilter(&watch);
        // Closing, the dialog uncovers the window, which is left to repaint.
        fixture.answerOpenDialogWith([&]() -> std::optional<QString> {
            form.update();
            form.Button4->update();
            watch.armed = true;
            return file;
        });

        fixture.click(form.Button4);

        QVERIFY(!watch.memoAtPaint.isEmpty());
        QCOMPARE(watch.memoAtPaint.first(), std::string("typed by hand\r\n"));
        QCOMPARE(watch.busyAtPaint.first(), true);
        QCOMPARE(memoText(form), std::string("loaded\r\n"));
        QVERIFY(!QApplication::overrideCursor());
    }

    // Names unpacked from Windows archives are often GBK: the URI list carries their bytes.
    void droppedFileWithAGbkNameIsImported() {
        WindowFixture fixture;
        // The folder name is put together as raw bytes. C1 cannot occur in valid UTF-8, so a
        // QString is not relied on to carry such a name unchanged, and std::filesystem creates it.
        const std::string folder =
            QFile::encodeName(fixture.workDir()).toStdString() + "/\xC1\xD0\xB1\xED"; // 列表
        QVERIFY(std::filesystem::create_directory(folder));
        {
            // The inner block closes the stream, so the content is on file before the drop reads
            // it.
            std::ofstream out(folder + "/\xC1\xB4\xBD\xD3.txt", std::ios::binary); // 链接.txt
            out << "http://a/1\r\nhttp://a/2\r\n";
        }
        // The bytes are percent-encoded directly, without a QUrl that would take them for UTF-8.
        // The slash is excluded from the encoding so that it still separates folders.
        const QByteArray uri = "file://" +
                               QByteArray::fromStdString(folder).toPercentEncoding("/") +
                               "/%C1%B4%BD%D3.txt";

        // A line starting with # is a comment in the text/uri-list format, so the import has to
        // pass over it and take the next line.
        dropUriList(fixture.form().Memo1, "# dropped\r\n" + uri + "\r\n");

        QCOMPARE(fixture.boxes().size(), 0);
        QCOMPARE(memoText(fixture.form()), std::string("http://a/1\r\nhttp://a/2\r\n"));
        // Compared through std::filesystem, which keeps the native bytes of the name.
        QCOMPARE(std::filesystem::current_path().string(),
                 std::filesystem::canonical(folder).string());
    }
};

// Runs the private slots as tests and pairs each one with its _data function by name, so the two
// have to be renamed together.
QTEST_MAIN(ImportTest)
#include "ImportTest.moc"
