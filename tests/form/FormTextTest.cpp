// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/FormText.h"

#include "BuildConfig.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>

namespace {

struct TextCase {
    std::string name;
    std::string given;
    std::string shown;
};

std::string caseName(const testing::TestParamInfo<TextCase>& info) {
    return info.param.name;
}

// By name, so a case's test name does not carry the bytes of its strings.
void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.name;
}

class ErrorBoxText : public testing::TestWithParam<TextCase> {};

TEST_P(ErrorBoxText, AddsAPeriodUnlessTheMessageEndsInOneOrBelowIt) {
    EXPECT_EQ(form::errorBoxText(GetParam().given), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ErrorBoxText,
    testing::Values(
        TextCase{"Empty", "", ""}, TextCase{"Plain", "Disk full", "Disk full."},
        TextCase{"Period", "Done.", "Done."}, TextCase{"BangBelowThePeriod", "Stop!", "Stop!"},
        TextCase{"SpaceBelowThePeriod", "trailing ", "trailing "},
        TextCase{"CommaBelowThePeriod", "a,", "a,"}, TextCase{"HyphenBelowThePeriod", "a-", "a-"},
        TextCase{"SlashAboveThePeriod", "a/", "a/."}, TextCase{"Digit", "error 5", "error 5."},
        TextCase{"NewlineBelowThePeriod", "two\nlines\n", "two\nlines\n"},
        TextCase{"Chinese", "无法写入", "无法写入."},
        TextCase{"ChineseFullStop", "文件。", "文件。."}, TextCase{"Emoji", "done 😀", "done 😀."}),
    caseName);

struct AddressCase {
    std::string name;
    std::string host;
    std::string softId;
    std::string version;
    std::string address;
};

void PrintTo(const AddressCase& c, std::ostream* out) {
    *out << c.name;
}

class WebAddress : public testing::TestWithParam<AddressCase> {};

TEST_P(WebAddress, SendsTheProgramAndItsVersion) {
    const AddressCase& c = GetParam();
    EXPECT_EQ(form::webAddress(c.host, c.softId, c.version), c.address);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WebAddress,
    testing::Values(AddressCase{"Update", "update.example.com", "Pelloran", PELLORAN_VERSION_TEXT,
                                "http://update.example.com/?qq=Pelloran" PELLORAN_VERSION_TEXT},
                    AddressCase{"BlogWithPort", "blog.example.com:8080", "Pelloran", "2.1",
                                "http://blog.example.com:8080/?qq=Pelloran2.1"},
                    AddressCase{"NoVersion", "h", "Id", "", "http://h/?qq=Id"}),
    [](const testing::TestParamInfo<AddressCase>& info) { return info.param.name; });

TEST(LineCountText, CountsInChinese) {
    EXPECT_EQ(form::lineCountText(0), "共0条");
    EXPECT_EQ(form::lineCountText(1200), "共1200条");
    EXPECT_EQ(form::lineCountText(SIZE_MAX), "共" + std::to_string(SIZE_MAX) + "条");
}

struct Thrown {
    std::string name;
    std::exception_ptr error;
    std::string message;
};

void PrintTo(const Thrown& c, std::ostream* out) {
    *out << c.name;
}

class ExceptionMessage : public testing::TestWithParam<Thrown> {};

TEST_P(ExceptionMessage, NamesWhatEscapedTheHandler) {
    EXPECT_EQ(form::exceptionMessage(GetParam().error), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExceptionMessage,
    testing::Values(
        Thrown{"OutOfMemory", std::make_exception_ptr(std::bad_alloc()), "Out of memory"},
        Thrown{"ArrayTooLong", std::make_exception_ptr(std::bad_array_new_length()),
               "Out of memory"},
        Thrown{"Standard",
               std::make_exception_ptr(std::runtime_error("Cannot create file \"0.downlist\"")),
               "Cannot create file \"0.downlist\""},
        Thrown{"StandardInChinese", std::make_exception_ptr(std::invalid_argument("无法写入")),
               "无法写入"},
        Thrown{"NotAStandardOne", std::make_exception_ptr(42), "Unknown error"}),
    [](const testing::TestParamInfo<Thrown>& info) { return info.param.name; });

TEST(StyleNotFoundMessage, NamesTheStyleAsGiven) {
    EXPECT_EQ(form::styleNotFoundMessage("Ruby Granite"), "Style 'Ruby Granite' not found");
    EXPECT_EQ(form::styleNotFoundMessage("红宝石"), "Style '红宝石' not found");
}

TEST(NoBrowserMessage, NamesTheAddress) {
    EXPECT_EQ(form::noBrowserMessage("http://blog.example.com/?qq=Pelloran1.0"),
              "Cannot open the address http://blog.example.com/?qq=Pelloran1.0: no web browser "
              "could be started");
}

TEST(NoFileManagerMessage, NamesTheFolder) {
    EXPECT_EQ(form::errorBoxText(form::noFileManagerMessage("/home/u/下载")),
              "Cannot open the folder /home/u/下载: no file manager could be started.");
}

TEST(ReplacementNotice, SaysHowManyPlacesAndTheFirstLineInChinese) {
    EXPECT_EQ(
        form::replacementNotice("/home/u/链接.txt", 3, 500),
        "导入的文本中有 3 处无法读取，已替换为 \uFFFD；第一处在 \"/home/u/链接.txt\"，文本框第 "
        "500 行。");
    EXPECT_EQ(
        form::replacementNotice("C:\\links.txt", 1, 7),
        "导入的文本中有 1 处无法读取，已替换为 \uFFFD，在 \"C:\\links.txt\"，文本框第 7 行。");
}

// Status panel 1: where the lists go, and after a run the files it wrote, a range for each run
// of numbers (a run passes over numbers another window took).
TEST(WhereListsGo, FolderAndTheFilesARunWrote) {
    EXPECT_EQ(form::outputFolderText("D:\\下载"), "保存到 D:\\下载");
    EXPECT_EQ(form::writtenFilesText({}, "/srv"), "保存到 /srv");
    EXPECT_EQ(form::writtenFilesText({0}, "/srv"), "已生成 0.downlist\u3000/srv");
    EXPECT_EQ(form::writtenFilesText({3, 4, 5}, "D:\\下载"), "已生成 3–5.downlist\u3000D:\\下载");
    EXPECT_EQ(form::writtenFilesText({3, 5, 6, 9}, "/srv"), "已生成 3、5–6、9.downlist\u3000/srv");
}

// A monospaced measure: each character (not byte) one unit wide.
int characters(std::string_view text) {
    int count = 0;
    for (const char c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

struct ElideCase {
    const char* name;
    std::string text;
    int width;
    std::string shown;
};

void PrintTo(const ElideCase& c, std::ostream* os) {
    *os << c.name;
}

class ElideMiddle : public testing::TestWithParam<ElideCase> {};

TEST_P(ElideMiddle, KeepsBothEndsAndFits) {
    const std::string shown = form::elideMiddle(GetParam().text, GetParam().width, characters);
    EXPECT_EQ(shown, GetParam().shown);
    EXPECT_LE(characters(shown), GetParam().width);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ElideMiddle,
    testing::Values(ElideCase{"Fits", "保存到 /srv", 8, "保存到 /srv"},
                    ElideCase{"Ascii", "abcdefghij", 5, "ab…ij"},
                    ElideCase{"CutBetweenCharacters", "已生成 3–5.downlist　/home/用户/下载", 12,
                              "已生成 3–…用户/下载"},
                    ElideCase{"NothingButTheMark", "abcdef", 1, "…"}),
    [](const testing::TestParamInfo<ElideCase>& info) { return info.param.name; });

class ValidUtf8 : public testing::TestWithParam<TextCase> {};

TEST_P(ValidUtf8, ShowsEachByteOutsideACharacterAsItsCode) {
    EXPECT_EQ(form::validUtf8(GetParam().given), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ValidUtf8,
    testing::Values(TextCase{"Empty", "", ""}, TextCase{"Ascii", "/tmp/a b.txt", "/tmp/a b.txt"},
                    TextCase{"AllLengths", "é中😀", "é中😀"},
                    // 中文.txt in GBK.
                    TextCase{"GbkName", "/d/\xD6\xD0\xCE\xC4.txt", "/d/\\xD6\\xD0\\xCE\\xC4.txt"},
                    TextCase{"LoneContinuation",
                             "a\x80"
                             "b",
                             "a\\x80b"},
                    TextCase{"CutShortAtTheEnd", "ab\xE4\xB8", "ab\\xE4\\xB8"},
                    TextCase{"CutShortBeforeAscii", "\xE4\xB8z", "\\xE4\\xB8z"},
                    TextCase{"Overlong", "\xC0\xAF\xE0\x80\xAF", "\\xC0\\xAF\\xE0\\x80\\xAF"},
                    TextCase{"Surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
                    TextCase{"AboveTheLastCode", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
                    TextCase{"LastCode", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
                    TextCase{"Nul", std::string("a\0b", 3), std::string("a\0b", 3)}),
    caseName);

struct RunCase {
    std::string name;
    std::string given;
    std::size_t maxRunLength;
    std::string shown;
};

void PrintTo(const RunCase& c, std::ostream* out) {
    *out << c.name;
}

class ElideLongRuns : public testing::TestWithParam<RunCase> {};

TEST_P(ElideLongRuns, KeepsTheStartAndEndOfEachLongRun) {
    const RunCase& c = GetParam();
    EXPECT_EQ(form::elideLongRuns(c.given, c.maxRunLength), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ElideLongRuns,
    testing::Values(RunCase{"Empty", "", 5, ""}, RunCase{"AtTheLimit", "abcde", 5, "abcde"},
                    RunCase{"OneOver", "abcdef", 5, "ab…ef"},
                    RunCase{"EvenLimit", "abcdefgh", 6, "abc…gh"},
                    RunCase{"EachRunAlone", "abcdefg 12 uvwxyz0", 5, "ab…fg 12 uv…z0"},
                    RunCase{"ReasonAfterThePathKept",
                            "Cannot open /aaaa/bbbb/cccc/dddd.txt: No such file or directory", 10,
                            "Cannot open /aaaa…txt: No such file or directory"},
                    RunCase{"BreaksKept", "abcdefg\r\n\tabcdefg\n", 5, "ab…fg\r\n\tab…fg\n"},
                    RunCase{"CountsCharactersNotBytes", "中文中文中", 5, "中文中文中"},
                    RunCase{"CutsBetweenCharacters", "中文中文中文", 5, "中文…中文"},
                    RunCase{"FourByteCharacters", "😀😁😂😃😄😅", 4, "😀😁…😅"}),
    [](const testing::TestParamInfo<RunCase>& info) { return info.param.name; });

TEST(MessageBoxText, ShowsALongNameInAnotherCodePageShortAndValid) {
    std::string path = "/data/";
    for (int i = 0; i < 1000; ++i)
        path += "\xD6\xD0";
    const std::string shown = form::messageBoxText("Cannot open " + path + ": Permission denied");
    // Forty characters: eight bytes and the start of the ninth's code; the mark; thirty-nine: the
    // end of one code, nine bytes and the colon.
    EXPECT_EQ(
        shown,
        "Cannot open "
        "/data/\\xD6\\xD0\\xD6\\xD0\\xD6\\xD0\\xD6\\xD0\\x…D6\\xD0\\xD6\\xD0\\xD6\\xD0\\xD6\\xD0"
        "\\xD6\\xD0: Permission denied");
}

// What the error box finally shows for the two errors the form raises itself.
TEST(FormErrors, EndWithOnePeriodInTheErrorBox) {
    EXPECT_EQ(form::errorBoxText(form::styleNotFoundMessage("Ruby Granite")),
              "Style 'Ruby Granite' not found.");
    EXPECT_EQ(form::errorBoxText(form::noBrowserMessage("http://h/?qq=P1.0")),
              "Cannot open the address http://h/?qq=P1.0: no web browser could be started.");
}

} // namespace
