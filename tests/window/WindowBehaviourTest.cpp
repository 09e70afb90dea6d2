// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What either window does for its user, through the one driver each window has: the runs, the
// imports and drops, the questions before links are lost, the captions, the page keys, the tab
// order and the web links. Built once for each window; what only one window has stays in its own
// suite.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "BuildConfig.h"
#include "FileIdentity.h"
#include "SystemWords.h"
#include "TempDirectory.h"
#include "UnwrittenLinkStates.h"
#include "WindowDriver.h"
#include "batching/CodePage.h"
#include "batching/LineRule.h"
#include "batching/LinkListDecoder.h"
#include "batching/TextCapacity.h"
#include "form/FormLayout.h"
#include "form/FormText.h"

namespace {

namespace fs = std::filesystem;
using model::Control;
using model::keyStep;
using model::Observation;
using model::ShownBox;
using model::UiStep;
using model::uiStep;
using Names = std::vector<std::string>;

const std::string kNotice = form::kCompletionNotice;

// "prefix0\r\nprefix1\r\n..." as Memo1 holds it, and as a list file holds its lines.
std::string numberedLines(int count, const std::string& prefix = "http://example.com/file",
                          int first = 0) {
    std::string text;
    for (int i = first; i < first + count; ++i)
        text += prefix + std::to_string(i) + "\r\n";
    return text;
}

std::string numberedListFile(int first, int count,
                             const std::string& prefix = "http://example.com/file") {
    return numberedLines(count, prefix, first);
}

// The lines [first, last) of a text, as a list file holds them.
std::string linesOf(const std::string& text, int first, int last) {
    const batching::TextLines lines(text);
    std::string bytes;
    for (int i = first; i < last; ++i)
        bytes += std::string(lines.line(static_cast<std::size_t>(i))) + "\r\n";
    return bytes;
}

// The Win32 window's run with the system edit a screen reader's user gets instead of Scintilla.
bool systemEditBox() {
    const char* kind = std::getenv("PELLORAN_TEST_BOX_KIND");
    return kind != nullptr && std::string(kind) == "system-edit";
}

// A fresh window started in a folder of its own below the root ("start"), its boxes captured and
// its open dialog answered by the test. Paths are below the root.
class WindowBehaviour : public testing::Test {
  protected:
    WindowBehaviour() : inside_(root_.path()) {
        fs::create_directories(testing_support::pathOf(root_.path() + "/start"));
        driver_ = std::make_unique<model::WindowDriver>(root_.path());
    }

    std::string full(const std::string& below) const { return root_.path() + "/" + below; }
    // The path as the window names it in its messages.
    std::string shown(const std::string& below) const {
        return model::systemPath(root_.path(), below);
    }
    void write(const std::string& below, const std::string& bytes) {
        fs::create_directories(testing_support::pathOf(full(below)).parent_path());
        testing_support::writeBytes(full(below), bytes);
    }
    std::string read(const std::string& below) const {
        return testing_support::readBytes(full(below));
    }
    Names names(const std::string& folder = "start") const {
        return testing_support::folderNames(full(folder));
    }
    void makeFolder(const std::string& below) {
        fs::create_directories(testing_support::pathOf(full(below)));
    }

    // The window's actions; the boxes each shows are gathered in boxes_.
    void perform(std::vector<UiStep> steps) {
        collect();
        model::Plan plan;
        plan.steps = std::move(steps);
        const std::vector<std::string> problems = driver_->perform(plan);
        for (const std::string& problem : problems)
            ADD_FAILURE() << problem;
        collect();
    }
    void click(Control control) {
        driver_->click(control);
        collect();
    }
    void generate() { click(Control::Button3); }
    void importFile(const std::optional<std::string>& below) {
        driver_->chooseInDialog(below);
        click(Control::Button4);
    }
    void drop(const std::string& on, const std::vector<std::string>& files) {
        UiStep s = uiStep(UiStep::Op::ClickImport, files.front());
        s.dropOn = on;
        s.moreFiles.assign(files.begin() + 1, files.end());
        s.answerNo = !questionsYes_;
        perform({s});
    }
    // Pasted as the user pastes: at the end, or over everything.
    void pasteAtEnd(const std::string& text) {
        const std::size_t end = driver_->observe().memo1.size() + text.size();
        UiStep toEnd = uiStep(UiStep::Op::CaretToEnd);
        toEnd.caret = toEnd.anchor = end - text.size();
        perform({uiStep(UiStep::Op::SetClipboard, text), toEnd, keyStep("ctrl-v")});
    }
    void pasteOver(const std::string& text) {
        perform({uiStep(UiStep::Op::SetClipboard, text), keyStep("ctrl-a"), keyStep("ctrl-v")});
    }
    void answerQuestions(bool yes) {
        questionsYes_ = yes;
        driver_->answerQuestions(yes);
    }
    Observation seen() { return driver_->observe(); }
    std::string counters() {
        const Observation now = seen();
        return now.edit1 + "/" + now.edit2;
    }
    std::vector<ShownBox> notices() const {
        std::vector<ShownBox> shown;
        for (const ShownBox& box : boxes_)
            if (!box.question)
                shown.push_back(box);
        return shown;
    }
    std::vector<ShownBox> questions() const {
        std::vector<ShownBox> asked;
        for (const ShownBox& box : boxes_)
            if (box.question)
                asked.push_back(box);
        return asked;
    }

    testing_support::TempDirectory root_;
    testing_support::WorkingDirectory inside_;
    std::unique_ptr<model::WindowDriver> driver_;
    std::vector<ShownBox> boxes_;
    bool questionsYes_ = true;

