// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "OpenDialog.h"

#include "form/Replaceable.h"

namespace {

form::Replaceable<TOpenDialog::Runner> runner;

std::optional<std::wstring> runFileDialog(const TOpenDialog& dialog) {
    std::vector<wchar_t> buffer;
    OPENFILENAMEW settings = dialog.settings(buffer);
    if (!::GetOpenFileNameW(&settings)) {
        return std::nullopt;
    }
    return std::wstring(buffer.data());
}

} // namespace

TOpenDialog::Runner TOpenDialog::setRunner(Runner runner) {
    return ::runner.replace(std::move(runner));
}

OPENFILENAMEW TOpenDialog::settings(std::vector<wchar_t>& buffer) const {
    // Room for the longest path the wide-character API takes.
    buffer.assign(32768, L'\0');
    FileName.copy(buffer.data(), buffer.size() - 1);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner_;
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<DWORD>(buffer.size());
    // Without OFN_NOCHANGEDIR the dialog moves the working directory to whatever folder it was
    // browsing, even when the import then fails. No OFN_FILEMUSTEXIST: a name that is not there
    // goes to the import, whose error box names it.
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    return dialog;
}

bool TOpenDialog::Execute() {
    std::optional<std::wstring> chosen = runner.call(
        [this](HWND, const std::wstring&) { return runFileDialog(*this); }, owner_, FileName);
    if (!chosen) {
        return false;
    }
    FileName = *chosen;
    return true;
}
