// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell.h"

#include <shellapi.h>

#include <stdexcept>

#include "batching/WideText.h"
#include "form/FormText.h"
#include "form/Replaceable.h"

namespace {

form::Replaceable<AddressOpener> opener;
form::Replaceable<FolderOpener> folderOpener;

// Values up to 32 are the shell's error codes.
bool started(HINSTANCE result) {
    return reinterpret_cast<INT_PTR>(result) > 32;
}

bool openFolderWithShell(HWND owner, const std::wstring& folder, const std::wstring& file) {
    if (!file.empty() && ::GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES) {
        const std::wstring select = L"/select,\"" + file + L"\"";
        if (started(::ShellExecuteW(owner, L"open", L"explorer.exe", select.c_str(), nullptr,
                                    SW_SHOWNORMAL))) {
            return true;
        }
    }
    return started(
        ::ShellExecuteW(owner, L"open", folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
}

bool openWithShell(HWND owner, const std::wstring& address) {
    const HINSTANCE result =
        ::ShellExecuteW(owner, nullptr, address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return started(result);
}

} // namespace

AddressOpener setAddressOpener(AddressOpener opener) {
    // The parameter hides the stored opener of the same name, so the leading :: is needed to reach
    // it.
    return ::opener.replace(std::move(opener));
}

void ShellOpen(HWND owner, const std::wstring& address) {
    if (!opener.call(openWithShell, owner, address)) {
        throw std::runtime_error(form::noBrowserMessage(batching::toUtf8(address)));
    }
}

FolderOpener setFolderOpener(FolderOpener opener) {
    return ::folderOpener.replace(std::move(opener));
}

void ShellOpenFolder(HWND owner, const std::wstring& folder, const std::wstring& file) {
    if (!folderOpener.call(openFolderWithShell, owner, folder, file)) {
        throw std::runtime_error(form::noFileManagerMessage(batching::toUtf8(folder)));
    }
}
