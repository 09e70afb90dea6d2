// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>
#include <string>

// Hands an address to the desktop to open; false when nothing could open it.
using AddressOpener = std::function<bool(const QString& address)>;

// Returns the opener it replaced; an empty one restores the desktop's.
AddressOpener setAddressOpener(AddressOpener opener);

// Opens the address in the user's browser; raises an error naming it when none can be started.
void ShellOpen(const QString& address);

// Opens the folder, given by the system's bytes, in the desktop's file manager, through the same
// opener as a file address; raises an error naming it when nothing could open it.
void ShellOpenFolder(const std::string& folder);
