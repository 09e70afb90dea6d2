// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <sstream>
#include <streambuf>

#include "BuildConfig.h"
#include "CommandLine.h"

using Action = CommandLine::Action;
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

// Matches the whole of what was shown, so that an empty pattern means nothing was.
bool shownAsExpected(const QString& shown, const QString& pattern) {
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(shown).hasMatch();
}

std::vector<std::string> arguments(const QStringList& list) {
    std::vector<std::string> result;
    for (const QString& argument : list)
        result.push_back(argument.toStdString());
    return result;
}

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

  private slots:
    void argumentsAreReadStrictly_data() {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("error");
        const QString none;
        QTest::newRow("nothing") << QStringList{} << Action::OpenWindow << none << none;
        QTest::newRow("a file") << QStringList{"links.txt"} << Action::OpenWindow << "links.txt"
                                << none;
        QTest::newRow("a path with spaces and Chinese")
            << QStringList{"/home/u/下载 列表.txt"} << Action::OpenWindow << "/home/u/下载 列表.txt"
            << none;
        // A file is a path, whatever it looks like.
        QTest::newRow("an address") << QStringList{"http://example.com/list.txt"}
                                    << Action::OpenWindow << "http://example.com/list.txt" << none;
        QTest::newRow("a file address") << QStringList{"file:///tmp/list.txt"} << Action::OpenWindow
                                        << "file:///tmp/list.txt" << none;
        QTest::newRow("an empty name") << QStringList{""} << Action::OpenWindow << "" << none;
        QTest::newRow("--help") << QStringList{"--help"} << Action::ShowHelp << none << none;
        QTest::newRow("-h") << QStringList{"-h"} << Action::ShowHelp << none << none;
        QTest::newRow("--version")
            << QStringList{"--version"} << Action::ShowVersion << none << none;
        QTest::newRow("help before a file")
            << QStringList{"--help", "links.txt"} << Action::ShowHelp << none << none;
        QTest::newRow("help over version")
            << QStringList{"--version", "--help"} << Action::ShowHelp << none << none;
        QTest::newRow("a name that begins with - after --")
            << QStringList{"--", "-reverse"} << Action::OpenWindow << "-reverse" << none;
        QTest::newRow("-- after --")
            << QStringList{"--", "--"} << Action::OpenWindow << "--" << none;
        QTest::newRow("--help after -- is a file")
            << QStringList{"--", "--help"} << Action::OpenWindow << "--help" << none;
        QTest::newRow("a lone --") << QStringList{"--"} << Action::OpenWindow << none << none;
        QTest::newRow("two files") << QStringList{"a.txt", "b.txt"} << Action::Refuse << none
                                   << "one FILE at most, but 2 were given";
        QTest::newRow("two files around --")
            << QStringList{"a.txt", "--", "-b.txt"} << Action::Refuse << none
            << "one FILE at most, but 2 were given";
        QTest::newRow("two files and --help")
            << QStringList{"a.txt", "b.txt", "--help"} << Action::Refuse << none
            << "one FILE at most, but 2 were given";
        QTest::newRow("an unknown option")
            << QStringList{"-x"} << Action::Refuse << none << "unknown option '-x'";
        // Qt's own options are not ours: a file must not become one.
        QTest::newRow("one of Qt's options")
            << QStringList{"-platform", "offscreen"} << Action::Refuse << none
            << "unknown option '-platform'";
        QTest::newRow("a lone -") << QStringList{"-"} << Action::Refuse << none
                                  << "unknown option '-'";
        QTest::newRow("an option with a value") << QStringList{"--version=2"} << Action::Refuse
                                                << none << "unknown option '--version=2'";
        QTest::newRow("an unknown option beats --help")
            << QStringList{"--help", "--bogus"} << Action::Refuse << none
            << "unknown option '--bogus'";
        QTest::newRow("a name that begins with - before --")
            << QStringList{"-links.txt"} << Action::Refuse << none << "unknown option '-links.txt'";
    }
    void argumentsAreReadStrictly() {
        QFETCH(QStringList, given);
        QFETCH(Action, action);
        QFETCH(QString, file);
        QFETCH(QString, error);

        const CommandLine read = CommandLine::parse(arguments(given));

        QCOMPARE(read.action, action);
        QCOMPARE(read.file.has_value(), !file.isNull());
        if (read.file)
            QCOMPARE(QString::fromStdString(*read.file), file);
        QCOMPARE(QString::fromStdString(read.error), error.isNull() ? QString("") : error);
    }

    void argcArgvSkipsTheProgramName() {
        const char* argv[] = {"pelloran", "--", "-x.txt", nullptr};
        const CommandLine read = CommandLine::parse(3, argv);
        QCOMPARE(read.action, Action::OpenWindow);
        QCOMPARE(read.file.value_or("(none)"), std::string("-x.txt"));
        QCOMPARE(CommandLine::parse(0, nullptr).action, Action::OpenWindow);
    }

    void answersWithoutAWindow_data() {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("version") << QStringList{"--version"} << 0
                                 << "Pelloran " PELLORAN_VERSION_TEXT "\n"
                                 << "";
        QTest::newRow("refused") << QStringList{"a", "b"} << 2 << ""
                                 << "pelloran: one FILE at most, but 2 were given\n"
                                    "Try 'pelloran --help' for more information.\n";
    }
    void answersWithoutAWindow() {
        QFETCH(QStringList, given);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        std::ostringstream outStream;
        std::ostringstream errStream;

        const auto answered =
            CommandLine::parse(arguments(given)).answerWithoutWindow(outStream, errStream);

        QCOMPARE(answered.value_or(-1), status);
        QCOMPARE(QString::fromStdString(outStream.str()), out);
        QCOMPARE(QString::fromStdString(errStream.str()), err);
    }

    // A disk that is full, a pipe that is closed: nothing that is written arrives.
    void answerThatCannotBeWrittenFails_data() {
        QTest::addColumn<QString>("option");
        QTest::newRow("--help") << "--help";
        QTest::newRow("--version") << "--version";
    }
    void answerThatCannotBeWrittenFails() {
        QFETCH(QString, option);
        struct RefusingBuffer : std::streambuf {
            int_type overflow(int_type) override { return traits_type::eof(); }
        } refusing;
        std::ostream out(&refusing);
        std::ostringstream err;

        const auto answered = CommandLine::parse(arguments({option})).answerWithoutWindow(out, err);

        QCOMPARE(answered.value_or(-1), 1);
        QVERIFY2(QString::fromStdString(err.str()).startsWith("pelloran: write error"),
                 err.str().c_str());
        QVERIFY(QString::fromStdString(err.str()).endsWith("\n"));
        QCOMPARE(QString::fromStdString(err.str()).count('\n'), 1);
    }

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

        const auto answered = CommandLine::answerWithoutDisplay(variable, err);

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

    void helpNamesEveryOption() {
        std::ostringstream out;
        std::ostringstream err;
        QCOMPARE(CommandLine::parse(arguments({"--help"})).answerWithoutWindow(out, err), 0);
        const QString help = QString::fromStdString(out.str());
        QVERIFY2(help.startsWith("Usage: pelloran [OPTION]... [FILE]\n"), qPrintable(help));
        for (const char* option : {"-h, --help", "--version", "--"})
            QVERIFY2(help.contains(option), option);
        QVERIFY(err.str().empty());
    }

    // Every exit status the program uses, in the help as on the manual page.
    void helpNamesTheExitStatusesOfTheManualPage() {
        std::ostringstream out;
        std::ostringstream err;
        QCOMPARE(CommandLine::parse(arguments({"--help"})).answerWithoutWindow(out, err), 0);
        const QString help = QString::fromStdString(out.str());
        QStringList inHelp;
        const qsizetype section = help.indexOf(QStringLiteral("\nExit status:\n"));
        QVERIFY2(section >= 0, qPrintable(help));
        for (const auto& match :
             QRegularExpression(QStringLiteral("\n (\\d)  \\S")).globalMatch(help.mid(section)))
            inHelp << match.captured(1);

        QFile page(QStringLiteral(PELLORAN_MANUAL_PAGE));
        QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
        const QString manual = QString::fromUtf8(page.readAll());
        const qsizetype from = manual.indexOf(QStringLiteral(".SH \"EXIT STATUS\""));
        QVERIFY(from >= 0);
        const QString statusSection = manual.mid(from, manual.indexOf(".SH", from + 1) - from);
        QStringList inManual;
        for (const auto& match : QRegularExpression(QStringLiteral("\\n(\\d) (?:when|for) "))
                                     .globalMatch(statusSection))
            inManual << match.captured(1);

        QCOMPARE(inHelp, (QStringList{"0", "1", "2"}));
        QCOMPARE(inManual, inHelp);
    }

    void openingTheWindowAnswersNothing() {
        std::ostringstream out;
        std::ostringstream err;
        QVERIFY(!CommandLine::parse(arguments({"links.txt"})).answerWithoutWindow(out, err));
        QVERIFY(out.str().empty() && err.str().empty());
    }

    // The built program, with no display at all: what needs no window must not need one.
    void programAnswersWithoutADisplay_data() {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("--version")
            << QStringList{"--version"} << 0 << R"(Pelloran 1\.0\.20140820\n)"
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
