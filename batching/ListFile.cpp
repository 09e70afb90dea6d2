// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "batching/ListFile.h"

#include <limits>

#include "batching/CodePage.h"
#include "batching/Counters.h"
#include "batching/FileIo.h"
#include "batching/LineRule.h"
#include "detail/ByteScan.h"

namespace batching {

std::string listFileName(std::int64_t listNumber) {
    return IntToStr(listNumber) + ".downlist";
}

namespace {

constexpr std::string_view kListFileEnding = ".downlist";

bool sameEnding(std::string_view ending) {
    if (!namesIgnoreCase()) {
        return ending == kListFileEnding;
    }
    for (std::size_t i = 0; i < ending.size(); ++i) {
        const char c = ending[i];
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != kListFileEnding[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::int64_t> listFileNumber(std::string_view name) {
    if (name.size() <= kListFileEnding.size() ||
        !sameEnding(name.substr(name.size() - kListFileEnding.size()))) {
        return std::nullopt;
    }
    const std::string digits(name.substr(0, name.size() - kListFileEnding.size()));
    // "007.downlist" is not a name this program writes, nor is one past the counters.
    if (digits.size() > 1 && digits.front() == '0') {
        return std::nullopt;
    }
    try {
        return StrToInt(digits);
    } catch (const ConversionError&) {
        return std::nullopt;
    }
}

std::int64_t nextListNumber(const std::string& folder) {
    std::optional<std::int64_t> highest;
    for (const std::string& name : folderEntryNames(folder)) {
        const std::optional<std::int64_t> number = listFileNumber(name);
        if (number && (!highest || *number > *highest)) {
            highest = number;
        }
    }
    if (!highest) {
        return 0;
    }
    if (*highest == std::numeric_limits<std::int64_t>::max()) {
        throwNoNumberAfter(*highest);
    }
    return *highest + 1;
}

void LineGroup::add(std::string_view line) {
    // Links in a list are much alike: room for a whole group at once saves growing it step by
    // step through fresh memory. Not for huge lines, where the guess could be far off.
    constexpr std::size_t kLongestLineToGuessFrom = 8192;
    if (text_.empty() && line.size() <= kLongestLineToGuessFrom) {
        text_.reserve(kGroupSize * (line.size() + 2) * 5 / 4);
    }
    text_.append(line);
    text_.append("\r\n");
    ++count_;
}

void LineGroup::clear() {
    text_.clear(); // keeps the capacity for the next group
    count_ = 0;
}

template <typename Write> auto LineGroup::encodedTo(Write write) const {
    const std::string& codePage = ansiCodePage();
    checkAnsiCodePage(codePage);
    // ASCII is the same in the code page (just checked): most lists need no copy at all.
    const char* const end = text_.data() + text_.size();
    if (scan::findNonAscii(text_.data(), end) == end) {
        return write(std::string_view(text_));
    }
    return write(std::string_view(encodeToCodePage(text_, codePage)));
}

void LineGroup::saveToFile(const std::string& fileName) {
    encodedTo([&](std::string_view bytes) { writeFileReplacing(fileName, bytes); });
}

bool LineGroup::saveAsNewFile(const std::string& fileName) {
    return encodedTo([&](std::string_view bytes) { return writeNewFile(fileName, bytes); });
}

} // namespace batching
