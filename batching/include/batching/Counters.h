// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>

namespace batching {

class ConversionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Decimal text to a non-negative number; anything else throws ConversionError naming the text.
std::int64_t StrToInt(const std::string& text);
std::string IntToStr(std::int64_t value);

// Where ListNumber and ResumeIndex live between runs: the window keeps them as the text of two
// hidden edits. The holder also remembers which list files it has seen written.
class CounterStore {
  public:
    virtual ~CounterStore() = default;
    virtual std::string listNumberText() const = 0;
    virtual void setListNumberText(const std::string& text) = 0;
    virtual std::string resumeIndexText() const = 0;
    virtual void setResumeIndexText(const std::string& text) = 0;

    std::int64_t listNumber() const { return StrToInt(listNumberText()); }
    std::int64_t resumeIndex() const { return StrToInt(resumeIndexText()); }

    void recordWritten(std::int64_t listNumber) { written_.insert(listNumber); }
    bool wasWritten(std::int64_t listNumber) const { return written_.count(listNumber) != 0; }

  private:
    std::set<std::int64_t> written_;
};

// Counters held in memory, for the benchmark and the tests.
class PlainCounters : public CounterStore {
  public:
    explicit PlainCounters(std::string listNumber = "0", std::string resumeIndex = "0")
        : listNumber_(std::move(listNumber)), resumeIndex_(std::move(resumeIndex)) {}
    std::string listNumberText() const override { return listNumber_; }
    void setListNumberText(const std::string& text) override { listNumber_ = text; }
    std::string resumeIndexText() const override { return resumeIndex_; }
    void setResumeIndexText(const std::string& text) override { resumeIndex_ = text; }

  private:
    std::string listNumber_;
    std::string resumeIndex_;
};

// Moves ListNumber past the last list file if it was written, so the next file cannot overwrite
// it; throws ConversionError, changing nothing, where no number can follow.
void moveListNumberPastWritten(CounterStore& counters);

// A new source replaced the old one: start at its first line, and move past the last list file
// if it was written, so the next run neither skips lines nor overwrites an earlier file.
void applySourceReplaced(CounterStore& counters);

} // namespace batching
