// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "batching/GenerationPass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "SystemReasons.h"
#include "TempDirectory.h"
#include "batching/FileIo.h"
#include "batching/LineRule.h"
#include "batching/ListFile.h"

namespace {

using batching::ConversionError;
using batching::FileError;
using batching::LineGroup;
using batching::PlainCounters;
using batching::TextLines;
using testing_support::folderNames;
using testing_support::readBytes;
using testing_support::TempDirectory;
using testing_support::WorkingDirectory;
using testing_support::writeBytes;

using Names = std::vector<std::string>;

// The index is part of the address, so no two source lines are equal and a line that lands in the
// wrong file, twice or not at all changes the bytes compared.
std::string link(std::size_t index) {
    return "http://dl.example.com/files/" + std::to_string(index) + "/part.zip";
}

// Source lines 0..count-1 as the text box holds them; `prefix` tells two sources apart.
std::string sourceText(std::size_t count, const std::string& prefix = "") {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += prefix + link(i) + "\r\n";
    }
    return text;
}

// The bytes a list file holds for source lines [first, last).
std::string listBytes(std::size_t first, std::size_t last, const std::string& prefix = "") {
    // Line numbers count from the start of the source, not of the file: listBytes(999, 1000) is
    // the one line numbered 999. Equal bounds give no bytes.
    std::string bytes;
    for (std::size_t i = first; i < last; ++i) {
        bytes += prefix + link(i) + "\r\n";
    }
    return bytes;
}

// A group whose save under a chosen name fails as a full disk would, the name then left free.
class FailingGroup : public LineGroup {
  public:
    // Stays in force over later runs until another name is set, so a test must lift it before it
    // repeats a run that should succeed.
    void failOn(const std::string& name) { failing_ = name; }
    // Both ways of saving check the name before they reach the base class, so a chosen failure
    // leaves neither a new file nor a changed old one.
    void saveToFile(const std::string& fileName) override {
        failIfChosen(fileName);
        LineGroup::saveToFile(fileName);
    }
    bool saveAsNewFile(const std::string& fileName) override {
        failIfChosen(fileName);
        return LineGroup::saveAsNewFile(fileName);
    }

  private:
    void failIfChosen(const std::string& fileName) const {
        // Compares the name as the pass hands it over, relative to the working directory, such as
        // "1.downlist"; the full path appears in the message alone.
        if (fileName == failing_) {
            throw FileError("Cannot write file \"" + batching::fullPath(fileName) +
                            "\". No space left on device");
        }
    }
    std::string failing_;
};

// Each pass runs in a fresh folder as its working directory, where the list files land.
class GenerationPass : public testing::Test {
  protected:
    // inside_ is built from the path of folder_, so folder_ must stay declared before it.
    // Destruction runs the other way round: inside_ goes first, while folder_ still exists.
    GenerationPass() : inside_(folder_.path()) {}

    // One click without a memory of earlier lines. The group and the counters are members, so a
    // second call in the same test carries on from where the first one left them.
    void run(const std::string& text) {
        const TextLines lines(text);
        batching::runGenerationPass(lines, group_, counters_, [this] { ++completions_; });
    }

    // Compares the counters as text, not as numbers: "007" and "7" would not match, which is what
    // the case with leading zeros relies on.
    void expectCounters(const std::string& listNumber, const std::string& resumeIndex) {
        EXPECT_EQ(counters_.listNumberText(), listNumber);
        EXPECT_EQ(counters_.resumeIndexText(), resumeIndex);
    }

    TempDirectory folder_;
    WorkingDirectory inside_;
    FailingGroup group_;
    PlainCounters counters_;
    // Counts the notices, one for a pass that wrote something to its end however many files that
    // took, and none for a pass that wrote nothing or threw.
    std::size_t completions_ = 0;
};

// One pass from given counters: the number of source lines, the counters before, and the files and
// counters expected after it.
struct PassCase {
    const char* name;
    std::size_t lines;
    std::string listNumber;
    std::string resumeIndex;
    // file name -> source lines [first, last) it holds
    std::map<std::string, std::pair<std::size_t, std::size_t>> files;
    std::string finalListNumber;
    std::string finalResumeIndex;
    std::size_t completions;
};

