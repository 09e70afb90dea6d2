// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "GroupText.h"

#include "batching/LineRule.h"

namespace batching {

void assignLines(LineGroup& group, std::string_view text) {
    group.clear();
    const TextLines lines(text);
    for (std::size_t at = 0; at < lines.count(); ++at) {
        group.add(lines.line(at));
    }
}

} // namespace batching
