// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Action.h"
#include "Random.h"
#include "WindowModel.h"

namespace model {

// What the sessions may draw beyond the actions every driver does.
struct GeneratorSettings {
    // The weight of the commands of Memo1's menu (删除重复行, 删除空行, 提取链接) among the
    // other actions, whose weights add up to 110 (130 in a box of more than 5,000 lines). At 0
    // none is drawn and no random number is spent on them, so a seed draws the sessions it drew
    // before they existed.
    unsigned listCommands = 0;
};

// Draws the next action with weights, looking at the model's state to aim at the places that
// matter: the resume point, the 999-line boundaries, the last list file. `previous` is the
// action before, if any: after an edit a user often clicks to generate at once.
Action nextAction(Random& random, const WindowModel& state, const Action* previous = nullptr,
                  const GeneratorSettings& settings = {});

} // namespace model
