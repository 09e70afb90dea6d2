// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell.h"

#include <QDesktopServices>
#include <QFile>
#include <QUrl>
#include <stdexcept>

#include "form/FormText.h"
#include "form/Replaceable.h"

namespace {

form::Replaceable<AddressOpener> opener;

bool openWithDesktop(const QString& address) {
    return QDesktopServices::openUrl(QUrl(address));
}

} // namespace

AddressOpener setAddressOpener(AddressOpener opener) {
    // The parameter hides the variable of the same name; without :: this would not reach it.
    return ::opener.replace(std::move(opener));
}

void ShellOpen(const QString& address) {
    if (!opener.call(openWithDesktop, address))
        throw std::runtime_error(form::noBrowserMessage(address.toStdString()));
}

void ShellOpenFolder(const std::string& folder) {
    // Fully encoded, so that a "%" or "#" in a folder's name leads back to the folder.
    const QString address =
        QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(folder)))
            .toString(QUrl::FullyEncoded);
    if (!opener.call(openWithDesktop, address))
        throw std::runtime_error(form::noFileManagerMessage(form::validUtf8(folder)));
}
