// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The shared text box against a stand-in control that answers Scintilla's messages and records
// them: the menu's rule, the keys QScintilla's command set must hold, and what a text the box
// cannot take leaves behind. The real boxes' suites show the rest on each window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "batching/TextCapacity.h"
#include "textbox/ILoader.h"
#include "textbox/NewText.h"
#include "textbox/TextBox.h"
#include "textbox/WholeTextSteps.h"

namespace {

namespace sci = textbox::sci;
using namespace std::string_literals;

struct Message {
    unsigned message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
    bool operator==(const Message&) const = default;
};

void PrintTo(const Message& message, std::ostream* os) {
    *os << "{" << message.message << ", " << message.wParam << ", " << message.lParam << "}";
}

// Scintilla's loader, taking pieces until it is told to refuse them.
class FakeLoader : public textbox::ILoader {
  public:
    int Release() override {
        ++released;
        return 0;
    }
    int AddData(const char* data, std::ptrdiff_t length) override {
        if (refuse) {
            return 2; // SC_STATUS_BADALLOC
        }
        text.append(data, static_cast<std::size_t>(length));
        return sci::StatusOk;
    }
    void* ConvertToDocument() override { return &document; }

    bool refuse = false;
    std::string text;
    int released = 0;
    int document = 0;
};

// A control that records what it is sent and answers from a table, its loader from `loader`.
struct FakeControl {
    std::vector<Message> sent;
    std::map<unsigned, std::intptr_t> answers;
    FakeLoader* loader = nullptr;

