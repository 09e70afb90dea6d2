// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Links in Memo1 that no file holds, and the ways only Windows closes a window: another program's
// WM_CLOSE and the end of the session ask first, and 否 leaves everything as it was. The import,
// the drop, 退出 and the close box are the window-behaviour suite's (tests/window).
#include <windows.h>

#include <ostream>
#include <string>
#include <tuple>

#include "UnwrittenLinkStates.h"
#include "WindowFixture.h"
#include "batching/WideText.h"

namespace {

using batching::toUtf8;
using batching::toWide;
using testing_support::writeBytes;

std::string links(std::size_t count, const std::string& prefix = "http://dl.example.com/") {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += prefix + std::to_string(i) + ".zip\r\n";
    }
    return text;
}

// How the window is told to close from outside it.
enum class Closing { FromAnotherProgram, EndOfTheSession };

std::string closingName(Closing closing) {
    return closing == Closing::FromAnotherProgram ? "CloseFromAnotherProgram" : "EndOfTheSession";
}

void PrintTo(Closing closing, std::ostream* os) {
    *os << closingName(closing);
}

LRESULT close(TForm1& form, Closing closing) {
    return closing == Closing::FromAnotherProgram
               ? ::SendMessageW(form.Handle, WM_CLOSE, 0, 0)
               : ::SendMessageW(form.Handle, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
}

// What the closing went on to do: the session may end, or the window is gone.
void expectClosed(TForm1& form, Closing closing, LRESULT result) {
    if (closing == Closing::EndOfTheSession) {
        EXPECT_EQ(result, TRUE);
    } else {
        EXPECT_FALSE(::IsWindow(form.Handle));
    }
}

const auto kClosings = testing::Values(Closing::FromAnotherProgram, Closing::EndOfTheSession);

class Leaving : public WindowFixture,
                public testing::WithParamInterface<std::tuple<MemoBox::Kind, Closing>> {
  protected:
    Leaving() : WindowFixture(std::get<0>(GetParam())) {}
    Closing closing() const { return std::get<1>(GetParam()); }
    bool undoable() const { return form_->Memo1.menuItems().front().enabled; }
};

// Pasted or typed links after written ones: the question names how many, and 否 keeps the text,
// its undo, the counters, the panels, the folder and the window; 是 goes on.
TEST_P(Leaving, AsksFirstOverLinksNoFileHolds) {
    form_->Show();
    setMemo1(links(1500));
    click(kButton3);
    boxes_.clear();
    // 600 pasted after the written ones, and one more typed.
    setMemo1(links(1500) + links(600, "http://pasted.example.com/"));
    const std::size_t end = form_->Memo1.utf8View().size();
    form_->Memo1.select(end, end);
    ::SetFocus(form_->Memo1.handle());
    testing_support::sendCharacters(L"x");
    const std::string before(form_->Memo1.utf8View());
    const std::wstring panel0 = form_->statusPanelText(0);
    const std::wstring panel1 = form_->statusPanelText(1);
    const std::string counted = counters();
    ASSERT_TRUE(undoable());

    answer_ = false;
    const LRESULT refused = close(*form_, closing());
    ASSERT_EQ(questions_.size(), 1U);
    EXPECT_EQ(questions_[0].title, L"Pelloran");
    EXPECT_EQ(questions_[0].text, L"文本框中有 601 条链接尚未生成下载列表，仍要退出吗？");
    EXPECT_TRUE(boxes_.empty());
    EXPECT_TRUE(::IsWindow(form_->Handle));
    if (closing() == Closing::EndOfTheSession) {
        EXPECT_EQ(refused, FALSE);
    }
    EXPECT_EQ(form_->Memo1.utf8View(), before);
    EXPECT_TRUE(undoable());
    EXPECT_EQ(form_->statusPanelText(0), panel0);
    EXPECT_EQ(form_->statusPanelText(1), panel1);
    EXPECT_EQ(counters(), counted);
    EXPECT_EQ(workingDirectory(), folder_.path());

    answer_ = true;
    expectClosed(*form_, closing(), close(*form_, closing()));
    EXPECT_EQ(questions_.size(), 2U);
    EXPECT_TRUE(boxes_.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Leaving,
    testing::Combine(testing::Values(MemoBox::Kind::Scintilla, MemoBox::Kind::SystemEdit),
                     kClosings),
    [](const testing::TestParamInfo<std::tuple<MemoBox::Kind, Closing>>& info) {
        return closingName(std::get<1>(info.param)) +
               (std::get<0>(info.param) == MemoBox::Kind::SystemEdit ? "SystemEdit" : "Scintilla");
    });

// A box that holds nothing no file holds is never asked about.
using testing_support::NothingUnwrittenState;

class NothingUnwritten
    : public WindowFixture,
      public testing::WithParamInterface<std::tuple<NothingUnwrittenState, Closing>> {};

TEST_P(NothingUnwritten, GoesOnWithoutAsking) {
    const auto [state, closing] = GetParam();
    testing_support::reach(
        state,
        [this](std::size_t lines) {
            writeBytes(folder_.file("first.txt"), links(lines));
            chooseFile(toWide(folder_.file("first.txt")));
            click(kButton4);
        },
        [this](std::size_t lines) { setMemo1(links(lines)); }, [this] { click(kButton3); });
    ASSERT_TRUE(questions_.empty());
    boxes_.clear();
    answer_ = false;
    const LRESULT result = close(*form_, closing);
    EXPECT_TRUE(questions_.empty()) << toUtf8(questions_.front().text);
    EXPECT_TRUE(boxes_.empty());
    expectClosed(*form_, closing, result);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NothingUnwritten,
    testing::Combine(testing::ValuesIn(testing_support::kNothingUnwrittenStates), kClosings),
    [](const testing::TestParamInfo<std::tuple<NothingUnwrittenState, Closing>>& info) {
        return stateName(std::get<0>(info.param)) + "Then" + closingName(std::get<1>(info.param));
    });

} // namespace
