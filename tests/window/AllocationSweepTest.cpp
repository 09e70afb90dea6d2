// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Each of the window's actions with its allocations failed one at a time, through the one driver
// each window has: the action runs once to count them, then again in a fresh window for each
// allocation chosen, that one failing. A failure is an error box and nothing else: the boxes,
// the counters, the status panels, the folder and every file as before the action (a run: as
// after its last whole file), no temporary file, and the same action then works. Built once for
// each window. scripts/fault-sweep fails every allocation (PELLORAN_FAIL_EVERY_ALLOCATION=1);
// the ordinary run a spread of them.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#endif

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "FailingAllocations.h"
#include "SystemWords.h"
#include "TempDirectory.h"
#include "WindowDriver.h"
#include "batching/CodePage.h"
#include "form/FormText.h"

namespace {

namespace fs = std::filesystem;
using model::Control;
using model::keyStep;
using model::Observation;
using model::ShownBox;
using model::UiStep;
using model::uiStep;

// The ordinary run fails this spread of each action's allocations; on Linux, where a point is a
// forked process of a few milliseconds, every allocation of the small actions (some seconds in
// all). The full sweep fails every one, and at least kLargeSpread of a large one's.
constexpr std::size_t kSpread = 12;
#ifdef _WIN32
constexpr bool kEveryPointOfSmallActions = false;
#else
constexpr bool kEveryPointOfSmallActions = true;
#endif
constexpr std::size_t kLargeSpread = 200;
// An action with more allocations than this is large: the full sweep fails a spread of them.
constexpr std::size_t kEveryOneUpTo = 2000;

bool fullSweep() {
    const char* all = std::getenv("PELLORAN_FAIL_EVERY_ALLOCATION");
    return all != nullptr && std::string(all) == "1";
}

bool systemEditBox() {
    const char* kind = std::getenv("PELLORAN_TEST_BOX_KIND");
    return kind != nullptr && std::string(kind) == "system-edit";
}

// "http://<host>/<name>0\r\n..." as Memo1 holds a list.
std::string links(int count, const std::string& prefix = "http://example.com/file", int first = 0) {
    std::string text;
    for (int i = first; i < first + count; ++i)
        text += prefix + std::to_string(i) + "\r\n";
    return text;
}

// The lists an action is tried with: plain links, links with hanzi (a GBK file once encoded),
// and UTF-8 lines beside GBK ones in one file.
struct ListText {
    std::string memo;  // as Memo1 shows it
    std::string bytes; // as the file holds it
};

ListText listOf(const std::string& encoding, int count) {
    if (encoding == "utf8") {
        const std::string text = links(count, "http://例子.cn/文件");
        return {text, text};
    }
    if (encoding == "gbk") {
        const std::string text = links(count, "http://例子.cn/中文");
        return {text, batching::encodeToCodePage(text)};
    }
    // The first half UTF-8 with a character GBK lacks, the second GBK: read line by line.
    const std::string utf8 = links(count / 2, "http://x.example/€😀");
    const std::string gbk = links(count - count / 2, "http://例子.cn/中文", count / 2);
    return {utf8 + gbk, utf8 + batching::encodeToCodePage(gbk)};
}

// A window of its own in a fresh folder ("start" below the root), its boxes captured.
class World {
  public:
    World() : inside_(root_.path()) {
        fs::create_directories(testing_support::pathOf(root_.path() + "/start"));
        driver_ = std::make_unique<model::WindowDriver>(root_.path());
    }

