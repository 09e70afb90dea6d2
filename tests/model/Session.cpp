// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Session.h"

#include <filesystem>
#include <iostream>
#include <random>
#include <stdexcept>
#include <system_error>

#include "ActionGenerator.h"
#include "Comparison.h"
#include "Random.h"
#include "TempDirectory.h"

namespace model {

namespace fs = std::filesystem;
using testing_support::pathOf;
using testing_support::utf8Of;

namespace {

// A fresh folder in the system's temporary folder, by its canonical path.
std::string makeSessionFolder() {
    // One engine for the whole process, seeded apart from the model's Random, so the folder names
    // take no numbers from a seed's sequence of actions.
    static std::mt19937_64 names{std::random_device{}()};
    const fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = base / ("ModelRunner-" + std::to_string(names() % 1000000000));
        std::error_code failed;
        // False both for a name already taken and for an error, and either way another name is
        // tried. The folder returned is therefore one this call made itself, never one left by
        // another run.
        if (fs::create_directory(candidate, failed))
            return utf8Of(fs::canonical(candidate));
    }
    throw std::runtime_error("cannot make a folder for the session");
}

} // namespace

// The folders must be there before the model and the driver are made on the same root. A folder
// that cannot be made ends the session here with an exception.
Session::Session(bool keep) : keep_(keep), root_(makeSessionFolder()) {
    for (const std::string& folder : WindowModel::folders()) {
        std::error_code failed;
        fs::create_directories(pathOf(root_ + "/" + folder), failed);
        if (failed)
            throw std::runtime_error("cannot make the session's folder " + folder);
    }
    model_ = std::make_unique<WindowModel>(root_);
    driver_ = std::make_unique<WindowDriver>(root_);
}

Session::~Session() {
    // The driver goes first, while its folder still exists; left to the members' own destruction,
    // it would outlive the remove_all below.
    driver_.reset();
    // Leave the folder before it is removed.
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(), ignored);
    if (!keep_)
        fs::remove_all(pathOf(root_), ignored);
}

// One table for the whole process, filled by every session. The replays shrink makes go through
// step too, so they add to the counts.
Tally& tally() {
    static Tally counts;
    return counts;
}

namespace {

// What the action came to, by the model.
std::string outcome(const Plan& plan, const WindowModel& after) {
    if (!plan.applicable)
        return "nothing to do";
    // A copy, because an answered question is taken off the front below; after that the front box,
    // if there is one, is the action's result.
    std::vector<ExpectedBox> boxes = after.boxes();
    if (!boxes.empty() && boxes.front().question) {
        if (plan.action.answer == "no")
            return "asked, 否: all kept";
        boxes.erase(boxes.begin());
    }
    const std::string asked = plan.asked ? "asked, 是: " : "";
    const bool failed = !boxes.empty() && boxes.front().error;
    switch (plan.action.kind) {
    case Action::Kind::Generate: {
        if (plan.run.empty())
            return "wrote nothing";
        std::string what = plan.newList        ? "a new list, "
                           : plan.lastFileKept ? "last file kept, "
                                               : "resumed, ";
        // Counts stop at 3 so that the tally keeps few distinct rows: 2 gives "2 files", while 3
        // and 7 both give "3+ files".
        what += std::to_string(std::min<std::size_t>(plan.run.size(), 3)) +
                (plan.run.size() >= 3 ? "+ files" : " files");
        if (plan.newList && plan.firstNumber > 0)
            what += ", after the folder's lists";
        // A run without gaps counts up by one from firstNumber. With firstNumber 4 and files 4 and
        // 6, i = 1 expects 5, finds 6 and notes the passed-over name.
        for (std::size_t i = 0; i < plan.run.size(); ++i)
            if (plan.run[i].number != plan.firstNumber + static_cast<std::int64_t>(i)) {
                what += ", passing over a taken name";
                break;
            }
        if (failed)
            what += ", failed: " + boxes.front().contains.back();
        return what;
    }
    case Action::Kind::Import: {
        const std::string several =
            plan.importPaths.size() > 1
                ? std::to_string(std::min<std::size_t>(plan.importPaths.size(), 3)) +
                      (plan.importPaths.size() >= 3 ? "+ files, " : " files, ")
                : "";
        if (!failed) {
            std::string what =
                asked + several + (boxes.empty() ? "loaded" : "loaded, notice of replaced places");
            if (plan.action.text.mix == 'f' || plan.action.text.mix == 'l')
                what += ", a list both encodings could claim";
            return what;
        }
        // Messages that start with "line " share one row, whatever follows; other failures are
        // told apart by the box's last expected text.
        return asked + several +
               (boxes.front().contains.back().starts_with("line ")
                    ? "failed: a line over the limit"
                    : "failed: " + boxes.front().contains.back());
    }
    case Action::Kind::Restart:
        return asked + "started again";
    case Action::Kind::SecondWindow:
        return std::to_string(std::min<std::size_t>(plan.secondRun.size(), 3)) +
               (plan.secondRun.size() >= 3 ? "+ files" : " files");
    case Action::Kind::RemoveDuplicates:
    case Action::Kind::RemoveBlanks:
    case Action::Kind::ExtractLinks:
        return plan.undoPoints.empty() ? "nothing changed" : "changed";
    default:
        return "done";
    }
}

} // namespace