// googletest finds this by the type's namespace and prints the short name for a failed case
// instead of the bytes of the struct.
void PrintTo(const PassCase& c, std::ostream* os) {
    *os << c.name;
}

// WithParamInterface adds the parameter alone; TestWithParam would bring in testing::Test a second
// time beside the one from GenerationPass.
class PassCases : public GenerationPass, public testing::WithParamInterface<PassCase> {};

TEST_P(PassCases, WritesTheFilesMovesTheCountersAndNotifiesOnce) {
    const PassCase& c = GetParam();
    // Replaces the fixture's fresh counters before the run, as the stored number and resume index
    // decide the first file and its first line.
    counters_ = PlainCounters(c.listNumber, c.resumeIndex);
    run(sourceText(c.lines));

    Names expectedNames;
    for (const auto& [name, range] : c.files) {
        expectedNames.push_back(name);
        EXPECT_EQ(readBytes(name), listBytes(range.first, range.second)) << name;
        // The number is the part of the name before the dot: "7.downlist" gives 7, also where the
        // counter text was "007".
        EXPECT_TRUE(counters_.wasWritten(batching::StrToInt(name.substr(0, name.find('.')))));
    }
    // Compares the whole folder, so a surplus file fails the case as well as a missing one. The
    // map yields the names in text order, and the list from the folder has to match that order.
    EXPECT_EQ(folderNames("."), expectedNames);
    expectCounters(c.finalListNumber, c.finalResumeIndex);
    EXPECT_EQ(completions_, c.completions);
    // Lines left in the group would run into the first file of the next pass, so a pass that
    // succeeds must leave it empty.
    EXPECT_EQ(group_.count(), 0U);
}

// A file takes 999 lines. The counters end on the last file written and on its first line, not
// behind it: 2500 lines make files from 0, 999 and 1998, leaving "2" and "1998". Starting at 10,
// the files begin at 10, 1009 and 2008. Exactly 999 lines do not open a second file, and a resume
// index equal to the line count writes nothing and gives no notice.
INSTANTIATE_TEST_SUITE_P(
    Table, PassCases,
    testing::Values(
        PassCase{"NoLines", 0, "0", "0", {}, "0", "0", 0},
        PassCase{"OneLine", 1, "0", "0", {{"0.downlist", {0, 1}}}, "0", "0", 1},
        PassCase{"OneFullFile", 999, "0", "0", {{"0.downlist", {0, 999}}}, "0", "0", 1},
        PassCase{"OneLineMoreThanAFile",
                 1000,
                 "0",
                 "0",
                 {{"0.downlist", {0, 999}}, {"1.downlist", {999, 1000}}},
                 "1",
                 "999",
                 1},
        PassCase{
            "ThreeFiles",
            2500,
            "0",
            "0",
            {{"0.downlist", {0, 999}}, {"1.downlist", {999, 1998}}, {"2.downlist", {1998, 2500}}},
            "2",
            "1998",
            1},
        PassCase{"FromAStoredResumePoint",
                 2500,
                 "7",
                 "10",
                 {{"7.downlist", {10, 1009}},
                  {"8.downlist", {1009, 2008}},
                  {"9.downlist", {2008, 2500}}},
                 "9",
                 "2008",
                 1},
        PassCase{"ResumeAtTheLastLine", 5, "3", "4", {{"3.downlist", {4, 5}}}, "3", "4", 1},
        PassCase{"ResumePastTheEnd", 5, "3", "5", {}, "3", "5", 0},
        PassCase{
            "LeadingZerosInCounters", 3, "007", "01", {{"7.downlist", {1, 3}}}, "007", "01", 1}));

TEST_F(GenerationPass, SecondRunRewritesTheLastFile) {
    const std::string text = sourceText(2500);
    run(text);
    writeBytes("0.downlist", "kept");
    run(text);
    EXPECT_EQ(readBytes("0.downlist"), "kept");
    EXPECT_EQ(readBytes("2.downlist"), listBytes(1998, 2500));
    EXPECT_EQ(folderNames("."), (Names{"0.downlist", "1.downlist", "2.downlist"}));
    expectCounters("2", "1998");
    EXPECT_EQ(completions_, 2U);
}

