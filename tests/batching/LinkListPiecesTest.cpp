// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LinkListReadings.h"
#include "TempDirectory.h"
#include "batching/FileIo.h"
#include "batching/ImportLinkList.h"
#include "batching/LinkListDecoder.h"
#include "batching/TextCapacity.h"

namespace {

using batching::TextEncoding;

// A small piece size puts the cuts among the breaks and the multi-byte characters.
constexpr std::size_t kPieceSizes[] = {8, 9, 10, 11, 13, 64, batching::kTextPieceSize};

struct PiecesCase {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
};

void PrintTo(const PiecesCase& c, std::ostream* os) {
    *os << c.name;
}

std::string repeated(std::string_view text, int times) {
    std::string out;
    for (int k = 0; k < times; ++k) {
        out += text;
    }
    return out;
}

// UTF-16 of ASCII text, a unit a byte wide.
std::string utf16(std::string_view text, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : text) {
        out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    }
    return out;
}

const PiecesCase kCases[] = {
    {"EmptyFile", "", TextEncoding::AnsiCodePage},
    {"AsciiInForm", repeated("http://a.example/x\r\n", 9), TextEncoding::AnsiCodePage},
    {"AsciiLoneBreaks", repeated("a\rbb\nccc\r\n\n\r", 7), TextEncoding::AnsiCodePage},
    {"Utf8ChineseInForm", repeated("http://例子.测试/文件\r\n", 6), TextEncoding::Utf8},
    {"Utf8EmojiLoneLf", repeated("😀x\n😀\n", 8), TextEncoding::Utf8},
    {"Utf8Mark", "\xEF\xBB\xBF" + repeated("链接\r\n", 9), TextEncoding::Utf8WithMark},
    {"Utf8MarkLoneCr", "\xEF\xBB\xBF" + repeated("链\r接\r", 9), TextEncoding::Utf8WithMark},
    {"Utf8MarkMalformed", "\xEF\xBB\xBF" + repeated("ab\r\n\xE4\xB8\r\nc\xFF", 6),
     TextEncoding::Utf8WithMark},
    {"Utf16LittleEndian", utf16(repeated("ab\r\ncd\r", 9), false), TextEncoding::Utf16LittleEndian},
    {"Utf16BigEndian", utf16(repeated("ab\ncd\r\n", 9), true), TextEncoding::Utf16BigEndian},
    {"Utf16SurrogatesAndOddByte",
     "\xFF\xFE" + repeated(std::string("\x3D\xD8\x00\xDE\x0D\x00\x0A\x00\x00\xDC", 10), 5) + "A",
     TextEncoding::Utf16LittleEndian},
    // 目录 in GBK, which is not UTF-8.
    {"CodePageOnly", repeated("\xC4\xBF\xC2\xBC\r\n\xD6\xD0\n", 8), TextEncoding::AnsiCodePage},
    // Readable in neither: the code page needs fewer replacements.
    {"CodePageFewerReplacements", repeated("\xC4\xBF\xC2\xBC\r\n", 8) + "\x80\r\n",
     TextEncoding::AnsiCodePage},
    // Readable in neither: UTF-8 needs fewer replacements.
    {"Utf8FewerReplacements", repeated("链接\r\n", 8) + "\xFF\xFF\xFF\r\n", TextEncoding::Utf8},
    // Valid both ways (the GBK 目录 is also UTF-8 "Ŀ¼"): the readings are weighed.
    {"ValidBothWays", repeated("\xC4\xBF\xC2\xBC\r\n", 9), TextEncoding::AnsiCodePage},
    // Valid both ways, and UTF-8 wins: 年度课件 is GBK 骞村害璇句欢.
    {"ValidBothWaysUtf8", repeated("/2014年度课件/\r\n", 9), TextEncoding::Utf8},
    // Valid in neither as a whole: line by line, damaged lines among them.
    {"Utf8AndGbkLines",
     repeated("链接\r\n\xC4\xBF\xC2\xBC\n\xD6\xD0\xFF\r\n\xFF\r中\xE4\xB8\r\n", 7),
     TextEncoding::ByLine},
    {"GbkUndefinedPairs", repeated("\xA2\xE3\xD6\xD0\r\n", 9), TextEncoding::AnsiCodePage},
    {"Utf16WithoutMark", utf16(repeated("ab\r\ncd\r", 9), false).substr(2),
     TextEncoding::Utf16LittleEndian},
};

