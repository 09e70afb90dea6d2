// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/BoxMemory.h"

#include <algorithm>

namespace form {

void BoxMemory::imported(const batching::TextLines& box) {
    written_.forget();
    imported_ = batching::WrittenLines::Lines::of(box, 0, box.count());
}

std::size_t BoxMemory::unwrittenLines(const batching::TextLines& box) const {
    std::size_t inFiles = written_.writtenLeadingLines(box);
    if (imported_.count > inFiles && imported_.heldAt(box, 0)) {
        inFiles = imported_.count;
    }
    return box.count() - std::min(inFiles, box.count());
}

std::optional<std::string> unwrittenQuestion(const BoxMemory& memory,
                                             const batching::TextLines& box, Leaving leaving) {
    const std::size_t lines = memory.unwrittenLines(box);
    if (lines == 0) {
        return std::nullopt;
    }
    return unwrittenQuestionText(lines, leaving);
}

std::string unwrittenQuestionText(std::size_t lines, Leaving leaving) {
    return "文本框中有 " + std::to_string(lines) + " 条链接尚未生成下载列表，" +
           (leaving == Leaving::Import ? "仍要导入吗？" : "仍要退出吗？");
}

} // namespace form
