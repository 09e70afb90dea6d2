// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
// 提取链接 runs on whatever a user pastes: on any bytes it finds links that are pieces of the
// text, in order, and writes exactly those, one a line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "batching/ListCommands.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> links = batching::findLinks(text);
    const char* previousEnd = text.data();
    std::string expected;
    for (const std::string_view link : links) {
        fuzz::require(link.data() >= previousEnd && link.data() + link.size() <= text.data() + size,
                      "each link is a piece of the text after the one before it");
        fuzz::require(link.find_first_of("\r\n") == std::string_view::npos,
                      "no link holds a line break");
        previousEnd = link.data() + link.size();
        for (std::size_t at = 0; at < link.size(); ++at) {
            expected += link[at];
            if (link.substr(at, 5) == "&amp;") {
                at += 4;
            }
        }
        expected += "\r\n";
    }
    const batching::LinkExtraction extraction = batching::extractLinks(text);
    fuzz::require(extraction.linksFound == links.size(), "extractLinks counts the links found");
    if (links.empty()) {
        fuzz::require(!extraction.changed(), "no links leave the text as it is");
        return 0;
    }
    if (text.empty() || (text.back() != '\r' && text.back() != '\n')) {
        expected.resize(expected.size() - 2);
    }
    fuzz::requireEqual(expected, extraction.text.value_or(std::string(text)),
                       "extractLinks writes the links found, one a line");
    return 0;
}