class ListsInPieces : public testing::TestWithParam<PiecesCase> {};

TEST_P(ListsInPieces, GiveTheWholeReadingInPieces) {
    const PiecesCase& c = GetParam();
    const batching::DecodedLinkList whole = batching::readLinkList(c.bytes, "CP936");
    ASSERT_EQ(whole.encoding, c.encoding);
    for (const std::size_t pieceSize : kPieceSizes) {
        SCOPED_TRACE("piece size " + std::to_string(pieceSize));
        std::vector<std::string> pieces;
        const batching::LinkListReport reading = batching::readLinkListInPieces(
            c.bytes, [&pieces](std::string_view piece) { pieces.emplace_back(piece); }, "CP936",
            pieceSize);
        std::string joined;
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            const std::string& piece = pieces[k];
            EXPECT_FALSE(piece.empty()) << "piece " << k;
            EXPECT_LE(piece.size(), pieceSize) << "piece " << k;
            // Neither a character nor a CR LF is cut in two.
            if (k + 1 < pieces.size()) {
                const auto next = static_cast<unsigned char>(pieces[k + 1].front());
                EXPECT_NE(next & 0xC0, 0x80) << "piece " << k + 1 << " starts inside a character";
                EXPECT_FALSE(piece.back() == '\r' && next == '\n') << "CR LF split after " << k;
            }
            joined += piece;
        }
        EXPECT_EQ(joined, whole.text);
        EXPECT_EQ(reading.encoding, whole.encoding);
        EXPECT_EQ(reading.replacements, whole.replacements);
        EXPECT_EQ(reading.firstReplacedLine, whole.firstReplacedLine);
        EXPECT_EQ(reading.size, whole.text.size());
    }
}

