// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TmpfsMount.h"

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace {

// Mounts a small tmpfs over a folder and changes its size or write access while a test runs. The
// constructor records the outcome in flags and an error text instead of throwing, so a caller has
// to ask mounted() before relying on it. Both setters store their value and go through one remount
// that passes the whole state again. The destructor detaches the mount if there was one.
QString systemError(const char* action) {
    return QStringLiteral("%1: %2").arg(QString::fromUtf8(action),
                                        QString::fromUtf8(std::strerror(errno)));
}

QByteArray sizeOption(std::int64_t bytes) {
    return "size=" + QByteArray::number(qint64(bytes));
}

} // namespace

TmpfsMount::TmpfsMount(QString folder, std::int64_t bytes)
    : folder_(std::move(folder)), bytes_(bytes) {
    const QByteArray path = QFile::encodeName(folder_);
    if (::mount("tmpfs", path.constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                sizeOption(bytes_).constData()) != 0) {
        // Missing permission is kept apart from other failures, so that a caller can tell a system
        // that forbids mounting from a mount that went wrong.
        refused_ = errno == EPERM || errno == EACCES;
        error_ = systemError("mount tmpfs");
        return;
    }
    mounted_ = true;
}

TmpfsMount::~TmpfsMount() {
    if (!mounted_)
        return;
    // The current path comes back with symbolic links resolved, so the folder is resolved too
    // before the two are compared.
    const QString folder = QFileInfo(folder_).canonicalFilePath();
    const QString current = QDir::currentPath();
    // The added slash keeps a neighbour out: with the folder /tmp/a, the path /tmp/ab does not
    // match but /tmp/a/b does.
    if (current == folder || current.startsWith(folder + u'/'))
        QDir::setCurrent(QFileInfo(folder).absolutePath());
    // Detached, so a file the window still holds open cannot keep the test's folder busy.
    if (::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH) != 0)
        qWarning("Cannot unmount %s: %s", qPrintable(folder_), std::strerror(errno));
}

bool TmpfsMount::remount() {
    // A remount replaces the earlier flags, so all of them are given again. Without the stored
    // readOnly_, a change of size would make a read-only mount writable.
    const unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly_ ? MS_RDONLY : 0);
    if (::mount("tmpfs", QFile::encodeName(folder_).constData(), "tmpfs", flags,
                sizeOption(bytes_).constData()) != 0) {
        error_ = systemError("remount tmpfs");
        return false;
    }
    return true;
}

bool TmpfsMount::setSize(std::int64_t bytes) {
    bytes_ = bytes;
    return remount();
}

bool TmpfsMount::setReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    return remount();
}

// Blocks in use times the fragment size: 256 blocks with 56 free at 4,096 bytes give 819,200.
// Returns -1 if the file system cannot be queried.
std::int64_t TmpfsMount::usedBytes() const {
    struct statvfs status {};
    if (::statvfs(QFile::encodeName(folder_).constData(), &status) != 0)
        return -1;
    return static_cast<std::int64_t>(status.f_blocks - status.f_bfree) *
           static_cast<std::int64_t>(status.f_frsize);
}

QString whyMountsCannotRun() {
    // Looks at the effective user only. Root can still be turned down by the system, which
    // refused() reports after the attempt.
    if (::geteuid() != 0)
        return QStringLiteral("needs root to mount a small tmpfs; the core's own tests cover "
                              "failed writes without it");
    return {};
}
