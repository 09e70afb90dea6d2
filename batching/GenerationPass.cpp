// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "batching/GenerationPass.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "batching/ListFile.h"

namespace batching {

namespace {

// Saves the group under the current list number, or where that holds a file this holder did not
// write (or one changed since), under the next number that is free; then records it and makes
// it the list number. A failed save leaves the counters and the group as they were.
std::int64_t saveGroup(Group& group, CounterStore& counters,
                       std::vector<std::int64_t>* writtenNumbers) {
    std::int64_t number = counters.listNumber();
    while (true) {
        const std::string name = listFileName(number);
        if (counters.stillAsWritten(number)) {
            group.saveToFile(name);
            break;
        }
        if (group.saveAsNewFile(name)) {
            break;
        }
        if (number == std::numeric_limits<std::int64_t>::max()) {
            throwNoNumberAfter(number);
        }
        ++number;
    }
    counters.recordWritten(number);
    if (number != counters.listNumber()) {
        counters.setListNumberText(IntToStr(number));
    }
    if (writtenNumbers != nullptr) {
        writtenNumbers->push_back(number);
    }
    group.clear();
    return number;
}

} // namespace

void runGenerationPass(const SourceLines& source, Group& group, CounterStore& counters,
                       const std::function<void()>& completed,
                       std::vector<std::int64_t>* writtenNumbers) {
    group.clear();
    const std::int64_t resumeIndex = counters.resumeIndex();
    const std::size_t lineCount = source.count();
    if (lineCount == 0 || static_cast<std::uint64_t>(resumeIndex) > lineCount - 1) {
        return; // past the end, as after shortening the list by hand: nothing to write
    }
    auto index = static_cast<std::size_t>(resumeIndex);
    while (true) {
        if (group.count() == kGroupSize) {
            // The group is full: save it and start the next file with line `index`, which has
            // not been added yet.
            const std::int64_t current = counters.listNumber();
            if (current == std::numeric_limits<std::int64_t>::max()) {
                throwNoNumberAfter(current);
            }
            const std::int64_t number = saveGroup(group, counters, writtenNumbers);
            if (number == std::numeric_limits<std::int64_t>::max()) {
                throwNoNumberAfter(number);
            }
            counters.setListNumberText(IntToStr(number + 1));
            counters.setResumeIndexText(IntToStr(static_cast<std::int64_t>(index)));
            continue;
        }
        group.add(source.line(index));
        if (index == lineCount - 1) {
            saveGroup(group, counters, writtenNumbers);
            if (completed) {
                completed();
            }
            return;
        }
        ++index;
    }
}

void runGenerationPass(const TextLines& source, Group& group, CounterStore& counters,
                       WrittenLines& written, const std::function<void()>& completed,
                       std::vector<std::int64_t>* writtenNumbers) {
    // A run killed in this folder left the file it was writing under its temporary name.
    removeLeftTemporaries(".");
    const std::size_t lineCount = source.count();
    // An empty box does nothing, whatever it held before; the counters wait for the next list.
    // A list nothing of which was written yet starts where the folder's lists end: another
    // window, or this program started before, may have written there.
    const bool newList =
        lineCount != 0 && (!written.remembersAny() || !written.sourceStartsWithWritten(source));
    const std::string listNumberBefore = counters.listNumberText();
    const std::string resumeIndexBefore = counters.resumeIndexText();
    if (newList) {
        applySourceReplaced(counters, workingFolder());
    }
    // The lines still lead, but the last file's were changed or replaced: rewriting that file
    // would lose its links, so it is kept and the rest goes into the files after it.
    const auto resumeIndex = static_cast<std::uint64_t>(counters.resumeIndex());
    const bool writesAnything = lineCount != 0 && resumeIndex < lineCount;
    if (!newList && writesAnything && !written.sourceResumesWithLastFile(source)) {
        moveListNumberPastWritten(counters);
    }
    const std::string listNumberStarted = counters.listNumberText();
    const auto rememberWritten = [&](std::size_t lastFileCount) {
        const auto resumeAt = static_cast<std::uint64_t>(counters.resumeIndex());
        written.remember(source,
                         static_cast<std::size_t>(std::min<std::uint64_t>(resumeAt, lineCount)),
                         lastFileCount);
    };
    try {
        runGenerationPass(source, group, counters, completed, writtenNumbers);
    } catch (...) {
        // The counters move only when a full file is written; unmoved, nothing was written and
        // the remembered lines still hold.
        if (counters.listNumberText() == listNumberStarted) {
            counters.setListNumberText(listNumberBefore);
            counters.setResumeIndexText(resumeIndexBefore);
        } else {
            // The file at the resume point failed, so no lines of it were written.
            rememberWritten(0);
        }
        throw;
    }
    // Nothing written leaves the last file as it was, and so the lines it holds.
    if (writesAnything) {
        rememberWritten(lineCount - static_cast<std::size_t>(counters.resumeIndex()));
    }
}

} // namespace batching
