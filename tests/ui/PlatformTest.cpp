// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <memory>
#include <stdexcept>

#include "platform/Application.h"
#include "platform/MessageBoxes.h"
#include "platform/PlainTextBox.h"
#include "platform/Shell.h"
#include "platform/StyleManager.h"
#include "platform/Translations.h"

// Checks message boxes, error handling, styles, translations and address opening. init installs a
// presenter that records messages in shown_ in place of opening boxes, and tests compare that list
// with what they expect. Two tests that need a real box's geometry swap in their own presenter,
// and cleanup drops whichever is installed. The style sheet belongs to the application and
// outlives a test, so both style tests set the sheet they start from.
class PlatformTest : public QObject {
    Q_OBJECT

    QList<QPair<MessageKind, QString>> shown_;

  private slots:
    // Runs before each test and each data row, so the counts of shown_ start from zero every time.
    void init() {
        shown_.clear();
        // A failed QCOMPARE returns only from this lambda: the test is marked failed, goes on, and
        // the message is missing from shown_.
        setMessagePresenter([this](MessageKind kind, const QString& title, const QString& text) {
            QCOMPARE(title, QStringLiteral("Pelloran"));
            shown_.append({kind, text});
        });
    }
    // Runs after failed tests too, so a presenter that refers to a test's locals is gone before
    // the next test.
    void cleanup() { setMessagePresenter({}); }

