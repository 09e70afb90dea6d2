// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <iterator>
#include <string>
#include <utility>

#include "BuildConfig.h"
#include "WindowFixture.h"
#include "form/FormLayout.h"
#include "platform/ElidedLinkLabel.h"
#include "platform/LinkLabel.h"
#include "platform/PlainTextBox.h"
#include "platform/StyleManager.h"

class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void windowHasAFixedClientAreaWithoutMaximize() {
        WindowFixture fixture;
        TForm1& form = fixture.form();
        const QSize client(form::kClientWidth, form::kClientHeight);
        QCOMPARE(form.size(), client);
        QCOMPARE(form.minimumSize(), client);
        QCOMPARE(form.maximumSize(), client);
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
        form.resize(900, 700);
        QCOMPARE(form.size(), client);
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

    // Each control where the form's table puts it, in the window it sits on (Memo1 and Memo2
    // lie in the group box, which covers its page from the corner), shown unless hidden.
    void controlsSitWhereTheFormPutsThem_data() {
        QTest::addColumn<int>("index");
        for (std::size_t i = 0; i < std::size(form::kFormControls); ++i)
            QTest::newRow(form::kFormControls[i].name) << int(i);
    }
    void controlsSitWhereTheFormPutsThem() {
        QFETCH(int, index);
        const form::ControlLayout& c = form::kFormControls[index];
        WindowFixture fixture;
        TForm1& form = fixture.form();
        auto* widget = form.findChild<QWidget*>(QString::fromUtf8(c.name));
        QVERIFY(widget);
        QWidget* parent = c.parent == form::Parent::Form        ? static_cast<QWidget*>(&form)
                          : c.parent == form::Parent::TabSheet1 ? form.TabSheet1
                                                                : form.TabSheet2;
        QVERIFY(parent->isAncestorOf(widget));
        const QRect placed(widget->parentWidget()->mapTo(parent, widget->pos()), widget->size());
        const QRect designed(c.bounds.left, c.bounds.top, c.bounds.width, c.bounds.height);
        if (c.traits & form::kGrowsToFit) {
            // Its place, and its designed size or the one its caption takes, if larger.
            QCOMPARE(placed.topLeft(), designed.topLeft());
            QVERIFY(placed.size() == designed.size() ||
                    (placed.size() == widget->sizeHint() &&
                     placed.size().expandedTo(designed.size()) == placed.size()));
        } else {
            QCOMPARE(placed, designed);
        }
        // Hidden, or shown on its page: 关于 is not the page shown at the start.
        QCOMPARE(widget->isVisibleTo(parent), !(c.traits & form::kHidden));
    }

