// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell.h"

#include <QDesktopServices>
#include <QUrl>
#include <utility>

namespace {
AddressOpener& currentOpener() {
    static AddressOpener opener;
    return opener;
}
} // namespace

AddressOpener setAddressOpener(AddressOpener opener) {
    return std::exchange(currentOpener(), std::move(opener));
}

void ShellOpen(const QString& address) {
    if (const AddressOpener& opener = currentOpener())
        opener(address);
    else
        QDesktopServices::openUrl(QUrl(address));
}
