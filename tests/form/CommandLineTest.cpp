// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/CommandLine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <ostream>
#include <regex>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "BuildConfig.h"

namespace {

using form::CommandLine;
using form::System;
using Action = CommandLine::Action;

// Checks how command-line arguments turn into an action, and what the program prints and returns
// when no window is opened. Two tables feed parameterized tests: the first compares the parsed
// fields, the second carries the parsed result on to the output streams, the exit status and the
// combined text. Separate tests cover output that cannot be written and the wording of the help.
// The statuses listed in the Linux help are also matched against those in the manual page, so the
// two have to change together.
struct ParseCase {
    std::string name;
    std::vector<std::string> given;
    Action action;
    std::optional<std::string> file;
    std::size_t fileArgument = 0;
    std::string error;
};

// By name, so a case's test name does not carry the bytes of its strings.
void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << c.name;
}

// Gives a test the name from its table row in place of an index. GoogleTest requires these names
// to be unique within the suite and made of letters and digits, which is why they are written as
// one word.
std::string caseName(const testing::TestParamInfo<ParseCase>& info) {
    return info.param.name;
}

class ArgumentsAreReadStrictly : public testing::TestWithParam<ParseCase> {};

TEST_P(ArgumentsAreReadStrictly, AsTheWindowsBothDo) {
    const ParseCase& c = GetParam();

    const CommandLine read = CommandLine::parse(c.given);

    // The checks here do not stop at the first mismatch, so one failing row shows all the fields
    // that differ.
    EXPECT_EQ(read.action, c.action);
    EXPECT_EQ(read.file, c.file);
    // The index means something only when there is a file. Without one the row holds 0, which is
    // also a valid position.
    if (c.file) {
        EXPECT_EQ(read.fileArgument, c.fileArgument);
        // Ties the index to the argument list itself: the argument at that position has to be the
        // file, unchanged. A position past the end makes at() throw, which fails the test.
        EXPECT_EQ(c.given.at(read.fileArgument), *c.file);
    }
    EXPECT_EQ(read.error, c.error);
}

// Row for arguments that open the window. The position is spelled out only where "--" comes first
// and moves the file from 0 to 1.
ParseCase opens(std::string name, std::vector<std::string> given,
                std::optional<std::string> file = std::nullopt, std::size_t fileArgument = 0) {
    return {std::move(name), std::move(given), Action::OpenWindow,
            std::move(file), fileArgument,     ""};
}

// Row for an option that prints something. It expects no file, even if one was given beside the
// option.
ParseCase shows(std::string name, std::vector<std::string> given, Action action) {
    return {std::move(name), std::move(given), action, std::nullopt, 0, ""};
}

// Row for arguments that are turned down. The error is the bare reason, without the program name
// that is put before it when it is printed.
ParseCase refuses(std::string name, std::vector<std::string> given, std::string error) {
    return {std::move(name), std::move(given), Action::Refuse, std::nullopt, 0, std::move(error)};
}

// Shared by three rows. The count takes in names on both sides of "--", and "--" itself is not
// counted.
const std::string twoFiles = "one FILE at most, but 2 were given";

// The rows also fix which rule wins when several apply. An unknown option or a second file is
// refused even beside --help, --help wins over --version, and either order of help and version
// would have to give the same action only if a row said so. The first "--" ends the options: after
// it "--help" and a second "--" are file names, so {"--", "--"} opens the file "--" at position 1.
INSTANTIATE_TEST_SUITE_P(
    Table, ArgumentsAreReadStrictly,
    testing::Values(
        opens("Nothing", {}), opens("AFile", {"links.txt"}, "links.txt"),
        opens("APathWithSpacesAndChinese", {"/home/u/下载 列表.txt"}, "/home/u/下载 列表.txt"),
        opens("AWindowsPathWithSpacesAndChinese", {"C:\\Users\\用户\\下载 列表.txt"},
              "C:\\Users\\用户\\下载 列表.txt"),
        // A file is a path, whatever it looks like.
        opens("AnAddress", {"http://example.com/list.txt"}, "http://example.com/list.txt"),
        opens("AFileAddress", {"file:///tmp/list.txt"}, "file:///tmp/list.txt"),
        opens("AnEmptyName", {""}, ""),
        // Nor are the slash switches of other Windows programs ours: "/?" is a name there.
        opens("ASlashSwitchIsAFile", {"/?"}, "/?"), shows("Help", {"--help"}, Action::ShowHelp),
        shows("ShortHelp", {"-h"}, Action::ShowHelp),
        shows("Version", {"--version"}, Action::ShowVersion),
        shows("HelpBeforeAFile", {"--help", "links.txt"}, Action::ShowHelp),
        shows("HelpOverVersion", {"--version", "--help"}, Action::ShowHelp),
        opens("ANameThatBeginsWithDashAfterDashDash", {"--", "-reverse"}, "-reverse", 1),
        opens("DashDashAfterDashDash", {"--", "--"}, "--", 1),
        opens("HelpAfterDashDashIsAFile", {"--", "--help"}, "--help", 1),
        opens("ALoneDashDash", {"--"}), refuses("TwoFiles", {"a.txt", "b.txt"}, twoFiles),
        refuses("TwoFilesAroundDashDash", {"a.txt", "--", "-b.txt"}, twoFiles),
        refuses("TwoFilesAndHelp", {"a.txt", "b.txt", "--help"}, twoFiles),
        refuses("AnUnknownOption", {"-x"}, "unknown option '-x'"),
        // Qt's own options are not ours: a file must not become one.
        refuses("OneOfQtsOptions", {"-platform", "offscreen"}, "unknown option '-platform'"),
        refuses("ALoneDash", {"-"}, "unknown option '-'"),
        refuses("AnOptionWithAValue", {"--version=2"}, "unknown option '--version=2'"),
        refuses("AnUnknownOptionBeatsHelp", {"--help", "--bogus"}, "unknown option '--bogus'"),
        refuses("ANameThatBeginsWithDashBeforeDashDash", {"-links.txt"},
                "unknown option '-links.txt'")),
    caseName);