    textbox::Send send() {
        return [this](unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
            sent.push_back({message, wParam, lParam});
            if (message == sci::CreateLoader) {
                return reinterpret_cast<std::intptr_t>(static_cast<textbox::ILoader*>(loader));
            }
            const auto answer = answers.find(message);
            return answer == answers.end() ? std::intptr_t{0} : answer->second;
        };
    }
    bool wasSent(unsigned message) const {
        return std::any_of(sent.begin(), sent.end(),
                           [&](const Message& one) { return one.message == message; });
    }
    // What was sent from the first `from` message on.
    std::vector<Message> sentFrom(unsigned from) const {
        const auto first = std::find_if(sent.begin(), sent.end(),
                                        [&](const Message& one) { return one.message == from; });
        return {first, sent.end()};
    }
};

struct MenuCase {
    const char* name;
    textbox::EditState state;
    std::vector<bool> enabled; // undo, cut, copy, paste, delete, select all
};

void PrintTo(const MenuCase& menuCase, std::ostream* os) {
    *os << menuCase.name;
}

class Menu : public testing::TestWithParam<MenuCase> {};

TEST_P(Menu, EnablesEachItemOnlyWhereItWouldDoSomething) {
    std::vector<bool> enabled;
    std::vector<std::string> labels;
    for (const textbox::MenuItem& item : textbox::menuItems(GetParam().state)) {
        if (item.label != nullptr) {
            enabled.push_back(item.enabled);
            labels.emplace_back(item.label);
        }
    }
    EXPECT_EQ(enabled, GetParam().enabled);
    EXPECT_EQ(labels, (std::vector<std::string>{"撤销", "剪切", "复制", "粘贴", "删除", "全选"}));
}

INSTANTIATE_TEST_SUITE_P(
    States, Menu,
    testing::Values(MenuCase{"EmptyBoxEmptyClipboard",
                             {.writable = true,
                              .canUndo = false,
                              .hasSelection = false,
                              .allSelected = true,
                              .clipboardHasText = false},
                             {false, false, false, false, false, false}},
                    MenuCase{"SelectionUndoAndClipboard",
                             {.writable = true,
                              .canUndo = true,
                              .hasSelection = true,
                              .allSelected = false,
                              .clipboardHasText = true},
                             {true, true, true, true, true, true}},
                    // A read-only box still copies and selects, and changes nothing.
                    MenuCase{"ReadOnlyBox",
                             {.writable = false,
                              .canUndo = true,
                              .hasSelection = true,
                              .allSelected = false,
                              .clipboardHasText = true},
                             {false, false, true, false, false, true}}),
    [](const testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

TEST(EditState, IsReadFromTheControl) {
    FakeControl control;
    control.answers = {{sci::GetReadOnly, 1},
                       {sci::CanUndo, 1},
                       {sci::GetSelectionStart, 0},
                       {sci::GetSelectionEnd, 4},
                       {sci::GetLength, 5}};
    textbox::EditState state = textbox::editState(control.send(), true);
    EXPECT_FALSE(state.writable);
    EXPECT_TRUE(state.canUndo);
    EXPECT_TRUE(state.hasSelection);
    EXPECT_FALSE(state.allSelected);
    EXPECT_TRUE(state.clipboardHasText);
    control.answers[sci::GetSelectionEnd] = 5;
    EXPECT_TRUE(textbox::editState(control.send(), false).allSelected);
}

// QScintilla's command set holds two keys a command: a third would stop the Linux box at its
// making. Each command's keys are also the plain edit's, found by the key they are bound to.
TEST(Keys, EachCommandHasAtMostTwoKeysAndEachKeyOneCommand) {
    std::map<unsigned, int> keysOfCommand;
    for (const textbox::KeyBinding& binding : textbox::kPlainEditKeys) {
        EXPECT_LE(++keysOfCommand[binding.command], 2) << binding.command;
        EXPECT_EQ(textbox::commandOfKey(binding.key, binding.modifiers), binding.command)
            << binding.key << " " << binding.modifiers;
    }
    EXPECT_EQ(textbox::commandOfKey('V', sci::ModCtrl), sci::Paste);
    EXPECT_EQ(textbox::commandOfKey('V', sci::ModCtrl | sci::ModAlt), std::nullopt);
    EXPECT_EQ(textbox::commandOfKey(sci::KeyInsert, sci::ModShift), sci::Paste);
}

// A load into a read-only box leaves it read-only: read-only belongs to Scintilla's document, and
// a new document starts writable.
TEST(SetText, KeepsTheBoxReadOnlyAndTakesNoUndo) {
    FakeLoader loader;
    FakeControl control;
    control.loader = &loader;
    control.answers[sci::GetReadOnly] = 1;
    textbox::setText(control.send(), "a\r\nb\r\n");
    EXPECT_EQ(loader.text, "a\r\nb\r\n");
    const auto document = reinterpret_cast<std::intptr_t>(&loader.document);
    const std::vector<Message> used = control.sentFrom(sci::SetDocPointer);
    ASSERT_FALSE(used.empty());
    EXPECT_EQ(used.front(), (Message{sci::SetDocPointer, 0, document}));
    EXPECT_NE(std::find(used.begin(), used.end(), Message{sci::SetReadOnly, 1, 0}), used.end());
    EXPECT_NE(std::find(used.begin(), used.end(), Message{sci::EmptyUndoBuffer, 0, 0}), used.end());
    EXPECT_EQ(loader.released, 0);
}

// Text the box cannot take, whether no loader could be made or it refused the text: one error,
// and the box takes its own document back with the selection it had.
TEST(SetText, TextTheBoxCannotTakeIsACapacityErrorAndTheBoxKeepsItsDocument) {
    for (const bool loaderMade : {false, true}) {
        SCOPED_TRACE(loaderMade ? "the loader refuses the text" : "no loader");
        FakeLoader loader;
        loader.refuse = true;
        FakeControl control;
        control.loader = loaderMade ? &loader : nullptr;
        control.answers = {{sci::GetAnchor, 3}, {sci::GetCurrentPos, 7}, {sci::GetDocPointer, 42}};
        EXPECT_THROW(textbox::setText(control.send(), "too much"), batching::CapacityError);
        EXPECT_EQ(loader.released, loaderMade ? 1 : 0);
        EXPECT_EQ(control.sentFrom(sci::AddRefDocument),
                  (std::vector<Message>{{sci::AddRefDocument, 0, 42},
                                        {sci::SetDocPointer, 0, 42},
                                        {sci::ReleaseDocument, 0, 42},
                                        {sci::SetSel, 3, 7},
                                        {sci::SetStatus, sci::StatusOk, 0}}));
    }
}

TEST(NewText, AsksForNoLoaderBeforeItsFirstPieceAndNeverMoreRoomThanABoxHolds) {
    FakeLoader loader;
    FakeControl maker;
    maker.loader = &loader;
    {
        textbox::NewText text(std::numeric_limits<std::size_t>::max(), maker.send());
        EXPECT_TRUE(maker.sent.empty());
        text.append("ab");
        text.append("c");
        ASSERT_EQ(maker.sent.size(), 1U);
        EXPECT_EQ(maker.sent.front(),
                  (Message{sci::CreateLoader, batching::kTextCapacity + textbox::kTypingRoom,
                           sci::StylesNone}));
        EXPECT_EQ(loader.text, "abc");
    }
    // Dropped before it was used: the loader and its document go.
    EXPECT_EQ(loader.released, 1);
}

TEST(NewText, APieceTheDocumentCannotTakeIsACapacityError) {
    FakeLoader loader;
    loader.refuse = true;
    FakeControl maker;
    maker.loader = &loader;
    textbox::NewText text(10, maker.send());
    EXPECT_THROW(text.append("piece"), batching::CapacityError);

    FakeControl noLoader;
    textbox::NewText none(10, noLoader.send());
    EXPECT_THROW(none.append("piece"), batching::CapacityError);
}

TEST(NewText, HandsOverItsDocumentOnce) {
    FakeLoader loader;
    FakeControl maker;
    maker.loader = &loader;
    {
        textbox::NewText text(10, maker.send());
        text.append("x");
        EXPECT_EQ(text.takeDocument(), &loader.document);
        EXPECT_THROW(text.takeDocument(), std::logic_error);
    }
    // The document is the box's now: the loader is not released behind it.
    EXPECT_EQ(loader.released, 0);
}

// Scintilla out of room part way through a paste: the step is closed and undone, and only when
// it changed something; an undo of an unchanged box would take back the user's last edit instead.
TEST(OutOfRoom, TakesBackOnlyWhatTheStepDid) {
    struct Case {
        const char* name;
        bool selection; // a paste over a selection changes the box at once
        bool pieces;    // the paste has text to insert
        bool undoExpected;
    };
    for (const Case& c :
         {Case{"over a selection", true, true, true}, Case{"pieces inserted", false, true, true},
          Case{"nothing inserted", false, false, false}}) {
        SCOPED_TRACE(c.name);
        FakeControl control;
        control.answers[sci::GetSelectionEnd] = c.selection ? 5 : 0;
        control.answers[sci::GetStatus] = 2; // SC_STATUS_BADALLOC
        EXPECT_THROW(textbox::insertPieces(control.send(), c.pieces ? u"a\r\nb" : u""),
                     batching::CapacityError);
        EXPECT_EQ(control.wasSent(sci::Undo), c.undoExpected);
        EXPECT_TRUE(control.wasSent(sci::EndUndoAction));
    }
}

// ---------------------------------------------------------------------------------------------
// The steps that replace the whole text

// How a text became another, and back: every byte of both, NULs and lone CRs too, and for a
// command that keeps most lines, far fewer bytes than the text.
TEST(TextChange, MakesEachTextAgainFromTheOther) {
    const std::string nul = "a\0b\r\n"s;
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    };
    const std::vector<Case> cases = {
        {"a repeated line dropped", "http://x/1\r\nhttp://x/2\r\nhttp://x/1\r\nhttp://x/3\r\n",
         "http://x/1\r\nhttp://x/2\r\nhttp://x/3\r\n"},
        {"blank lines dropped", "\r\n \t\r\nhttp://x/1\r\n\xE3\x80\x80\r\nhttp://x/2",
         "http://x/1\r\nhttp://x/2"},
        {"links taken out of a post, a line break between them",
         "看这里：http://a.example/get?id=1&amp;type=zip\">下载</a> ed2k://|file|x|/，还有",
         "http://a.example/get?id=1&type=zip\r\ned2k://|file|x|/\r\n"},
        {"NULs and lone CRs kept", nul + "c\rd\r\n" + nul + "e\r", nul + "c\rd\r\ne\r"},
        {"everything dropped", "http://x/1\r\n", ""},
        {"from nothing", "", "http://x/1\r\n"},
        {"nothing shared", "abc", "xyz"},
        {"the same", "http://x/1\r\n", "http://x/1\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const textbox::TextChange change = textbox::TextChange::between(c.before, c.after);
        EXPECT_EQ(change.before(c.after), c.before);
        EXPECT_EQ(change.after(c.before), c.after);
    }

    // Texts made of few letters, with lines dropped, doubled, changed and put in: every way the
    // two can part and meet again.
    std::mt19937 random(28);
    for (int round = 0; round < 300; ++round) {
        std::string before;
        std::string after;
        const int lines = static_cast<int>(random() % 40);
        for (int n = 0; n < lines; ++n) {
            std::string line;
            for (int k = static_cast<int>(random() % 8); k > 0; --k)
                line += "ab\r\n\0&"[random() % 6];
            before += line;
            switch (random() % 5) {
            case 0:
                break;
            case 1:
                after += line + line;
                break;
            case 2:
                after += "\r\n" + line;
                break;
            default:
                after += line;
            }
        }
        const textbox::TextChange change = textbox::TextChange::between(before, after);
        ASSERT_EQ(change.before(after), before) << round;
        ASSERT_EQ(change.after(before), after) << round;
    }

    std::string list;
    std::string cleaned;
    for (int n = 0; n < 20000; ++n) {
        const std::string line =
            "http://example.com/files/" + std::to_string(n % 19000) + ".zip\r\n";
        list += line;
        if (n < 19000)
            cleaned += line;
    }
    const textbox::TextChange change = textbox::TextChange::between(list, cleaned);
    EXPECT_EQ(change.before(cleaned), list);
    EXPECT_LT(change.heldBytes(), list.size() / 10);
}

TEST(TextChange, RefusesATextItWasNotMadeWith) {
    const textbox::TextChange change = textbox::TextChange::between("a\r\nb\r\n", "a\r\n");
    EXPECT_THROW(change.before("ab\r\n"), std::logic_error);
    EXPECT_THROW(change.after("a"), std::logic_error);
}

// A Scintilla document as far as the steps use it: its text, its undo of typing and of the
// steps' marks, which it tells of from inside its undo and redo, when it takes no edit.
class FakeScintilla {
  public:
    explicit FakeScintilla(textbox::WholeTextSteps& steps, std::string text = {})
        : steps_(steps), text_(std::move(text)) {}

    textbox::Send send() {
        return [this](unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
            return handle(message, wParam, lParam);
        };
    }
    const std::string& text() const { return text_; }

    // Typing at the end, as one step of undo.
    void type(const std::string& typed) {
        record({Action::Insert, text_.size(), typed});
        text_ += typed;
    }
    // Ctrl+Z and Ctrl+Y: the message, then the window settles the steps.
    void undo() {
        handle(sci::Undo, 0, 0);
        steps_.settle(send());
    }
    void redo() {
        handle(sci::Redo, 0, 0);
        steps_.settle(send());
    }

    // What runs out of room next: the whole text put in, the mark of a step.
    bool refuseText = false;
    bool refuseMark = false;
    // An edit tried while the undo was under way.
    bool editInsideUndo = false;
    std::size_t marks() const {
        return static_cast<std::size_t>(
            std::count_if(actions_.begin(), actions_.end(),
                          [](const Action& action) { return action.kind == Action::Mark; }));
    }

  private:
    struct Action {
        enum Kind { Insert, Mark } kind;
        std::size_t at; // the token of a mark
        std::string text;
    };

    void record(Action action) {
        actions_.resize(done_);
        actions_.push_back(std::move(action));
        done_ = actions_.size();
    }

    void step(bool undo) {
        if (undo ? done_ == 0 : done_ == actions_.size())
            return;
        inside_ = true;
        const Action& action = actions_[undo ? --done_ : done_++];
        if (action.kind == Action::Insert) {
            if (undo)
                text_.erase(action.at, action.text.size());
            else
                text_.insert(action.at, action.text);
        } else {
            steps_.notice(sci::ModContainer | (undo ? sci::PerformedUndo : sci::PerformedRedo),
                          static_cast<std::intptr_t>(action.at));
        }
        inside_ = false;
    }

    std::intptr_t handle(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
        switch (message) {
        case sci::GetLength:
            return static_cast<std::intptr_t>(text_.size());
        case sci::GetCharacterPointer:
            return reinterpret_cast<std::intptr_t>(text_.data());
        case sci::SetUndoCollection:
            collecting_ = wParam != 0;
            return 0;
        case sci::SetTargetRange:
            target_ = {wParam, static_cast<std::size_t>(lParam)};
            return 0;
        case sci::ReplaceTarget: {
            if (inside_)
                editInsideUndo = true;
            if (collecting_)
                ADD_FAILURE() << "the whole text replaced into Scintilla's undo";
            text_.erase(target_.first, target_.second - target_.first);
            if (refuseText) {
                refuseText = false;
                status_ = 2; // the old text gone, the new one not taken: the worst of it
                return 0;
            }
            text_.insert(target_.first, reinterpret_cast<const char*>(lParam), wParam);
            return static_cast<std::intptr_t>(wParam);
        }
        case sci::AddUndoAction:
            if (refuseMark) {
                refuseMark = false;
                status_ = 2;
                return 0;
            }
            record({Action::Mark, wParam, {}});
            return 0;
        case sci::GetStatus:
            return status_;
        case sci::SetStatus:
            status_ = static_cast<int>(wParam);
            return 0;
        case sci::CanRedo:
            return done_ < actions_.size() ? 1 : 0;
        case sci::Undo:
            step(true);
            return 0;
        case sci::Redo:
            step(false);
            return 0;
        default:
            return 0;
        }
    }

    textbox::WholeTextSteps& steps_;
    std::string text_;
    std::vector<Action> actions_;
    std::size_t done_ = 0;
    bool collecting_ = true;
    bool inside_ = false;
    int status_ = 0;
    std::pair<std::size_t, std::size_t> target_;
};

// A command between the user's typing: each undo takes back one step, the command's as one,
// byte for byte, and each redo brings it back; nothing is edited while Scintilla undoes.
TEST(WholeTextSteps, UndoAndRedoStepThroughTheTypingAroundThem) {
    textbox::WholeTextSteps steps;
    const std::string list = "http://x/1\r\n\0\r\nhttp://x/1\r\nlone\rcr\r\n"s;
    FakeScintilla box(steps, list);
    box.type("http://x/2\r\n");
    const std::string typed = box.text();
    const std::string cleaned = "http://x/1\r\n\0\r\nlone\rcr\r\nhttp://x/2\r\n"s;
    steps.replace(box.send(), cleaned);
    EXPECT_EQ(box.text(), cleaned);
    box.type("http://x/3\r\n");
    const std::string last = box.text();

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        box.undo();
        EXPECT_EQ(box.text(), cleaned);
        box.undo();
        EXPECT_EQ(box.text(), typed);
        box.undo();
        EXPECT_EQ(box.text(), list);
        box.redo();
        EXPECT_EQ(box.text(), typed);
        box.redo();
        EXPECT_EQ(box.text(), cleaned);
        box.redo();
        EXPECT_EQ(box.text(), last);
    }
    EXPECT_FALSE(box.editInsideUndo);
    EXPECT_EQ(steps.kept(), 1U);
}

// What can no longer be redone is let go of: an edit after the undo, or a new document.
TEST(WholeTextSteps, LetsGoOfWhatCanNoLongerBeRedone) {
    textbox::WholeTextSteps steps;
    FakeScintilla box(steps, "a\r\na\r\nb\r\n");
    steps.replace(box.send(), "a\r\nb\r\n");
    steps.replace(box.send(), "b\r\n");
    box.undo();
    EXPECT_EQ(box.text(), "a\r\nb\r\n");
    EXPECT_EQ(steps.kept(), 2U);
    EXPECT_EQ(steps.undone(), 1U);
    box.type("c");
    steps.settle(box.send());
    EXPECT_EQ(steps.kept(), 1U);
    EXPECT_EQ(steps.undone(), 0U);
    box.undo();
    box.undo();
    EXPECT_EQ(box.text(), "a\r\na\r\nb\r\n");
    steps.forget();
    EXPECT_EQ(steps.kept(), 0U);
}

// Scintilla out of room for the command's text or its mark: the box's text and its undo are as
// they were, and the error is raised. Out of room for an undo's text: the step is still done, in
// the text and in Scintilla's undo.
TEST(WholeTextSteps, OutOfRoomLeavesTheTextAndItsUndoAsTheyWere) {
    for (const bool mark : {false, true}) {
        SCOPED_TRACE(mark ? "no room for the mark" : "no room for the text");
        textbox::WholeTextSteps steps;
        FakeScintilla box(steps, "a\r\na\r\n");
        box.type("b\r\n");
        (mark ? box.refuseMark : box.refuseText) = true;
        EXPECT_THROW(steps.replace(box.send(), "a\r\nb\r\n"), batching::CapacityError);
        EXPECT_EQ(box.text(), "a\r\na\r\nb\r\n");
        EXPECT_EQ(box.marks(), 0U);
        EXPECT_EQ(steps.kept(), 0U);
        box.undo();
        EXPECT_EQ(box.text(), "a\r\na\r\n");
    }
    textbox::WholeTextSteps steps;
    FakeScintilla box(steps, "a\r\na\r\n");
    steps.replace(box.send(), "a\r\n");
    box.refuseText = true;
    EXPECT_THROW(box.undo(), batching::CapacityError);
    EXPECT_EQ(box.text(), "a\r\n");
    box.undo();
    EXPECT_EQ(box.text(), "a\r\na\r\n");
    box.redo();
    EXPECT_EQ(box.text(), "a\r\n");
}

} // namespace
