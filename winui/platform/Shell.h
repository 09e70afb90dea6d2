// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include <functional>
#include <string>

// Opens an address in the user's browser; returns whether a browser took it. Tests put their own
// in place so no browser starts.
using AddressOpener = std::function<bool(HWND owner, const std::wstring& address)>;

// Returns the opener it replaced; an empty one restores the shell.
AddressOpener setAddressOpener(AddressOpener opener);

// Hands the address to the shell (ShellExecuteW, the default verb, shown normally). Throws a
// std::runtime_error naming the address when nothing could open it.
void ShellOpen(HWND owner, const std::wstring& address);
