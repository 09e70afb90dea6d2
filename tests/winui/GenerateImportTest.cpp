// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's runs and imports, through the clicks and drops the window receives.
#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <Scintilla.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "WindowFixture.h"
#include "WindowsDrops.h"
#include "batching/FileIo.h"
#include "batching/ImportLinkList.h"
#include "batching/LinkListDecoder.h"
#include "batching/TextCapacity.h"
#include "batching/WideText.h"

namespace {

using batching::toUtf8;
using batching::toWide;
using testing_support::folderNames;
using testing_support::readBytes;
using testing_support::writeBytes;

using Names = std::vector<std::string>;

std::string links(std::size_t count, const std::string& prefix = "http://dl.example.com/") {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += prefix + std::to_string(i) + ".zip\r\n";
    }
    return text;
}

// The lines [first, last) of links(), as a list file holds them.
std::string listBytes(std::size_t first, std::size_t last,
                      const std::string& prefix = "http://dl.example.com/") {
    std::string bytes;
    for (std::size_t i = first; i < last; ++i) {
        bytes += prefix + std::to_string(i) + ".zip\r\n";
    }
    return bytes;
}

using Generating = EitherKindOfBox;

TEST_P(Generating, WritesTheListsInCodePage936AndNotifiesOnce) {
    setMemo1(links(2000) + "http://x/中文/€/😀\r\n");
    click(kButton3);
    ASSERT_EQ(boxes_.size(), 1U);
    EXPECT_EQ(boxes_[0].kind, MessageKind::Notice);
    EXPECT_EQ(boxes_[0].title, L"Pelloran");
    EXPECT_EQ(boxes_[0].text, L"生成完毕");
    EXPECT_EQ(readBytes("0.downlist"), listBytes(0, 999));
    EXPECT_EQ(readBytes("1.downlist"), listBytes(999, 1998));
    EXPECT_EQ(readBytes("2.downlist"),
              listBytes(1998, 2000) + "http://x/\xD6\xD0\xCE\xC4/\x80/%F0%9F%98%80\r\n");
    EXPECT_EQ(folderNames("."), (Names{"0.downlist", "1.downlist", "2.downlist"}));
    EXPECT_EQ(counters(), "2/1998");
    EXPECT_EQ(textOf(form_->Memo2.handle()), L"");
}

TEST_P(Generating, EnterOnTheFocusedButtonPressesIt) {
    form_->Show();
    setMemo1(links(3));
    ::SetFocus(form_->Button3);
    ASSERT_EQ(::GetFocus(), form_->Button3);
    ::SendMessageW(form_->Handle, WM_COMMAND, IDOK, 0);
    ASSERT_EQ(boxes_.size(), 1U);
    EXPECT_EQ(readBytes("0.downlist"), listBytes(0, 3));
}

TEST_P(Generating, EmptyBoxDoesNothing) {
    click(kButton3);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(folderNames("."), Names{});
    EXPECT_EQ(counters(), "0/0");
}

