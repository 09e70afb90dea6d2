// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <filesystem>
#include <fstream>
#include <utility>

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include "BuildConfig.h"
#include "WindowFixture.h"
#include "batching/LinkListDecoder.h"
#include "batching/TextCapacity.h"
#include "platform/ElidedLinkLabel.h"
#include "platform/LinkLabel.h"
#include "platform/PlainTextBox.h"
#include "platform/Shell.h"

namespace {

std::string memoText(TForm1& form) {
    return std::string(form.Memo1->utf8View());
}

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

void dropFile(QWidget* target, const QString& path) {
    dropUriList(target, QUrl::fromLocalFile(path).toEncoded() + "\r\n");
}

void dropFiles(QWidget* target, const QStringList& paths) {
    QByteArray uriList;
    for (const QString& path : paths)
        uriList += QUrl::fromLocalFile(path).toEncoded() + "\r\n";
    dropUriList(target, uriList);
}

// What the user sees of the window and what the next run depends on.
struct WindowState {
    std::string memo;
    bool undo = false;
    QString panel0, panel1, listNumber, resumeIndex, folder;
    bool operator==(const WindowState&) const = default;
};

WindowState stateOf(TForm1& form) {
    return {memoText(form),
            form.Memo1->isUndoAvailable(),
            form.StatusPanel0->text(),
            form.StatusPanel1->fullText(),
            form.Edit1->text(),
            form.Edit2->text(),
            QDir::currentPath()};
}

// How an import is started.
enum class ImportWay { Button, DropOnMemo1, DropOnWindow };

void startImport(WindowFixture& fixture, ImportWay way, const QString& file) {
    switch (way) {
    case ImportWay::Button:
        fixture.importFile(file);
        break;
    case ImportWay::DropOnMemo1:
        dropFile(fixture.form().Memo1, file);
        break;
    case ImportWay::DropOnWindow:
        dropFile(&fixture.form(), file);
        break;
    }
}

} // namespace

class ImportTest : public QObject {
    Q_OBJECT

