// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "batching/ListFile.h"

#include "batching/CodePage.h"
#include "batching/Counters.h"
#include "batching/FileIo.h"
#include "batching/LineRule.h"
#include "detail/ByteScan.h"

namespace batching {

std::string listFileName(std::int64_t listNumber) {
    return IntToStr(listNumber) + ".downlist";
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

void LineGroup::assign(std::string_view text) {
    // Text that is not quite in form yet still must not write a file without its last break.
    text_ = toCrLf(text);
    if (!text_.empty() && text_.back() != '\n') {
        text_.append("\r\n");
    }
    count_ = countLines(text_);
}

void LineGroup::saveToFile(const std::string& fileName) {
    const std::string& codePage = ansiCodePage();
    checkAnsiCodePage(codePage);
    // ASCII is the same in the code page (just checked): most lists need no copy at all.
    const char* const end = text_.data() + text_.size();
    if (scan::findNonAscii(text_.data(), end) == end) {
        writeFileReplacing(fileName, text_);
    } else {
        writeFileReplacing(fileName, encodeToCodePage(text_, codePage));
    }
}

} // namespace batching
