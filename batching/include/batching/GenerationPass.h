// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "batching/Counters.h"
#include "batching/LineLists.h"
#include "batching/LineRule.h"
#include "batching/WrittenLines.h"

namespace batching {

// Writes the source from ResumeIndex to its end into list files numbered from ListNumber, 999
// lines each and the rest in the last, then calls `completed` once. Counters move only after a
// write succeeded; a failed write ends the run with its error and the group as it was. A number
// whose file this holder did not write, or that changed since, is passed over: the run goes on
// at the next free number. Each number written is added to `writtenNumbers`, failed run or not.
void runGenerationPass(const SourceLines& source, Group& group, CounterStore& counters,
                       const std::function<void()>& completed,
                       std::vector<std::int64_t>* writtenNumbers = nullptr);

// A run as the window starts it. A first run, or a source that no longer begins with the lines
// written before its resume point, is a new list: the run starts at its first line and numbers
// its files after the highest list file in the working folder. A source that still begins with
// them, but whose lines from the resume point on no longer begin with the last file's, keeps that
// file: the run starts at the resume point and numbers its files after it. At the end `written`
// holds the lines before the new resume point and those of the last file. A run that fails before
// its first file leaves the counters and `written` as they were.
void runGenerationPass(const TextLines& source, Group& group, CounterStore& counters,
                       WrittenLines& written, const std::function<void()>& completed,
                       std::vector<std::int64_t>* writtenNumbers = nullptr);

} // namespace batching
