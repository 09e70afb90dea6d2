// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "OpenDialog.h"

#include <commdlg.h>

#include <vector>

#include "batching/Replaceable.h"

namespace {

batching::Replaceable<TOpenDialog::Runner> runner;

std::optional<std::wstring> runFileDialog(HWND owner, const std::wstring& fileName) {
    // Room for the longest path the wide-character API takes.
    std::vector<wchar_t> buffer(32768, L'\0');
    fileName.copy(buffer.data(), buffer.size() - 1);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFile = buffer.data();
    dialog.nMaxFile = static_cast<DWORD>(buffer.size());
    // Without OFN_NOCHANGEDIR the dialog moves the working directory to whatever folder it was
    // browsing, even when the import then fails.
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    if (!::GetOpenFileNameW(&dialog)) {
        return std::nullopt;
    }
    return std::wstring(buffer.data());
}

} // namespace

TOpenDialog::Runner TOpenDialog::setRunner(Runner runner) {
    return ::runner.replace(std::move(runner));
}

bool TOpenDialog::Execute() {
    const Runner& replacement = runner.replacement();
    std::optional<std::wstring> chosen =
        replacement ? replacement(owner_, FileName) : runFileDialog(owner_, FileName);
    if (!chosen) {
        return false;
    }
    FileName = *chosen;
    return true;
}
