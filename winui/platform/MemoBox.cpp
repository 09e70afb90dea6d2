// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The box the window holds, whichever kind it is, and the new text both kinds take.
#include "MemoBox.h"

#include <Scintilla.h>

#include <utility>

#include "EditBox.h"
#include "MemoBoxKinds.h"
#include "batching/TextCapacity.h"

namespace {

// Puts either kind of text box behind one movable value: the window's class picks the
// implementation, and most calls go straight on to it. The list commands and the accessible text
// belong to MemoBox itself, so they can outlast a change of kind. A new text is built in a hidden
// control and then handed over whole by useNewText. The forwarding calls do not check for a box,
// so a default-made MemoBox must be given one first.
std::unique_ptr<MemoBox::Impl> boxOfClass(HWND box) {
    wchar_t windowClass[16] = {};
    ::GetClassNameW(box, windowClass, 16);
    // Compared without case, as Windows reports the class as "Edit". Any other name is taken for
    // Scintilla.
    if (::lstrcmpiW(windowClass, editbox::kClassName) == 0) {
        return std::make_unique<SystemEditMemoBox>(box);
    }
    return std::make_unique<ScintillaMemoBox>(box);
}

} // namespace

void MemoBox::registerClass(HINSTANCE instance) {
    // The static makes the first call the only one that registers, whatever instance later calls
    // pass.
    static const bool registered = Scintilla_RegisterClasses(instance) != 0;
    static_cast<void>(registered);
}

// These are defaulted here because the header only declares Impl, and unique_ptr needs the whole
// class to destroy it.
MemoBox::MemoBox() = default;
MemoBox::MemoBox(HWND box) : impl_(boxOfClass(box)) {}
MemoBox::MemoBox(MemoBox&&) noexcept = default;
// This replaces the list commands and accessible text too, so remakeInKindToMake sets them aside
// first and puts them back afterwards.
MemoBox& MemoBox::operator=(MemoBox&&) noexcept = default;
MemoBox::~MemoBox() = default;

HWND MemoBox::handle() const {
    return impl_ ? impl_->handle() : nullptr;
}

MemoBox::Kind MemoBox::kind() const {
    return impl_->kind();
}

bool MemoBox::readOnly() const {
    return impl_->readOnly();
}

void MemoBox::setReadOnly(bool readOnly) {
    impl_->setReadOnly(readOnly);
}

void MemoBox::selection(std::size_t& anchor, std::size_t& caret) const {
    impl_->selection(anchor, caret);
}

void MemoBox::select(std::size_t anchor, std::size_t caret) {
    impl_->select(anchor, caret);
}

std::string_view MemoBox::utf8View() const {
    return impl_->utf8View();
}

void MemoBox::setUtf8Text(std::string_view utf8) {
    impl_->setUtf8Text(utf8);
}

void MemoBox::useNewText(NewText& text) {
    // The document's reference passes to the box. The maker goes along because the system's edit
    // takes its text from that control, so text must live until the call returns.
    void* document = text.takeDocument();
    impl_->useDocument(document, text.maker().handle());
}

void MemoBox::paste() {
    impl_->paste();
}

void MemoBox::copy() const {
    impl_->copy();
}

void MemoBox::cut() {
    impl_->cut();
}

namespace {
constexpr wchar_t kListCommandsProperty[] = L"Pelloran.MemoBox.ListCommands";
} // namespace

// The property holds a bare pointer to what listCommands_ owns; it is null where no handler was
// published.
const MemoBox::ListCommands* listCommandsOf(HWND box) {
    return static_cast<const MemoBox::ListCommands*>(::GetPropW(box, kListCommandsProperty));
}

void forgetListCommands(HWND box) {
    ::RemovePropW(box, kListCommandsProperty);
}

std::vector<MemoBox::MenuItem> MemoBox::menuItems() const {
    return textbox::menuItems(impl_->editState(),
                              listCommands_ != nullptr && kind() == Kind::Scintilla);
}

void MemoBox::runMenuCommand(MenuCommand command) {
    impl_->runMenuCommand(command);
}

void MemoBox::setListCommands(ListCommands handler) {
    // The old handler is freed here while the property may still hold its address, so the new one
    // is published at once.
    listCommands_ = std::make_unique<ListCommands>(std::move(handler));
    publishListCommands();
}

void MemoBox::setAccessibleText(std::wstring name, std::wstring description) {
    accessible_.name = std::move(name);
    accessible_.description = std::move(description);
    accessible::describe(handle(), accessible_);
}

// Needed after a new handler and after a remake, since the property belongs to one window and does
// not follow to the next.
void MemoBox::publishListCommands() const {
    // The system's edit shows its own menu.
    if (impl_ != nullptr && listCommands_ != nullptr && kind() == Kind::Scintilla) {
        ::SetPropW(handle(), kListCommandsProperty, static_cast<HANDLE>(listCommands_.get()));
    }
}

void MemoBox::replaceAsOneStep(std::string_view utf8) {
    impl_->replaceAsOneStep(utf8);
}

LRESULT MemoBox::call(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessageW(handle(), message, wParam, lParam);
}

// Made with the new text's first piece: a file refused before any text is read costs no room.
std::intptr_t MemoBox::HiddenBox::send(unsigned message, std::uintptr_t wParam,
                                       std::intptr_t lParam) {
    if (window_ == nullptr) {
        // HWND_MESSAGE makes a window that is never on screen. registerClass must have run before
        // this, or the class is unknown.
        window_ = ::CreateWindowExW(0, kClassName, L"", WS_POPUP, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr);
        if (window_ == nullptr) {
            throw batching::CapacityError();
        }
    }
    return ::SendMessageW(window_, message, wParam, lParam);
}

MemoBox::HiddenBox::~HiddenBox() {
    if (window_ != nullptr) {
        ::DestroyWindow(window_);
    }
}
