// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell.h"

#include <QDesktopServices>
#include <QUrl>
#include <stdexcept>

#include "batching/Replaceable.h"

namespace {
batching::Replaceable<AddressOpener> opener;
} // namespace

AddressOpener setAddressOpener(AddressOpener opener) {
    return ::opener.replace(std::move(opener));
}

void ShellOpen(const QString& address) {
    const AddressOpener& replacement = opener.replacement();
    const bool opened =
        replacement ? replacement(address) : QDesktopServices::openUrl(QUrl(address));
    // A click that silently does nothing leaves the user waiting for a page that never comes.
    if (!opened)
        throw std::runtime_error("Cannot open the address " + address.toStdString() +
                                 ": no web browser could be started");
}