// A list file this window wrote, held open by another program that lets no one replace it: the
// error box names it, and the counters, the boxes, the files and panel 1 stay as they were.
TEST_P(Generating, FailedWriteShowsTheErrorAndMovesNothing) {
    setMemo1(links(5));
    click(kButton3);
    boxes_.clear();
    const std::wstring panel1 = form_->statusPanelText(1);
    const HANDLE held =
        ::CreateFileW(toWide(batching::fullPath("0.downlist")).c_str(), GENERIC_READ, 0, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    click(kButton3);
    ::CloseHandle(held);
    ASSERT_EQ(boxes_.size(), 1U);
    EXPECT_EQ(boxes_[0].kind, MessageKind::Error);
    EXPECT_NE(boxes_[0].text.find(L"\"" + toWide(batching::fullPath("0.downlist")) + L"\""),
              std::wstring::npos)
        << toUtf8(boxes_[0].text);
    EXPECT_EQ(counters(), "0/0");
    EXPECT_EQ(toUtf8(textOf(form_->Memo1.handle())), links(5));
    EXPECT_EQ(folderNames("."), Names{"0.downlist"});
    EXPECT_EQ(readBytes("0.downlist"), listBytes(0, 5));
    EXPECT_EQ(form_->statusPanelText(1), panel1);
}

// A folder where a list file would go is not a list this window wrote: the run passes over it.
TEST_P(Generating, PassesOverAFolderInTheWay) {
    std::filesystem::create_directory("0.downlist");
    setMemo1(links(5));
    click(kButton3);
    ASSERT_EQ(boxes_.size(), 1U);
    EXPECT_EQ(boxes_[0].text, L"生成完毕");
    EXPECT_EQ(readBytes("1.downlist"), listBytes(0, 5));
    EXPECT_EQ(counters(), "1/0");
}

// A list pasted over the one already written is a new list: written whole, numbered on.
TEST_P(Generating, ReplacedListIsWrittenWholeUnderTheNextNumber) {
    setMemo1(links(1500));
    click(kButton3);
    setMemo1(links(10, "http://other.example.com/"));
    click(kButton3);
    EXPECT_EQ(readBytes("2.downlist"), listBytes(0, 10, "http://other.example.com/"));
    EXPECT_EQ(readBytes("1.downlist"), listBytes(999, 1500));
    EXPECT_EQ(counters(), "2/0");
}

INSTANTIATE_FOR_EITHER_KIND_OF_BOX(Generating);

// The list to import lies in a folder of its own.
class ImportFolder : public WindowFixture {
  protected:
    explicit ImportFolder(std::optional<MemoBox::Kind> boxKind = std::nullopt)
        : WindowFixture(boxKind) {
        std::filesystem::create_directory(testing_support::pathOf(elsewhere_));
    }
    std::string file(const std::string& name) const { return elsewhere_ + "\\" + name; }

    const std::string elsewhere_ = folder_.file("下载 lists");
};

class Importing : public ImportFolder, public testing::WithParamInterface<MemoBox::Kind> {
  protected:
    Importing() : ImportFolder(GetParam()) {}
};

TEST_P(Importing, LoadsTheListShowsTheCountAndMovesTheFolder) {
    writeBytes(file("list.txt"), "\xEF\xBB\xBF" + std::string("a\nb\n中文\n"));
    chooseFile(toWide(file("list.txt")));
    click(kButton4);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(toUtf8(textOf(form_->Memo1.handle())), "a\r\nb\r\n中文\r\n");
    EXPECT_EQ(form_->statusPanelText(0), L"共3条");
    EXPECT_EQ(workingDirectory(), elsewhere_);
    click(kButton3);
    EXPECT_EQ(readBytes(file("0.downlist")), "a\r\nb\r\n\xD6\xD0\xCE\xC4\r\n");
}

// The load holds the message loop: the window must be painted before it, the pressed button's
// caption with it, and the cursor says the program is busy until the list is in.
TEST_P(Importing, WindowIsPaintedAndTheCursorBusyWhileTheListLoads) {
    form_->Show();
    writeBytes(file("list.txt"), "a\r\nb\r\n");
    // Closing, the dialog uncovers the window, which is left to repaint.
    TOpenDialog::setRunner([this](HWND, const std::wstring&) {
        ::RedrawWindow(form_->Handle, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        return std::optional<std::wstring>(toWide(file("list.txt")));
    });
    struct AtLoad {
        bool loaded = false;
        std::vector<std::string> unpainted;
        HCURSOR cursor = nullptr;
    } atLoad;
    const std::vector<std::pair<std::string, HWND>> painted = {{"window", form_->Handle},
                                                               {"page", form_->TabSheet1},
                                                               {"导入下载列表", form_->Button4},
                                                               {"tabs", form_->PageControl1}};
    TForm1::setListLoader(
        [&](const std::vector<std::string>& paths, const batching::TextPieceSink& sink) {
            atLoad.loaded = true;
            for (const auto& [name, window] : painted) {
                if (::GetUpdateRect(window, nullptr, FALSE)) {
                    atLoad.unpainted.push_back(name);
                }
            }
            atLoad.cursor = ::GetCursor();
            return batching::importLinkListsInPieces(paths, sink);
        });
    struct RealLoaderAfter {
        ~RealLoaderAfter() { TForm1::setListLoader(nullptr); }
    } realLoaderAfter;
    click(kButton4);
    ASSERT_TRUE(atLoad.loaded);
    EXPECT_EQ(atLoad.unpainted, std::vector<std::string>{});
    const HCURSOR wait = ::LoadCursorW(nullptr, IDC_WAIT);
    EXPECT_EQ(atLoad.cursor, wait);
    EXPECT_NE(::GetCursor(), wait);
    EXPECT_EQ(toUtf8(textOf(form_->Memo1.handle())), "a\r\nb\r\n");
}

class ImportingIntoScintilla : public ImportFolder {
  protected:
    ImportingIntoScintilla() : ImportFolder(MemoBox::Kind::Scintilla) {}
};

// Refused in its last piece, a list of several megabytes leaves the window as it was: the text,
// the caret and the undo history, the status panel, the counters and the folder.
TEST_F(ImportingIntoScintilla, ListRefusedInItsLastPieceChangesNothing) {
    writeBytes(file("first.txt"), links(1200));
    chooseFile(toWide(file("first.txt")));
    click(kButton4);
    click(kButton3);
    boxes_.clear();
    MemoBox& memo = form_->Memo1;
    memo.call(SCI_DOCUMENTEND);
    for (const wchar_t typed : std::wstring(L"typed")) {
        ::SendMessageW(memo.handle(), WM_CHAR, typed, 1);
    }
    const std::string before(memo.utf8View());
    const LRESULT caret = memo.call(SCI_GETCURRENTPOS);
    std::string bytes = links(120000);
    ASSERT_GT(bytes.size(), 3 * batching::kTextPieceSize);
    bytes += std::string(batching::kLineCapacity + 1, 'x') + "\r\n";
    const std::string other = folder_.file("other");
    std::filesystem::create_directory(testing_support::pathOf(other));
    writeBytes(other + "\\refused.txt", bytes);
    chooseFile(toWide(other + "\\refused.txt"));

    click(kButton4);

    ASSERT_EQ(boxes_.size(), 1U);
    EXPECT_EQ(boxes_[0].kind, MessageKind::Error);
    EXPECT_NE(boxes_[0].text.find(L"line 120001"), std::wstring::npos) << toUtf8(boxes_[0].text);
    EXPECT_EQ(memo.utf8View(), before);
    EXPECT_EQ(memo.call(SCI_GETCURRENTPOS), caret);
    EXPECT_EQ(form_->statusPanelText(0), L"共1200条");
    EXPECT_EQ(counters(), "1/999");
    EXPECT_EQ(workingDirectory(), elsewhere_);
    ASSERT_TRUE(memo.call(SCI_CANUNDO));
    memo.call(SCI_UNDO);
    EXPECT_EQ(memo.utf8View(), links(1200));
}

// A list of several pieces that needs decoding (GBK, bare LF breaks) shows as the core reads it;
// the load cannot be undone, and what is typed after it can, back to the list.
TEST_F(ImportingIntoScintilla, LoadedListIsTheCoreReadingAndUndoStopsAtIt) {
    setMemo1("typed by hand\r\n");
    std::string bytes;
    for (int k = 0; k < 200000; ++k) {
        bytes += "http://a/\xD6\xD0\xCE\xC4/" + std::to_string(k) + (k % 3 ? "\n" : "\r\n");
    }
    ASSERT_GT(bytes.size(), 3 * batching::kTextPieceSize);
    writeBytes(file("links.txt"), bytes);
    chooseFile(toWide(file("links.txt")));

    click(kButton4);

    const batching::DecodedLinkList expected = batching::readLinkList(bytes);
    ASSERT_EQ(expected.encoding, batching::TextEncoding::AnsiCodePage);
    MemoBox& memo = form_->Memo1;
    EXPECT_TRUE(memo.utf8View() == expected.text);
    EXPECT_EQ(form_->statusPanelText(0), L"共200000条");
    EXPECT_FALSE(memo.call(SCI_CANUNDO));
    memo.call(SCI_DOCUMENTEND);
    ::SendMessageW(memo.handle(), WM_CHAR, L'x', 1);
    EXPECT_TRUE(memo.utf8View() == expected.text + "x");
    memo.call(SCI_UNDO);
    EXPECT_TRUE(memo.utf8View() == expected.text);
    EXPECT_FALSE(memo.call(SCI_CANUNDO));
}

// One bad byte: the list loads as any other, then the notice (not the error box) names the place.
TEST_P(Importing, DamagedFileLoadsThenTheNoticeSaysWhere) {
    setMemo1(links(2500));
    click(kButton3);
    boxes_.clear();
    writeBytes(file("damaged.txt"), "http://a/中\r\nhttp://a/\xFF文\r\nhttp://a/3\r\n");
    chooseFile(toWide(file("damaged.txt")));
    click(kButton4);
    EXPECT_EQ(toUtf8(textOf(form_->Memo1.handle())),
              "http://a/中\r\nhttp://a/\xEF\xBF\xBD文\r\nhttp://a/3\r\n");
    EXPECT_EQ(form_->statusPanelText(0), L"共3条");
    EXPECT_EQ(counters(), "0/0");
    EXPECT_EQ(workingDirectory(), elsewhere_);
    ASSERT_EQ(boxes_.size(), 1U);
    EXPECT_EQ(boxes_[0].kind, MessageKind::Notice);
    EXPECT_EQ(boxes_[0].text,
              toWide("导入的文本中有 1 处无法读取，已替换为 \uFFFD，在 \"" +
                     batching::fullPath(file("damaged.txt")) + "\"，文本框第 2 行。"));
}

TEST_P(Importing, CancelChangesNothing) {
    setMemo1("typed\r\n");
    chooseFile(std::nullopt);
    click(kButton4);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(toUtf8(textOf(form_->Memo1.handle())), "typed\r\n");
    EXPECT_EQ(form_->statusPanelText(0), L"");
    EXPECT_EQ(workingDirectory(), folder_.path());
}

// An import starts at the new list's first line, numbered after the lists already in its
// folder: none in a folder of its own, after this window's own in the folder it wrote to.
TEST_P(Importing, NewListNumbersAfterTheListsInItsFolder) {
    setMemo1(links(2500));
    click(kButton3);
    writeBytes(file("list.txt"), links(5, "http://new.example.com/"));
    chooseFile(toWide(file("list.txt")));
    click(kButton4);
    EXPECT_EQ(counters(), "0/0");
    click(kButton3);
    EXPECT_EQ(readBytes(file("0.downlist")), listBytes(0, 5, "http://new.example.com/"));

    writeBytes(folder_.file("again.txt"), links(7, "http://again.example.com/"));
    chooseFile(toWide(folder_.file("again.txt")));
    click(kButton4);
    EXPECT_EQ(counters(), "3/0");
    click(kButton3);
    EXPECT_EQ(readBytes(folder_.file("3.downlist")), listBytes(0, 7, "http://again.example.com/"));
    EXPECT_EQ(readBytes(folder_.file("2.downlist")), listBytes(1998, 2500));
}

struct FailedImportCase {
    const char* name;
    std::string file;       // under the test's folder
    std::wstring textStart; // of the error box
};

void PrintTo(const FailedImportCase& c, std::ostream* os) {
    *os << c.name;
}

class FailedImports : public ImportFolder, public testing::WithParamInterface<FailedImportCase> {};

// The box, the counters, the panel and the folder stay as they were, and the error says why.
TEST_P(FailedImports, ShowTheErrorAndMoveNothing) {
    writeBytes(file("ok.txt"), "first\r\n");
    chooseFile(toWide(file("ok.txt")));
    click(kButton4);
    click(kButton3);
    boxes_.clear();
    const std::string before = counters();
    std::filesystem::create_directory(testing_support::pathOf(folder_.file("a folder")));
    chooseFile(toWide(folder_.file(GetParam().file)));
    click(kButton4);
    ASSERT_EQ(boxes_.size(), 1U);
    EXPECT_EQ(boxes_[0].kind, MessageKind::Error);
    EXPECT_EQ(boxes_[0].text.rfind(GetParam().textStart, 0), 0U) << toUtf8(boxes_[0].text);
    EXPECT_EQ(boxes_[0].text.back(), L'.');
    EXPECT_EQ(toUtf8(textOf(form_->Memo1.handle())), "first\r\n");
    EXPECT_EQ(form_->statusPanelText(0), L"共1条");
    EXPECT_EQ(counters(), before);
    EXPECT_EQ(workingDirectory(), elsewhere_);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FailedImports,
    testing::Values(FailedImportCase{"Missing", "missing.txt", L"Cannot open file \""},
                    FailedImportCase{"Folder", "a folder", L"Cannot open file \""},
                    FailedImportCase{"Device", "..\\..\\..\\..\\..\\..\\NUL",
                                     L"Cannot open file \""}));

// A NUL is a character of its line, in the box and in the list file, as on Linux.
TEST_F(ImportingIntoScintilla, NulIsKeptInTheBoxAndTheListFile) {
    const std::string list("a\r\nb\0c\r\nd\r\n", 11);
    writeBytes(file("zero byte.txt"), list);
    chooseFile(toWide(file("zero byte.txt")));
    click(kButton4);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(form_->Memo1.utf8View(), list);
    EXPECT_EQ(form_->statusPanelText(0), L"共3条");
    click(kButton3);
    EXPECT_EQ(readBytes(file("0.downlist")), list);
}

using testing_support::dropOf;

TEST_P(Importing, DroppedFileIsImported) {
    EXPECT_TRUE(::GetWindowLongW(form_->Handle, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
    writeBytes(file("dropped.txt"), "d1\r\nd2\r\n");
    ::SendMessageW(form_->Handle, WM_DROPFILES,
                   reinterpret_cast<WPARAM>(dropOf(toWide(file("dropped.txt")))), 0);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(toUtf8(textOf(form_->Memo1.handle())), "d1\r\nd2\r\n");
    EXPECT_EQ(form_->statusPanelText(0), L"共2条");
    EXPECT_EQ(workingDirectory(), elsewhere_);
}

// Several files dropped are one list, in the order of the drop: each read as it is written, 共N条
// the whole, the folder the first file's, one question before.
TEST_P(Importing, SeveralDroppedFilesAreOneList) {
    writeBytes(file("a.txt"), "\xEF\xBB\xBF" + std::string("a1\na2"));
    const std::string second = folder_.file("b.txt");
    writeBytes(second, "b1\r\n\xD6\xD0\xCE\xC4\r\n");
    writeBytes(file("0.downlist"), "an earlier list\r\n");
    ::SendMessageW(form_->Handle, WM_DROPFILES,
                   reinterpret_cast<WPARAM>(dropOf({toWide(file("a.txt")), toWide(second)})), 0);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_EQ(toUtf8(textOf(form_->Memo1.handle())), "a1\r\na2\r\nb1\r\n中文\r\n");
    EXPECT_EQ(form_->statusPanelText(0), L"共4条");
    EXPECT_EQ(workingDirectory(), elsewhere_);
    EXPECT_EQ(counters(), "1/0");
    EXPECT_EQ(form_->outputPanelText(), toWide("保存到 " + elsewhere_));
}

// One file of the drop that cannot be read: nothing changes, and the error names it.
TEST_P(Importing, DropWithAnUnreadableFileChangesNothing) {
    setMemo1("typed\r\n");
    writeBytes(file("a.txt"), "a1\r\n");
    const std::wstring panel1 = form_->statusPanelText(1);
    ::SendMessageW(
        form_->Handle, WM_DROPFILES,
        reinterpret_cast<WPARAM>(dropOf({toWide(file("a.txt")), toWide(file("gone.txt"))})), 0);
    ASSERT_EQ(boxes_.size(), 1U);
    EXPECT_EQ(boxes_[0].kind, MessageKind::Error);
    EXPECT_NE(boxes_[0].text.find(toWide(file("gone.txt"))), std::wstring::npos)
        << toUtf8(boxes_[0].text);
    EXPECT_EQ(toUtf8(textOf(form_->Memo1.handle())), "typed\r\n");
    EXPECT_EQ(form_->statusPanelText(0), L"");
    EXPECT_EQ(form_->statusPanelText(1), panel1);
    EXPECT_EQ(counters(), "0/0");
    EXPECT_EQ(workingDirectory(), folder_.path());
}

TEST_P(Importing, DroppedMissingFileIsAnErrorBox) {
    ::SendMessageW(form_->Handle, WM_DROPFILES,
                   reinterpret_cast<WPARAM>(dropOf(toWide(file("gone.txt")))), 0);
    ASSERT_EQ(boxes_.size(), 1U);
    EXPECT_EQ(boxes_[0].kind, MessageKind::Error);
    EXPECT_EQ(workingDirectory(), folder_.path());
}

INSTANTIATE_FOR_EITHER_KIND_OF_BOX(Importing);

} // namespace