// A file this run would write over that another program (or window) wrote or changed since is
// kept, whatever it holds; the run goes on at the next free number, passing over anything in
// the way, a folder too.
TEST_F(GenerationPass, FileChangedSinceItWasWrittenIsKept) {
    const std::string text = sourceText(2500);
    run(text);
    writeBytes("2.downlist", "another job's links\r\n");
    std::filesystem::create_directory("3.downlist");
    writeBytes("4.downlist", "yet another\r\n");
    // Number 2 has changed, 3 is a folder and 4 belongs to another job, so the lines from 1998 on
    // go to 5. The list number moves from 2 to 5 while the resume index stays at 1998, as the new
    // file begins with the same source line.
    run(text + "http://added\r\n");
    EXPECT_EQ(readBytes("2.downlist"), "another job's links\r\n");
    EXPECT_EQ(readBytes("4.downlist"), "yet another\r\n");
    EXPECT_EQ(readBytes("5.downlist"), listBytes(1998, 2500) + "http://added\r\n");
    expectCounters("5", "1998");
    // Now its own again, the last file is completed in place.
    run(text + "http://added\r\nhttp://more\r\n");
    EXPECT_EQ(readBytes("5.downlist"), listBytes(1998, 2500) + "http://added\r\nhttp://more\r\n");
    // Files 0, 1, 2, 4 and 5, and the folder 3.
    EXPECT_EQ(folderNames(".").size(), 6U);
    expectCounters("5", "1998");
}

TEST_F(GenerationPass, ReplacedSourceContinuesTheNumbering) {
    run(sourceText(2500));
    batching::applySourceReplaced(counters_, ".");
    expectCounters("3", "0");
    run(sourceText(5000, "new-"));
    for (std::size_t file = 0; file < 6; ++file) {
        const std::size_t first = file * 999;
        EXPECT_EQ(readBytes(batching::listFileName(static_cast<std::int64_t>(file + 3))),
                  listBytes(first, std::min<std::size_t>(first + 999, 5000), "new-"));
    }
    EXPECT_EQ(readBytes("2.downlist"), listBytes(1998, 2500)); // the old list's last file stays
    EXPECT_EQ(folderNames(".").size(), 9U);
    expectCounters("8", "4995");
    EXPECT_EQ(completions_, 2U);
}

TEST_F(GenerationPass, LongLineIsWrittenWhole) {
    // The length guards against a fixed line buffer: the line must neither be cut nor be broken in
    // two.
    const std::string longLine(10000, 'm');
    run(longLine + "\r\nshort\r\n");
    EXPECT_EQ(readBytes("0.downlist"), longLine + "\r\nshort\r\n");
}

// Counter texts the pass must refuse before it touches the folder.
struct BadCounterCase {
    std::string listNumber;
    std::string resumeIndex;
};

// PrintToString puts quotes round the texts, so an empty counter and one with a leading blank can
// be told apart in the output.
void PrintTo(const BadCounterCase& c, std::ostream* os) {
    *os << "ListNumber " << testing::PrintToString(c.listNumber) << ", ResumeIndex "
        << testing::PrintToString(c.resumeIndex);
}

class BadCounters : public GenerationPass, public testing::WithParamInterface<BadCounterCase> {};

TEST_P(BadCounters, ThrowAndWriteNothing) {
    counters_ = PlainCounters(GetParam().listNumber, GetParam().resumeIndex);
    // 1500 lines need two files. That matters for the largest number: the first file could still
    // take it, but the second has none, and the pass must find this out before it writes the
    // first.
    EXPECT_THROW(run(sourceText(1500)), ConversionError);
    EXPECT_EQ(folderNames("."), Names{});
    // The refused texts must stay as they were, not be reset to a valid value.
    expectCounters(GetParam().listNumber, GetParam().resumeIndex);
    EXPECT_EQ(completions_, 0U);
}