// The position counts from the argument after the program name: "--" is 0 and "-x.txt" is 1,
// although it stands at argv[2]. An argc of 0 with a null argv has to be accepted as no arguments
// at all.
TEST(CommandLine, ArgcArgvSkipsTheProgramName) {
    const char* argv[] = {"pelloran", "--", "-x.txt", nullptr};
    const CommandLine read = CommandLine::parse(3, argv);
    EXPECT_EQ(read.action, Action::OpenWindow);
    EXPECT_EQ(read.file.value_or("(none)"), "-x.txt");
    EXPECT_EQ(read.fileArgument, 1u);
    EXPECT_EQ(CommandLine::parse(0, nullptr).action, Action::OpenWindow);
}

// One row of the answer table: the arguments, the system whose program name is used, and the
// status and exact text expected on each stream.
struct AnswerCase {
    std::string name;
    std::vector<std::string> given;
    System system;
    int status;
    std::string out;
    std::string err;
};

void PrintTo(const AnswerCase& c, std::ostream* out) {
    *out << c.name;
}

class AnswersWithoutAWindow : public testing::TestWithParam<AnswerCase> {};

// Follows one command line through the three ways of asking for its answer, which have to agree:
// writing it to streams, its status alone, and its text alone.
TEST_P(AnswersWithoutAWindow, OnTheStreamOfEachAnswer) {
    const AnswerCase& c = GetParam();
    std::ostringstream out;
    std::ostringstream err;

    const CommandLine read = CommandLine::parse(c.given);
    const auto answered = read.answerWithoutWindow(out, err, c.system);

    // An absent answer becomes -1, a status no row expects, so it shows up as a plain mismatch.
    EXPECT_EQ(answered.value_or(-1), c.status);
    EXPECT_EQ(read.answerStatus().value_or(-1), c.status);
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(err.str(), c.err);
    // What a window without streams shows: the same text.
    EXPECT_EQ(read.answerText(c.system), c.out + c.err);
}

// Version text goes to the output stream with status 0, and a refusal goes to the error stream
// with status 2. The other stream has to stay empty. The Windows rows differ in the program name,
// pelloran.exe, which appears in both lines of a refusal.
INSTANTIATE_TEST_SUITE_P(
    Table, AnswersWithoutAWindow,
    testing::Values(AnswerCase{"VersionOnLinux",
                               {"--version"},
                               System::Linux,
                               0,
                               "Pelloran " PELLORAN_VERSION_TEXT "\n",
                               ""},
                    AnswerCase{"VersionOnWindows",
                               {"--version"},
                               System::Windows,
                               0,
                               "Pelloran " PELLORAN_VERSION_TEXT "\n",
                               ""},
                    AnswerCase{"RefusedOnLinux",
                               {"a", "b"},
                               System::Linux,
                               2,
                               "",
                               "pelloran: one FILE at most, but 2 were given\n"
                               "Try 'pelloran --help' for more information.\n"},
                    AnswerCase{"RefusedOnWindows",
                               {"-x"},
                               System::Windows,
                               2,
                               "",
                               "pelloran.exe: unknown option '-x'\n"
                               "Try 'pelloran.exe --help' for more information.\n"}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

TEST(CommandLine, OpeningTheWindowAnswersNothing) {
    std::ostringstream out;
    std::ostringstream err;
    const CommandLine read = CommandLine::parse({"links.txt"});
    // Tests for the absence of a status, not for zero: an answer with status 0 would fail here,
    // because an optional that holds 0 is still true.
    EXPECT_FALSE(read.answerWithoutWindow(out, err));
    EXPECT_FALSE(read.answerStatus());
    EXPECT_EQ(read.answerText(System::Windows), "");
    EXPECT_TRUE(out.str().empty() && err.str().empty());
}

// A disk that is full, a pipe that is closed: nothing that is written arrives.
TEST(CommandLine, AnAnswerThatCannotBeWrittenFails) {
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        // The buffer has no room of its own, so the first character written already reaches
        // overflow(). Returning eof there makes the stream go bad, as a failed write does.
        struct RefusingBuffer : std::streambuf {
            int_type overflow(int_type) override { return traits_type::eof(); }
        } refusing;
        std::ostream out(&refusing);
        std::ostringstream err;

        const auto answered = CommandLine::parse({option}).answerWithoutWindow(out, err);

        // The options that otherwise end with 0 have to end with 1 when their text could not be
        // delivered.
        EXPECT_EQ(answered.value_or(-1), 1);
        // rfind with position 0 can match only at the start, so this is a test for the beginning
        // of the message.
        EXPECT_EQ(err.str().rfind("pelloran: write error", 0), 0u) << err.str();
        // The first line break is also the last character, so the message is exactly one line.
        EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << err.str();
    }
}

// The exit statuses the help names, in order.
std::vector<std::string> statusesIn(const std::string& text, const std::regex& line) {
    std::vector<std::string> statuses;
    // Collects the first group of each match. The digits are copied into strings, so callers may
    // pass a temporary text and pattern that are gone after the call.
    for (std::sregex_iterator match(text.begin(), text.end(), line), end; match != end; ++match)
        statuses.push_back((*match)[1]);
    return statuses;
}

// Returns the help text for one system and checks on the way that it succeeds with nothing on the
// error stream. It uses EXPECT because the ASSERT macros return without a value and cannot be used
// in a function that returns a string.
std::string help(System system) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(CommandLine::parse({"--help"}).answerWithoutWindow(out, err, system), 0);
    EXPECT_EQ(err.str(), "");
    return out.str();
}

