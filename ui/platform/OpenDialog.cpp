// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "OpenDialog.h"

#include <QFileDialog>

#include "form/Replaceable.h"

namespace {

// Asks for a file through a runner that setRunner can replace, with runFileDialog as the default.
// Execute hands it the parent and FileName, and stores the choice back in FileName.
std::optional<QString> runFileDialog(QWidget* parent, const QString& fileName) {
    QFileDialog dialog(parent);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

form::Replaceable<TOpenDialog::Runner> runner;

} // namespace

TOpenDialog::Runner TOpenDialog::setRunner(Runner runner) {
    // The parameter hides the file's own runner, hence the leading colons.
    return ::runner.replace(std::move(runner));
}

TOpenDialog::TOpenDialog(QWidget* parent) : QObject(parent), parentWidget_(parent) {}

bool TOpenDialog::Execute() {
    std::optional<QString> chosen = runner.call(runFileDialog, parentWidget_, FileName);
    // After a cancel FileName keeps its value, so the next Execute starts from it again.
    if (!chosen)
        return false;
    FileName = *chosen;
    return true;
}
