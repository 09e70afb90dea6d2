// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell.h"

#include <shellapi.h>

#include <stdexcept>

#include "batching/Replaceable.h"
#include "batching/WideText.h"

namespace {

batching::Replaceable<AddressOpener> opener;

bool openWithShell(HWND owner, const std::wstring& address) {
    const HINSTANCE result =
        ::ShellExecuteW(owner, nullptr, address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // Values up to 32 are the shell's error codes.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

} // namespace

AddressOpener setAddressOpener(AddressOpener opener) {
    return ::opener.replace(std::move(opener));
}

void ShellOpen(HWND owner, const std::wstring& address) {
    const AddressOpener& replacement = opener.replacement();
    const bool opened = replacement ? replacement(owner, address) : openWithShell(owner, address);
    // A click that silently does nothing leaves the user waiting for a page that never comes.
    if (!opened) {
        throw std::runtime_error("Cannot open the address " + batching::toUtf8(address) +
                                 ": no web browser could be started");
    }
}