TEST(CommandLine, HelpNamesEveryOptionAndStatusUnderTheProgramsName) {
    const struct {
        System system;
        std::string usage;
    } systems[] = {{System::Linux, "Usage: pelloran [OPTION]... [FILE]\n"},
                   {System::Windows, "Usage: pelloran.exe [OPTION]... [FILE]\n"}};
    for (const auto& [system, usage] : systems) {
        SCOPED_TRACE(usage);
        const std::string text = help(system);
        EXPECT_EQ(text.rfind(usage, 0), 0u) << text;
        for (const char* option : {"-h, --help", "--version", "--"})
            EXPECT_NE(text.find(option), std::string::npos) << option;
        // The search text starts with a line break, so the heading has to stand on a line of its
        // own. ASSERT stops the test here, because the position is used by substr below.
        const auto section = text.find("\nExit status:\n");
        ASSERT_NE(section, std::string::npos) << text;
        // A status line is one space, a digit, two spaces and then text, so "\n 2  text" yields
        // "2". Lines indented further do not match, and starting at the section keeps the option
        // list out.
        EXPECT_EQ(statusesIn(text.substr(section), std::regex("\n (\\d)  \\S")),
                  (std::vector<std::string>{"0", "1", "2"}));
    }
}

// Windows has no display to lack and no manual page.
TEST(CommandLine, HelpOnWindowsSaysOnlyWhatHoldsThere) {
    const std::string text = help(System::Windows);
    EXPECT_EQ(text.find("display"), std::string::npos) << text;
    EXPECT_EQ(text.find("pelloran(1)"), std::string::npos) << text;
    // The Linux help has to contain the word. Without this check the Windows test would go on
    // passing if the help came to use another word for it.
    EXPECT_NE(help(System::Linux).find("display"), std::string::npos);
}

// Every exit status the Linux program uses, in the help as on the manual page.
TEST(CommandLine, HelpNamesTheExitStatusesOfTheManualPage) {
    const std::string text = help(System::Linux);
    const auto section = text.find("\nExit status:\n");
    ASSERT_NE(section, std::string::npos) << text;
    const auto inHelp = statusesIn(text.substr(section), std::regex("\n (\\d)  \\S"));

    // PELLORAN_MANUAL_PAGE comes from the build and is used as the path of the page. The page has
    // to be readable at that place when the test runs.
    std::ifstream page(PELLORAN_MANUAL_PAGE, std::ios::binary);
    ASSERT_TRUE(page) << PELLORAN_MANUAL_PAGE;
    const std::string manual{std::istreambuf_iterator<char>(page), {}};
    const auto from = manual.find(".SH \"EXIT STATUS\"");
    ASSERT_NE(from, std::string::npos);
    // Searching from one character past the heading finds the next ".SH" and not this one. If no
    // heading follows, find returns npos, the length runs past the end, and substr cuts it at the
    // end of the page.
    const std::string statusSection = manual.substr(from, manual.find(".SH", from + 1) - from);
    // On the page a status stands at the start of a line before "when" or "for": "\n1 when "
    // yields "1". A rewording of those lines has to keep this form or change the pattern.
    const auto inManual = statusesIn(statusSection, std::regex("\n(\\d) (?:when|for) "));

    // The help is held to a fixed list first, so two empty results from patterns that match
    // nothing cannot pass as equal.
    EXPECT_EQ(inHelp, (std::vector<std::string>{"0", "1", "2"}));
    EXPECT_EQ(inManual, inHelp);
}

} // namespace
