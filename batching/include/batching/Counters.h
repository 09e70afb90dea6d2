// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "batching/FileIo.h"

namespace batching {

class ConversionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Decimal text to a non-negative number; anything else throws ConversionError naming the text.
std::int64_t StrToInt(const std::string& text);
std::string IntToStr(std::int64_t value);

// Where ListNumber and ResumeIndex live between runs: the window keeps them as the text of two
// hidden edits. The holder also remembers the list files it wrote, by their full path, as each
// was just after writing: only those may be written over.
class CounterStore {
  public:
    virtual ~CounterStore() = default;
    virtual std::string listNumberText() const = 0;
    virtual void setListNumberText(const std::string& text) = 0;
    virtual std::string resumeIndexText() const = 0;
    virtual void setResumeIndexText(const std::string& text) = 0;

    std::int64_t listNumber() const { return StrToInt(listNumberText()); }
    std::int64_t resumeIndex() const { return StrToInt(resumeIndexText()); }

    // The record of the list file of that number in the working folder, made before the file is
    // written: once the file is on disk, writing the record down takes no memory. A record that
    // failed there would leave a file this holder wrote but does not own, and the next run would
    // write its links again under the next number. Dropped unwritten, it leaves the records as
    // they were.
    class PendingRecord {
      public:
        PendingRecord(const PendingRecord&) = delete;
        PendingRecord& operator=(const PendingRecord&) = delete;
        ~PendingRecord();

      private:
        friend class CounterStore;
        PendingRecord(CounterStore& holder, const std::string& path);

        std::map<std::string, FileIdentity>& records_;
        std::map<std::string, FileIdentity>::iterator record_;
        SystemPath path_;
        bool added_ = false;
        std::optional<FileIdentity> before_;
        bool written_ = false;
    };
    // Makes the record of a file about to be written.
    [[nodiscard]] std::unique_ptr<PendingRecord> prepareRecord(std::int64_t listNumber);
    // The file was just written by this holder.
    static void recordWritten(PendingRecord& record) noexcept;
    // Whether this holder wrote the list file of that number in the working folder.
    bool wasWritten(std::int64_t listNumber) const;
    // Whether that file is still the one it wrote: nothing has replaced or changed it since.
    bool stillAsWritten(std::int64_t listNumber) const;

  private:
    std::map<std::string, FileIdentity> written_;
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

// Throws the ConversionError for a list number after which no list file can follow.
[[noreturn]] void throwNoNumberAfter(std::int64_t listNumber);

// Moves ListNumber past the last list file if it was written, so the next file cannot overwrite
// it; throws ConversionError, changing nothing, where no number can follow.
void moveListNumberPastWritten(CounterStore& counters);

// A new source replaced the old one: start at its first line, numbered after the highest list
// file in `folder` (where its files will go), so the next run neither skips lines nor writes
// over a list already there. Throws ConversionError, changing nothing, where no number can
// follow.
void applySourceReplaced(CounterStore& counters, const std::string& folder);

} // namespace batching
