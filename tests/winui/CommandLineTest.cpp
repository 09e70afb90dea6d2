// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CommandLine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BuildConfig.h"
#include "TempDirectory.h"
#include "platform/MessageBoxes.h"

namespace {

using testing_support::pathOf;
using testing_support::TempDirectory;

// One row of the table: the raw command line and the arguments it must split into. The name
// becomes part of the test's name, so it holds letters only.
struct SplitCase {
    const char* name;
    std::wstring line;
    std::vector<std::wstring> arguments;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in its messages.
void PrintTo(const SplitCase& c, std::ostream* out) {
    *out << c.name;
}

// The fixture shares its name with the function under test, so the test body has to call the
// function as ::ReadArguments.
class ReadArguments : public testing::TestWithParam<SplitCase> {};

// As Explorer's "Open with" and a drop on the icon write the line: the program's path, then
// each file quoted.
TEST_P(ReadArguments, SplitsTheLineAsTheSystemDoesWithoutTheProgramsName) {
    EXPECT_EQ(::ReadArguments(GetParam().line.c_str()), GetParam().arguments);
}

// An empty line and a bare program name both give no arguments, while a quoted empty string still
// counts as one, empty, argument.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadArguments,
    testing::Values(SplitCase{"Nothing", L"", {}}, SplitCase{"OnlyTheProgram", L"pelloran.exe", {}},
                    SplitCase{"AQuotedProgramPathWithSpaces",
                              L"\"C:\\Program Files\\Pelloran\\pelloran.exe\" --version",
                              {L"--version"}},
                    SplitCase{
                        "AChinesePathWithSpaces",
                        L"\"C:\\Users\\用户\\AppData\\Local\\Programs\\Pelloran\\pelloran.exe\" "
                        L"\"D:\\下载 列表\\第二 集.txt\"",
                        {L"D:\\下载 列表\\第二 集.txt"}},
                    SplitCase{"TwoDroppedFiles",
                              L"pelloran.exe \"C:\\a b.txt\" C:\\c.txt",
                              {L"C:\\a b.txt", L"C:\\c.txt"}},
                    SplitCase{"AnEmptyQuotedArgument", L"pelloran.exe \"\"", {L""}}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

// A name UTF-8 cannot carry (a lone surrogate) is still the one imported: the parser says
// which argument, and the window takes that one as it was given.
TEST(ParseArguments, PointsAtTheFileAmongTheWideArguments) {
    const std::vector<std::wstring> given{L"--", std::wstring(L"\xD800列表.txt")};
    const form::CommandLine read = ParseArguments(given);
    ASSERT_TRUE(read.file.has_value());
    // The index counts every argument given, the leading "--" included, so the file is at 1 and
    // not 0.
    EXPECT_EQ(read.fileArgument, 1u);
    EXPECT_EQ(given.at(read.fileArgument), given[1]);
    EXPECT_EQ(ParseArguments({L"下载 列表.txt"}).file, std::string("下载 列表.txt"));
}

// A message box as the presenter received it, without its title.
struct Shown {
    MessageKind kind;
    std::wstring text;
};

// Answers with the boxes caught and the output, if any, in a file of a fresh folder.
class Answers : public testing::Test {
  protected:
    Answers() {
        // The presenter is shared by the whole program and this one captures the fixture, so the
        // destructor must take it out again.
        setMessagePresenter(
            [this](MessageKind kind, const std::wstring&, const std::wstring& text) {
                shown_.push_back({kind, text});
            });
    }
    ~Answers() override {
        setMessagePresenter(nullptr);
        // Still open only if the test never called written(). It is closed here because folder_ is
        // destroyed after this body.
        if (file_ != INVALID_HANDLE_VALUE) {
            ::CloseHandle(file_);
        }
    }

    HANDLE openOutput(DWORD access) {
        // Share mode 0 keeps the file from being opened a second time while this handle is open.
        // CREATE_ALWAYS leaves it empty even when the access asked for is read only.
        file_ = ::CreateFileW(pathOf(folder_.file("answer.txt")).c_str(), access, 0, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(file_, INVALID_HANDLE_VALUE);
        return file_;
    }
    // Closes the output first, as the file cannot be opened for reading before that. Binary mode
    // keeps each CR LF as written.
    std::string written() {
        ::CloseHandle(file_);
        // Keeps the destructor from closing the handle twice.
        file_ = INVALID_HANDLE_VALUE;
        std::ifstream in(pathOf(folder_.file("answer.txt")), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // The result is the exit status, or empty when the window should open. The callback hands over
    // the output and counts how often it is asked for; a null one stands for no output.
    std::optional<int> answer(const std::vector<std::wstring>& arguments, HANDLE out) {
        return AnswerWithoutWindow(ParseArguments(arguments), [this, out] {
            ++outputsLookedFor_;
            return out;
        });
    }

    TempDirectory folder_;
    HANDLE file_ = INVALID_HANDLE_VALUE;
    std::vector<Shown> shown_;
    int outputsLookedFor_ = 0;
};

TEST_F(Answers, VersionGoesToARedirectedOutputAsUtf8WithWindowsLineEnds) {
    EXPECT_EQ(answer({L"--version"}, openOutput(GENERIC_WRITE)).value_or(-1), 0);
    EXPECT_EQ(written(), "Pelloran " PELLORAN_VERSION_TEXT "\r\n");
    EXPECT_TRUE(shown_.empty());
}

TEST_F(Answers, HelpKeepsItsChineseInTheOutputsBytes) {
    EXPECT_EQ(answer({L"-h"}, openOutput(GENERIC_WRITE)).value_or(-1), 0);
    const std::string text = written();
    EXPECT_EQ(text.rfind("Usage: pelloran.exe [OPTION]... [FILE]\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("as 导入下载列表 does"), std::string::npos) << text;
    // The first LF must directly follow the first CR: after the 38 characters of the usage line,
    // CR is at 38 and LF at 39.
    EXPECT_EQ(text.find("\n"), text.find("\r\n") + 1) << "a bare LF";
}

TEST_F(Answers, WithoutAnOutputTheAnswerIsANotice) {
    EXPECT_EQ(answer({L"--version"}, nullptr).value_or(-1), 0);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].kind, MessageKind::Notice);
    // Unlike the redirected output, the box's text has no line end.
    EXPECT_EQ(shown_[0].text, L"Pelloran " PELLORAN_VERSION_TEXT);
}

TEST_F(Answers, AMistakeIsAnErrorBoxNamingItAndStatusTwo) {
    const struct {
        std::vector<std::wstring> given;
        std::wstring text;
    } cases[] = {
        {{L"-x"},
         L"pelloran.exe: unknown option '-x'\nTry 'pelloran.exe --help' for more information."},
        {{L"C:\\一 个.txt", L"C:\\两个.txt"},
         L"pelloran.exe: one FILE at most, but 2 were given\n"
         L"Try 'pelloran.exe --help' for more information."},
    };
    // A writable output is on offer, so the empty file at the end shows that the refusals did not
    // use it.
    const HANDLE out = openOutput(GENERIC_WRITE);
    for (const auto& [given, text] : cases) {
        // Each case must show exactly one box of its own.
        shown_.clear();
        EXPECT_EQ(answer(given, out).value_or(-1), 2);
        ASSERT_EQ(shown_.size(), 1u);
        EXPECT_EQ(shown_[0].kind, MessageKind::Error);
        EXPECT_EQ(shown_[0].text, text);
    }
    // A refusal is always the box: an output is not even looked for.
    EXPECT_EQ(outputsLookedFor_, 0);
    EXPECT_EQ(written(), "");
}

TEST_F(Answers, OpeningTheWindowAnswersNothingAndLooksForNoConsole) {
    // An empty result, unlike status 0, tells the caller to go on and open the window.
    EXPECT_FALSE(answer({L"D:\\下载 列表\\链接.txt"}, nullptr).has_value());
    EXPECT_FALSE(answer({}, nullptr).has_value());
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(outputsLookedFor_, 0);
}

// An output the answer cannot be written to: no success, and no box to stop a script.
TEST_F(Answers, AnAnswerThatCannotBeWrittenFails) {
    // A handle opened for reading only makes the write fail. Status 1 keeps this apart from the 2
    // of a mistaken command line.
    EXPECT_EQ(answer({L"--version"}, openOutput(GENERIC_READ)).value_or(-1), 1);
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(written(), "");
}

} // namespace