    void write(const std::string& below, const std::string& bytes) {
        const fs::path path = testing_support::pathOf(root_.path() + "/" + below);
        fs::create_directories(path.parent_path());
        testing_support::writeBytes(testing_support::utf8Of(path), bytes);
    }
    void perform(std::vector<UiStep> steps) {
        model::Plan plan;
        plan.steps = std::move(steps);
        for (const std::string& problem : driver_->perform(plan))
            problems_.push_back(problem);
        collect();
    }
    void click(Control control) {
        driver_->click(control);
        collect();
    }
    model::WindowDriver& driver() { return *driver_; }
    // With the status panel's path below the root, which differs from one window to the next.
    Observation seen() {
        Observation now = driver_->observe();
        std::string root = model::systemPath(root_.path(), "x");
        root.pop_back();
        for (std::size_t at = now.panel1.find(root); at != std::string::npos;
             at = now.panel1.find(root))
            now.panel1.replace(at, root.size(), "<root>/");
        return now;
    }
    const std::vector<ShownBox>& boxes() const { return boxes_; }
    const std::vector<std::string>& problems() const { return problems_; }
    void forget() {
        boxes_.clear();
        problems_.clear();
        driver_->forgetBoxes();
    }

  private:
    void collect() {
        boxes_.insert(boxes_.end(), driver_->boxes().begin(), driver_->boxes().end());
        driver_->forgetBoxes();
    }

