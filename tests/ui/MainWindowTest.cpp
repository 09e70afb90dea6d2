// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <map>
#include <string>
#include <utility>

#include "BuildConfig.h"
#include "WindowFixture.h"
#include "platform/ElidedLinkLabel.h"
#include "platform/LinkLabel.h"
#include "platform/PlainTextBox.h"
#include "platform/StyleManager.h"

class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void captionJoinsNameAndVersion() {
        WindowFixture fixture;
        QCOMPARE(fixture.form().windowTitle(), QStringLiteral("Pelloran" PELLORAN_VERSION_TEXT));
        QCOMPARE(SoftId, QStringLiteral("Pelloran"));
        QCOMPARE(SoftName, QStringLiteral("Pelloran"));
    }

    void firstTabIsNamedAfterTheProgramAndShown() {
        WindowFixture fixture;
        QTabWidget* pages = fixture.form().PageControl1;
        QCOMPARE(pages->count(), 2);
        QCOMPARE(pages->tabText(0), QStringLiteral("Pelloran"));
        QCOMPARE(pages->tabText(1), QStringLiteral("关于"));
        QCOMPARE(pages->currentWidget(), fixture.form().TabSheet1);
        QVERIFY(fixture.form().Memo1->isVisible());
    }

    void windowHasAFixedClientAreaWithoutMaximize() {
        WindowFixture fixture;
        TForm1& form = fixture.form();
        QCOMPARE(form.size(), QSize(730, 508));
        QCOMPARE(form.minimumSize(), QSize(730, 508));
        QCOMPARE(form.maximumSize(), QSize(730, 508));
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
        form.resize(900, 700);
        QCOMPARE(form.size(), QSize(730, 508));
    }

    void hiddenEditsStayHiddenAndCountersAreReadOnly() {
        WindowFixture fixture;
        TForm1& form = fixture.form();
        for (QLineEdit* edit : {form.Edit_SoftVer, form.Edit1, form.Edit2})
            QVERIFY2(!edit->isVisible(), qPrintable(edit->objectName()));
        QCOMPARE(form.Edit_SoftVer->text(), QStringLiteral(PELLORAN_VERSION_TEXT));
        QCOMPARE(form.Edit1->text(), QStringLiteral("0"));
        QCOMPARE(form.Edit2->text(), QStringLiteral("0"));
        QVERIFY(form.Edit1->isReadOnly());
        QVERIFY(form.Edit2->isReadOnly());
        form.PageControl1->setCurrentIndex(1);
        form.PageControl1->setCurrentIndex(0);
        QVERIFY(!form.Edit1->isVisible());
    }

    void controlsCarryTheirCaptionsAndPlaces_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("Button1") << "Button1"
                                 << "退出" << QRect(631, 458, 75, 25);
        QTest::newRow("Button2") << "Button2"
                                 << "软件更新" << QRect(541, 458, 75, 25);
        QTest::newRow("Button3") << "Button3"
                                 << "按组(999条)生成下载列表" << QRect(159, 382, 178, 25);
        QTest::newRow("Button4") << "Button4"
                                 << "导入下载列表" << QRect(15, 382, 138, 25);
        QTest::newRow("Label3") << "Label3"
                                << "本程序可以将上千上万下载链接按组(999条)快速生成迅雷下载列表."
                                << QRect(347, 390, 360, 12);
        QTest::newRow("Label2") << "Label2"
                                << "作者博客" << QRect(19, 464, 78, 12);
    }
    void controlsCarryTheirCaptionsAndPlaces() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QRect, geometry);
        WindowFixture fixture;
        auto* widget = fixture.form().findChild<QWidget*>(name);
        QVERIFY(widget);
        if (auto* button = qobject_cast<QPushButton*>(widget))
            QCOMPARE(button->text(), caption);
        else
            QCOMPARE(qobject_cast<QLabel*>(widget)->text(), caption);
        QCOMPARE(widget->geometry(), geometry);
    }

    void boxesAndPanelsAreLaidOutAsDesigned() {
        WindowFixture fixture;
        TForm1& form = fixture.form();
        QCOMPARE(form.Memo1->geometry(), QRect(16, 14, 450, 355));
        QCOMPARE(form.Memo2->geometry(), QRect(472, 14, 248, 355));
        QCOMPARE(form.Memo1->parentWidget(), form.GroupBox1);
        QCOMPARE(form.GroupBox1->parentWidget(), form.TabSheet1);
        QCOMPARE(form.Label1->parentWidget(), form.TabSheet2);
        QCOMPARE(form.StatusBar1->geometry(), QRect(0, 489, 730, 19));
        // Panel 1 starts where panel 0 ends; the window clips it.
        QCOMPARE(form.StatusPanel0->geometry(), QRect(0, 0, 450, 19));
        QCOMPARE(form.StatusPanel1->geometry(), QRect(450, 0, 300, 19));
        QVERIFY(form.StatusPanel0->text().isEmpty());
        QVERIFY(!form.StatusPanel1->text().isEmpty());
        QCOMPARE(form.Label2->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(form.Label1->text(), QStringLiteral("http://" PELLORAN_UPDATE_HOST "/"));
        QVERIFY(form.GroupBox1->title().isEmpty());
    }

    void textBoxesArePlainAndKeepWindowsLineEnds() {
        WindowFixture fixture;
        for (PlainTextBox* memo : {fixture.form().Memo1, fixture.form().Memo2}) {
            QCOMPARE(memo->eolMode(), QsciScintilla::EolWindows);
            QCOMPARE(memo->wrapMode(), QsciScintilla::WrapNone);
            QVERIFY(!memo->isReadOnly());
            QVERIFY(!memo->autoIndent());
            QCOMPARE(memo->lexer(), nullptr);
            QCOMPARE(memo->marginWidth(0), 0);
            QCOMPARE(memo->marginWidth(1), 0);
            QVERIFY(memo->SendScintilla(QsciScintillaBase::SCI_GETPASTECONVERTENDINGS));
            QVERIFY(memo->utf8View().empty());
        }
        // Typing Enter gives CR LF, the form the list files take their lines in.
        PlainTextBox* memo = fixture.form().Memo1;
        memo->setFocus();
        QTest::keyClicks(memo, "a");
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, "b");
        QCOMPARE(std::string(memo->utf8View()), std::string("a\r\nb"));
        QCOMPARE(memo->lineCount(), std::size_t{2});
    }

    void wholeFrameIsCentredOnTheDesktop() {
        WindowFixture fixture;
        const QRect frame = fixture.form().frameGeometry();
        QVERIFY2(frame.size() != fixture.form().size(), "the platform gives the window no frame");
        const QPoint offset =
            frame.center() - QGuiApplication::primaryScreen()->availableVirtualGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 1,
                 qPrintable(
                     QStringLiteral("frame off centre by %1, %2").arg(offset.x()).arg(offset.y())));
    }

    void focusedTabIsShown() {
        QVERIFY(TStyleManager::TrySetStyle(QStringLiteral("Ruby Graphite")));
        WindowFixture fixture;
        QTabBar* tabs = fixture.form().PageControl1->tabBar();
        QApplication::setActiveWindow(&fixture.form());
        QVERIFY(QTest::qWaitForWindowActive(&fixture.form()));
        fixture.form().Button1->setFocus();
        const QImage unfocused = tabs->grab().toImage();
        tabs->setFocus();
        QVERIFY(tabs->hasFocus());
        const bool shown = tabs->grab().toImage() != unfocused;
        qApp->setStyleSheet(QString());
        QVERIFY(shown);
    }

    // Enter, keypad Enter and Space press the focused button, as on the platform the window is
    // modelled on.
    void keysPressTheFocusedButton_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
    }
    void keysPressTheFocusedButton() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        WindowFixture fixture;
        fixture.setMemo1("http://example.com/a\r\n");
        fixture.form().Button3->setFocus();
        QTest::keyClick(fixture.form().Button3, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(fixture.boxes().size(), 1);
        QCOMPARE(fixture.boxes()[0].text, QStringLiteral("生成完毕"));
        QCOMPARE(readFileBytes(fixture.workDir() + "/0.downlist"),
                 QByteArray("http://example.com/a\r\n"));
    }

    // The page keys of a Windows page control, from the control that has the focus: the arrows
    // on the tab strip, Ctrl+Tab and Ctrl+PgDn/PgUp from anywhere, the text boxes included. A
    // focused control on a page that goes away hands the focus to the tabs (关于 has none).
    void pageKeysTurnThePages_data() {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("startPage");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("expectedPage");
        QTest::addColumn<QString>("focusAfter");
        const int ctrl = int(Qt::ControlModifier);
        const int none = int(Qt::NoModifier);
        QTest::newRow("Ctrl+Tab in Memo1")
            << "Memo1" << 0 << int(Qt::Key_Tab) << ctrl << 1 << "tabs";
        QTest::newRow("Ctrl+Shift+Tab in Memo1 wraps to the last")
            << "Memo1" << 0 << int(Qt::Key_Backtab) << (ctrl | int(Qt::ShiftModifier)) << 1
            << "tabs";
        QTest::newRow("Ctrl+PgDn in Memo1")
            << "Memo1" << 0 << int(Qt::Key_PageDown) << ctrl << 1 << "tabs";
        QTest::newRow("Ctrl+PgUp in Memo2")
            << "Memo2" << 0 << int(Qt::Key_PageUp) << ctrl << 1 << "tabs";
        QTest::newRow("Ctrl+Tab on 退出 wraps to the first")
            << "Button1" << 1 << int(Qt::Key_Tab) << ctrl << 0 << "Button1";
        QTest::newRow("Ctrl+PgDn on 退出 wraps to the first")
            << "Button1" << 1 << int(Qt::Key_PageDown) << ctrl << 0 << "Button1";
        QTest::newRow("Right on the tabs")
            << "tabs" << 0 << int(Qt::Key_Right) << none << 1 << "tabs";
        QTest::newRow("Left on the tabs")
            << "tabs" << 1 << int(Qt::Key_Left) << none << 0 << "tabs";
        QTest::newRow("Right on the last tab stays")
            << "tabs" << 1 << int(Qt::Key_Right) << none << 1 << "tabs";
        QTest::newRow("Left in Memo1 is the box's")
            << "Memo1" << 0 << int(Qt::Key_Left) << none << 0 << "Memo1";
        QTest::newRow("PgDn in Memo1 is the box's")
            << "Memo1" << 0 << int(Qt::Key_PageDown) << none << 0 << "Memo1";
    }
    void pageKeysTurnThePages() {
        QFETCH(QString, focus);
        QFETCH(int, startPage);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, expectedPage);
        QFETCH(QString, focusAfter);
        WindowFixture fixture;
        TForm1& form = fixture.form();
        const std::map<QString, QWidget*> controls = {{"Memo1", form.Memo1},
                                                      {"Memo2", form.Memo2},
                                                      {"Button1", form.Button1},
                                                      {"tabs", form.PageControl1->tabBar()}};
        fixture.setMemo1("http://example.com/a\r\n");
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.PageControl1->setCurrentIndex(startPage);
        controls.at(focus)->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), controls.at(focus));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                        Qt::KeyboardModifiers(modifiers));
        QCOMPARE(form.PageControl1->currentIndex(), expectedPage);
        QCOMPARE(form.PageControl1->currentWidget()->isVisible(), true);
        QCOMPARE(QApplication::focusWidget(), controls.at(focusAfter));
        QCOMPARE(fixture.memo1Text(), std::string("http://example.com/a\r\n"));
    }

    // The written tab order: the form's controls, then inside the group box Memo1, Button3,
    // Memo2, Button4. Tab in a text box moves on rather than typing a TAB into a link.
    void tabWalksTheWrittenOrder() {
        WindowFixture fixture;
        TForm1& form = fixture.form();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const QList<QWidget*> order = {form.Memo1,
                                       form.Button3,
                                       form.Memo2,
                                       form.Button4,
                                       form.Button1,
                                       form.Button2,
                                       form.PageControl1->tabBar(),
                                       form.Memo1};
        form.Memo1->setFocus();
        for (qsizetype i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), order[i]);
        }
        for (qsizetype i = order.size() - 2; i >= 0; --i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            QCOMPARE(QApplication::focusWidget(), order[i]);
        }
        QVERIFY(form.Memo1->utf8View().empty());
        QVERIFY(form.Memo2->utf8View().empty());
    }

    // Tab and Shift+Tab into a box holding a long Chinese list leave its caret and selection as
    // they were: Ctrl+C then copies what was selected before, here nothing or all of it.
    void tabIntoABoxKeepsItsSelection_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("back");
        QTest::addColumn<bool>("allSelected");
        QTest::newRow("Shift+Tab from Button3, caret only") << "Button3" << true << false;
        QTest::newRow("Shift+Tab from Button3, all selected") << "Button3" << true << true;
        QTest::newRow("Tab from the tabs, caret only") << "tabs" << false << false;
        QTest::newRow("Tab from Button3 into Memo2, caret only") << "Button3" << false << false;
    }
    void tabIntoABoxKeepsItsSelection() {
        QFETCH(QString, from);
        QFETCH(bool, back);
        QFETCH(bool, allSelected);
        WindowFixture fixture;
        TForm1& form = fixture.form();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        std::string list;
        for (int i = 0; i < 50000; ++i)
            list += "http://例子.cn/第" + std::to_string(i) + "集/中文名称.zip\r\n";
        PlainTextBox* box = from == "tabs" || back ? form.Memo1 : form.Memo2;
        box->setUtf8Text(list);
        const long length = box->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
        if (allSelected)
            box->SendScintilla(QsciScintillaBase::SCI_SETSEL, 0UL, length);
        else
            box->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, 12345UL);
        const auto selection = [box] {
            return std::make_pair(box->SendScintilla(QsciScintillaBase::SCI_GETANCHOR),
                                  box->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS));
        };
        const auto before = selection();
        QWidget* start = from == "tabs" ? static_cast<QWidget*>(form.PageControl1->tabBar())
                                        : static_cast<QWidget*>(form.Button3);
        start->setFocus(Qt::OtherFocusReason);
        QApplication::clipboard()->setText(QStringLiteral("on the clipboard before"));

        QTest::keyClick(start, back ? Qt::Key_Backtab : Qt::Key_Tab,
                        back ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(selection(), before);
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);

        QCOMPARE(QApplication::clipboard()->text().toStdString(),
                 allSelected ? list : std::string("on the clipboard before"));
        QVERIFY(box->utf8View() == list);
    }

    // 退出 and the close box (Alt+F4 and the window manager's close come the same way) over
    // lines no file holds ask first; 否 keeps the window and the links.
    void closingOverUnwrittenLinksAsks_data() {
        QTest::addColumn<bool>("button");
        QTest::addColumn<bool>("yes");
        QTest::newRow("退出, 否") << true << false;
        QTest::newRow("退出, 是") << true << true;
        QTest::newRow("close box, 否") << false << false;
        QTest::newRow("close box, 是") << false << true;
    }
    void closingOverUnwrittenLinksAsks() {
        QFETCH(bool, button);
        QFETCH(bool, yes);
        WindowFixture fixture;
        TForm1& form = fixture.form();
        fixture.setMemo1(numberedLines(600));
        fixture.answerQuestions(yes);

        if (button)
            fixture.click(form.Button1);
        else
            QVERIFY(form.close() == yes);

        QCOMPARE(fixture.questions().size(), 1);
        QCOMPARE(fixture.questions()[0].text,
                 QStringLiteral("文本框中有 600 条链接尚未生成下载列表，仍要退出吗？"));
        QCOMPARE(form.isVisible(), !yes);
        QCOMPARE(fixture.memo1Text(), numberedLines(600));
        QVERIFY(fixture.boxes().isEmpty());
    }

    void closingAsksNothingWhenEveryLinkIsWritten() {
        WindowFixture fixture;
        TForm1& form = fixture.form();
        fixture.setMemo1(numberedLines(600));
        fixture.click(form.Button3);
        fixture.click(form.Button1);
        QVERIFY(fixture.questions().isEmpty());
        QVERIFY(!form.isVisible());
    }

    void exitButtonClosesTheWindow() {
        WindowFixture fixture;
        QVERIFY(fixture.form().isVisible());
        fixture.click(fixture.form().Button1);
        QVERIFY(!fixture.form().isVisible());
        QVERIFY(fixture.boxes().isEmpty());
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