INSTANTIATE_TEST_SUITE_P(LinkListPieces, ListsInPieces, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PiecesCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(LinkListPieces, TextInFormIsHandedOnFromTheBytesThemselves) {
    const std::string bytes = repeated("http://a.example/file\r\n", 1000);
    std::size_t fromTheBytes = 0;
    std::size_t handed = 0;
    batching::readLinkListInPieces(
        bytes,
        [&](std::string_view piece) {
            handed += piece.size();
            if (piece.data() >= bytes.data() &&
                piece.data() + piece.size() <= bytes.data() + bytes.size()) {
                fromTheBytes += piece.size();
            }
        },
        "CP936", 4096);
    EXPECT_EQ(handed, bytes.size());
    // All but the last short piece, which waits for more text that never comes.
    EXPECT_GT(fromTheBytes, bytes.size() - 4096);
}

class ImportInPieces : public testing::Test {
  protected:
    std::string write(const std::string& bytes, const std::string& name = "list.txt") {
        const std::string path = folder_.file(name);
        std::ofstream(testing_support::pathOf(path), std::ios::binary) << bytes;
        return path;
    }

    testing_support::TempDirectory folder_;
};

// Lists that need decoding from their start; one that needs no change, read back from the file as
// it is; and lists of plain ASCII lines, handed on as they are read, until something that needs the
// whole file's reading: the reading then gives the rest.
TEST_F(ImportInPieces, GivesWhatTheWholeImportGives) {
    const std::string plain = repeated("http://a.example/file\r\n", 3000);
    const std::string lists[] = {
        repeated("http://例子.测试/a\n", 5000) + "\xFF\r\nlast",
        repeated("http://例子.测试/a\r\n", 5000) + "\r\nlast",
        plain + repeated("http://例子.测试/a\r\n", 2002),
        plain + repeated("http://\xD6\xD0\xCE\xC4/a\r\n", 2002),          // GBK
        plain + repeated("http://\xD6\xD0\xCE\xC4/a\r\n", 2001) + "\xFF", // GBK, damaged
        plain + repeated("http://a.example/lf\n", 2002),
        plain + repeated("http://a.example/file\r\n", 2001) + "last\r",
        plain + repeated("http://a.example/file\r\n", 2001) + std::string("\0last", 5),
        // UTF-16 without its mark: its first bytes are no plain start.
        utf16(plain + repeated("http://a.example/16\r\n", 2002), false).substr(2),
        // A UTF-8 list and a GBK list joined, one damaged line between: line by line.
        plain + repeated("http://中文/a\r\nhttp://年度课件/b\r\n", 500) + "\xFF\r\n" +
            repeated("http://\xD6\xD0\xCE\xC4/a\r\n", 1001),
    };
    for (const std::string& bytes : lists) {
        const std::string path = write(bytes);
        const batching::DecodedLinkList whole = batching::importLinkList(path, "CP936");
        std::string joined;
        const batching::LinkListReport loaded = batching::importLinkListInPieces(
            path, [&joined](std::string_view piece) { joined += piece; }, "CP936", 1000);
        EXPECT_EQ(joined, whole.text);
        EXPECT_EQ(loaded.size, whole.text.size());
        EXPECT_EQ(loaded.lineCount, whole.lineCount);
        EXPECT_EQ(loaded.lineCount, 5002U) << bytes.substr(bytes.size() - 30);
        EXPECT_EQ(loaded.folder, whole.folder);
        EXPECT_EQ(loaded.replacements, whole.replacements);
        EXPECT_EQ(loaded.firstReplacedLine, whole.firstReplacedLine);
    }
}

// A mark followed by its own bytes again: the text (the later marks, kept as characters) matches
// the file's bytes as far as it goes, yet is not them.
TEST_F(ImportInPieces, KeepsTheMarksAfterTheFirst) {
    for (const int marks : {2, 5}) {
        const std::string path = write(repeated("\xEF\xBB\xBF", marks));
        const batching::DecodedLinkList whole = batching::importLinkList(path, "CP936");
        std::string joined;
        batching::importLinkListInPieces(
            path, [&joined](std::string_view piece) { joined += piece; }, "CP936", 8);
        EXPECT_EQ(whole.text, repeated("\xEF\xBB\xBF", marks - 1));
        EXPECT_EQ(joined, whole.text) << marks << " marks";
    }
}

std::string capacityMessage(const std::string& path, bool inPieces) {
    try {
        if (inPieces) {
            batching::importLinkListInPieces(
                path, [](std::string_view) {}, "CP936");
        } else {
            batching::importLinkList(path, "CP936");
        }
    } catch (const batching::CapacityError& error) {
        return error.what();
    }
    return "no error";
}

TEST_F(ImportInPieces, RefusesALongLineInTheLastPieceAsTheWholeImportDoes) {
    // Three megabytes of short lines, then a line one byte over the limit.
    constexpr int shortLines = 3 * 1024 * 1024 / 23;
    std::string bytes = repeated("http://a.example/file\r\n", shortLines);
    bytes += std::string(batching::kLineCapacity + 1, 'x');
    bytes += "\r\nhttp://a.example/after\r\n";
    const std::string path = write(bytes);
    const std::string message = capacityMessage(path, true);
    const std::string named = "line " + std::to_string(shortLines + 1) + " is " +
                              std::to_string(batching::kLineCapacity + 1) + " bytes long";
    EXPECT_NE(message.find(named), std::string::npos) << message;
    EXPECT_EQ(message, capacityMessage(path, false));
}

TEST_F(ImportInPieces, TakesALineOfExactlyTheLimit) {
    const std::string path = write("a\r\n" + std::string(batching::kLineCapacity, 'x'));
    std::size_t handed = 0;
    const batching::LinkListReport loaded = batching::importLinkListInPieces(
        path, [&handed](std::string_view piece) { handed += piece.size(); }, "CP936");
    EXPECT_EQ(loaded.lineCount, 2U);
    EXPECT_EQ(handed, batching::kLineCapacity + 3);
}

// A list that needs no change goes on as it is read; a file changed meanwhile is refused, not
// loaded as a mix of the two. Where the system lets another program change the file while it is
// read (POSIX), the change is an error; where it refuses the change (Windows shares a file being
// read for reading only), the list comes in whole as it was.
TEST_F(ImportInPieces, AFileChangedWhileReadIsAFileError) {
    const std::string list = repeated("http://a.example/file\r\n", 200);
    const std::string changes[] = {
        std::string(list).replace(3000, 4, "XXXX"),
        list.substr(0, 3000),
        list + "http://a.example/more\r\n",
    };
    for (const std::string& changed : changes) {
        const std::string path = write(list);
        // A list saved a while ago, as most are: a change now shows in its time.
        std::filesystem::last_write_time(testing_support::pathOf(path),
                                         std::filesystem::file_time_type::clock::now() -
                                             std::chrono::hours(1));
        std::optional<bool> rewritten;
        std::string handed;
        const auto import = [&] {
            batching::importLinkListInPieces(
                path,
                [&](std::string_view piece) {
                    handed += piece;
                    if (!rewritten) {
                        std::ofstream out(testing_support::pathOf(path), std::ios::binary);
                        rewritten = static_cast<bool>(out << changed) && out.flush();
                    }
                },
                "CP936", 64);
        };
        bool refused = false;
        try {
            import();
        } catch (const batching::FileError& error) {
            refused = true;
            EXPECT_NE(std::string(error.what()).find("changed while it was read"),
                      std::string::npos)
                << error.what();
        }
        ASSERT_TRUE(rewritten.has_value());
#ifdef _WIN32
        EXPECT_FALSE(*rewritten);
#else
        EXPECT_TRUE(*rewritten);
#endif
        // What went on before a refusal is thrown away by the caller.
        if (*rewritten) {
            EXPECT_TRUE(refused);
        } else {
            EXPECT_FALSE(refused);
            EXPECT_EQ(handed, list);
        }
    }
}

TEST_F(ImportInPieces, AMissingFileIsAFileError) {
    bool fed = false;
    EXPECT_THROW(batching::importLinkListInPieces(folder_.file("none.txt"),
                                                  [&fed](std::string_view) { fed = true; }),
                 batching::FileError);
    EXPECT_FALSE(fed);
}

// Files dropped together are one list: each read in its own encoding, none running into the
// next, the replaced places counted in the whole and named by the file that holds the first.
TEST_F(ImportInPieces, SeveralFilesAreOneListInTheirOrder) {
    const std::string utf8 = write("http://例子.测试/一\nhttp://例子.测试/二", "a.txt");
    const std::string gbk =
        write("http://\xD6\xD0\xCE\xC4/\xFF\r\n", "b.txt"); // a byte no code has
    const std::string empty = write("", "c.txt");
    const std::string marked = write("\xEF\xBB\xBFhttp://x/三\r\n", "d.txt");
    std::string joined;
    const batching::LinkListReport loaded = batching::importLinkListsInPieces(
        {utf8, empty, gbk, marked}, [&joined](std::string_view piece) { joined += piece; }, "CP936",
        1000);
    EXPECT_EQ(joined, "http://例子.测试/一\r\nhttp://例子.测试/二\r\nhttp://中文/\uFFFD\r\n"
                      "http://x/三\r\n");
    EXPECT_EQ(loaded.lineCount, 4U);
    EXPECT_EQ(loaded.size, joined.size());
    EXPECT_EQ(loaded.replacements, 1U);
    EXPECT_EQ(loaded.firstReplacedLine, 3U);
    EXPECT_EQ(loaded.firstReplacedFile, batching::fullPath(gbk));
    EXPECT_EQ(loaded.folder, batching::parentFolder(batching::fullPath(utf8)));
}

TEST_F(ImportInPieces, OneUnreadableFileOfSeveralIsAnErrorNamingIt) {
    const std::string first = write("http://a/1\r\n", "a.txt");
    const std::string missing = folder_.file("gone.txt");
    try {
        batching::importLinkListsInPieces({first, missing}, [](std::string_view) {});
        FAIL() << "no error";
    } catch (const batching::FileError& error) {
        EXPECT_NE(std::string(error.what()).find(batching::fullPath(missing)), std::string::npos)
            << error.what();
    }
}

} // namespace
