// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Links in Memo1 that no file holds: an import or the window's closing asks first, and 否 leaves
// everything as it was.
#include <windows.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "WindowFixture.h"
#include "WindowsDrops.h"
#include "batching/WideText.h"

namespace {

using batching::toUtf8;
using batching::toWide;
using testing_support::dropOf;
using testing_support::writeBytes;

std::string links(std::size_t count, const std::string& prefix = "http://dl.example.com/") {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += prefix + std::to_string(i) + ".zip\r\n";
    }
    return text;
}

// What the user does that would replace the box or close the window.
struct LeavingCase {
    const char* name;
    bool imports; // else it closes
    std::function<LRESULT(WindowFixture& test, TForm1& form, const std::wstring& list)> act;
};

void PrintTo(const LeavingCase& c, std::ostream* os) {
    *os << c.name;
}

const LeavingCase kLeaving[] = {
    {"ImportButton", true,
     [](WindowFixture&, TForm1& form, const std::wstring&) {
         return ::SendMessageW(form.Button4, BM_CLICK, 0, 0);
     }},
    {"Drop", true,
     [](WindowFixture&, TForm1& form, const std::wstring& list) {
         return ::SendMessageW(form.Handle, WM_DROPFILES, reinterpret_cast<WPARAM>(dropOf(list)),
                               0);
     }},
    {"ExitButton", false,
     [](WindowFixture&, TForm1& form, const std::wstring&) {
         return ::SendMessageW(form.Button1, BM_CLICK, 0, 0);
     }},
    // The close box and Alt+F4 are the system menu's close.
    {"CloseBoxOrAltF4", false,
     [](WindowFixture&, TForm1& form, const std::wstring&) {
         return ::SendMessageW(form.Handle, WM_SYSCOMMAND, SC_CLOSE, 0);
     }},
    {"CloseFromAnotherProgram", false,
     [](WindowFixture&, TForm1& form, const std::wstring&) {
         return ::SendMessageW(form.Handle, WM_CLOSE, 0, 0);
     }},
    {"EndOfTheSession", false,
     [](WindowFixture&, TForm1& form, const std::wstring&) {
         return ::SendMessageW(form.Handle, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
     }},
};

class Leaving : public WindowFixture,
                public testing::WithParamInterface<std::tuple<MemoBox::Kind, LeavingCase>> {
  protected:
    Leaving() : WindowFixture(std::get<0>(GetParam())) {
        std::filesystem::create_directory(testing_support::pathOf(elsewhere_));
        writeBytes(list_, links(3, "http://new.example.com/"));
        chooseFile(toWide(list_));
    }
    const LeavingCase& leaving() const { return std::get<1>(GetParam()); }
    LRESULT act() { return leaving().act(*this, *form_, toWide(list_)); }
    std::wstring question(std::size_t lines) const {
        return L"文本框中有 " + std::to_wstring(lines) + L" 条链接尚未生成下载列表，" +
               (leaving().imports ? L"仍要导入吗？" : L"仍要退出吗？");
    }
    bool undoable() const { return form_->Memo1.menuItems().front().enabled; }
    // What the import or the closing went on to do.
    void expectDone(LRESULT result) {
        if (leaving().imports) {
            EXPECT_EQ(form_->Memo1.utf8View(), links(3, "http://new.example.com/"));
            EXPECT_EQ(workingDirectory(), elsewhere_);
        } else if (std::string(leaving().name) == "EndOfTheSession") {
            EXPECT_EQ(result, TRUE);
        } else {
            EXPECT_FALSE(::IsWindow(form_->Handle));
        }
    }

    const std::string elsewhere_ = folder_.file("other");
    const std::string list_ = elsewhere_ + "\\list.txt";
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
    const LRESULT refused = act();
    ASSERT_EQ(questions_.size(), 1U);
    EXPECT_EQ(questions_[0].title, L"Pelloran");
    EXPECT_EQ(questions_[0].text, question(601));
    EXPECT_TRUE(boxes_.empty());
    EXPECT_TRUE(::IsWindow(form_->Handle));
    if (std::string(leaving().name) == "EndOfTheSession") {
        EXPECT_EQ(refused, FALSE);
    }
    EXPECT_EQ(form_->Memo1.utf8View(), before);
    EXPECT_TRUE(undoable());
    EXPECT_EQ(form_->statusPanelText(0), panel0);
    EXPECT_EQ(form_->statusPanelText(1), panel1);
    EXPECT_EQ(counters(), counted);
    EXPECT_EQ(workingDirectory(), folder_.path());

    answer_ = true;
    expectDone(act());
    EXPECT_EQ(questions_.size(), 2U);
    EXPECT_TRUE(boxes_.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Leaving,
    testing::Combine(testing::Values(MemoBox::Kind::Scintilla, MemoBox::Kind::SystemEdit),
                     testing::ValuesIn(kLeaving)),
    [](const testing::TestParamInfo<std::tuple<MemoBox::Kind, LeavingCase>>& info) {
        return std::string(std::get<1>(info.param).name) +
               (std::get<0>(info.param) == MemoBox::Kind::SystemEdit ? "SystemEdit" : "Scintilla");
    });

// A box that holds nothing no file holds: the user who imports one list after another to look
// at them, or quits after a run, is never asked.
enum class BoxState { Empty, TheListItImported, EveryLineWritten, ImportedWrittenAndMoreWritten };

struct NothingUnwrittenCase {
    const char* name;
    BoxState state;
};

void PrintTo(const NothingUnwrittenCase& c, std::ostream* os) {
    *os << c.name;
}

class NothingUnwritten
    : public WindowFixture,
      public testing::WithParamInterface<std::tuple<NothingUnwrittenCase, LeavingCase>> {
  protected:
    NothingUnwritten() {
        std::filesystem::create_directory(testing_support::pathOf(elsewhere_));
        writeBytes(list_, links(3, "http://new.example.com/"));
    }
    void importFirst(std::size_t lines) {
        writeBytes(folder_.file("first.txt"), links(lines));
        chooseFile(toWide(folder_.file("first.txt")));
        click(kButton4);
    }

    const std::string elsewhere_ = folder_.file("other");
    const std::string list_ = elsewhere_ + "\\list.txt";
};

TEST_P(NothingUnwritten, GoesOnWithoutAsking) {
    const auto& [state, leaving] = GetParam();
    switch (state.state) {
    case BoxState::Empty:
        break;
    case BoxState::TheListItImported:
        importFirst(2500);
        break;
    case BoxState::EveryLineWritten:
        setMemo1(links(2500));
        click(kButton3);
        break;
    case BoxState::ImportedWrittenAndMoreWritten:
        importFirst(1200);
        click(kButton3);
        setMemo1(links(1300));
        click(kButton3);
        break;
    }
    ASSERT_TRUE(questions_.empty());
    boxes_.clear();
    chooseFile(toWide(list_));
    answer_ = false;
    const LRESULT result = leaving.act(*this, *form_, toWide(list_));
    EXPECT_TRUE(questions_.empty()) << toUtf8(questions_.front().text);
    EXPECT_TRUE(boxes_.empty());
    if (leaving.imports) {
        EXPECT_EQ(form_->Memo1.utf8View(), links(3, "http://new.example.com/"));
    } else if (std::string(leaving.name) == "EndOfTheSession") {
        EXPECT_EQ(result, TRUE);
    } else {
        EXPECT_FALSE(::IsWindow(form_->Handle));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, NothingUnwritten,
    testing::Combine(
        testing::Values(NothingUnwrittenCase{"EmptyBox", BoxState::Empty},
                        NothingUnwrittenCase{"TheListItImported", BoxState::TheListItImported},
                        NothingUnwrittenCase{"EveryLineWritten", BoxState::EveryLineWritten},
                        NothingUnwrittenCase{"AnImportedListWrittenThenMoreWritten",
                                             BoxState::ImportedWrittenAndMoreWritten}),
        testing::ValuesIn(kLeaving)),
    [](const testing::TestParamInfo<std::tuple<NothingUnwrittenCase, LeavingCase>>& info) {
        return std::string(std::get<0>(info.param).name) + "Then" + std::get<1>(info.param).name;
    });

} // namespace
