// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batching/Counters.h"
#include "batching/GenerationPass.h"
#include "batching/LineRule.h"
#include "batching/ListFile.h"
#include "batching/WrittenLines.h"
#include "form/EditCounters.h"
#include "form/FormText.h"

namespace form {

// The group assembled in a window's text box (Box: anything with setUtf8Text). The lines are
// gathered in memory and shown in the box when the run ends: nothing repaints during a run, and
// a box update per line would make a million-line run crawl.
template <typename Box> class ShownGroup : public batching::Group {
  public:
    explicit ShownGroup(Box& box) : box_(box) {}
    ShownGroup(const ShownGroup&) = delete;
    ShownGroup& operator=(const ShownGroup&) = delete;

    std::size_t count() const override { return lines_.count(); }
    void add(std::string_view line) override {
        lines_.add(line);
        changed_ = true;
    }
    void clear() override {
        lines_.clear();
        changed_ = true;
    }
    void saveToFile(const std::string& fileName) override { lines_.saveToFile(fileName); }
    bool saveAsNewFile(const std::string& fileName) override {
        return lines_.saveAsNewFile(fileName);
    }

    // Puts the gathered lines in the box, if they changed since it was last shown.
    void show() {
        if (!changed_) {
            return;
        }
        changed_ = false;
        box_.setUtf8Text(lines_.text());
    }

  private:
    Box& box_;
    batching::LineGroup lines_;
    bool changed_ = false;
};

// Button3's run: the pass over `source` with its group shown in `box` when the run stops, also
// when it fails. Returns the notice the pass gave, for the window to show once it has let go of
// the source: a modal box runs the event loop, and the box the source is read from could change
// under it. The numbers of the files written go to `writtenNumbers`, failed run or not.
template <typename Box, typename Counters>
std::optional<std::string> runShownPass(const batching::TextLines& source, Box& box,
                                        Counters& counters, batching::WrittenLines& written,
                                        std::vector<std::int64_t>* writtenNumbers = nullptr) {
    // Released before the group is shown, failed pass or not: the counters say which files are
    // written, and must reach the edits even where showing the group fails.
    auto held = holdCounters(counters);
    ShownGroup<Box> group(box);
    std::optional<std::string> notice;
    try {
        batching::runGenerationPass(
            source, group, counters, written, [&] { notice.emplace(kCompletionNotice); },
            writtenNumbers);
    } catch (...) {
        releaseCounters(held);
        group.show();
        throw;
    }
    releaseCounters(held);
    group.show();
    return notice;
}

} // namespace form
