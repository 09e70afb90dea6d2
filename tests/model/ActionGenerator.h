// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Action.h"
#include "Random.h"
#include "WindowModel.h"

namespace model {

// Draws the next action with weights, looking at the model's state to aim at the places that
// matter: the resume point, the 999-line boundaries, the last list file. `previous` is the
// action before, if any: after an edit a user often clicks to generate at once.
Action nextAction(Random& random, const WindowModel& state, const Action* previous = nullptr);

} // namespace model