    testing_support::TempDirectory root_;
    testing_support::WorkingDirectory inside_;
    std::unique_ptr<model::WindowDriver> driver_;
    std::vector<ShownBox> boxes_;
    std::vector<std::string> problems_;
};

UiStep caretToEnd(std::size_t end) {
    UiStep s = uiStep(UiStep::Op::CaretToEnd);
    s.caret = s.anchor = end;
    return s;
}

struct SweepCase {
    std::string name;
    std::string tried; // what the record says was tried
    std::function<void(World&)> prepare;
    std::function<void(World&)> action;
    bool run = false;     // a generation: stops after its last whole file
    bool boxMenu = false; // uses Scintilla's own menu, which the system edit does not have
    bool large = false;   // the full sweep fails a spread of its allocations
    bool paste = false;   // the system edit pastes with the system's memory, not the program's
};

void PrintTo(const SweepCase& c, std::ostream* os) {
    *os << c.name;
}

// What an action must keep, each difference named; Memo1's text compared whole, not printed.
std::vector<std::string> differences(const Observation& now, const Observation& expected,
                                     bool withUndo) {
    std::vector<std::string> found;
    const auto compare = [&](const char* what, const std::string& a, const std::string& b) {
        if (a != b)
            found.push_back(std::string(what) + ": \"" + (a.size() > 200 ? a.substr(0, 200) : a) +
                            "\" where \"" + (b.size() > 200 ? b.substr(0, 200) : b) +
                            "\" was expected");
    };
    if (now.memo1 != expected.memo1)
        found.push_back("Memo1: " + std::to_string(now.memo1.size()) + " bytes where " +
                        std::to_string(expected.memo1.size()) + " were expected");
    compare("Memo2", now.memo2, expected.memo2);
    compare("panel 0", now.panel, expected.panel);
    compare("panel 1", now.panel1, expected.panel1);
    compare("Edit1", now.edit1, expected.edit1);
    compare("Edit2", now.edit2, expected.edit2);
    compare("folder", now.cwd, expected.cwd);
    if (now.caret != expected.caret || now.anchor != expected.anchor)
        found.push_back("selection " + std::to_string(now.anchor) + "-" +
                        std::to_string(now.caret) + " where " + std::to_string(expected.anchor) +
                        "-" + std::to_string(expected.caret) + " was expected");
    if (withUndo && now.canUndo != expected.canUndo)
        found.push_back(std::string("undo ") + (now.canUndo ? "offered" : "not offered"));
    for (const auto& [path, entry] : now.files) {
        const auto there = expected.files.find(path);
        if (there == expected.files.end())
            found.push_back("a new file " + path);
        else if (!(there->second == entry))
            found.push_back("changed: " + path);
    }
    for (const auto& [path, entry] : expected.files)
        if (now.files.find(path) == now.files.end())
            found.push_back("gone: " + path);
    return found;
}

// After a run that failed: Memo1 and the folder as before it; every file as before it or as
// the whole run wrote it, nothing else; the counters say which files the run finished, as after
// a whole run that stopped there.
std::vector<std::string> runDifferences(const Observation& now, const Observation& before,
                                        const Observation& whole) {
    std::vector<std::string> found;
    if (now.memo1 != before.memo1)
        found.push_back("Memo1 changed");
    if (now.cwd != before.cwd)
        found.push_back("the folder moved to " + now.cwd);
    if (now.panel != before.panel)
        found.push_back("panel 0: " + now.panel);
    for (const auto& [path, entry] : now.files) {
        const auto old = before.files.find(path);
        const auto fresh = whole.files.find(path);
        const bool asBefore = old != before.files.end() && old->second == entry;
        const bool asWritten = fresh != whole.files.end() && fresh->second == entry;
        if (!asBefore && !asWritten)
            found.push_back("neither as before nor as the run writes it: " + path);
    }
    for (const auto& [path, entry] : before.files)
        if (now.files.find(path) == now.files.end())
            found.push_back("gone: " + path);
    // The counters as after a run that stopped after its last whole file: the next file to
    // write and its first line, every file before it written whole.
    try {
        const std::int64_t from = std::stoll(before.edit1);
        const std::int64_t next = std::stoll(now.edit1);
        if (next < from || next > std::stoll(whole.edit1))
            found.push_back("Edit1 " + now.edit1 + " outside the run");
        if (std::stoll(now.edit2) != std::stoll(before.edit2) + (next - from) * 999)
            found.push_back("Edit2 " + now.edit2 + " is not where file " + now.edit1 + " starts");
        for (std::int64_t n = from; n < next; ++n) {
            const std::string path = before.cwd + "/" + std::to_string(n) + ".downlist";
            const auto file = now.files.find(path);
            const auto written = whole.files.find(path);
            if (file == now.files.end() || written == whole.files.end() ||
                !(file->second == written->second))
                found.push_back("the counters are past " + path + ", which is not whole");
        }
    } catch (const std::exception&) {
        found.push_back("counters " + now.edit1 + "/" + now.edit2 + " are not numbers");
    }
    return found;
}

bool outOfMemoryText(const std::string& text) {
    return text.starts_with(form::errorBoxText(
               form::exceptionMessage(std::make_exception_ptr(std::bad_alloc())))) ||
           text.starts_with("Out of memory") || text.starts_with("Text exceeds memo capacity");
}

std::vector<SweepCase> sweepCases() {
    std::vector<SweepCase> cases;
    const std::string typed = links(3, "http://typed.example/");
    for (const auto& [count, size] : {std::pair{1200, "1200"}, std::pair{100000, "100000"}}) {
        for (const char* encoding : {"utf8", "gbk", "mixed"}) {
            const ListText list = listOf(encoding, count);
            const bool large = count > 10000;
            cases.push_back({std::string("Import") + size + encoding,
                             "导入下载列表 of " + std::string(size) + " lines (" + encoding +
                                 ") from another folder, over 3 typed lines",
                             [=](World& w) {
                                 w.write("lists/links.txt", list.bytes);
                                 w.driver().setMemo1(typed);
                                 w.driver().chooseInDialog("lists/links.txt");
                             },
                             [](World& w) { w.click(Control::Button4); }, false, false, large});
            cases.push_back(
                {std::string("Paste") + size + encoding,
                 "ctrl+v of " + std::string(size) + " lines (" + encoding + ") after 3 typed lines",
                 [=](World& w) {
                     w.driver().setMemo1(typed);
                     w.perform(
                         {uiStep(UiStep::Op::SetClipboard, list.memo), caretToEnd(typed.size())});
                 },
                 [](World& w) { w.perform({keyStep("ctrl-v")}); }, false, false, large, true});
        }
    }
    const std::string others = links(600, "http://other.example/");
    cases.push_back({"PasteOverTheList", "ctrl+a, ctrl+v of 600 lines over a list of 1,200",
                     [=](World& w) {
                         w.driver().setMemo1(links(1200));
                         w.perform({uiStep(UiStep::Op::SetClipboard, others), keyStep("ctrl-a")});
                     },
                     [](World& w) { w.perform({keyStep("ctrl-v")}); }, false, false, false, true});
    cases.push_back({"GenerateIntoAnEmptyFolder",
                     "按组(999条)生成下载列表 of 2,500 lines into an empty folder",
                     [](World& w) { w.driver().setMemo1(links(2500)); },
                     [](World& w) { w.click(Control::Button3); }, true});
    cases.push_back({"GenerateOverItsFiles",
                     "按组(999条)生成下载列表 again after 600 lines were appended to a run of "
                     "2,500 (2.downlist replaced, 3.downlist written)",
                     [=](World& w) {
                         w.driver().setMemo1(links(2500));
                         w.click(Control::Button3);
                         w.driver().setMemo1(links(2500) + others);
                         w.forget();
                     },
                     [](World& w) { w.click(Control::Button3); }, true});
    const std::string messy = links(800) + "\r\n \t\r\n" + links(400) + "\r\n\r\n" +
                              "看这里：http://a.example/电影/第01集.mkv，还有 "
                              "<a href=\"http://b.example/get?id=1&amp;k=2\">下载</a>。\r\n";
    for (const auto& [name, item] :
         {std::pair{"RemoveDuplicateLines", "删除重复行"},
          std::pair{"RemoveBlankLines", "删除空行"}, std::pair{"ExtractLinks", "提取链接"}}) {
        cases.push_back({name, std::string(item) + " on a list of 1,206 lines",
                         [=](World& w) { w.driver().setMemo1(messy); },
                         [item = std::string(item)](World& w) {
                             UiStep choose = keyStep("menu");
                             choose.menuItem = item;
                             w.perform({choose});
                         },
                         false, true});
    }
    const ListText first = listOf("utf8", 1200);
    const ListText second = listOf("gbk", 300);
    cases.push_back({"DropOfTwoFiles",
                     "a drop of two files on Memo1 (1,200 UTF-8 lines, 300 GBK lines) over 3 "
                     "typed lines",
                     [=](World& w) {
                         w.write("first/a.txt", first.bytes);
                         w.write("second/b.txt", second.bytes);
                         w.driver().setMemo1(typed);
                     },
                     [](World& w) {
                         UiStep s = uiStep(UiStep::Op::ClickImport, "first/a.txt");
                         s.dropOn = "memo1";
                         s.moreFiles = {"second/b.txt"};
                         w.perform({s});
                     }});
    return cases;
}

class AllocationSweep : public testing::TestWithParam<SweepCase> {};

// The record's path, where the test run keeps one.
std::optional<fs::path> recordPath() {
    const char* log = std::getenv("PELLORAN_RELIABILITY_LOG");
    if (log == nullptr || *log == '\0')
        return std::nullopt;
    return testing_support::pathOf(log);
}

// The record's row of a sweep: what was tried, how many failures reached the window (and of
// them how many once the work was whole), what was kept.
void record(const SweepCase& c, std::size_t count, std::size_t tried, std::size_t failed,
            std::size_t afterTheWork, const std::string& lost) {
    const std::optional<fs::path> path = recordPath();
    if (!path)
        return;
    fs::create_directories(path->parent_path());
    std::ofstream out(*path, std::ios::binary | std::ios::app);
    out << "fault\t" << c.tried << (systemEditBox() ? ", in the system edit" : "")
        << ": allocation failed in turn at " << tried << " of its " << count << " points ("
        << (fullSweep() ? "`scripts/fault-sweep`" : "a spread, `AllocationSweepTest`") << ")\t"
        << failed << " failures reached the window, each an error box (" << afterTheWork
        << " once the work was whole)"
        << "\tMemo1, Memo2, counters, status panels, folder, every list file, no temporary file, "
           "the same action then works\t"
        << lost << "\t0.0\n";
}

// What became of one allocation failed.
enum class Outcome {
    Untouched,    // not reached, recovered from, or in the driver's own steps
    Kept,         // an error box, and everything kept
    AfterTheWork, // an error box once the action's work was whole, nothing lost
    Lost,         // something the checks name was not kept
    Ended,        // the process ended (Linux, where each point has a process of its own)
};

// The action again in a fresh window with allocation `n` failing, and what it left checked.
// Whether a check failed since the test had `parts` results: a forked point starts with the
// results the test had before it.
bool failedSince(int parts) {
    const testing::TestResult* result =
        testing::UnitTest::GetInstance()->current_test_info()->result();
    for (int i = parts; i < result->total_part_count(); ++i)
        if (result->GetTestPartResult(i).failed())
            return true;
    return false;
}

Outcome failPointHere(const SweepCase& c, std::size_t n, const Observation& before,
                      const Observation& whole, const std::vector<ShownBox>& wholeBoxes) {
    const int parts =
        testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
    World w;
    c.prepare(w);
    w.forget();
    bool came = false;
    try {
        testing_support::FailingAllocations failing(n);
        c.action(w);
        came = failing.failed();
    } catch (const std::bad_alloc&) {
        // In the driver's own steps, before or after the window's: nothing to look at.
        return Outcome::Untouched;
    }
    const Observation now = w.seen();
    std::vector<ShownBox> notices;
    for (const ShownBox& box : w.boxes())
        if (!box.question)
            notices.push_back(box);
    std::vector<ShownBox> wholeNotices;
    for (const ShownBox& box : wholeBoxes)
        if (!box.question)
            wholeNotices.push_back(box);
    const bool recovered = differences(now, whole, true).empty() &&
                           notices.size() == wholeNotices.size() &&
                           (notices.empty() || notices.back().text == wholeNotices.back().text);
    if (!came || recovered)
        return Outcome::Untouched;
    // Failed once the action's work was whole, in telling of it: the error box instead of the
    // notice, and nothing lost (its undo there for a change of the text).
    if (notices.size() == 1 && notices[0].error && outOfMemoryText(notices[0].text) &&
        differences(now, whole, true).empty())
        return Outcome::AfterTheWork;
    bool kept = true;
    if (notices.size() != 1) {
        ADD_FAILURE() << notices.size() << " boxes, the last "
                      << (notices.empty() ? "none" : notices.back().text);
        return Outcome::Lost;
    }
    EXPECT_TRUE(notices[0].error) << notices[0].text;
    EXPECT_TRUE(outOfMemoryText(notices[0].text)) << notices[0].text;
    const bool undoLost = notices[0].text.find(form::kUndoLostNotice) != std::string::npos;
    // A document made anew holds the text before the edit, or after it where only the edit's
    // last step was left when it failed.
    const bool madeWhole = undoLost && differences(now, whole, false).empty();
    const std::vector<std::string> changed = madeWhole ? std::vector<std::string>{}
                                             : c.run   ? runDifferences(now, before, whole)
                                                       : differences(now, before, !undoLost);
    for (const std::string& difference : changed) {
        ADD_FAILURE() << difference;
        kept = false;
    }
    if (undoLost) {
        // The new document takes the next key.
        w.forget();
        w.perform({caretToEnd(now.memo1.size()), uiStep(UiStep::Op::Type, "x")});
        if (w.seen().memo1 != now.memo1 + "x") {
            ADD_FAILURE() << "the box takes no key";
            kept = false;
        }
    } else {
        // The same action works now, from where the failure left the window.
        w.forget();
        c.action(w);
        Observation next = w.seen();
        // A run after a failed one says what it wrote itself: the rest of the list.
        if (c.run)
            next.panel1 = whole.panel1;
        for (const std::string& difference : differences(next, whole, true)) {
            ADD_FAILURE() << "the next try: " << difference;
            kept = false;
        }
    }
    return kept && !failedSince(parts) ? Outcome::Kept : Outcome::Lost;
}

// On Linux each point runs in a process of its own, forked from the test: a library that ends
// the process, or that a failure leaves broken for the next window, ends that point alone and
// is named for it. Under Wine a process costs a second: there the points share one.
Outcome failPoint(const SweepCase& c, std::size_t n, const Observation& before,
                  const Observation& whole, const std::vector<ShownBox>& wholeBoxes) {
#ifdef _WIN32
    return failPointHere(c, n, before, whole, wholeBoxes);
#else
    std::cout.flush();
    std::cerr.flush();
    const pid_t child = ::fork();
    if (child < 0) {
        ADD_FAILURE() << "cannot fork";
        return Outcome::Lost;
    }
    if (child == 0) {
        const Outcome outcome = failPointHere(c, n, before, whole, wholeBoxes);
        std::cout.flush();
        std::cerr.flush();
        ::_exit(static_cast<int>(outcome));
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) {
        ADD_FAILURE() << "the process ended on signal " << WTERMSIG(status)
                      << (WTERMSIG(status) == SIGABRT ? " (std::terminate or abort)" : "");
        return Outcome::Ended;
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code < 0 || code > static_cast<int>(Outcome::Lost)) {
        ADD_FAILURE() << "the process ended with status " << code;
        return Outcome::Lost;
    }
    if (code == static_cast<int>(Outcome::Lost))
        ADD_FAILURE() << "what this allocation's failure changed is listed above";
    return static_cast<Outcome>(code);
#endif
}

TEST_P(AllocationSweep, EachFailureIsAnErrorBoxAndChangesNothing) {
    const SweepCase& c = GetParam();
    if (c.boxMenu && systemEditBox())
        GTEST_SKIP() << "the system's edit keeps its own menu";
    Observation before;
    Observation whole;
    std::vector<ShownBox> wholeBoxes;
    std::size_t count = 0;
    {
        World w;
        c.prepare(w);
        before = w.seen();
        w.forget();
        {
            testing_support::FailingAllocations counting;
            c.action(w);
            count = counting.counted();
        }
        whole = w.seen();
        wholeBoxes = w.boxes();
        ASSERT_TRUE(w.problems().empty()) << w.problems().front();
    }
    ASSERT_GT(count, 0U);
    const std::size_t most = fullSweep() ? (c.large && count > kEveryOneUpTo ? kLargeSpread : 0)
                                         : (c.large || !kEveryPointOfSmallActions ? kSpread : 0);
    std::vector<std::size_t> chosen = testing_support::allocationsToFail(count, most);
    // One point alone, to look into what it does (PELLORAN_FAIL_ALLOCATION=N).
    if (const char* one = std::getenv("PELLORAN_FAIL_ALLOCATION"))
        chosen = {std::stoul(one)};
    std::size_t inWindow = 0;
    std::size_t afterTheWork = 0;
    std::size_t ended = 0;
    std::size_t lostCount = 0;
    for (const std::size_t n : chosen) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(count));
        switch (failPoint(c, n, before, whole, wholeBoxes)) {
        case Outcome::Untouched:
            break;
        case Outcome::Kept:
            ++inWindow;
            break;
        case Outcome::AfterTheWork:
            ++inWindow;
            ++afterTheWork;
            break;
        case Outcome::Lost:
            ++inWindow;
            ++lostCount;
            break;
        case Outcome::Ended:
            ++inWindow;
            ++ended;
            break;
        }
    }
    std::cout << "  " << c.name << ": " << chosen.size() << " of " << count
              << " allocations failed, " << inWindow << " in the window (" << afterTheWork
              << " once its work was whole)\n";
    if (c.paste && systemEditBox() && inWindow == 0)
        GTEST_SKIP() << "the system's edit pastes with the system's own memory, which the test's "
                        "allocator does not reach";
    EXPECT_GT(inWindow, 0U) << "no allocation of the action failed inside the window";
    std::string lost =
        lostCount == 0 ? "" : std::to_string(lostCount) + " failures changed something";
    if (ended != 0)
        lost += (lost.empty() ? "" : "; ") + std::string("the process ended at ") +
                std::to_string(ended) + " points, and with it what the window held";
    record(c, count, chosen.size(), inWindow, afterTheWork, lost.empty() ? "none" : lost);
}

INSTANTIATE_TEST_SUITE_P(Table, AllocationSweep, testing::ValuesIn(sweepCases()),
                         [](const testing::TestParamInfo<SweepCase>& info) {
                             return info.param.name;
                         });

} // namespace

int main(int argc, char** argv) {
    model::DriverProcess process(argc, argv);
    // The record holds this run's rows only.
    if (const std::optional<fs::path> path = recordPath())
        std::ofstream(*path, std::ios::binary | std::ios::trunc).close();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