    void boxesAndPanelsAreLaidOutAsDesigned() {
        WindowFixture fixture;
        TForm1& form = fixture.form();
        QCOMPARE(form.Memo1->parentWidget(), form.GroupBox1);
        QCOMPARE(form.GroupBox1->parentWidget(), form.TabSheet1);
        QCOMPARE(form.Label1->parentWidget(), form.TabSheet2);
        // Panel 1 starts where panel 0 ends; the window clips it.
        const int height = form::formControl(form::kStatusBar1).bounds.height;
        QCOMPARE(form.StatusPanel0->geometry(), QRect(0, 0, 450, height));
        QCOMPARE(form.StatusPanel1->geometry(), QRect(450, 0, 300, height));
        QVERIFY(form.StatusPanel0->text().isEmpty());
        QVERIFY(!form.StatusPanel1->text().isEmpty());
        QCOMPARE(form.Label2->cursor().shape(), Qt::PointingHandCursor);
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

    // The focused tab alone shows the focus mark, a dotted white edge, and only while the tab
    // strip has the keyboard focus: on either page, and under the pointer too.
    void focusedTabIsShown() {
        QVERIFY(TStyleManager::TrySetStyle(QStringLiteral("Ruby Graphite")));
        WindowFixture fixture;
        QTabBar* tabs = fixture.form().PageControl1->tabBar();
        QApplication::setActiveWindow(&fixture.form());
        QVERIFY(QTest::qWaitForWindowActive(&fixture.form()));
        // White pixels on a tab's edge; its margin is on the right and below.
        const auto marked = [tabs](int index) {
            const QImage image = tabs->grab().toImage();
            const QRect face = tabs->tabRect(index).adjusted(0, 0, -2, -2);
            int count = 0;
            for (int x = face.left(); x <= face.right(); ++x) {
                count += image.pixelColor(x, face.top()) == Qt::white;
                count += image.pixelColor(x, face.bottom()) == Qt::white;
            }
            for (int y = face.top() + 1; y < face.bottom(); ++y) {
                count += image.pixelColor(face.left(), y) == Qt::white;
                count += image.pixelColor(face.right(), y) == Qt::white;
            }
            return count;
        };
        fixture.form().Button1->setFocus();
        const QImage unfocused = tabs->grab().toImage();
        const int firstUnfocused = marked(0);
        const int secondUnfocused = marked(1);
        tabs->setFocus();
        QVERIFY(tabs->hasFocus());
        const bool shown = tabs->grab().toImage() != unfocused;
        const int firstFocused = marked(0);
        const int secondBeside = marked(1);
        QTest::mouseMove(tabs, tabs->tabRect(0).center());
        const int firstPointed = marked(0);
        QTest::keyClick(tabs, Qt::Key_Right);
        const int page = tabs->currentIndex();
        const int secondFocused = marked(1);
        const int firstBeside = marked(0);
        qApp->setStyleSheet(QString());
        QVERIFY(shown);
        QCOMPARE(firstUnfocused, 0);
        QCOMPARE(secondUnfocused, 0);
        QVERIFY(firstFocused > 0);
        QCOMPARE(secondBeside, 0);
        QVERIFY(firstPointed > 0);
        QCOMPARE(page, 1);
        QVERIFY(secondFocused > 0);
        QCOMPARE(firstBeside, 0);
    }

    // 作者博客 shows the keyboard's focus as a link does on Windows, with a dotted frame in its
    // colour round its text, while it has the focus and then no longer.
    void focusedLinkIsFramed() {
        QVERIFY(TStyleManager::TrySetStyle(QStringLiteral("Ruby Graphite")));
        WindowFixture fixture;
        TForm1& form = fixture.form();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const QColor linkColour = form.Label2->palette().color(form.Label2->foregroundRole());
        const auto linkPixels = [&] {
            const QImage image = form.Label2->grab().toImage();
            int count = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    count += image.pixelColor(x, y) == linkColour;
                }
            }
            return count;
        };
        form.Button4->setFocus(Qt::OtherFocusReason);
        const int unfocused = linkPixels();
        QTest::keyClick(form.Button4, Qt::Key_Tab);
        QWidget* reached = QApplication::focusWidget();
        const int focused = linkPixels();
        QTest::keyClick(form.Label2, Qt::Key_Tab);
        QWidget* after = QApplication::focusWidget();
        const int left = linkPixels();
        qApp->setStyleSheet(QString());
        QCOMPARE(reached, form.Label2);
        QCOMPARE(after, form.Button1);
        // A frame round the text, dotted: some tens of pixels, not a stray one.
        QVERIFY(focused > unfocused + 20);
        QCOMPARE(left, unfocused);
    }

    // The ruby edge marks the focused button alone: with the pointer resting on 退出 and the
    // focus on 软件更新, only 软件更新 has it; under the pointer it keeps it.
    void focusEdgeIsOnTheFocusedButtonOnly() {
        QVERIFY(TStyleManager::TrySetStyle(QStringLiteral("Ruby Graphite")));
        WindowFixture fixture;
        TForm1& form = fixture.form();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const QColor focusEdge(0xc2, 0x1e, 0x3a);
        const auto edgePixels = [&](QPushButton* button) {
            const QImage image = button->grab().toImage();
            int count = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    count += image.pixelColor(x, y) == focusEdge;
                }
            }
            return count;
        };
        const auto pointerOn = [](QPushButton* button) {
            QTest::mouseMove(button, button->rect().center());
            QTRY_VERIFY(button->underMouse());
        };
        form.Button2->setFocus();
        pointerOn(form.Button1);
        const int onPointed = edgePixels(form.Button1);
        const int onFocused = edgePixels(form.Button2);
        pointerOn(form.Button2);
        const int onFocusedAndPointed = edgePixels(form.Button2);
        qApp->setStyleSheet(QString());
        QCOMPARE(onPointed, 0);
        QVERIFY(onFocused > 0);
        QVERIFY(onFocusedAndPointed > 0);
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
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
