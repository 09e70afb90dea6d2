// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <sstream>

#include "BuildConfig.h"
#include "DisplayCheck.h"

namespace {

// Matches the whole of what was shown, so that an empty pattern means nothing was.
bool shownAsExpected(const QString& shown, const QString& pattern) {
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(shown).hasMatch();
}

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt aborts only where xcb is the one platform it may try and there is no X display.
    void aDisplayIsMissingOnlyWhereQtCouldNotStart_data() {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<bool>("refused");
        QTest::newRow("nothing set") << QStringList{} << true;
        QTest::newRow("an X display") << QStringList{"DISPLAY=:0"} << false;
        QTest::newRow("a Wayland display") << QStringList{"WAYLAND_DISPLAY=wayland-0"} << false;
        QTest::newRow("empty display names") << QStringList{"DISPLAY=", "WAYLAND_DISPLAY="} << true;
        QTest::newRow("empty platform") << QStringList{"QT_QPA_PLATFORM="} << true;
        QTest::newRow("offscreen") << QStringList{"QT_QPA_PLATFORM=offscreen"} << false;
        QTest::newRow("offscreen with options")
            << QStringList{"QT_QPA_PLATFORM=offscreen:size=800x600"} << false;
        QTest::newRow("a framebuffer") << QStringList{"QT_QPA_PLATFORM=linuxfb"} << false;
        QTest::newRow("xcb asked for") << QStringList{"QT_QPA_PLATFORM=xcb"} << true;
        QTest::newRow("xcb in capitals") << QStringList{"QT_QPA_PLATFORM=XCB"} << true;
        QTest::newRow("xcb with options") << QStringList{"QT_QPA_PLATFORM=xcb:nograb"} << true;
        QTest::newRow("xcb then offscreen")
            << QStringList{"QT_QPA_PLATFORM=xcb;offscreen"} << false;
        QTest::newRow("offscreen then xcb")
            << QStringList{"QT_QPA_PLATFORM=offscreen;xcb"} << false;
        QTest::newRow("xcb twice and an empty entry")
            << QStringList{"QT_QPA_PLATFORM=xcb;;xcb;"} << true;
        // Wayland may find its compositor by the default socket without WAYLAND_DISPLAY.
        QTest::newRow("Wayland asked for") << QStringList{"QT_QPA_PLATFORM=wayland"} << false;
        QTest::newRow("a Wayland session") << QStringList{"XDG_SESSION_TYPE=wayland"} << false;
        QTest::newRow("an X session") << QStringList{"XDG_SESSION_TYPE=x11"} << true;
        QTest::newRow("a Wayland session, xcb asked for")
            << QStringList{"XDG_SESSION_TYPE=wayland", "QT_QPA_PLATFORM=xcb"} << true;
        QTest::newRow("a display, xcb asked for")
            << QStringList{"DISPLAY=:1", "QT_QPA_PLATFORM=xcb"} << false;
    }
    void aDisplayIsMissingOnlyWhereQtCouldNotStart() {
        QFETCH(QStringList, environment);
        QFETCH(bool, refused);
        const auto variable = [&environment](const std::string& name) {
            const QString prefix = QString::fromStdString(name) + '=';
            for (const QString& entry : environment)
                if (entry.startsWith(prefix))
                    return entry.mid(prefix.size()).toStdString();
            return std::string();
        };
        std::ostringstream err;

        const auto answered = answerWithoutDisplay(variable, err);

        QCOMPARE(answered.has_value(), refused);
        if (refused) {
            QCOMPARE(*answered, 1);
            QVERIFY2(shownAsExpected(QString::fromStdString(err.str()),
                                     R"(pelloran: [^\n]*needs a display[^\n]*\n)"),
                     err.str().c_str());
        } else {
            QVERIFY2(err.str().empty(), err.str().c_str());
        }
    }

    // The built program, with no display at all: what needs no window must not need one.
    void programAnswersWithoutADisplay_data() {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("--version")
            << QStringList{"--version"} << 0
            << QRegularExpression::escape(QStringLiteral("Pelloran " PELLORAN_VERSION_TEXT)) + "\\n"
            << "";
        QTest::newRow("--help") << QStringList{"--help"} << 0 << R"(Usage: pelloran (.|\n)*)"
                                << "";
        QTest::newRow("two files") << QStringList{"a.txt", "b.txt"} << 2 << ""
                                   << R"(pelloran: one FILE at most, but 2 were given\n.*\n)";
        QTest::newRow("Qt's -platform") << QStringList{"-platform", "offscreen", "a.txt"} << 2 << ""
                                        << R"(pelloran: unknown option '-platform'\n.*\n)";
    }
    void programAnswersWithoutADisplay() {
        QFETCH(QStringList, given);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(name);
        QProcess program;
        program.setProcessEnvironment(environment);

        program.start(QStringLiteral(PELLORAN_PROGRAM), given);

        QVERIFY2(program.waitForFinished(30000), qPrintable(program.errorString()));
        const QString shownOut = QString::fromUtf8(program.readAllStandardOutput());
        const QString shownErr = QString::fromUtf8(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == status, qPrintable(shownErr));
        QVERIFY2(shownAsExpected(shownOut, out), qPrintable(shownOut));
        QVERIFY2(shownAsExpected(shownErr, err), qPrintable(shownErr));
    }

    // Qt's own answer to a missing display is an abort with several lines of its internals.
    void programWithoutADisplaySaysSo() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
            environment.remove(name);
        QProcess program;
        program.setProcessEnvironment(environment);

        program.start(QStringLiteral(PELLORAN_PROGRAM), {"links.txt"});

        QVERIFY2(program.waitForFinished(30000), qPrintable(program.errorString()));
        const QString shownErr = QString::fromUtf8(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == 1, qPrintable(shownErr));
        QVERIFY2(shownAsExpected(shownErr, R"(pelloran: [^\n]*needs a display[^\n]*\n)"),
                 qPrintable(shownErr));
        QCOMPARE(program.readAllStandardOutput(), QByteArray());
    }

    // As the GNU tools do: an answer that could not be written is no success.
    void programFailsWhenItsAnswerCannotBeWritten_data() {
        QTest::addColumn<QString>("option");
        QTest::newRow("--version") << "--version";
        QTest::newRow("--help") << "--help";
    }
    void programFailsWhenItsAnswerCannotBeWritten() {
        QFETCH(QString, option);
        if (!QFile::exists("/dev/full"))
            QSKIP("this system has no /dev/full");
        QProcess program;
        program.setStandardOutputFile("/dev/full");

        program.start(QStringLiteral(PELLORAN_PROGRAM), {option});

        QVERIFY2(program.waitForFinished(30000), qPrintable(program.errorString()));
        const QString shownErr = QString::fromUtf8(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == 1, qPrintable(shownErr));
        QVERIFY2(shownAsExpected(shownErr, R"(pelloran: write error[^\n]*\n)"),
                 qPrintable(shownErr));
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
