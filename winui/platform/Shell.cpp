// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell.h"

#include <shellapi.h>

#include <stdexcept>

#include "batching/WideText.h"
#include "form/FormText.h"
#include "form/Replaceable.h"

namespace {

// Opens addresses through a replaceable function, with openWithShell as the one used when no other
// is in place. ShellOpen turns a false result into an exception, so its callers have no return
// value to check.
form::Replaceable<AddressOpener> opener;

bool openWithShell(HWND owner, const std::wstring& address) {
    const HINSTANCE result =
        ::ShellExecuteW(owner, nullptr, address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    // Values up to 32 are the shell's error codes.
    return reinterpret_cast<INT_PTR>(result) > 32;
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
