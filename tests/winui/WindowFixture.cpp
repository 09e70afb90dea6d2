// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowFixture.h"

#include <filesystem>

#include "batching/WideText.h"
#include "platform/Application.h"
#include "platform/ScreenReader.h"

WindowFixture::WindowFixture(std::optional<MemoBox::Kind> boxKind) : inside_(folder_.path()) {
    if (boxKind) {
        reportScreenReader(*boxKind == MemoBox::Kind::SystemEdit);
    }
    setMessagePresenter(
        [this](MessageKind kind, const std::wstring& title, const std::wstring& text) {
            boxes_.push_back({kind, title, text});
        });
    setQuestionPresenter([this](const std::wstring& title, const std::wstring& text) {
        questions_.push_back({MessageKind::Question, title, text});
        return answer_;
    });
    setFolderOpener([this](HWND, const std::wstring& folder, const std::wstring& file) {
        openedFolders_.emplace_back(folder, file);
        return fileManagerOpens_;
    });
    setAddressOpener([this](HWND, const std::wstring& address) {
        opened_.push_back(address);
        return browserOpens_;
    });
    TOpenDialog::setRunner([this](HWND, const std::wstring&) { return chosen_; });
    form_ = std::make_unique<TForm1>(::GetModuleHandleW(nullptr));
}

WindowFixture::~WindowFixture() {
    form_.reset();
    TOpenDialog::setRunner(nullptr);
    setAddressOpener(nullptr);
    setFolderOpener(nullptr);
    setQuestionPresenter(nullptr);
    setMessagePresenter(nullptr);
    setScreenReaderQuery(nullptr);
}

void WindowFixture::reportScreenReader(bool running) {
    setScreenReaderQuery([running] { return running; });
}

// The window a control's place is measured in.
HWND parentWindow(const TForm1& form, Parent parent) {
    switch (parent) {
    case Parent::TabSheet1:
        return form.TabSheet1;
    case Parent::TabSheet2:
        return form.TabSheet2;
    case Parent::Form:
        break;
    }
    return form.Handle;
}

HWND controlOf(const TForm1& form, const ControlLayout& c) {
    return ::GetDlgItem(parentWindow(form, c.parent), c.id);
}

LOGFONTW fontOf(HWND control) {
    LOGFONTW logFont{};
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
    if (font == nullptr || ::GetObjectW(font, sizeof logFont, &logFont) != sizeof logFont) {
        ADD_FAILURE() << "no font of its own";
    }
    return logFont;
}

std::string kindName(const testing::TestParamInfo<MemoBox::Kind>& info) {
    return info.param == MemoBox::Kind::SystemEdit ? "SystemEdit" : "Scintilla";
}

void PrintTo(MemoBox::Kind kind, std::ostream* os) {
    *os << (kind == MemoBox::Kind::SystemEdit ? "SystemEdit" : "Scintilla");
}

void WindowFixture::click(int controlId) {
    HWND control = ::GetDlgItem(form_->Handle, controlId);
    if (control == nullptr) {
        control = ::GetDlgItem(form_->TabSheet1, controlId);
    }
    ASSERT_NE(control, nullptr) << "no control " << controlId;
    if (controlId == kLabel2) {
        ::SendMessageW(::GetParent(control), WM_COMMAND, MAKEWPARAM(controlId, STN_CLICKED),
                       reinterpret_cast<LPARAM>(control));
    } else {
        ::SendMessageW(control, BM_CLICK, 0, 0);
    }
}

void WindowFixture::chooseFile(std::optional<std::wstring> file) {
    chosen_ = std::move(file);
}

void WindowFixture::setMemo1(const std::string& utf8) {
    form_->Memo1.setUtf8Text(utf8);
}

std::wstring WindowFixture::textOf(HWND window) const {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::string WindowFixture::counters() const {
    return batching::toUtf8(textOf(form_->Edit1)) + "/" + batching::toUtf8(textOf(form_->Edit2));
}

std::string WindowFixture::workingDirectory() const {
    return testing_support::utf8Of(std::filesystem::current_path());
}