  private slots:
    // 1,200 links imported and generated, then 600 pasted after them: an import asks first,
    // naming them. 否 keeps everything as it was, the paste's undo included; 是 imports.
    void unwrittenLinksAreAskedAboutBeforeAnImport_data() {
        QTest::addColumn<int>("way");
        QTest::addColumn<bool>("yes");
        for (const auto& [name, way] :
             {std::pair{"导入下载列表", ImportWay::Button},
              std::pair{"dropped on Memo1", ImportWay::DropOnMemo1},
              std::pair{"dropped on the window", ImportWay::DropOnWindow}}) {
            QTest::addRow("%s, 否", name) << int(way) << false;
            QTest::addRow("%s, 是", name) << int(way) << true;
        }
    }
    void unwrittenLinksAreAskedAboutBeforeAnImport() {
        QFETCH(int, way);
        QFETCH(bool, yes);
        WindowFixture fixture;
        TForm1& form = fixture.form();
        writeFileBytes(fixture.workDir() + "/first.txt", QByteArray(numberedLines(1200).c_str()));
        fixture.importFile(fixture.workDir() + "/first.txt");
        fixture.click(form.Button3);
        form.Memo1->setFocus();
        QApplication::clipboard()->setText(QString::fromStdString(numberedLines(600, "http://p/")));
        QTest::keyClick(form.Memo1, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(form.Memo1, Qt::Key_V, Qt::ControlModifier);
        QVERIFY(QDir(fixture.workDir()).mkpath("other"));
        const QString second = fixture.workDir() + "/other/second.txt";
        writeFileBytes(second, "http://s/1\r\nhttp://s/2\r\n");
        const WindowState before = stateOf(form);
        fixture.answerQuestions(yes);

        startImport(fixture, ImportWay(way), second);

        QCOMPARE(fixture.questions().size(), 1);
        QCOMPARE(fixture.questions()[0].title, QStringLiteral("Pelloran"));
        QCOMPARE(fixture.questions()[0].text,
                 QStringLiteral("文本框中有 600 条链接尚未生成下载列表，仍要导入吗？"));
        QCOMPARE(fixture.boxes().size(), 1); // the run's 生成完毕
        if (!yes) {
            QVERIFY(stateOf(form) == before);
            form.Memo1->undo();
            QCOMPARE(memoText(form), numberedLines(1200));
            return;
        }
        QCOMPARE(memoText(form), std::string("http://s/1\r\nhttp://s/2\r\n"));
        QCOMPARE(form.StatusPanel0->text(), QStringLiteral("共2条"));
        QCOMPARE(QDir::currentPath(), QDir(fixture.workDir() + "/other").canonicalPath());
        QCOMPARE(form.StatusPanel1->fullText(), "保存到 " + QDir::currentPath());
    }

    // Nothing would be lost, so nothing is asked: an empty box, the list just imported, a list
    // whose every line a run wrote.
    void importAsksNothingWhereNoLinkIsLost_data() {
        QTest::addColumn<int>("way");
        QTest::addColumn<QString>("before");
        for (const auto& [name, way] : {std::pair{"导入下载列表", ImportWay::Button},
                                        std::pair{"dropped on Memo1", ImportWay::DropOnMemo1}}) {
            QTest::addRow("%s, empty box", name) << int(way) << "empty";
            QTest::addRow("%s, the imported list", name) << int(way) << "imported";
            QTest::addRow("%s, every line written", name) << int(way) << "written";
        }
    }
    void importAsksNothingWhereNoLinkIsLost() {
        QFETCH(int, way);
        QFETCH(QString, before);
        WindowFixture fixture;
        TForm1& form = fixture.form();
        writeFileBytes(fixture.workDir() + "/first.txt", QByteArray(numberedLines(1200).c_str()));
        if (before == "imported") {
            fixture.importFile(fixture.workDir() + "/first.txt");
        } else if (before == "written") {
            fixture.setMemo1(numberedLines(1200));
            fixture.click(form.Button3);
        }
        const QString second = fixture.workDir() + "/second.txt";
        writeFileBytes(second, "http://s/1\r\n");

        startImport(fixture, ImportWay(way), second);

        QVERIFY(fixture.questions().isEmpty());
        QCOMPARE(memoText(form), std::string("http://s/1\r\n"));
        QCOMPARE(form.StatusPanel0->text(), QStringLiteral("共1条"));
    }

    // Two files dropped together are one list, in their order: each decoded on its own, a break
    // after a last line that has none, 共N条 the total, the folder the first file's.
    void droppedFilesAreImportedAsOneList() {
        WindowFixture fixture;
        TForm1& form = fixture.form();
        QVERIFY(QDir(fixture.workDir()).mkpath("first"));
        QVERIFY(QDir(fixture.workDir()).mkpath("second"));
        const QString first = fixture.workDir() + "/first/a.txt";
        const QString second = fixture.workDir() + "/second/b.txt";
        writeFileBytes(first, "http://a/\xE4\xB8\xAD"
                              "1\nhttp://a/2");                        // UTF-8, no final break
        writeFileBytes(second, "http://b/\xD6\xD0\r\nhttp://b/2\r\n"); // GBK

        dropFiles(form.Memo1, {first, second});

        QVERIFY(fixture.boxes().isEmpty());
        QCOMPARE(memoText(form), std::string("http://a/中1\r\nhttp://a/2\r\nhttp://b/中\r\n"
                                             "http://b/2\r\n"));
        QCOMPARE(form.StatusPanel0->text(), QStringLiteral("共4条"));
        QCOMPARE(QDir::currentPath(), QDir(fixture.workDir() + "/first").canonicalPath());
        QCOMPARE(form.StatusPanel1->fullText(), "保存到 " + QDir::currentPath());
        fixture.click(form.Button3);
        QCOMPARE(readFileBytes(fixture.workDir() + "/first/0.downlist"),
                 QByteArray("http://a/\xD6\xD0"
                            "1\r\nhttp://a/2\r\nhttp://b/\xD6\xD0\r\n"
                            "http://b/2\r\n"));
    }

    // One of the dropped files cannot be read: nothing changes, and the error names that one.
    void droppedFilesWithOneUnreadableChangeNothing_data() {
        QTest::addColumn<bool>("firstUnreadable");
        QTest::newRow("the first") << true;
        QTest::newRow("the second") << false;
    }
    void droppedFilesWithOneUnreadableChangeNothing() {
        QFETCH(bool, firstUnreadable);
        WindowFixture fixture;
        TForm1& form = fixture.form();
        writeFileBytes(fixture.workDir() + "/first.txt", QByteArray(numberedLines(1200).c_str()));
        fixture.importFile(fixture.workDir() + "/first.txt");
        fixture.click(form.Button3);
        QVERIFY(QDir(fixture.workDir()).mkpath("other"));
        const QString readable = fixture.workDir() + "/other/readable.txt";
        writeFileBytes(readable, "http://r/1\r\n");
        const QString missing = fixture.workDir() + "/other/missing.txt";
        const WindowState before = stateOf(form);

        dropFiles(form.Memo1, firstUnreadable ? QStringList{missing, readable}
                                              : QStringList{readable, missing});

        QCOMPARE(fixture.boxes().size(), 2);
        const ShownBox& box = fixture.boxes()[1];
        QCOMPARE(box.kind, MessageKind::Error);
        QVERIFY2(box.text.contains(missing) && box.text.contains("No such file or directory"),
                 qPrintable(box.text));
        QVERIFY(stateOf(form) == before);
    }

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

    void importDecodesAndCountsLines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("memo");
        QTest::addColumn<QString>("panel");
        QTest::newRow("UTF-8 with mark")
            << QByteArray("\xEF\xBB\xBF中文\r\nb\r\n") << QByteArray("中文\r\nb\r\n") << "共2条";
        QTest::newRow("UTF-8 without mark")
            << QByteArray("中文\nb") << QByteArray("中文\r\nb") << "共2条";
        QTest::newRow("UTF-16 LE")
            << QByteArray("\xFF\xFE\x2D\x4E\x0A\x00x\x00", 8) << QByteArray("中\r\nx") << "共2条";
        QTest::newRow("UTF-16 BE")
            << QByteArray("\xFE\xFF\x4E\x2D\x00\x0D\x00\x0A", 8) << QByteArray("中\r\n") << "共1条";
        QTest::newRow("GBK") << QByteArray("\xD6\xD0\xCE\xC4\r\n") << QByteArray("中文\r\n")
                             << "共1条";
        QTest::newRow("LF only") << QByteArray("a\nb\nc\n") << QByteArray("a\r\nb\r\nc\r\n")
                                 << "共3条";
        QTest::newRow("CR only") << QByteArray("a\rb\r") << QByteArray("a\r\nb\r\n") << "共2条";
        QTest::newRow("no final break") << QByteArray("a\r\nb") << QByteArray("a\r\nb") << "共2条";
        QTest::newRow("blank line before the end")
            << QByteArray("a\r\nb\r\n\r\n") << QByteArray("a\r\nb\r\n\r\n") << "共3条";
        QTest::newRow("empty") << QByteArray() << QByteArray() << "共0条";
    }
    void importDecodesAndCountsLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, memo);
        QFETCH(QString, panel);
        WindowFixture fixture;
        fixture.setMemo1("typed by hand\r\n");
        fixture.answerQuestions(true);
        const QString file = fixture.workDir() + "/links.txt";
        writeFileBytes(file, bytes);
        fixture.answerOpenDialog(file);

        fixture.click(fixture.form().Button4);

        QCOMPARE(fixture.openDialogRuns(), 1);
        QCOMPARE(fixture.questions().size(), 1);
        QVERIFY(fixture.boxes().isEmpty());
        QCOMPARE(QByteArray::fromStdString(memoText(fixture.form())), memo);
        QCOMPARE(fixture.form().StatusPanel0->text(), panel);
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

    void damagedFileImportsWithANotice_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("memo");
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("places");
        QTest::newRow("UTF-8, one bad byte")
            << QByteArray("http://a/中\r\nhttp://a/\xFF文\r\nhttp://a/3\r\n")
            << QByteArray("http://a/中\r\nhttp://a/\xEF\xBF\xBD文\r\nhttp://a/3\r\n") << "共3条"
            << "导入的文本中有 1 处无法读取，已替换为 \uFFFD，在 \"%1\"，文本框第 2 行。";
        QTest::newRow("GBK, two bad bytes")
            << QByteArray("\xD6\xD0\na\n\xCE\xC4\xFF\n\xFF")
            << QByteArray("中\r\na\r\n文\xEF\xBF\xBD\r\n\xEF\xBF\xBD") << "共4条"
            << "导入的文本中有 2 处无法读取，已替换为 \uFFFD；第一处在 \"%1\"，文本框第 3 行。";
    }
    void damagedFileImportsWithANotice() {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, memo);
        QFETCH(QString, panel);
        QFETCH(QString, places);
        WindowFixture fixture;
        TForm1& form = fixture.form();
        QVERIFY(QDir(fixture.workDir()).mkpath("lists"));
        const QString file = fixture.workDir() + "/lists/damaged.txt";
        writeFileBytes(file, bytes);
        fixture.answerOpenDialog(file);

        fixture.click(form.Button4);

        // Imported as any list is, and then the notice, not the error box.
        QCOMPARE(QByteArray::fromStdString(memoText(form)), memo);
        QCOMPARE(form.StatusPanel0->text(), panel);
        QCOMPARE(form.Edit1->text(), QStringLiteral("0"));
        QCOMPARE(QDir::currentPath(), QDir(fixture.workDir() + "/lists").canonicalPath());
        QCOMPARE(fixture.boxes().size(), 1);
        QCOMPARE(fixture.boxes()[0].kind, MessageKind::Notice);
        QCOMPARE(fixture.boxes()[0].text, places.arg(file));
    }

    void cancelChangesNothing() {
        WindowFixture fixture;
        TForm1& form = fixture.form();
        fixture.setMemo1(numberedLines(1200));
        fixture.click(form.Button3);
        const QString before = QDir::currentPath();
        fixture.answerOpenDialog(std::nullopt);

        fixture.click(form.Button4);

        QCOMPARE(fixture.openDialogRuns(), 1);
        QCOMPARE(memoText(form), numberedLines(1200));
        QVERIFY(form.StatusPanel0->text().isEmpty());
        QCOMPARE(form.Edit1->text(), QStringLiteral("1"));
        QCOMPARE(form.Edit2->text(), QStringLiteral("999"));
        QCOMPARE(QDir::currentPath(), before);
    }

    void failedImportKeepsTextPanelAndCounters_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        // In another folder: a failed choice must not make it the folder the list files go to.
        QTest::newRow("missing file") << "other/missing.txt"
                                      << "No such file or directory";
        QTest::newRow("directory") << "other/folder"
                                   << "Is a directory";
        // Unreadable even for root: reading a process's memory at address 0 fails.
        QTest::newRow("unreadable") << "/proc/self/mem"
                                    << "Input/output error";
    }
    void failedImportKeepsTextPanelAndCounters() {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        WindowFixture fixture;
        TForm1& form = fixture.form();
        QVERIFY(QDir(fixture.workDir()).mkpath("other/folder"));
        writeFileBytes(fixture.workDir() + "/first.txt", QByteArray(numberedLines(1200).c_str()));
        fixture.answerOpenDialog(fixture.workDir() + "/first.txt");
        fixture.click(form.Button4);
        fixture.click(form.Button3);
        QCOMPARE(form.StatusPanel0->text(), QStringLiteral("共1200条"));
        QCOMPARE(fixture.boxes().size(), 1);

        const QString chosen = QDir(fixture.workDir()).filePath(path);
        fixture.answerOpenDialog(chosen);
        fixture.click(form.Button4);

        QCOMPARE(fixture.boxes().size(), 2);
        const ShownBox& box = fixture.boxes()[1];
        QCOMPARE(box.kind, MessageKind::Error);
        QVERIFY2(box.text.contains(chosen) && box.text.contains(reason), qPrintable(box.text));
        QCOMPARE(memoText(form), numberedLines(1200));
        QCOMPARE(form.StatusPanel0->text(), QStringLiteral("共1200条"));
        QCOMPARE(form.Edit1->text(), QStringLiteral("1"));
        QCOMPARE(form.Edit2->text(), QStringLiteral("999"));
        QCOMPARE(QDir::currentPath(), QDir(fixture.workDir()).canonicalPath());
    }

    // Refused in its last piece, a list of several megabytes leaves the window as it was: the
    // text, the caret and the undo history, the status panel, the counters and the folder.
    void listRefusedInItsLastPieceChangesNothing() {
        WindowFixture fixture;
        TForm1& form = fixture.form();
        writeFileBytes(fixture.workDir() + "/first.txt", QByteArray(numberedLines(1200).c_str()));
        fixture.answerOpenDialog(fixture.workDir() + "/first.txt");
        fixture.click(form.Button4);
        fixture.click(form.Button3);
        form.Memo1->setFocus();
        QTest::keyClick(form.Memo1, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(form.Memo1, QStringLiteral("typed"));
        fixture.answerQuestions(true);
        const std::string before = memoText(form);
        const long caret = form.Memo1->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        QVERIFY(QDir(fixture.workDir()).mkpath("other"));
        const QString refused = fixture.workDir() + "/other/refused.txt";
        std::string bytes = numberedLines(120000);
        QVERIFY(bytes.size() > 3 * batching::kTextPieceSize);
        bytes += std::string(batching::kLineCapacity + 1, 'x') + "\r\n";
        writeFileBytes(refused, QByteArray::fromStdString(bytes));
        fixture.answerOpenDialog(refused);

        fixture.click(form.Button4);

        QCOMPARE(fixture.boxes().size(), 2);
        QCOMPARE(fixture.boxes()[1].kind, MessageKind::Error);
        QVERIFY2(fixture.boxes()[1].text.contains(QStringLiteral("line 120001")),
                 qPrintable(fixture.boxes()[1].text));
        QCOMPARE(memoText(form), before);
        QCOMPARE(form.Memo1->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), caret);
        QCOMPARE(form.StatusPanel0->text(), QStringLiteral("共1200条"));
        QCOMPARE(form.Edit1->text(), QStringLiteral("1"));
        QCOMPARE(form.Edit2->text(), QStringLiteral("999"));
        QCOMPARE(QDir::currentPath(), QDir(fixture.workDir()).canonicalPath());
        QVERIFY(form.Memo1->isUndoAvailable());
        form.Memo1->undo();
        QCOMPARE(memoText(form), numberedLines(1200));
    }

    // A list of several pieces that needs decoding (GBK, bare LF breaks) shows as the core reads
    // it; the load cannot be undone, and what is typed after it can, back to the list.
    void loadedListIsTheCoreReadingAndUndoStopsAtIt() {
        WindowFixture fixture;
        TForm1& form = fixture.form();
        fixture.setMemo1("typed by hand\r\n");
        fixture.answerQuestions(true);
        std::string bytes;
        for (int k = 0; k < 200000; ++k)
            bytes += "http://a/\xD6\xD0\xCE\xC4/" + std::to_string(k) + (k % 3 ? "\n" : "\r\n");
        QVERIFY(bytes.size() > 3 * batching::kTextPieceSize);
        const QString file = fixture.workDir() + "/links.txt";
        writeFileBytes(file, QByteArray::fromStdString(bytes));
        fixture.answerOpenDialog(file);

        fixture.click(form.Button4);

        const batching::DecodedLinkList expected = batching::readLinkList(bytes);
        QCOMPARE(expected.encoding, batching::TextEncoding::AnsiCodePage);
        QVERIFY(memoText(form) == expected.text);
        QCOMPARE(form.StatusPanel0->text(), QStringLiteral("共200000条"));
        QVERIFY(!form.Memo1->isUndoAvailable());
        form.Memo1->setFocus();
        QTest::keyClick(form.Memo1, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(memoText(form) == expected.text);
        QTest::keyClick(form.Memo1, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(form.Memo1, QStringLiteral("x"));
        QVERIFY(memoText(form) == expected.text + "x");
        QTest::keyClick(form.Memo1, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(memoText(form) == expected.text);
        QVERIFY(!form.Memo1->isUndoAvailable());
    }

    void listFilesLandBesideTheImportedList() {
        WindowFixture fixture;
        QVERIFY(QDir(fixture.workDir()).mkpath("lists/today"));
        const QString folder = fixture.workDir() + "/lists/today";
        writeFileBytes(folder + "/links.txt", "http://a/1\r\nhttp://a/2\r\n");
        fixture.answerOpenDialog(folder + "/links.txt");

        fixture.click(fixture.form().Button4);
        fixture.click(fixture.form().Button3);

        QCOMPARE(QDir::currentPath(), QDir(folder).canonicalPath());
        QCOMPARE(readFileBytes(folder + "/0.downlist"), QByteArray("http://a/1\r\nhttp://a/2\r\n"));
        QVERIFY(!QFile::exists(fixture.workDir() + "/0.downlist"));
    }

    void newListAfterARunIsWrittenWholeUnderNewNumbers() {
        WindowFixture fixture;
        TForm1& form = fixture.form();
        writeFileBytes(fixture.workDir() + "/first.txt",
                       QByteArray(numberedLines(2500, "a").c_str()));
        writeFileBytes(fixture.workDir() + "/second.txt",
                       QByteArray(numberedLines(5000, "b").c_str()));
        fixture.answerOpenDialog(fixture.workDir() + "/first.txt");
        fixture.click(form.Button4);
        fixture.click(form.Button3);
        QCOMPARE(form.Edit1->text(), QStringLiteral("2"));
        QCOMPARE(form.Edit2->text(), QStringLiteral("1998"));
        const QByteArray lastOfFirstRun = readFileBytes(fixture.workDir() + "/2.downlist");

        fixture.answerOpenDialog(fixture.workDir() + "/second.txt");
        fixture.click(form.Button4);
        QCOMPARE(form.StatusPanel0->text(), QStringLiteral("共5000条"));
        QCOMPARE(form.Edit1->text(), QStringLiteral("3"));
        QCOMPARE(form.Edit2->text(), QStringLiteral("0"));
        fixture.click(form.Button3);

        QCOMPARE(readFileBytes(fixture.workDir() + "/2.downlist"), lastOfFirstRun);
        QByteArray written;
        for (int number = 3; number <= 8; ++number)
            written +=
                readFileBytes(fixture.workDir() + QStringLiteral("/%1.downlist").arg(number));
        QCOMPARE(written, numberedListFile(0, 5000, "b"));
        QCOMPARE(readFileBytes(fixture.workDir() + "/8.downlist"), numberedListFile(4995, 5, "b"));
        QCOMPARE(form.Edit1->text(), QStringLiteral("8"));
        QCOMPARE(form.Edit2->text(), QStringLiteral("4995"));
    }

    void importWithoutAPriorRunKeepsTheListNumber() {
        WindowFixture fixture;
        writeFileBytes(fixture.workDir() + "/links.txt", "x\r\n");
        fixture.answerOpenDialog(fixture.workDir() + "/links.txt");
        fixture.click(fixture.form().Button4);
        QCOMPARE(fixture.form().Edit1->text(), QStringLiteral("0"));
        QCOMPARE(fixture.form().Edit2->text(), QStringLiteral("0"));
    }

    void droppedFileIsImportedLikeAChosenOne() {
        WindowFixture fixture;
        QVERIFY(QDir(fixture.workDir()).mkpath("dropped"));
        const QString file = fixture.workDir() + "/dropped/links.txt";
        writeFileBytes(file, "a\nb\n");
        for (QWidget* target : {static_cast<QWidget*>(fixture.form().Memo1),
                                static_cast<QWidget*>(&fixture.form())}) {
            fixture.setMemo1("");
            dropFile(target, file);
            QCOMPARE(memoText(fixture.form()), std::string("a\r\nb\r\n"));
            QCOMPARE(fixture.form().StatusPanel0->text(), QStringLiteral("共2条"));
            QCOMPARE(QDir::currentPath(), QDir(fixture.workDir() + "/dropped").canonicalPath());
        }
        dropFile(fixture.form().Memo1, fixture.workDir() + "/dropped/missing.txt");
        QCOMPARE(fixture.boxes().size(), 1);
        QCOMPARE(memoText(fixture.form()), std::string("a\r\nb\r\n"));
    }

    // Names unpacked from Windows archives are often GBK: the URI list carries their bytes.
    void droppedFileWithAGbkNameIsImported() {
        WindowFixture fixture;
        const std::string folder =
            QFile::encodeName(fixture.workDir()).toStdString() + "/\xC1\xD0\xB1\xED"; // 列表
        QVERIFY(std::filesystem::create_directory(folder));
        {
            std::ofstream out(folder + "/\xC1\xB4\xBD\xD3.txt", std::ios::binary); // 链接.txt
            out << "http://a/1\r\nhttp://a/2\r\n";
        }
        const QByteArray uri = "file://" +
                               QByteArray::fromStdString(folder).toPercentEncoding("/") +
                               "/%C1%B4%BD%D3.txt";

        dropUriList(fixture.form().Memo1, "# dropped\r\n" + uri + "\r\n");

        QCOMPARE(fixture.boxes().size(), 0);
        QCOMPARE(memoText(fixture.form()), std::string("http://a/1\r\nhttp://a/2\r\n"));
        QCOMPARE(std::filesystem::current_path().string(),
                 std::filesystem::canonical(folder).string());
    }

    void webLinksDifferOnlyInTheirHost() {
        WindowFixture fixture;
        QStringList opened;
        const AddressOpener previous = setAddressOpener([&](const QString& address) {
            opened.append(address);
            return true;
        });
        fixture.click(fixture.form().Button2);
        fixture.click(fixture.form().Label2);
        setAddressOpener(previous);
        QCOMPARE(opened,
                 QStringList({"http://" PELLORAN_UPDATE_HOST "/?qq=Pelloran" PELLORAN_VERSION_TEXT,
                              "http://" PELLORAN_BLOG_HOST "/?qq=Pelloran" PELLORAN_VERSION_TEXT}));
        QVERIFY(fixture.boxes().isEmpty());
    }

    void webLinkThatCannotBeOpenedIsReported_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("address");
        QTest::newRow("软件更新") << "Button2"
                                  << "http://" PELLORAN_UPDATE_HOST
                                     "/?qq=Pelloran" PELLORAN_VERSION_TEXT;
        QTest::newRow("blog label")
            << "Label2"
            << "http://" PELLORAN_BLOG_HOST "/?qq=Pelloran" PELLORAN_VERSION_TEXT;
    }
    void webLinkThatCannotBeOpenedIsReported() {
        QFETCH(QString, control);
        QFETCH(QString, address);
        WindowFixture fixture;
        const AddressOpener previous = setAddressOpener([](const QString&) { return false; });
        fixture.click(fixture.form().findChild<QWidget*>(control));
        setAddressOpener(previous);
        QCOMPARE(fixture.boxes().size(), 1);
        QCOMPARE(fixture.boxes()[0].kind, MessageKind::Error);
        QCOMPARE(fixture.boxes()[0].text,
                 "Cannot open the address " + address + ": no web browser could be started.");
    }
};

QTEST_MAIN(ImportTest)
#include "ImportTest.moc"