    // The text's rule is the form's; here, that the box shows its text, Chinese intact.
    void errorBoxShowsTheFormsText_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "Disk full"
                               << "Disk full.";
        // A period already at the end is not doubled.
        QTest::newRow("period") << "Done."
                                << "Done.";
        // The added period is the ASCII one, also after Chinese text.
        QTest::newRow("Chinese") << "无法写入"
                                 << "无法写入.";
    }
    void errorBoxShowsTheFormsText() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        ShowErrorBox(message);
        QCOMPARE(shown_.size(), 1);
        QCOMPARE(shown_[0].first, MessageKind::Error);
        QCOMPARE(shown_[0].second, shown);
    }

    void escapingErrorsReachTheErrorBoxAndTheProgramGoesOn() {
        // The period inside this message does not count as its ending, so the box's text still
        // gains one after "system".
        TApplication::handle([] {
            throw std::runtime_error("Cannot create file \"/x/0.downlist\". Read-only file system");
        });
        // An int has no what() to read, so the box falls back to a fixed text.
        TApplication::handle([] { throw 42; });
        bool ranAfterwards = false;
        TApplication::handle([&] { ranAfterwards = true; });
        QCOMPARE(shown_.size(), 2);
        QCOMPARE(shown_[0].second,
                 QStringLiteral("Cannot create file \"/x/0.downlist\". Read-only file system."));
        QCOMPARE(shown_[1].second, QStringLiteral("Unknown error."));
        QVERIFY(ranAfterwards);
    }

    // A name in another code page shows its bytes' codes, not the replacement character.
    void errorNamingAFileInAnotherCodePageShowsItsBytes() {
        // D6 opens a two-byte UTF-8 sequence, but D0 is no continuation byte, so the name cannot
        // be decoded as UTF-8. Each such byte is expected as a backslash, x and two hex digits.
        TApplication::handle([] { throw std::runtime_error("Cannot open /d/\xD6\xD0.txt: gone"); });
        QCOMPARE(shown_.size(), 1);
        QCOMPARE(shown_[0].second, QStringLiteral("Cannot open /d/\\xD6\\xD0.txt: gone."));
    }

    // The real box for an error about a very long path: inside the screen, its reason and button
    // with it.
    void longPathErrorBoxFitsTheScreen() {
        QString path = QStringLiteral("/srv");
        // Each folder is numbered by the path's length before it: 4 gives "/folder-4", then 13,
        // then 23. No two parts are alike, so the checks below can tell the start of the path from
        // its end.
        while (path.size() < 5000)
            path += QStringLiteral("/folder-%1").arg(path.size());
        const QString reason = QStringLiteral("No such file or directory");
        QRect frame;
        QRect button;
        QString text;
        // Builds the real box but uses show() instead of exec(), which would block waiting for a
        // click. The geometry is copied out because the box is destroyed when the lambda returns.
        setMessagePresenter([&](MessageKind kind, const QString& title, const QString& shownText) {
            const std::unique_ptr<QMessageBox> box = makeMessageBox(kind, title, shownText);
            box->show();
            QVERIFY(QTest::qWaitForWindowExposed(box.get()));
            frame = box->frameGeometry();
            const QAbstractButton* ok = box->button(QMessageBox::Ok);
            // A widget's own geometry is relative to its parent, so the corner is mapped to screen
            // coordinates to compare with the available area.
            button = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
            text = box->text();
            box->close();
        });
        ShowErrorBox(QStringLiteral("Cannot open %1: %2").arg(path, reason));
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // If the presenter never ran, or its window was not exposed, frame is still a null
        // rectangle, which contains() rejects.
        QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("box %1,%2 %3x%4")
                                                           .arg(frame.x())
                                                           .arg(frame.y())
                                                           .arg(frame.width())
                                                           .arg(frame.height())));
        QVERIFY(available.contains(button));
        // The middle of the path may be cut, but its first folder, its last 30 characters and the
        // reason with its period must survive.
        QVERIFY(text.startsWith(QStringLiteral("Cannot open /srv/folder-4")));
        QVERIFY(text.endsWith(reason + QLatin1Char('.')));
        QVERIFY(text.contains(path.right(30)));
    }

    // A message of many short words wraps into many lines: the box is centred as it is finally
    // laid out, not as it was before.
    void longWrappedNoticeIsCentredAsLaidOut() {
        QString text;
        // Ends with 202 words, word0 to word201, and 1506 characters.
        for (int word = 0; text.size() < 1500; ++word)
            text += QStringLiteral("word%1 ").arg(word);
        QRect frame;
        setMessagePresenter([&](MessageKind kind, const QString& title, const QString& shownText) {
            const std::unique_ptr<QMessageBox> box = makeMessageBox(kind, title, shownText);
            box->show();
            QVERIFY(QTest::qWaitForWindowExposed(box.get()));
            frame = box->frameGeometry();
            box->close();
        });
        ShowMessage(text);
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(available.contains(frame), qPrintable(QStringLiteral("box %1,%2 %3x%4")
                                                           .arg(frame.x())
                                                           .arg(frame.y())
                                                           .arg(frame.width())
                                                           .arg(frame.height())));
        // Proves that the text took several lines; a one-line box could be centred without testing
        // the wrapped layout.
        QVERIFY(frame.height() > 100);
        // One pixel of slack for whole-number rounding: a height of 301 in 800 leaves 499 to
        // split, so one margin is larger.
        QVERIFY(qAbs(frame.center().y() - available.center().y()) <= 1);
        QVERIFY(qAbs(frame.center().x() - available.center().x()) <= 1);
    }

    // Unlike ShowErrorBox, ShowMessage adds no period.
    void noticeIsPlain() {
        ShowMessage(QStringLiteral("生成完毕"));
        QCOMPARE(shown_.size(), 1);
        QCOMPARE(shown_[0].first, MessageKind::Notice);
        QCOMPARE(shown_[0].second, QStringLiteral("生成完毕"));
    }

    void rubyGraphiteStyleIsEmbeddedAndColoursTheTextBoxes() {
        // Starts from an empty sheet, so the text found below can only come from TrySetStyle.
        qApp->setStyleSheet(QString());
        QVERIFY(TStyleManager::TrySetStyle(QStringLiteral("Ruby Graphite")));
        QVERIFY(shown_.isEmpty());
        QVERIFY(qApp->styleSheet().contains(QStringLiteral("PlainTextBox")));
        PlainTextBox box;
        // Style sheets take effect when a widget is polished, normally at its first show. This box
        // is never shown, so polishing is forced before its colours are read.
        box.ensurePolished();
        QVERIFY(box.paperColor() != QColor(Qt::white));
        QCOMPARE(box.paper(), box.paperColor());
    }

    void missingStyleIsReportedAndTheLookStays() {
        qApp->setStyleSheet(QStringLiteral("QWidget { color: red; }"));
        // The folder does not exist, so the lookup fails even though the same name loads in the
        // test above.
        QVERIFY(!TStyleManager::TrySetStyle(QStringLiteral("Ruby Graphite"), true,
                                            QStringLiteral(":/no-such-folder")));
        QCOMPARE(shown_.size(), 1);
        QCOMPARE(shown_[0].first, MessageKind::Error);
        QCOMPARE(shown_[0].second, QStringLiteral("Style 'Ruby Graphite' not found."));
        QCOMPARE(qApp->styleSheet(), QStringLiteral("QWidget { color: red; }"));
        // Keeps the red text out of the tests that follow.
        qApp->setStyleSheet(QString());
    }

    void qtStockTextsAreChinese() {
        QVERIFY(installQtTranslations(*qApp));
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Pelloran"), QStringLiteral("生成完毕"),
                        QMessageBox::Ok);
        QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
        QFileDialog dialog;
        // A native dialog takes its labels from the platform; Qt's own takes them from the
        // installed translation.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("打开"));
        QCOMPARE(dialog.labelText(QFileDialog::Accept), QStringLiteral("打开(&O)"));
        QCOMPARE(dialog.labelText(QFileDialog::Reject), QStringLiteral("取消"));
    }

    void addressesGoToTheReplaceableOpener() {
        QStringList opened;
        const AddressOpener previous = setAddressOpener([&](const QString& address) {
            opened.append(address);
            return true;
        });
        ShellOpen(QStringLiteral("http://example.com/"));
        // Restored before the comparison, which returns on failure: the opener refers to the local
        // list and must not outlive it.
        setAddressOpener(previous);
        QCOMPARE(opened, QStringList({"http://example.com/"}));
    }
};

QTEST_MAIN(PlatformTest)
#include "PlatformTest.moc"
