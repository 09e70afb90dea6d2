// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell.h"

#include <QDesktopServices>
#include <QUrl>
#include <stdexcept>

#include "form/FormText.h"
#include "form/Replaceable.h"

namespace {
// Opens addresses through one replaceable function: setAddressOpener swaps it, ShellOpen calls it
// with the desktop's as the fallback and turns a false result into an exception.
form::Replaceable<AddressOpener> opener;
} // namespace

AddressOpener setAddressOpener(AddressOpener opener) {
    // The parameter hides the variable of the same name; without :: this would not reach it.
    return ::opener.replace(std::move(opener));
}

void ShellOpen(const QString& address) {
    const auto openWithDesktop = [](const QString& url) {
        return QDesktopServices::openUrl(QUrl(url));
    };
    if (!opener.call(openWithDesktop, address))
        throw std::runtime_error(form::noBrowserMessage(address.toStdString()));
}