INSTANTIATE_TEST_SUITE_P(Table, BadCounters,
                         testing::Values(BadCounterCase{"abc", "0"}, BadCounterCase{"0", "-1"},
                                         BadCounterCase{" 1", "0"}, BadCounterCase{"0", ""},
                                         // No number can follow the largest one.
                                         BadCounterCase{"9223372036854775807", "0"}));

TEST_F(GenerationPass, FailedFirstWriteMovesNothing) {
    group_.failOn("0.downlist");
    EXPECT_THROW(run(sourceText(2500)), FileError);
    expectCounters("0", "0");
    // A number marked as written without a file behind it would let a later run take another
    // program's file of that name for its own.
    EXPECT_FALSE(counters_.wasWritten(0));
    // The lines of the failed file stay in the group, unlike after a pass that succeeds, where it
    // ends empty.
    EXPECT_EQ(group_.text(), listBytes(0, 999));
    EXPECT_EQ(folderNames("."), Names{});
    EXPECT_EQ(completions_, 0U);
}

TEST_F(GenerationPass, FailedLaterWriteKeepsWhatWasWritten) {
    group_.failOn("1.downlist");
    // File 2 lies behind the one that fails, so its old content shows that the pass stops at the
    // failure instead of going on to the next number.
    writeBytes("2.downlist", "existing");
    EXPECT_THROW(run(sourceText(2500)), FileError);
    EXPECT_EQ(readBytes("0.downlist"), listBytes(0, 999));
    EXPECT_EQ(readBytes("2.downlist"), "existing");
    expectCounters("1", "999");
    EXPECT_EQ(group_.text(), listBytes(999, 1998));
    EXPECT_EQ(folderNames("."), (Names{"0.downlist", "2.downlist"}));
    // One file was written, but the notice belongs to a pass that reaches its end.
    EXPECT_EQ(completions_, 0U);
}

// Runs as the window starts them, remembering the lines written before the resume point and
// those of the last file.
class WindowRuns : public GenerationPass {
  protected:
    // Differs from run() in handing over the remembered lines and a place for the file numbers.
    // With that memory the pass can tell added links from a new list without a call to
    // applySourceReplaced.
    void runFromBox(const std::string& text) {
        const TextLines lines(text);
        batching::runGenerationPass(
            lines, group_, counters_, written_, [this] { ++completions_; }, &numbers_);
    }

    // Receives the numbers of the files that were written; a file whose save failed is not among
    // them. Tests clear it before the run they want to look at.
    std::vector<std::int64_t> numbers_;

    // Has to be the same object from one run to the next, just like the counters: a fresh one
    // makes the next run count as the first of a window.
    batching::WrittenLines written_;
};

// Source lines 0..count-1 with line `index` replaced, as after a fix of one link.
std::string withLine(std::size_t count, std::size_t index, const std::string& replacement) {
    // An index at or beyond the count matches no line and gives the plain source text.
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += (i == index ? replacement : link(i)) + "\r\n";
    }
    return text;
}

// Several clicks in one window. The files are given as whole contents rather than line ranges, as
// one file can join lines from different sources.
struct BoxCase {
    const char* name;
    std::string listNumber;
    std::string resumeIndex;
    std::vector<std::string> boxes; // what the box holds at each click, in order
    std::map<std::string, std::string> files;
    std::string finalListNumber;
    std::string finalResumeIndex;
};