// The plan is drawn from the model's state before the action, and commit then moves the model on,
// so both sides have taken the action when they are compared. Problems met while performing come
// before the differences found afterwards.
std::vector<std::string> Session::step(const Action& action) {
    const Plan plan = model_->plan(action);
    std::vector<std::string> problems = driver_->perform(plan);
    model_->commit(plan);
    std::string name = kindName(action.kind);
    if (!action.variant.empty())
        name += " " + action.variant;
    if (!action.fault.empty())
        name += " fault " + action.fault;
    // Only after commit, since outcome reads the boxes the model expects once the action is done.
    ++tally()[name + ": " + outcome(plan, *model_)];
    const std::vector<std::string> found = differences(*model_, driver_->observe());
    problems.insert(problems.end(), found.begin(), found.end());
    return problems;
}

SessionResult runActions(const std::vector<Action>& actions, bool keep) {
    SessionResult result;
    Session session(keep);
    if (keep)
        std::cout << "session folder: " << session.root() << std::endl;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        // Recorded before the step, so on a divergence the last action in the result is the one
        // that caused it, and the divergence's index, counted from 0, points at it.
        result.actions.push_back(actions[i]);
        std::vector<std::string> problems = session.step(actions[i]);
        if (!problems.empty()) {
            result.divergence = Divergence{i, std::move(problems)};
            break;
        }
    }
    return result;
}

SessionResult runSeed(std::uint64_t seed, std::size_t count, const GeneratorSettings& settings) {
    SessionResult result;
    Random random(seed);
    Session session;
    for (std::size_t i = 0; i < count; ++i) {
        Action action =
            nextAction(random, session.model(),
                       result.actions.empty() ? nullptr : &result.actions.back(), settings);
        // An action this window cannot do is drawn again: the session stays as long.
        for (int attempt = 0; attempt < 100; ++attempt) {
            // A redraw takes further numbers from the same Random, so a seed can lead to other
            // actions where leftOut refuses different ones.
            const std::optional<std::string> reason = leftOut(action);
            if (!reason)
                break;
            ++tally()[std::string("left out: ") + kindName(action.kind) + ", " + *reason];
            action =
                nextAction(random, session.model(),
                           result.actions.empty() ? nullptr : &result.actions.back(), settings);
        }
        result.actions.push_back(action);
        std::vector<std::string> problems = session.step(action);
        if (!problems.empty()) {
            result.divergence = Divergence{i, std::move(problems)};
            break;
        }
    }
    return result;
}

// Greedy: each candidate is replayed from the start in a new session and kept if it diverges at
// all, not necessarily with the same problems as the original list.
std::vector<Action> shrink(std::vector<Action> actions) {
    const auto diverges = [](const std::vector<Action>& candidate) {
        return runActions(candidate).divergence.has_value();
    };
    // Drop chunks, halving their size when none can go.
    for (std::size_t chunk = std::max<std::size_t>(1, actions.size() / 2); chunk >= 1;) {
        bool dropped = false;
        for (std::size_t start = 0; start < actions.size();) {
            std::vector<Action> candidate = actions;
            // The last chunk may be short: 5 actions in chunks of 2 are tried as 2, 2 and 1.
            const std::size_t end = std::min(actions.size(), start + chunk);
            candidate.erase(candidate.begin() + static_cast<std::ptrdiff_t>(start),
                            candidate.begin() + static_cast<std::ptrdiff_t>(end));
            if (!candidate.empty() && diverges(candidate)) {
                // start stays put, because the actions after the dropped chunk have moved into its
                // place and are tried next.
                actions = std::move(candidate);
                dropped = true;
            } else {
                start += chunk;
            }
        }
        // The loop's real way out: single actions are tried in repeated passes until a whole pass
        // drops none, as losing a later action can make an earlier one needless.
        if (chunk == 1 && !dropped)
            break;
        // A size that dropped something is tried again before it is halved. If nothing can go, 40
        // actions are tried with chunks of 20, 10, 5, 2 and 1.
        if (!dropped)
            chunk /= 2;
    }
    // Shorter drawn texts.
    for (std::size_t i = 0; i < actions.size(); ++i) {
        // Halved until one line is left or the divergence is lost: 9, 4, 2, 1. If 4 still diverges
        // and 2 does not, 4 stays and 3 is not tried.
        while (actions[i].text.lines > 1) {
            std::vector<Action> candidate = actions;
            candidate[i].text.lines /= 2;
            if (!diverges(candidate))
                break;
            actions = std::move(candidate);
        }
    }
    return actions;
}

} // namespace model
