// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "batching/Counters.h"

#include <limits>
#include <optional>

#include "batching/ListFile.h"

namespace batching {

std::int64_t StrToInt(const std::string& text) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    if (text.empty()) {
        throw ConversionError("'' is not a valid integer value");
    }
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            throw ConversionError("'" + text + "' is not a valid integer value");
        }
        const int digit = c - '0';
        if (value > (kMax - digit) / 10) {
            throw ConversionError("'" + text + "' is not a valid integer value");
        }
        value = value * 10 + digit;
    }
    return value;
}

std::string IntToStr(std::int64_t value) {
    return std::to_string(value);
}

namespace {

// Where this holder's record finds the file: the same number in another folder is another file.
std::string recordedPath(std::int64_t listNumber) {
    return fullPath(listFileName(listNumber));
}

} // namespace

CounterStore::PendingRecord::PendingRecord(CounterStore& holder, const std::string& path)
    : records_(holder.written_), path_(path) {
    auto [record, added] = records_.try_emplace(path);
    record_ = record;
    added_ = added;
    if (!added) {
        before_ = record->second;
    }
}

CounterStore::PendingRecord::~PendingRecord() {
    if (written_) {
        return;
    }
    if (added_) {
        records_.erase(record_);
    } else {
        record_->second = *before_;
    }
}

std::unique_ptr<CounterStore::PendingRecord> CounterStore::prepareRecord(std::int64_t listNumber) {
    return std::unique_ptr<PendingRecord>(new PendingRecord(*this, recordedPath(listNumber)));
}

void CounterStore::recordWritten(PendingRecord& record) noexcept {
    record.written_ = true;
    if (const std::optional<FileIdentity> identity = fileIdentity(record.path_)) {
        record.record_->second = *identity;
    } else {
        // Gone at once (another program took it away): nothing of it is ours to write over.
        record.records_.erase(record.record_);
    }
}

bool CounterStore::wasWritten(std::int64_t listNumber) const {
    return written_.count(recordedPath(listNumber)) != 0;
}

bool CounterStore::stillAsWritten(std::int64_t listNumber) const {
    const auto found = written_.find(recordedPath(listNumber));
    return found != written_.end() && fileIdentity(found->first) == found->second;
}

void throwNoNumberAfter(std::int64_t listNumber) {
    throw ConversionError("List number " + IntToStr(listNumber) +
                          " is the largest there can be; no list file can follow it");
}

void moveListNumberPastWritten(CounterStore& counters) {
    const std::int64_t listNumber = counters.listNumber();
    if (!counters.wasWritten(listNumber)) {
        return;
    }
    if (listNumber == std::numeric_limits<std::int64_t>::max()) {
        throwNoNumberAfter(listNumber);
    }
    counters.setListNumberText(IntToStr(listNumber + 1));
}

void applySourceReplaced(CounterStore& counters, const std::string& folder) {
    // Throws before it sets anything, so a refused move leaves both counters as they were.
    const std::int64_t next = nextListNumber(folder);
    counters.setListNumberText(IntToStr(next));
    counters.setResumeIndexText("0");
}

} // namespace batching
