// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Texts for the decoding corpus, written at build time by make-decoding-corpus.py.

#include <string>
#include <vector>

namespace corpus {

struct Hanzi {
    std::string utf8;
    std::string gbk; // two bytes
};

// The 6,763 hanzi of GB2312, level 1 (3,755) then level 2, in GB2312's order.
const std::vector<Hanzi>& gb2312Hanzi();

// The lines with hanzi of one zh_CN translation catalogue that Debian ships (kTranslationsSource),
// as its translators wrote them.
struct TranslatedLine {
    std::string utf8;
    std::string gbk; // empty when GBK lacks one of its characters
};
const std::vector<TranslatedLine>& translatedLines();
extern const char* const kTranslationsSource;

} // namespace corpus
