// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The three commands of Memo1's menu, written again from their rules alone: slow and plain,
// sharing nothing with the program's code.
namespace model {

struct ModelCommandResult {
    std::optional<std::string> text; // Memo1's new text; none where the box keeps its own
    std::string notice;              // the notice the command shows
};

// 删除重复行: the first of each set of byte-identical lines, in order.
ModelCommandResult modelRemoveDuplicates(std::string_view text);
// 删除空行: without the lines that are empty or hold only ' ', '\t' and U+3000.
ModelCommandResult modelRemoveBlanks(std::string_view text);
// 提取链接: the links found, one a line, each "&amp;" in them made "&".
ModelCommandResult modelExtractLinks(std::string_view text);

// The links of the text, in order, each as it stands in it. A link starts at a scheme (any
// case) after no ASCII letter or digit, and runs to a control character, a space, a quote, an
// angle or square bracket or a character of the model's table of Chinese punctuation and other
// spaces, or to a comma or semicolon right before another scheme; its trailing . , ; : ! ? and
// unbalanced ) are not its. Beyond that: an ed2k:// link runs to its closing |/ (its file name
// may hold spaces), an http, https or ftp link may have a bracketed IPv6 host, and a scheme
// with nothing after it is no link.
std::vector<std::string> modelLinksIn(std::string_view text);

// A count with a comma before each group of three digits from the right: 2,488.
std::string withThousands(std::size_t count);

} // namespace model