  private:
    void collect() {
        boxes_.insert(boxes_.end(), driver_->boxes().begin(), driver_->boxes().end());
        driver_->forgetBoxes();
    }
};

// What the user sees of the window and what the next run depends on.
struct WindowState {
    std::string memo;
    bool undo = false;
    std::string panel0, panel1, counters, folder;
    bool operator==(const WindowState&) const = default;
};

void PrintTo(const WindowState& s, std::ostream* os) {
    *os << "{panel0 " << s.panel0 << ", panel1 " << s.panel1 << ", counters " << s.counters
        << ", folder " << s.folder << ", undo " << s.undo << ", " << s.memo.size() << " bytes}";
}

WindowState stateOf(const Observation& o) {
    return {o.memo1, o.canUndo, o.panel, o.panel1, o.edit1 + "/" + o.edit2, o.cwd};
}

// ---------------------------------------------------------------------------------------------
// Runs

using Generating = WindowBehaviour;

TEST_F(Generating, GeneratesEveryListFileAndTellsOnce) {
    driver_->setMemo1(numberedLines(2500));
    generate();
    EXPECT_EQ(read("start/0.downlist"), numberedListFile(0, 999));
    EXPECT_EQ(read("start/1.downlist"), numberedListFile(999, 999));
    EXPECT_EQ(read("start/2.downlist"), numberedListFile(1998, 502));
    EXPECT_EQ(names(), (Names{"0.downlist", "1.downlist", "2.downlist"}));
    const Observation after = seen();
    EXPECT_EQ(after.edit1, "2");
    EXPECT_EQ(after.edit2, "1998");
    ASSERT_EQ(boxes_.size(), 1U);
    EXPECT_FALSE(boxes_[0].error || boxes_[0].question);
    EXPECT_EQ(boxes_[0].title, "Pelloran");
    EXPECT_EQ(boxes_[0].text, kNotice);
    EXPECT_EQ(after.memo2, "");
    EXPECT_FALSE(after.busyCursor);
}

TEST_F(Generating, ListFilesAreInTheAnsiCodePage) {
    driver_->setMemo1(numberedLines(2, "http://x/") + "http://例子.cn/中文.zip\r\nhttp://x/€\r\n"
                                                      "http://x/😀\r\n");
    generate();
    EXPECT_EQ(read("start/0.downlist"), numberedLines(2, "http://x/") +
                                            "http://\xc0\xfd\xd7\xd3.cn/\xd6\xd0\xce\xc4.zip\r\n"
                                            "http://x/\x80\r\n"
                                            "http://x/%F0%9F%98%80\r\n");
}

TEST_F(Generating, EmptySourceDoesNothing) {
    generate();
    EXPECT_EQ(names(), Names{});
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(counters(), "0/0");
}

// A folder where a list file would go is not a list this window wrote: the run passes over it.
TEST_F(Generating, PassesOverAFolderInTheWay) {
    makeFolder("start/0.downlist");
    driver_->setMemo1(numberedLines(5));
    generate();
    ASSERT_EQ(boxes_.size(), 1U);
    EXPECT_EQ(boxes_[0].text, kNotice);
    EXPECT_EQ(read("start/1.downlist"), numberedListFile(0, 5));
    EXPECT_EQ(counters(), "1/0");
}

TEST_F(Generating, ClickingAgainRewritesTheLastFile) {
    driver_->setMemo1(numberedLines(1000));
    generate();
    fs::remove(testing_support::pathOf(full("start/1.downlist")));
    generate();
    EXPECT_EQ(names(), (Names{"0.downlist", "1.downlist"}));
    EXPECT_EQ(read("start/1.downlist"), numberedListFile(999, 1));
    EXPECT_EQ(boxes_.size(), 2U);
}

// ---------------------------------------------------------------------------------------------
// The commands on the list, from Memo1's menu

struct ListCommandCase {
    const char* name;
    const char* item;
    std::string before;
    std::string after; // the same as before where the command changes nothing
    std::string notice;
};

void PrintTo(const ListCommandCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<ListCommandCase> listCommandCases() {
    const std::string post =
        "看这里：http://a.example/电影/第01集.mkv，还有 ed2k://|file|第 2 集.mkv|"
        "100|0123456789ABCDEF0123456789ABCDEF|/ 和\r\n"
        "<a href=\"http://b.example/get?id=1&amp;k=2\">下载</a>。\r\n";
    return {
        {"RemoveDuplicateLines", "删除重复行", "http://x/1\r\nhttp://x/2\r\nhttp://x/1\r\n\r\n",
         "http://x/1\r\nhttp://x/2\r\n\r\n", "删除了 1 行重复行，剩余 3 行。"},
        {"NoDuplicateLines", "删除重复行", "http://x/1\r\nhttp://x/2\r\n",
         "http://x/1\r\nhttp://x/2\r\n", "没有重复行。"},
        {"RemoveBlankLines", "删除空行", "http://x/1\r\n \t\r\n\xE3\x80\x80\r\nhttp://x/2\r\n",
         "http://x/1\r\nhttp://x/2\r\n", "删除了 2 行空行，剩余 2 行。"},
        {"ExtractLinks", "提取链接", post,
         "http://a.example/电影/第01集.mkv\r\n"
         "ed2k://|file|第 2 集.mkv|100|0123456789ABCDEF0123456789ABCDEF|/\r\n"
         "http://b.example/get?id=1&k=2\r\n",
         "找到 3 条链接。"},
        {"NoLinks", "提取链接", "只有文字，没有链接。\r\n", "只有文字，没有链接。\r\n",
         "没有找到链接。"},
        // The lines as the line rule reads them, a lone CR ending one; the undo, which Scintilla
        // does not hold, brings back every byte, NULs and lone CRs too.
        {"KeepsNulsAndLoneCrs", "删除重复行",
         std::string("http://x/1\0\r\nhttp://x/\r2\r\nhttp://x/1\0\r\n\r\r\n", 42),
         std::string("http://x/1\0\r\nhttp://x/\r\n2\r\n\r\n", 29),
         "删除了 2 行重复行，剩余 4 行。"},
    };
}

class ListCommand : public WindowBehaviour, public testing::WithParamInterface<ListCommandCase> {};

// Each command says what it did, changes the text as one step of undo (or not at all) among the
// user's typing before and after it, and the next run writes exactly what the box then holds.
TEST_P(ListCommand, SaysWhatItDidUndoesInOneStepAndTheRunWritesTheResult) {
    if (systemEditBox())
        GTEST_SKIP() << "the system's edit keeps its own menu";
    const ListCommandCase& c = GetParam();
    driver_->setMemo1(c.before);
    // Typing at the end, one step for the letter and one for its Backspace.
    const auto typeAndTakeBack = [&](const std::string& text) {
        UiStep toEnd = uiStep(UiStep::Op::CaretToEnd);
        toEnd.caret = toEnd.anchor = text.size();
        perform({toEnd, uiStep(UiStep::Op::Type, "z"), keyStep("backspace")});
        ASSERT_EQ(seen().memo1, text);
    };
    typeAndTakeBack(c.before);
    const std::string counted = counters();
    UiStep choose = keyStep("menu");
    choose.menuItem = c.item;
    perform({choose});
    ASSERT_EQ(notices().size(), 1U);
    EXPECT_FALSE(notices()[0].error);
    EXPECT_EQ(notices()[0].text, c.notice);
    EXPECT_EQ(seen().memo1, c.after);
    EXPECT_EQ(counters(), counted);
    if (c.after != c.before) {
        perform({keyStep("ctrl-z")});
        EXPECT_EQ(seen().memo1, c.before);
        perform({keyStep("ctrl-y")});
        EXPECT_EQ(seen().memo1, c.after);
        typeAndTakeBack(c.after);
        // Back through the typing after it, the command, and the typing before it; then forward.
        const std::vector<std::string> texts = {c.after,  c.after + "z",  c.after,
                                                c.before, c.before + "z", c.before};
        for (std::size_t n = 1; n < texts.size(); ++n) {
            perform({keyStep("ctrl-z")});
            EXPECT_EQ(seen().memo1, texts[n]) << "undo " << n;
        }
        for (std::size_t n = texts.size() - 1; n-- > 0;) {
            perform({keyStep("ctrl-y")});
            EXPECT_EQ(seen().memo1, texts[n]) << "redo to " << n;
        }
    }
    boxes_.clear();
    generate();
    ASSERT_EQ(notices().size(), 1U);
    EXPECT_EQ(notices()[0].text, kNotice);
    EXPECT_EQ(read("start/0.downlist"), batching::encodeToCodePage(c.after));
}

INSTANTIATE_TEST_SUITE_P(Table, ListCommand, testing::ValuesIn(listCommandCases()),
                         [](const testing::TestParamInfo<ListCommandCase>& info) {
                             return std::string(info.param.name);
                         });

// Enter, keypad Enter and Space press the focused button, as on the platform the window is
// modelled on.
class FocusedButton : public WindowBehaviour, public testing::WithParamInterface<const char*> {};

TEST_P(FocusedButton, KeysPressTheFocusedButton) {
    driver_->setMemo1("http://example.com/a\r\n");
    driver_->focus(Control::Button3);
    ASSERT_EQ(driver_->focused(), Control::Button3);
    driver_->press(GetParam());
    perform({});
    ASSERT_EQ(boxes_.size(), 1U);
    EXPECT_EQ(boxes_[0].text, kNotice);
    EXPECT_EQ(read("start/0.downlist"), "http://example.com/a\r\n");
}

INSTANTIATE_TEST_SUITE_P(Keys, FocusedButton, testing::Values("return", "keypad-enter", "space"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             const std::string name = info.param;
                             return name == "return"         ? std::string("Enter")
                                    : name == "keypad-enter" ? std::string("KeypadEnter")
                                                             : std::string("Space");
                         });

// 作者博客 is a link the keyboard opens too: Enter or Space while it has the focus, as a click.
class FocusedLink : public WindowBehaviour, public testing::WithParamInterface<const char*> {};

TEST_P(FocusedLink, KeysOpenTheBlog) {
    driver_->focus(Control::Label2);
    ASSERT_EQ(driver_->focused(), Control::Label2);
    driver_->press(GetParam());
    perform({});
    EXPECT_EQ(driver_->openedAddresses(),
              Names{"http://" PELLORAN_BLOG_HOST "/?qq=Pelloran" PELLORAN_VERSION_TEXT});
    EXPECT_TRUE(boxes_.empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, FocusedLink, testing::Values("return", "space"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "return" ? std::string("Enter")
                                                                        : std::string("Space");
                         });

// After a run over 2500 lines (0-2.downlist, counters 2 and 1998) the user changes Memo1 and
// clicks again: no line of what the box now holds may be left out of the list files.
struct ChangedListCase {
    const char* name;
    std::vector<UiStep> edit;
    // File name -> the lines [first, last) of the edited Memo1 it must hold.
    std::map<std::string, std::pair<int, int>> files;
    std::string counters;
    std::size_t notices;
};

void PrintTo(const ChangedListCase& c, std::ostream* os) {
    *os << c.name;
}

const std::string kOther = "http://other.example.com/";
// Where line n of numberedLines(2500) starts.
std::size_t lineStart(int n) {
    return numberedLines(n).size();
}

UiStep caretTo(UiStep::Op op, int line) {
    UiStep s = uiStep(op);
    s.line = static_cast<std::size_t>(line);
    s.caret = lineStart(line);
    return s;
}

std::vector<ChangedListCase> changedListCases() {
    UiStep toLine6 = caretTo(UiStep::Op::CaretToLineStart, 6);
    toLine6.anchor = toLine6.caret;
    UiStep toLine16 = caretTo(UiStep::Op::ExtendToLineStart, 16);
    toLine16.anchor = lineStart(6);
    UiStep toLine5 = caretTo(UiStep::Op::CaretToLineStart, 5);
    toLine5.anchor = toLine5.caret;
    UiStep toEnd = uiStep(UiStep::Op::CaretToEnd);
    toEnd.caret = toEnd.anchor = lineStart(2500);
    return {
        {"Unchanged", {}, {{"2.downlist", {1998, 2500}}}, "2/1998", 2},
        {"Appended",
         {uiStep(UiStep::Op::SetClipboard, numberedLines(600, kOther)), toEnd, keyStep("ctrl-v")},
         {{"2.downlist", {1998, 2997}}, {"3.downlist", {2997, 3100}}},
         "3/2997",
         2},
        {"ReplacedByAShorterPaste",
         {uiStep(UiStep::Op::SetClipboard, numberedLines(500, kOther)), keyStep("ctrl-a"),
          keyStep("ctrl-v")},
         {{"3.downlist", {0, 500}}},
         "3/0",
         2},
        {"ReplacedByALongerPaste",
         {uiStep(UiStep::Op::SetClipboard, numberedLines(2100, kOther)), keyStep("ctrl-a"),
          keyStep("ctrl-v")},
         {{"3.downlist", {0, 999}}, {"4.downlist", {999, 1998}}, {"5.downlist", {1998, 2100}}},
         "5/1998",
         2},
        {"ShortenedAboveTheResumePoint",
         {toLine6, toLine16, keyStep("delete")},
         {{"3.downlist", {0, 999}}, {"4.downlist", {999, 1998}}, {"5.downlist", {1998, 2490}}},
         "5/1998",
         2},
        {"EditedAboveTheResumePoint",
         {toLine5, uiStep(UiStep::Op::Type, "x")},
         {{"3.downlist", {0, 999}}, {"4.downlist", {999, 1998}}, {"5.downlist", {1998, 2500}}},
         "5/1998",
         2},
        {"EmptiedNothingIsWrittenAndNothingMoves",
         {keyStep("ctrl-a"), keyStep("delete")},
         {},
         "2/1998",
         1},
    };
}

class ChangedList : public WindowBehaviour, public testing::WithParamInterface<ChangedListCase> {};

TEST_P(ChangedList, IsWrittenWhole) {
    const ChangedListCase& c = GetParam();
    driver_->setMemo1(numberedLines(2500));
    generate();
    // Tells what the second run writes, even with the same bytes, from what it leaves.
    std::map<std::string,
             std::pair<std::optional<std::pair<std::uint64_t, std::uint64_t>>, std::string>>
        before;
    for (const std::string& name : names())
        before[name] = {testing_support::fileIdentity(full("start/" + name)),
                        read("start/" + name)};

    perform(c.edit);
    const std::string edited = seen().memo1;
    generate();

    Names expected;
    for (const auto& [name, file] : before)
        expected.push_back(name);
    for (const auto& [name, lines] : c.files) {
        const auto identity = testing_support::fileIdentity(full("start/" + name));
        ASSERT_TRUE(identity) << name;
        EXPECT_TRUE(!before.contains(name) || before[name].first != identity)
            << name << " was not written";
        EXPECT_EQ(read("start/" + name), linesOf(edited, lines.first, lines.second)) << name;
        if (!before.contains(name))
            expected.push_back(name);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names(), expected);
    for (const auto& [name, file] : before)
        if (!c.files.contains(name)) {
            EXPECT_EQ(testing_support::fileIdentity(full("start/" + name)), file.first) << name;
            EXPECT_EQ(read("start/" + name), file.second) << name;
        }
    EXPECT_EQ(counters(), c.counters);
    EXPECT_EQ(boxes_.size(), c.notices);
    for (const ShownBox& box : boxes_)
        EXPECT_EQ(box.text, kNotice);
}

INSTANTIATE_TEST_SUITE_P(Table, ChangedList, testing::ValuesIn(changedListCases()),
                         [](const testing::TestParamInfo<ChangedListCase>& info) {
                             return info.param.name;
                         });

// ---------------------------------------------------------------------------------------------
// Imports and drops

using Importing = WindowBehaviour;

TEST_F(Importing, LoadsTheListShowsTheCountAndMovesTheFolder) {
    write("下载 lists/list.txt", "\xEF\xBB\xBF" + std::string("a\nb\n中文\n"));
    importFile("下载 lists/list.txt");
    EXPECT_TRUE(boxes_.empty());
    const Observation after = seen();
    EXPECT_EQ(after.memo1, "a\r\nb\r\n中文\r\n");
    EXPECT_EQ(after.panel, "共3条");
    EXPECT_EQ(after.cwd, "下载 lists");
    EXPECT_EQ(after.panel1, "保存到 " + shown("下载 lists"));
    generate();
    EXPECT_EQ(read("下载 lists/0.downlist"), "a\r\nb\r\n\xD6\xD0\xCE\xC4\r\n");
}

struct DecodingCase {
    const char* name;
    std::string bytes;
    std::string memo;
    std::string panel;
};

void PrintTo(const DecodingCase& c, std::ostream* os) {
    *os << c.name;
}

class Decoding : public WindowBehaviour, public testing::WithParamInterface<DecodingCase> {};

TEST_P(Decoding, ImportDecodesAndCountsLines) {
    driver_->setMemo1("typed by hand\r\n");
    write("start/links.txt", GetParam().bytes);
    importFile("start/links.txt");
    EXPECT_EQ(driver_->dialogRuns(), 1);
    EXPECT_EQ(questions().size(), 1U);
    EXPECT_TRUE(notices().empty());
    const Observation after = seen();
    EXPECT_EQ(after.memo1, GetParam().memo);
    EXPECT_EQ(after.panel, GetParam().panel);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Decoding,
    testing::Values(
        DecodingCase{"Utf8WithMark", "\xEF\xBB\xBF中文\r\nb\r\n", "中文\r\nb\r\n", "共2条"},
        DecodingCase{"Utf8WithoutMark", "中文\nb", "中文\r\nb", "共2条"},
        DecodingCase{"Utf16Le", std::string("\xFF\xFE\x2D\x4E\x0A\x00x\x00", 8), "中\r\nx",
                     "共2条"},
        DecodingCase{"Utf16Be", std::string("\xFE\xFF\x4E\x2D\x00\x0D\x00\x0A", 8), "中\r\n",
                     "共1条"},
        DecodingCase{"Gbk", "\xD6\xD0\xCE\xC4\r\n", "中文\r\n", "共1条"},
        DecodingCase{"LfOnly", "a\nb\nc\n", "a\r\nb\r\nc\r\n", "共3条"},
        DecodingCase{"CrOnly", "a\rb\r", "a\r\nb\r\n", "共2条"},
        DecodingCase{"NoFinalBreak", "a\r\nb", "a\r\nb", "共2条"},
        DecodingCase{"BlankLineBeforeTheEnd", "a\r\nb\r\n\r\n", "a\r\nb\r\n\r\n", "共3条"},
        DecodingCase{"Empty", "", "", "共0条"}),
    [](const testing::TestParamInfo<DecodingCase>& info) { return info.param.name; });

struct DamagedCase {
    const char* name;
    std::string bytes;
    std::string memo;
    std::string panel;
    std::string before, after; // the notice around the file's name
};

void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

class Damaged : public WindowBehaviour, public testing::WithParamInterface<DamagedCase> {};

// Imported as any list is, numbered after the lists of its own folder, and then the notice (not
// the error box) names the place.
TEST_P(Damaged, DamagedFileImportsWithANotice) {
    const DamagedCase& c = GetParam();
    driver_->setMemo1(numberedLines(2500));
    generate();
    boxes_.clear();
    write("lists/damaged.txt", c.bytes);
    importFile("lists/damaged.txt");
    const Observation after = seen();
    EXPECT_EQ(after.memo1, c.memo);
    EXPECT_EQ(after.panel, c.panel);
    EXPECT_EQ(after.edit1 + "/" + after.edit2, "0/0");
    EXPECT_EQ(after.cwd, "lists");
    ASSERT_EQ(boxes_.size(), 1U);
    EXPECT_FALSE(boxes_[0].error || boxes_[0].question);
    EXPECT_EQ(boxes_[0].text, c.before + shown("lists/damaged.txt") + c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Damaged,
    testing::Values(DamagedCase{"Utf8OneBadByte",
                                "http://a/中\r\nhttp://a/\xFF文\r\nhttp://a/3\r\n",
                                "http://a/中\r\nhttp://a/\xEF\xBF\xBD文\r\nhttp://a/3\r\n", "共3条",
                                "导入的文本中有 1 处无法读取，已替换为 \uFFFD，在 \"",
                                "\"，文本框第 2 行。"},
                    DamagedCase{"GbkTwoBadBytes", "\xD6\xD0\na\n\xCE\xC4\xFF\n\xFF",
                                "中\r\na\r\n文\xEF\xBF\xBD\r\n\xEF\xBF\xBD", "共4条",
                                "导入的文本中有 2 处无法读取，已替换为 \uFFFD；第一处在 \"",
                                "\"，文本框第 3 行。"}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return info.param.name; });

TEST_F(Importing, CancelChangesNothing) {
    driver_->setMemo1(numberedLines(1200));
    generate();
    boxes_.clear();
    importFile(std::nullopt);
    EXPECT_EQ(driver_->dialogRuns(), 1);
    EXPECT_TRUE(boxes_.empty());
    const Observation after = seen();
    EXPECT_EQ(after.memo1, numberedLines(1200));
    EXPECT_EQ(after.panel, "");
    EXPECT_EQ(after.edit1 + "/" + after.edit2, "1/999");
    EXPECT_EQ(after.cwd, "start");
}

struct FailedImportCase {
    const char* name;
    std::string path;   // below the root
    std::string reason; // the system's words at the error's end
    std::string named;  // how the error names the file, where not by its path
};

void PrintTo(const FailedImportCase& c, std::ostream* os) {
    *os << c.name;
}

class FailedImport : public WindowBehaviour,
                     public testing::WithParamInterface<FailedImportCase> {};

// The box, the counters, the panel and the folder stay as they were, and the error says why.
TEST_P(FailedImport, FailedImportKeepsTextPanelAndCounters) {
    makeFolder("other/folder");
    write("start/first.txt", numberedLines(1200));
    importFile("start/first.txt");
    generate();
    const Observation before = seen();
    ASSERT_EQ(before.panel, "共1200条");
    boxes_.clear();

    importFile(GetParam().path);

    ASSERT_EQ(boxes_.size(), 1U);
    EXPECT_TRUE(boxes_[0].error);
    const std::string& text = boxes_[0].text;
    EXPECT_EQ(text.rfind("Cannot ", 0), 0U) << text;
    const std::string named = GetParam().named.empty() ? shown(GetParam().path) : GetParam().named;
    EXPECT_NE(text.find(" file \"" + named + "\""), std::string::npos) << text;
    EXPECT_NE(text.find(GetParam().reason), std::string::npos) << text;
    EXPECT_EQ(text.back(), '.') << text;
    EXPECT_EQ(stateOf(seen()), stateOf(before));
}

#ifdef _WIN32
// A device, not a file, named as the system names it.
const FailedImportCase kNotAFile{"Device", "../../../../../../../../NUL",
                                 "It is not a regular file", "\\\\.\\NUL"};
#else
// Unreadable even for root: reading a process's memory at address 0 fails.
const FailedImportCase kNotAFile{"Unreadable", "../../../../../../../../proc/self/mem",
                                 "Input/output error", ""};
#endif

INSTANTIATE_TEST_SUITE_P(
    Table, FailedImport,
    testing::Values(
        // In another folder: a failed choice must not make it the folder the list files go to.
        FailedImportCase{"MissingFile", "other/missing.txt",
                         model::systemWords(model::SystemError::NoSuchFile), ""},
        FailedImportCase{"Directory", "other/folder",
                         model::systemWords(model::SystemError::FolderOpened), ""},
        kNotAFile),
    [](const testing::TestParamInfo<FailedImportCase>& info) { return info.param.name; });

// Refused in its last piece, a list of several megabytes leaves the window as it was: the text,
// the caret and the undo history, the status panel, the counters and the folder.
TEST_F(Importing, ListRefusedInItsLastPieceChangesNothing) {
    write("start/first.txt", numberedLines(1200));
    importFile("start/first.txt");
    generate();
    UiStep toEnd = uiStep(UiStep::Op::CaretToEnd);
    toEnd.caret = toEnd.anchor = numberedLines(1200).size();
    perform({toEnd, uiStep(UiStep::Op::Type, "typed")});
    const Observation before = seen();
    ASSERT_TRUE(before.canUndo);
    boxes_.clear();
    std::string bytes = numberedLines(120000);
    ASSERT_GT(bytes.size(), 3 * batching::kTextPieceSize);
    bytes += std::string(batching::kLineCapacity + 1, 'x') + "\r\n";
    write("other/refused.txt", bytes);

    importFile("other/refused.txt");

    // The typed line is asked about first, and 是 given.
    EXPECT_EQ(questions().size(), 1U);
    ASSERT_EQ(notices().size(), 1U);
    EXPECT_TRUE(notices()[0].error);
    EXPECT_NE(notices()[0].text.find("line 120001"), std::string::npos) << notices()[0].text;
    const Observation after = seen();
    EXPECT_TRUE(after.memo1 == before.memo1);
    EXPECT_EQ(after.caret, before.caret);
    EXPECT_EQ(stateOf(after), stateOf(before));
    perform({keyStep("ctrl-z")});
    EXPECT_TRUE(seen().memo1 == numberedLines(1200));
}

// A list of several pieces that needs decoding (GBK, bare LF breaks) shows as the core reads it;
// the load cannot be undone, and what is typed after it can, back to the list.
TEST_F(Importing, LoadedListIsTheCoreReadingAndUndoStopsAtIt) {
    driver_->setMemo1("typed by hand\r\n");
    std::string bytes;
    for (int k = 0; k < 200000; ++k)
        bytes += "http://a/\xD6\xD0\xCE\xC4/" + std::to_string(k) + (k % 3 ? "\n" : "\r\n");
    ASSERT_GT(bytes.size(), 3 * batching::kTextPieceSize);
    write("start/links.txt", bytes);

    importFile("start/links.txt");

    const batching::DecodedLinkList expected = batching::readLinkList(bytes);
    ASSERT_EQ(expected.encoding, batching::TextEncoding::AnsiCodePage);
    Observation after = seen();
    EXPECT_TRUE(after.memo1 == expected.text);
    EXPECT_EQ(after.panel, "共200000条");
    EXPECT_FALSE(after.canUndo);
    perform({keyStep("ctrl-z")});
    EXPECT_TRUE(seen().memo1 == expected.text);
    UiStep toEnd = uiStep(UiStep::Op::CaretToEnd);
    toEnd.caret = toEnd.anchor = expected.text.size();
    perform({toEnd, uiStep(UiStep::Op::Type, "x")});
    EXPECT_TRUE(seen().memo1 == expected.text + "x");
    perform({keyStep("ctrl-z")});
    after = seen();
    EXPECT_TRUE(after.memo1 == expected.text);
    EXPECT_FALSE(after.canUndo);
}

// A NUL is a character of its line, in the box and in the list file.
TEST_F(Importing, NulIsKeptInTheBoxAndTheListFile) {
    const std::string list("a\r\nb\0c\r\nd\r\n", 11);
    write("lists/zero byte.txt", list);
    importFile("lists/zero byte.txt");
    EXPECT_TRUE(boxes_.empty());
    const Observation after = seen();
    EXPECT_EQ(after.memo1, list);
    EXPECT_EQ(after.panel, "共3条");
    generate();
    EXPECT_EQ(read("lists/0.downlist"), list);
}

TEST_F(Importing, ListFilesLandBesideTheImportedList) {
    write("lists/today/links.txt", "http://a/1\r\nhttp://a/2\r\n");
    importFile("lists/today/links.txt");
    generate();
    EXPECT_EQ(seen().cwd, "lists/today");
    EXPECT_EQ(read("lists/today/0.downlist"), "http://a/1\r\nhttp://a/2\r\n");
    EXPECT_EQ(names(), Names{});
}

TEST_F(Importing, NewListAfterARunIsWrittenWholeUnderNewNumbers) {
    write("start/first.txt", numberedLines(2500, "a"));
    write("start/second.txt", numberedLines(5000, "b"));
    importFile("start/first.txt");
    generate();
    EXPECT_EQ(counters(), "2/1998");
    const std::string lastOfFirstRun = read("start/2.downlist");

    importFile("start/second.txt");
    EXPECT_EQ(seen().panel, "共5000条");
    EXPECT_EQ(counters(), "3/0");
    generate();

    EXPECT_EQ(read("start/2.downlist"), lastOfFirstRun);
    std::string written;
    for (int number = 3; number <= 8; ++number)
        written += read("start/" + std::to_string(number) + ".downlist");
    EXPECT_EQ(written, numberedListFile(0, 5000, "b"));
    EXPECT_EQ(read("start/8.downlist"), numberedListFile(4995, 5, "b"));
    EXPECT_EQ(counters(), "8/4995");
}

// An import starts at the new list's first line, numbered after the lists already in its
// folder: none in a folder of its own, after this window's own in the folder it wrote to.
TEST_F(Importing, NewListNumbersAfterTheListsInItsFolder) {
    driver_->setMemo1(numberedLines(2500));
    generate();
    write("lists/list.txt", numberedLines(5, "http://new.example.com/"));
    importFile("lists/list.txt");
    EXPECT_EQ(counters(), "0/0");
    generate();
    EXPECT_EQ(read("lists/0.downlist"), numberedListFile(0, 5, "http://new.example.com/"));

    write("start/again.txt", numberedLines(7, "http://again.example.com/"));
    importFile("start/again.txt");
    EXPECT_EQ(counters(), "3/0");
    generate();
    EXPECT_EQ(read("start/3.downlist"), numberedListFile(0, 7, "http://again.example.com/"));
    EXPECT_EQ(read("start/2.downlist"), numberedListFile(1998, 502));
}

TEST_F(Importing, ImportWithoutAPriorRunKeepsTheListNumber) {
    write("start/links.txt", "x\r\n");
    importFile("start/links.txt");
    EXPECT_EQ(counters(), "0/0");
}

// On Memo1 or on the window, a dropped file is imported as a chosen one is; a missing one is an
// error that changes nothing.
TEST_F(Importing, DroppedFileIsImportedLikeAChosenOne) {
    write("dropped/links.txt", "a\nb\n");
    for (const char* target : {"memo1", "window"}) {
        driver_->setMemo1("");
        drop(target, {"dropped/links.txt"});
        const Observation after = seen();
        EXPECT_EQ(after.memo1, "a\r\nb\r\n") << target;
        EXPECT_EQ(after.panel, "共2条") << target;
        EXPECT_EQ(after.cwd, "dropped") << target;
    }
    EXPECT_TRUE(boxes_.empty());
    drop("memo1", {"dropped/missing.txt"});
    ASSERT_EQ(boxes_.size(), 1U);
    EXPECT_TRUE(boxes_[0].error);
    const Observation after = seen();
    EXPECT_EQ(after.memo1, "a\r\nb\r\n");
    EXPECT_EQ(after.cwd, "dropped");
}

// Two files dropped together are one list, in their order: each decoded on its own, a break
// after a last line that has none, 共N条 the total, the folder the first file's, numbered after
// the lists already there.
TEST_F(Importing, DroppedFilesAreImportedAsOneList) {
    write("first/a.txt", "http://a/\xE4\xB8\xAD"
                         "1\nhttp://a/2");                        // UTF-8, no final break
    write("second/b.txt", "http://b/\xD6\xD0\r\nhttp://b/2\r\n"); // GBK
    write("first/0.downlist", "an earlier list\r\n");

    drop("memo1", {"first/a.txt", "second/b.txt"});

    EXPECT_TRUE(boxes_.empty());
    const Observation after = seen();
    EXPECT_EQ(after.memo1, "http://a/中1\r\nhttp://a/2\r\nhttp://b/中\r\nhttp://b/2\r\n");
    EXPECT_EQ(after.panel, "共4条");
    EXPECT_EQ(after.cwd, "first");
    EXPECT_EQ(after.panel1, "保存到 " + shown("first"));
    EXPECT_EQ(after.edit1 + "/" + after.edit2, "1/0");
    generate();
    EXPECT_EQ(read("first/1.downlist"), "http://a/\xD6\xD0"
                                        "1\r\nhttp://a/2\r\nhttp://b/\xD6\xD0\r\nhttp://b/2\r\n");
    EXPECT_EQ(read("first/0.downlist"), "an earlier list\r\n");
}

// One of the dropped files cannot be read: nothing changes, and the error names that one.
class DropWithOneUnreadable : public WindowBehaviour, public testing::WithParamInterface<bool> {};

TEST_P(DropWithOneUnreadable, DroppedFilesWithOneUnreadableChangeNothing) {
    write("start/first.txt", numberedLines(1200));
    importFile("start/first.txt");
    generate();
    write("other/readable.txt", "http://r/1\r\n");
    const Observation before = seen();
    boxes_.clear();

    drop("memo1", GetParam() ? std::vector<std::string>{"other/missing.txt", "other/readable.txt"}
                             : std::vector<std::string>{"other/readable.txt", "other/missing.txt"});

    ASSERT_EQ(boxes_.size(), 1U);
    EXPECT_TRUE(boxes_[0].error);
    EXPECT_NE(boxes_[0].text.find(shown("other/missing.txt")), std::string::npos) << boxes_[0].text;
    EXPECT_NE(boxes_[0].text.find(model::systemWords(model::SystemError::NoSuchFile)),
              std::string::npos)
        << boxes_[0].text;
    EXPECT_EQ(stateOf(seen()), stateOf(before));
}

INSTANTIATE_TEST_SUITE_P(Table, DropWithOneUnreadable, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "TheFirst" : "TheSecond";
                         });

// ---------------------------------------------------------------------------------------------
// Links no file holds

// What the user does that would replace the box or close the window.
enum class Way { ImportButton, DropOnMemo1, DropOnWindow, ExitButton, CloseBox };

std::string wayName(Way way) {
    switch (way) {
    case Way::ImportButton:
        return "ImportButton";
    case Way::DropOnMemo1:
        return "DropOnMemo1";
    case Way::DropOnWindow:
        return "DropOnWindow";
    case Way::ExitButton:
        return "ExitButton";
    case Way::CloseBox:
        break;
    }
    return "CloseBox";
}

void PrintTo(Way way, std::ostream* os) {
    *os << wayName(way);
}

bool imports(Way way) {
    return way == Way::ImportButton || way == Way::DropOnMemo1 || way == Way::DropOnWindow;
}

const auto kWays = testing::Values(Way::ImportButton, Way::DropOnMemo1, Way::DropOnWindow,
                                   Way::ExitButton, Way::CloseBox);
const std::string kNewList = "other/list.txt";

class LeavingBase : public WindowBehaviour {
  protected:
    LeavingBase() { write(kNewList, numberedLines(3, "http://new.example.com/")); }
    void leave(Way way) {
        switch (way) {
        case Way::ImportButton:
            importFile(kNewList);
            break;
        case Way::DropOnMemo1:
            drop("memo1", {kNewList});
            break;
        case Way::DropOnWindow:
            drop("window", {kNewList});
            break;
        case Way::ExitButton:
            click(Control::Button1);
            break;
        case Way::CloseBox:
            driver_->closeBox();
            perform({});
            break;
        }
    }
    // What the import or the closing went on to do.
    void expectDone(Way way) {
        if (!imports(way)) {
            EXPECT_FALSE(driver_->isOpen());
            return;
        }
        const Observation after = seen();
        EXPECT_EQ(after.memo1, numberedLines(3, "http://new.example.com/"));
        EXPECT_EQ(after.panel, "共3条");
        EXPECT_EQ(after.cwd, "other");
        EXPECT_EQ(after.panel1, "保存到 " + shown("other"));
    }
};

class Leaving : public LeavingBase, public testing::WithParamInterface<Way> {};

// Pasted and typed links after written ones: the question names how many, and 否 keeps the text,
// its undo, the counters, the panels, the folder and the window; 是 goes on.
TEST_P(Leaving, AsksFirstOverLinksNoFileHolds) {
    const Way way = GetParam();
    write("start/first.txt", numberedLines(1200));
    importFile("start/first.txt");
    generate();
    pasteAtEnd(numberedLines(600, "http://p/"));
    UiStep toEnd = uiStep(UiStep::Op::CaretToEnd);
    toEnd.caret = toEnd.anchor = seen().memo1.size();
    perform({toEnd, uiStep(UiStep::Op::Type, "x")});
    const Observation before = seen();
    ASSERT_TRUE(before.canUndo);
    boxes_.clear();

    answerQuestions(false);
    leave(way);
    const std::string question = "文本框中有 601 条链接尚未生成下载列表，" +
                                 std::string(imports(way) ? "仍要导入吗？" : "仍要退出吗？");
    ASSERT_EQ(questions().size(), 1U);
    EXPECT_EQ(questions()[0].title, "Pelloran");
    EXPECT_EQ(questions()[0].text, question);
    EXPECT_TRUE(notices().empty());
    EXPECT_TRUE(driver_->isOpen());
    EXPECT_EQ(stateOf(seen()), stateOf(before));
    // The undo history is the box's still: 撤销 takes back the typed link, and in the system
    // edit, which keeps one insertion, the paste it follows with it.
    perform({keyStep("ctrl-z")});
    const std::string undone = seen().memo1;
    EXPECT_TRUE(undone == numberedLines(1200) + numberedLines(600, "http://p/") ||
                (systemEditBox() && undone == numberedLines(1200)))
        << undone.size() << " bytes";
    driver_->setMemo1(before.memo1);

    answerQuestions(true);
    leave(way);
    EXPECT_EQ(questions().size(), 2U);
    EXPECT_TRUE(notices().empty());
    expectDone(way);
}

INSTANTIATE_TEST_SUITE_P(Table, Leaving, kWays, [](const testing::TestParamInfo<Way>& info) {
    return wayName(info.param);
});

// A box that holds nothing no file holds is never asked about.
using testing_support::NothingUnwrittenState;

class NothingUnwritten
    : public LeavingBase,
      public testing::WithParamInterface<std::tuple<NothingUnwrittenState, Way>> {};

TEST_P(NothingUnwritten, GoesOnWithoutAsking) {
    const auto [state, way] = GetParam();
    testing_support::reach(
        state,
        [this](int lines) {
            write("start/first.txt", numberedLines(lines));
            importFile("start/first.txt");
        },
        [this](int lines) { driver_->setMemo1(numberedLines(lines)); }, [this] { generate(); });
    ASSERT_TRUE(questions().empty());
    boxes_.clear();
    answerQuestions(false);
    leave(way);
    EXPECT_TRUE(questions().empty()) << questions().front().text;
    EXPECT_TRUE(boxes_.empty());
    expectDone(way);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NothingUnwritten,
    testing::Combine(testing::ValuesIn(testing_support::kNothingUnwrittenStates), kWays),
    [](const testing::TestParamInfo<std::tuple<NothingUnwrittenState, Way>>& info) {
        return stateName(std::get<0>(info.param)) + "Then" + wayName(std::get<1>(info.param));
    });

TEST_F(WindowBehaviour, ExitButtonClosesTheWindow) {
    ASSERT_TRUE(driver_->isOpen());
    click(Control::Button1);
    EXPECT_FALSE(driver_->isOpen());
    EXPECT_TRUE(boxes_.empty());
}

// ---------------------------------------------------------------------------------------------
// The form

using MainWindow = WindowBehaviour;

TEST_F(MainWindow, CaptionJoinsNameAndVersion) {
    EXPECT_EQ(driver_->windowCaption(), "Pelloran" PELLORAN_VERSION_TEXT);
    EXPECT_EQ(driver_->text(Control::EditSoftVer), PELLORAN_VERSION_TEXT);
}

TEST_F(MainWindow, FirstTabIsNamedAfterTheProgramAndShown) {
    EXPECT_EQ(driver_->pageCaptions(), (Names{"Pelloran", "关于"}));
    EXPECT_EQ(driver_->pageShown(), 0);
}

TEST_F(MainWindow, SecondTabShowsTheMakersAddress) {
    driver_->openPage(1);
    EXPECT_EQ(driver_->pageShown(), 1);
    EXPECT_EQ(driver_->text(Control::Label1), "http://" PELLORAN_UPDATE_HOST "/");
}

struct CaptionCase {
    Control control;
    form::ControlId id;
};

void PrintTo(const CaptionCase& c, std::ostream* os) {
    *os << form::formControl(c.id).name;
}

class Captions : public WindowBehaviour, public testing::WithParamInterface<CaptionCase> {};

// Those of the form's table, which both windows are made from.
TEST_P(Captions, ControlsCarryTheirCaptions) {
    EXPECT_EQ(driver_->text(GetParam().control), form::formControl(GetParam().id).caption);
}

INSTANTIATE_TEST_SUITE_P(Table, Captions,
                         testing::Values(CaptionCase{Control::Button1, form::kButton1},
                                         CaptionCase{Control::Button2, form::kButton2},
                                         CaptionCase{Control::Button3, form::kButton3},
                                         CaptionCase{Control::Button4, form::kButton4},
                                         CaptionCase{Control::Label2, form::kLabel2},
                                         CaptionCase{Control::Label3, form::kLabel3},
                                         CaptionCase{Control::Label1, form::kLabel1},
                                         CaptionCase{Control::GroupBox1, form::kGroupBox1},
                                         CaptionCase{Control::EditSoftVer, form::kEditSoftVer},
                                         CaptionCase{Control::Edit1, form::kEdit1},
                                         CaptionCase{Control::Edit2, form::kEdit2}),
                         [](const testing::TestParamInfo<CaptionCase>& info) {
                             // A test's name takes letters and digits only: Edit_SoftVer as
                             // EditSoftVer.
                             std::string name = form::formControl(info.param.id).name;
                             std::erase(name, '_');
                             return name;
                         });

struct PageKeyCase {
    const char* name;
    Control focus;
    int startPage;
    const char* keys;
    int expectedPage;
    Control focusAfter;
};

void PrintTo(const PageKeyCase& c, std::ostream* os) {
    *os << c.name;
}

class PageKeys : public WindowBehaviour, public testing::WithParamInterface<PageKeyCase> {};

// The page keys of a Windows page control, from the control that has the focus: the arrows on
// the tab strip, Ctrl+Tab and Ctrl+PgDn/PgUp from anywhere, the text boxes included. A focused
// control on a page that goes away hands the focus to the tabs (关于 has no control for it).
TEST_P(PageKeys, TurnThePagesFromTheFocusedControl) {
    const PageKeyCase& c = GetParam();
    driver_->setMemo1("http://example.com/a\r\n");
    driver_->openPage(c.startPage);
    driver_->focus(c.focus);
    ASSERT_EQ(driver_->focused(), c.focus);
    driver_->press(c.keys);
    EXPECT_EQ(driver_->pageShown(), c.expectedPage);
    EXPECT_EQ(driver_->focused(), c.focusAfter);
    EXPECT_EQ(seen().memo1, "http://example.com/a\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Table, PageKeys,
    testing::Values(
        PageKeyCase{"CtrlTabInMemo1", Control::Memo1, 0, "ctrl-tab", 1, Control::Tabs},
        PageKeyCase{"CtrlShiftTabInMemo1WrapsToTheLast", Control::Memo1, 0, "ctrl-shift-tab", 1,
                    Control::Tabs},
        PageKeyCase{"CtrlPgDnInMemo1", Control::Memo1, 0, "ctrl-pgdn", 1, Control::Tabs},
        PageKeyCase{"CtrlPgUpInMemo2", Control::Memo2, 0, "ctrl-pgup", 1, Control::Tabs},
        PageKeyCase{"CtrlTabOnExitWrapsToTheFirst", Control::Button1, 1, "ctrl-tab", 0,
                    Control::Button1},
        PageKeyCase{"CtrlPgDnOnExitWrapsToTheFirst", Control::Button1, 1, "ctrl-pgdn", 0,
                    Control::Button1},
        PageKeyCase{"RightOnTheTabs", Control::Tabs, 0, "right", 1, Control::Tabs},
        PageKeyCase{"LeftOnTheTabs", Control::Tabs, 1, "left", 0, Control::Tabs},
        PageKeyCase{"RightOnTheLastTabStays", Control::Tabs, 1, "right", 1, Control::Tabs},
        PageKeyCase{"LeftInMemo1IsTheBoxs", Control::Memo1, 0, "left", 0, Control::Memo1},
        PageKeyCase{"PgDnInMemo1IsTheBoxs", Control::Memo1, 0, "pgdn", 0, Control::Memo1},
        // Tab and Shift+Tab leave a text box along the form's order, as from any control.
        PageKeyCase{"TabInMemo1MovesOn", Control::Memo1, 0, "tab", 0, Control::Button3},
        PageKeyCase{"ShiftTabInMemo1MovesBack", Control::Memo1, 0, "shift-tab", 0, Control::Tabs},
        PageKeyCase{"TabInMemo2MovesOn", Control::Memo2, 0, "tab", 0, Control::Button4}),
    [](const testing::TestParamInfo<PageKeyCase>& info) { return info.param.name; });

// The written tab order, round and back: the form's controls, then inside the group box Memo1,
// Button3, Memo2, Button4, then the link 作者博客; the hidden edits are passed over, and no TAB is
// typed into a box.
TEST_F(MainWindow, TabWalksTheWrittenOrder) {
    const std::vector<Control> order = {Control::Memo1,   Control::Button3, Control::Memo2,
                                        Control::Button4, Control::Label2,  Control::Button1,
                                        Control::Button2, Control::Tabs,    Control::Memo1};
    driver_->focus(Control::Memo1);
    for (std::size_t i = 1; i < order.size(); ++i) {
        driver_->press("tab");
        EXPECT_EQ(driver_->focused(), order[i]) << "after item " << i - 1;
    }
    for (std::size_t i = order.size() - 1; i-- > 0;) {
        driver_->press("shift-tab");
        EXPECT_EQ(driver_->focused(), order[i]) << "before item " << i + 1;
    }
    const Observation after = seen();
    EXPECT_EQ(after.memo1, "");
    EXPECT_EQ(after.memo2, "");
}

struct AddressCase {
    const char* name;
    Control control;
    std::string address;
};

void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << c.name;
}

class WebLinks : public WindowBehaviour, public testing::WithParamInterface<AddressCase> {};

// The update page and the blog differ only in their host.
TEST_P(WebLinks, OpenTheirAddressWithTheVersion) {
    click(GetParam().control);
    EXPECT_EQ(driver_->openedAddresses(), Names{GetParam().address});
    EXPECT_TRUE(boxes_.empty());
}

TEST_P(WebLinks, SayWhenNoBrowserOpens) {
    driver_->letBrowserOpen(false);
    click(GetParam().control);
    ASSERT_EQ(boxes_.size(), 1U);
    EXPECT_TRUE(boxes_[0].error);
    EXPECT_EQ(boxes_[0].title, "Pelloran");
    EXPECT_EQ(boxes_[0].text, "Cannot open the address " + GetParam().address +
                                  ": no web browser could be started.");
}

INSTANTIATE_TEST_SUITE_P(Table, WebLinks,
                         testing::Values(AddressCase{"UpdateButton", Control::Button2,
                                                     "http://" PELLORAN_UPDATE_HOST
                                                     "/?qq=Pelloran" PELLORAN_VERSION_TEXT},
                                         AddressCase{"BlogLabel", Control::Label2,
                                                     "http://" PELLORAN_BLOG_HOST
                                                     "/?qq=Pelloran" PELLORAN_VERSION_TEXT}),
                         [](const testing::TestParamInfo<AddressCase>& info) {
                             return info.param.name;
                         });

} // namespace

int main(int argc, char** argv) {
    model::DriverProcess process(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
