// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

// Hands an address to the desktop to open; what becomes of it is not examined.
using AddressOpener = std::function<void(const QString& address)>;

// Returns the opener it replaced; an empty one restores the desktop's.
AddressOpener setAddressOpener(AddressOpener opener);

void ShellOpen(const QString& address);
