// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Action.h"
#include "ActionGenerator.h"
#include "WindowDriver.h"
#include "WindowModel.h"

namespace model {

// How often each kind of action and each outcome came up: what the sessions reach.
using Tally = std::map<std::string, std::size_t>;
Tally& tally();

struct Divergence {
    std::size_t action = 0; // index of the action after which the window and model differed
    std::vector<std::string> problems;
};

// A fresh window in fresh folders beside a fresh model, compared after every action.
class Session {
  public:
    // `keep`: the folders stay after the session, to be looked at.
    explicit Session(bool keep = false);
    ~Session();

    // Does the action on both; returns what then differs, empty when they agree.
    std::vector<std::string> step(const Action& action);
    const WindowModel& model() const { return *model_; }
    const std::string& root() const { return root_; }

  private:
    bool keep_;
    std::string root_;
    std::unique_ptr<WindowModel> model_;
    std::unique_ptr<WindowDriver> driver_;
};

struct SessionResult {
    std::vector<Action> actions; // the actions run, up to the divergence
    std::optional<Divergence> divergence;
};

// Runs the given actions until the first divergence; `keep` leaves the session's folders and
// prints where they are.
SessionResult runActions(const std::vector<Action>& actions, bool keep = false);
// Draws `count` actions from the seed, each from the state the last one left.
SessionResult runSeed(std::uint64_t seed, std::size_t count,
                      const GeneratorSettings& settings = {});

// The shortest list found that still diverges: actions dropped, in halves and then one by
// one, and drawn texts made shorter, for as long as the divergence stays.
std::vector<Action> shrink(std::vector<Action> actions);

} // namespace model
