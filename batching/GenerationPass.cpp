// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "GenerationPass.h"

#include <cstdint>
#include <limits>

#include "ListFile.h"

namespace batching {

namespace {

// Saves the group under the current list number and then records it; a failed save leaves the
// counters and the group as they were.
std::int64_t saveGroup(Group& group, CounterStore& counters) {
    const std::int64_t number = counters.listNumber();
    group.saveToFile(listFileName(number));
    counters.recordWritten(number);
    group.clear();
    return number;
}

} // namespace

void runGenerationPass(const SourceLines& source, Group& group, CounterStore& counters,
                       const std::function<void(std::string_view)>& notice) {
    group.clear();
    const std::int64_t resumeIndex = counters.resumeIndex();
    const std::size_t lineCount = source.count();
    if (lineCount == 0 || static_cast<std::uint64_t>(resumeIndex) > lineCount - 1) {
        return; // past the end, as after shortening the list by hand: nothing to write
    }
    auto index = static_cast<std::size_t>(resumeIndex);
    while (true) {
        if (group.count() == kGroupSize) {
            // Where the written design began a nested pass for the next file: line `index` has
            // not been added yet and goes first into the new group.
            const std::int64_t current = counters.listNumber();
            if (current == std::numeric_limits<std::int64_t>::max()) {
                throw ConversionError("List number " + IntToStr(current) +
                                      " is the largest there can be; no list file can follow it");
            }
            const std::int64_t number = saveGroup(group, counters);
            counters.setListNumberText(IntToStr(number + 1));
            counters.setResumeIndexText(IntToStr(static_cast<std::int64_t>(index)));
            continue;
        }
        group.add(source.line(index));
        if (index == lineCount - 1) {
            saveGroup(group, counters);
            if (notice) {
                notice(kCompletionNotice);
            }
            return;
        }
        ++index;
    }
}

} // namespace batching
