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

// Opens a folder in the system's file manager, with `file` selected where it is not empty;
// returns whether the file manager started. Tests put their own in place.
using FolderOpener =
    std::function<bool(HWND owner, const std::wstring& folder, const std::wstring& file)>;
FolderOpener setFolderOpener(FolderOpener opener);

// Shows the folder in the file manager: Explorer with the file selected where it is still
// there, else the folder opened. Throws a std::runtime_error naming the folder when nothing
// could show it.
void ShellOpenFolder(HWND owner, const std::wstring& folder, const std::wstring& file);

// Hands the address to the shell (ShellExecuteW, the default verb, shown normally). Throws a
// std::runtime_error naming the address when nothing could open it.
void ShellOpen(HWND owner, const std::wstring& address);
