// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The commands a user runs on the list in the box: 删除重复行, 删除空行 and 提取链接. Each takes
// the box's text and gives the text to put in its place with the counts its notice shows. Lines
// are those of the line rule (LineRule.h), the generation pass's own; a line that is kept keeps
// every byte, and is written with CR LF, as the box holds its lines. The text ends as it ended:
// with a final break where it had one, without where it had none (but for an empty last line,
// which only its break can hold).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace batching {

// What 删除重复行 or 删除空行 did.
struct LineRemoval {
    // The text after the command, or none where it removes nothing: the box then keeps its text
    // as it is, with no step to undo.
    std::optional<std::string> text;
    std::size_t removedLines = 0;
    std::size_t remainingLines = 0;

    bool changed() const { return text.has_value(); }
};

// 删除重复行: keeps the first of each set of byte-identical lines, in order. A last line without
// a break is the same line as one with a break.
LineRemoval removeDuplicateLines(std::string_view text);

// 删除空行: removes the lines that are empty or hold only spaces, tabs and full-width spaces
// (U+3000).
LineRemoval removeBlankLines(std::string_view text);

// What 提取链接 found.
struct LinkExtraction {
    // The links, one a line, or none where that is the text already or no link was found.
    std::optional<std::string> text;
    std::size_t linksFound = 0;

    bool changed() const { return text.has_value(); }
};

// The links in the text, in the order found, each as it stands in it (an "&amp;" copied from a
// page's source not yet made "&").
//
// A link begins with one of http://, https://, ftp://, ed2k://, magnet:?, thunder://,
// flashget:// and qqdl:// in any case, at the start of a word (after no ASCII letter or digit),
// and runs to white space, a control character, a quote, an angle or square bracket, or the
// punctuation of Chinese text (，。、；：！？（）【】「」『』《》“”…— and their kin); hanzi and
// other letters are part of it. A trailing ASCII . , ; : ! ? or unbalanced ) is not. A scheme
// right after an ASCII , or ; inside a link starts the next link: links joined by commas are
// several. An ed2k://|file|…|/ link runs to its closing |/, spaces in its file name included.
// A scheme with nothing after it is no link.
std::vector<std::string_view> findLinks(std::string_view text);

// 提取链接: the links found, one a line, each "&amp;" in them made "&".
LinkExtraction extractLinks(std::string_view text);

} // namespace batching
