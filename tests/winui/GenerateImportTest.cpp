// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What only this window's runs and imports show: a write refused the Windows way, by a file held
// open, and the window painted under the busy cursor while the list loads. The rest of both is
// the window-behaviour suite's (tests/window).
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "WindowFixture.h"
#include "batching/FileIo.h"
#include "batching/ImportLinkList.h"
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

INSTANTIATE_FOR_EITHER_KIND_OF_BOX(Generating);

// The list to import lies in a folder of its own.
class Importing : public WindowFixture, public testing::WithParamInterface<MemoBox::Kind> {
  protected:
    Importing() : WindowFixture(GetParam()) {
        std::filesystem::create_directory(testing_support::pathOf(elsewhere_));
    }
    std::string file(const std::string& name) const { return elsewhere_ + "\\" + name; }

    const std::string elsewhere_ = folder_.file("下载 lists");
};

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

INSTANTIATE_FOR_EITHER_KIND_OF_BOX(Importing);

} // namespace