void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<BoxCase> boxCases() {
    const std::string added = "http://added/1\r\nhttp://added/2\r\n";
    return {
        {"ShortListThenAFullOnePasted",
         "0",
         "0",
         {sourceText(10, "a-"), sourceText(999, "b-")},
         {{"0.downlist", listBytes(0, 10, "a-")}, {"1.downlist", listBytes(0, 999, "b-")}},
         "1",
         "0"},
        // The first run of a window numbers from the folder, whatever the edits held.
        {"OneFileListReplacedAfterDeletingEverything",
         "6",
         "0",
         {sourceText(500, "a-"), "", sourceText(500, "b-")},
         {{"0.downlist", listBytes(0, 500, "a-")}, {"1.downlist", listBytes(0, 500, "b-")}},
         "1",
         "0"},
        {"LongShortLongPastedInTurn",
         "0",
         "0",
         {sourceText(2500, "a-"), sourceText(500, "b-"), sourceText(2500, "c-")},
         {{"0.downlist", listBytes(0, 999, "a-")},
          {"1.downlist", listBytes(999, 1998, "a-")},
          {"2.downlist", listBytes(1998, 2500, "a-")},
          {"3.downlist", listBytes(0, 500, "b-")},
          {"4.downlist", listBytes(0, 999, "c-")},
          {"5.downlist", listBytes(999, 1998, "c-")},
          {"6.downlist", listBytes(1998, 2500, "c-")}},
         "6",
         "1998"},
        {"LinksAddedAtTheEndCompleteTheLastFile",
         "0",
         "0",
         {sourceText(1500), sourceText(2100)},
         {{"0.downlist", listBytes(0, 999)},
          {"1.downlist", listBytes(999, 1998)},
          {"2.downlist", listBytes(1998, 2100)}},
         "2",
         "1998"},
        {"ShortListWithLinksAdded",
         "0",
         "0",
         {sourceText(10), sourceText(10) + added},
         {{"0.downlist", listBytes(0, 10) + added}},
         "0",
         "0"},
        {"UnchangedSecondClickRewritesTheLastFile",
         "0",
         "0",
         {sourceText(1500), sourceText(1500)},
         {{"0.downlist", listBytes(0, 999)}, {"1.downlist", listBytes(999, 1500)}},
         "1",
         "999"},
        {"OneLineFixedInTheLastFileKeepsIt",
         "0",
         "0",
         {sourceText(1500), withLine(1500, 1200, "http://fixed")},
         {{"0.downlist", listBytes(0, 999)},
          {"1.downlist", listBytes(999, 1500)},
          {"2.downlist", listBytes(999, 1200) + "http://fixed\r\n" + listBytes(1201, 1500)}},
         "2",
         "999"},
        {"OneLineFixedInAOneFileList",
         "0",
         "0",
         {sourceText(10), withLine(10, 0, "http://fixed")},
         {{"0.downlist", listBytes(0, 10)}, {"1.downlist", "http://fixed\r\n" + listBytes(1, 10)}},
         "1",
         "0"},
    };
}

class BoxCases : public WindowRuns, public testing::WithParamInterface<BoxCase> {};

// After the clicks the files hold every link written, and the window remembers what the box
// then held: a click with nothing changed rewrites the last file in place.
TEST_P(BoxCases, NoWrittenLinkIsLostAndTheLastFileIsRemembered) {
    const BoxCase& c = GetParam();
    counters_ = PlainCounters(c.listNumber, c.resumeIndex);
    for (const std::string& box : c.boxes) {
        // The counters and remembered lines carry over from box to box, so the order of the boxes
        // is part of the case.
        runFromBox(box);
    }
    Names expectedNames;
    for (const auto& [name, bytes] : c.files) {
        expectedNames.push_back(name);
        // Compares inside EXPECT_TRUE so that a failure prints the file's name instead of two
        // texts of up to 999 lines.
        EXPECT_TRUE(readBytes(name) == bytes) << name << " holds other lines";
    }
    std::sort(expectedNames.begin(), expectedNames.end());
    EXPECT_EQ(folderNames("."), expectedNames);
    expectCounters(c.finalListNumber, c.finalResumeIndex);

    // Uses the counter's text as the file name, so a case's final list number must be written
    // without leading zeros and its file must be in the table, or at() throws.
    const std::string last = c.finalListNumber + ".downlist";
    numbers_.clear();
    runFromBox(c.boxes.back());
    EXPECT_TRUE(readBytes(last) == c.files.at(last)) << last << " not rewritten as it was";
    // Exactly one number: the repeated click must neither write the earlier files again nor move
    // on to a new one.
    EXPECT_EQ(numbers_, std::vector<std::int64_t>{batching::StrToInt(c.finalListNumber)});
    EXPECT_EQ(folderNames("."), expectedNames);
    expectCounters(c.finalListNumber, c.finalResumeIndex);
}

