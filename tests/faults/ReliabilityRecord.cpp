// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReliabilityRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// Writes the outcome of a test as one line of a tab-separated file and measures the memory the
// attempt took. A row gathers its results in memory through keep() and its setters, and its
// destructor appends them to the file, so the file is opened only briefly. The record must be
// started before the first row ends, because starting truncates the file. With no path in the
// environment both steps return without touching the disk.
QString recordPath() {
    return qEnvironmentVariable("PELLORAN_RELIABILITY_LOG");
}

// A field never holds the record's own separators.
QString field(QString text) {
    text.replace(QRegularExpression(QStringLiteral("[\\t\\r\\n]+")), QStringLiteral(" "));
    return text.trimmed();
}

std::int64_t statusKb(const QByteArray& name) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').constFirst().toLongLong();
    return 0;
}

} // namespace

void startReliabilityRecord() {
    const QString path = recordPath();
    if (path.isEmpty())
        return;
    // Opening a file for writing does not create its folder, so the folder is made first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qWarning("Cannot start the reliability record %s", qPrintable(path));
}

ReliabilityRow::ReliabilityRow(Kind kind, QString tried) : kind_(kind), tried_(std::move(tried)) {}

// Files the name under kept or lost and hands the result back. The detail is used only for a loss,
// as in "counters (at 3 and 0)".
bool ReliabilityRow::keep(const QString& what, bool kept, const QString& detail) {
    if (kept)
        kept_.append(what);
    else
        lost_.append(detail.isEmpty() ? what : what + QStringLiteral(" (") + detail + u')');
    return kept;
}

QString ReliabilityRow::memoryOverBound() const {
    // Growth equal to the bound already counts as over it. A row without a measurement reports
    // nothing.
    if (!kMemoryBoundApplies || !growthMb_ || *growthMb_ < boundMb_)
        return {};
    return QStringLiteral("memory grew by %1 MB, over the bound of %2 MB")
        .arg(*growthMb_, 0, 'f', 1)
        .arg(boundMb_, 0, 'f', 1);
}

QString ReliabilityRow::dataLost() const {
    // Works on a copy, so asking before finish() does not leave the "unknown" entry in the row.
    QStringList lost = lost_;
    if (!finished_)
        lost.append(QStringLiteral("unknown: the test stopped before its checks were done"));
    return lost.isEmpty() ? QStringLiteral("none") : lost.join(QStringLiteral("; "));
}

ReliabilityRow::~ReliabilityRow() {
    const QString path = recordPath();
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        qWarning("Cannot add to the reliability record %s", qPrintable(path));
        return;
    }
    const QString overBound = memoryOverBound();
    // The order of these six columns is the format of the record. A memory overrun is added to
    // what was done, not to the data lost.
    const QStringList columns = {
        kind_ == Kind::Input ? QStringLiteral("input") : QStringLiteral("fault"),
        field(tried_),
        field(overBound.isEmpty() ? did_ : did_ + QStringLiteral("; ") + overBound),
        field(kept_.join(QStringLiteral(", "))),
        field(dataLost()),
        growthMb_ ? QString::number(*growthMb_, 'f', 1) : QStringLiteral("-")};
    QTextStream(&file) << columns.join(u'\t') << '\n';
}

PeakMemory::PeakMemory() {
    // "5" resets the high-water mark to the current resident size (Linux 4.0 and later).
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    // If the mark cannot be reset, the baseline is the earlier peak, and growth shows only what
    // rises above that.
    if (clearRefs.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        clearRefs.write("5");
        clearRefs.close();
    }
    // Has to follow the reset, or the old peak would be taken as the starting point.
    baselineKb_ = statusKb("VmHWM");
}

double PeakMemory::growthMb() const {
    return static_cast<double>(statusKb("VmHWM") - baselineKb_) / 1024.0;
}

// For example, 10,485,760 bytes with no lines give 30 + 100 = 130 MB.
double memoryBoundMb(double bytes, double lines) {
    return (3.0 * bytes + 32.0 * lines) / (1024.0 * 1024.0) + 100.0;
}
