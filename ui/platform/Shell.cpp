// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell.h"

#include <QDesktopServices>
#include <QUrl>
#include <stdexcept>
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
    const AddressOpener& opener = currentOpener();
    const bool opened = opener ? opener(address) : QDesktopServices::openUrl(QUrl(address));
    // A click that silently does nothing leaves the user waiting for a page that never comes.
    if (!opened)
        throw std::runtime_error("Cannot open the address " + address.toStdString() +
                                 ": no web browser could be started");
}