INSTANTIATE_TEST_SUITE_P(Table, BoxCases, testing::ValuesIn(boxCases()));

TEST_F(WindowRuns, KeptLastFileWhoseNextWriteFailsMovesNothingAndIsKeptAgainNextTime) {
    runFromBox(sourceText(10, "a-"));
    group_.failOn("1.downlist");
    const std::string replaced = sourceText(999, "b-");
    // File 0 holds the "a-" lines, which the new list lacks, so it is kept and the run turns to
    // file 1, where the save fails.
    EXPECT_THROW(runFromBox(replaced), FileError);
    expectCounters("0", "0");
    EXPECT_EQ(readBytes("0.downlist"), listBytes(0, 10, "a-"));

    group_.failOn("");
    // The failed run must not have remembered the "b-" lines as written. If it had, this run would
    // take file 0 for the place of those lines and write over the "a-" ones.
    runFromBox(replaced);
    EXPECT_EQ(readBytes("0.downlist"), listBytes(0, 10, "a-"));
    EXPECT_EQ(readBytes("1.downlist"), listBytes(0, 999, "b-"));
    expectCounters("1", "0");
}

// No file can follow the largest number: the last file is kept and nothing is written.
TEST_F(WindowRuns, KeptLastFileAtTheLargestNumberWritesNothing) {
    // A window's first run numbers after the lists in the folder, so this name makes it take
    // 9223372036854775807, the largest signed 64-bit number.
    writeBytes("9223372036854775806.downlist", "another job\r\n");
    runFromBox(sourceText(10, "a-"));
    expectCounters("9223372036854775807", "0");
    EXPECT_THROW(runFromBox(sourceText(10, "b-")), ConversionError);
    expectCounters("9223372036854775807", "0");
    EXPECT_EQ(folderNames("."),
              (Names{"9223372036854775806.downlist", "9223372036854775807.downlist"}));
    EXPECT_EQ(readBytes("9223372036854775807.downlist"), listBytes(0, 10, "a-"));
}

TEST_F(WindowRuns, NewListWhoseFirstWriteFailsMovesNothingAndIsNewAgainNextTime) {
    runFromBox(sourceText(2500));
    group_.failOn("3.downlist");
    const std::string replaced = sourceText(500, "new-");
    EXPECT_THROW(runFromBox(replaced), FileError);
    // The counters still belong to the old list. Had they moved to 3 and 0 before the save, the
    // state would speak of a file that does not exist.
    expectCounters("2", "1998");

    group_.failOn("");
    // The same box is compared with the old list once more, found to be new again, and gets number
    // 3 as on the first try.
    runFromBox(replaced);
    EXPECT_EQ(readBytes("3.downlist"), listBytes(0, 500, "new-"));
    EXPECT_EQ(readBytes("2.downlist"), listBytes(1998, 2500));
    expectCounters("3", "0");
}

TEST_F(WindowRuns, NewListWhoseLaterWriteFailsResumesAfterWhatItWrote) {
    runFromBox(sourceText(2500));
    group_.failOn("4.downlist");
    const std::string replaced = sourceText(1500, "new-");
    numbers_.clear();
    EXPECT_THROW(runFromBox(replaced), FileError);
    // File 3 took the first 999 lines, so the counters now belong to the new list and point at its
    // second file.
    expectCounters("4", "999");
    EXPECT_EQ(numbers_, std::vector<std::int64_t>{3});

    group_.failOn("");
    runFromBox(replaced);
    EXPECT_EQ(readBytes("3.downlist"), listBytes(0, 999, "new-"));
    EXPECT_EQ(readBytes("4.downlist"), listBytes(999, 1500, "new-"));
    expectCounters("4", "999");
}

