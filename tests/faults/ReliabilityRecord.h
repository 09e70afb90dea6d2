// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// The reliability record: one tab-separated row per input or fault tried, in the file named by
// PELLORAN_RELIABILITY_LOG (nothing is written when it is unset). scripts/reliability-report
// turns the rows of every test into docs/reliability.md.

// Empties this program's record file, so it holds the rows of the current run only.
void startReliabilityRecord();

// A row is written when it goes out of scope, so a test that stops at a failed check still
// leaves its row, marked as not finished.
class ReliabilityRow {
  public:
    enum class Kind { Input, Fault };

    ReliabilityRow(Kind kind, QString tried);
    ~ReliabilityRow();
    ReliabilityRow(const ReliabilityRow&) = delete;
    ReliabilityRow& operator=(const ReliabilityRow&) = delete;

    void setDid(const QString& did) { did_ = did; }
    // One thing the program had to keep; returns whether it did. A detail says what became of it.
    bool keep(const QString& what, bool kept, const QString& detail = {});
    // The growth of memory during the attempt and the bound it must stay under.
    void setPeakGrowthMb(double megabytes, double boundMb) {
        growthMb_ = megabytes;
        boundMb_ = boundMb;
    }
    // How far the growth went past the bound, or an empty string when it stayed under it or
    // the build cannot tell.
    QString memoryOverBound() const;
    // Every check has been made: the row can say whether data was lost.
    void finish() { finished_ = true; }

    bool keptAll() const { return lost_.isEmpty(); }
    // "none", or what was not kept.
    QString dataLost() const;

  private:
    Kind kind_;
    QString tried_;
    QString did_;
    QStringList kept_;
    QStringList lost_;
    std::optional<double> growthMb_;
    double boundMb_ = 0;
    bool finished_ = false;
};

// How far the resident memory of this process rose above where it stood at construction. The
// kernel's high-water mark is reset to the current size first, so earlier work in the same
// process does not hide the growth.
class PeakMemory {
  public:
    PeakMemory();
    double growthMb() const;

  private:
    std::int64_t baselineKb_;
};

// The bound the window's memory must stay under while it works on `bytes` of text in `lines`
// lines: three copies of the text, 32 bytes a line for the line indexes of the text box and of
// the run (8 bytes each, twice that while one grows), and 100 MB for the program's own needs.
double memoryBoundMb(double bytes, double lines = 0);

// AddressSanitizer holds freed blocks back and adds its shadow memory, so a sanitized build's
// figures are recorded but say nothing about the bound.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kMemoryBoundApplies = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kMemoryBoundApplies = false;
#else
inline constexpr bool kMemoryBoundApplies = true;
#endif
#else
inline constexpr bool kMemoryBoundApplies = true;
#endif
