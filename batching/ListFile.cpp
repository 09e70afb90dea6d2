// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ListFile.h"

#include "CodePage.h"
#include "Counters.h"
#include "FileIo.h"
#include "LineRule.h"

namespace batching {

std::string listFileName(std::int64_t listNumber) { return IntToStr(listNumber) + ".downlist"; }

void LineGroup::add(std::string_view line) {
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
    writeFileReplacing(fileName, encodeToCodePage(text_));
}

} // namespace batching