// A second start, or a second window, in a folder that holds another job's lists: the new list
// goes after them, whatever the edits held, and the first window's lists stay whole.
TEST_F(WindowRuns, NewWindowNumbersAfterTheListsInTheFolder) {
    runFromBox(sourceText(2500, "a-"));
    // Counters and remembered lines of its own are what make this a second window; only the
    // folder, and the group that is empty between runs, are shared.
    batching::WrittenLines secondWritten;
    PlainCounters secondCounters;
    const std::string second = sourceText(1500, "b-");
    const TextLines lines(second);
    // The second window's counters are fresh, yet files 0 to 2 exist, so it starts at 3. It asks
    // for neither a notice nor the file numbers.
    batching::runGenerationPass(lines, group_, secondCounters, secondWritten, nullptr);
    for (std::size_t file = 0; file < 3; ++file) {
        const std::size_t first = file * 999;
        EXPECT_EQ(readBytes(batching::listFileName(static_cast<std::int64_t>(file))),
                  listBytes(first, std::min<std::size_t>(first + 999, 2500), "a-"));
    }
    EXPECT_EQ(readBytes("3.downlist"), listBytes(0, 999, "b-"));
    EXPECT_EQ(readBytes("4.downlist"), listBytes(999, 1500, "b-"));
    EXPECT_EQ(secondCounters.listNumberText(), "4");
    EXPECT_EQ(secondCounters.resumeIndexText(), "999");

    // The first window's links appended go into a file of their own: 3 is not its file.
    runFromBox(sourceText(2500, "a-") + sourceText(600, "c-"));
    EXPECT_EQ(readBytes("2.downlist"), listBytes(1998, 2500, "a-") + listBytes(0, 497, "c-"));
    EXPECT_EQ(readBytes("3.downlist"), listBytes(0, 999, "b-"));
    EXPECT_EQ(readBytes("5.downlist"), listBytes(497, 600, "c-"));
    expectCounters("5", "2997");
}

TEST_F(WindowRuns, EmptyBoxDoesNothingAndKeepsTheResumePoint) {
    runFromBox(sourceText(2500));
    // An empty box does not begin with the written lines either, but must not count as a new list.
    runFromBox("");
    expectCounters("2", "1998");
    runFromBox(sourceText(2500) + "http://added\r\n");
    // Completing file 2 in place shows that the empty run forgot neither the counters nor the
    // remembered lines.
    EXPECT_EQ(readBytes("2.downlist"), listBytes(1998, 2500) + "http://added\r\n");
    // Three runs but two notices, as the empty one wrote nothing.
    EXPECT_EQ(completions_, 2U);
}

// A list cut back to the lines written before the resume point still begins with them, with or
// without the break after its last line: the next run writes nothing, as past the end of any
// list. Taken as a new list, it would write all of them again into a further file.
TEST_F(WindowRuns, ListCutBackToTheWrittenLinesIsNoNewList) {
    const std::string written = sourceText(999);
    // Each line ends in two characters, "\r\n", so the second variant has the same 999 lines with
    // the last one unended.
    for (const std::string& cut : {written, written.substr(0, written.size() - 2)}) {
        // 1000 lines leave a single line in file 1 and the resume index at 999, exactly the length
        // of the cut list.
        runFromBox(sourceText(1000));
        expectCounters("1", "999");
        runFromBox(cut);
        expectCounters("1", "999");
        EXPECT_EQ(folderNames("."), (Names{"0.downlist", "1.downlist"}));
        EXPECT_EQ(completions_, 1U);
        // The second variant needs a fresh window in an empty folder; with the old files or
        // remembered lines left, its first run would not number from 0.
        std::filesystem::remove("0.downlist");
        std::filesystem::remove("1.downlist");
        completions_ = 0;
        counters_ = PlainCounters();
        written_ = batching::WrittenLines();
    }
}

TEST_F(GenerationPass, WritingWithoutANoticeHandlerIsFine) {
    const std::string text = sourceText(2);
    const TextLines lines(text);
    // Calls the pass directly, since run() hands over a handler each time. A null one must be
    // skipped, not called, once the file is written.
    batching::runGenerationPass(lines, group_, counters_, nullptr);
    EXPECT_EQ(readBytes("0.downlist"), listBytes(0, 2));
}

} // namespace
