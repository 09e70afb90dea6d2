// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/ImportIntoBox.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "batching/FileIo.h"

namespace form {

batching::LinkListReport readLinkLists(const std::vector<std::string>& paths,
                                       const batching::TextPieceSink& sink) {
    return batching::importLinkListsInPieces(paths, sink);
}

std::size_t expectedBytes(const std::vector<std::string>& paths) {
    std::size_t total = 0;
    for (const std::string& path : paths) {
        if (const auto identity = batching::fileIdentity(path)) {
            const std::uint64_t room = std::numeric_limits<std::size_t>::max() - total;
            total += static_cast<std::size_t>(std::min<std::uint64_t>(identity->size, room));
        }
    }
    return total;
}

std::optional<std::string> replacedPlacesNotice(const batching::LinkListReport& list,
                                                const std::vector<std::string>& paths) {
    if (list.replacements == 0) {
        return std::nullopt;
    }
    const std::string file = list.firstReplacedFile.empty() && !paths.empty()
                                 ? batching::fullPath(paths.front())
                                 : list.firstReplacedFile;
    return replacementNotice(validUtf8(file), list.replacements, list.firstReplacedLine);
}

} // namespace form
