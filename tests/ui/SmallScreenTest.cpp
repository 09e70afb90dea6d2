// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "WindowFixture.h"

// The window on a screen shorter than its frame, as 730 × 508 at 150 % is on a 1366 × 768
// laptop: the offscreen platform is given such a screen before the application starts.
class SmallScreenTest : public QObject {
    Q_OBJECT

  private slots:
    void titleBarStaysOnTheScreen() {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(available.height(), 480);
        WindowFixture fixture;
        const QRect frame = fixture.form().frameGeometry();
        QVERIFY2(frame.height() > available.height(), "the screen is not shorter than the window");
        QCOMPARE(frame.top(), available.top());
        QVERIFY(qAbs(frame.center().x() - available.center().x()) <= 1);
    }
};

int main(int argc, char** argv) {
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 910, "height": 480,
                       "logicalDpi": 96, "logicalBaseDpi": 96}]})") < 0)
        return 1;
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    QApplication application(argc, argv);
    SmallScreenTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SmallScreenTest.moc"
