// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/Handled.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "form/FormText.h"

namespace {

// What the error box would have been asked to show.
struct ShownErrors {
    std::vector<std::string> messages;
    // The text is taken at once, so the recorder keeps plain strings and no exception stays alive
    // in it.
    void operator()(std::exception_ptr error) {
        messages.push_back(form::exceptionMessage(std::move(error)));
    }
};

TEST(Handled, WhatAHandlerRaisesGoesToTheErrorBoxAndNoFurther) {
    ShownErrors shown;
    int stepsDone = 0;
    // Starts as true so that the false checked below must come from runHandled.
    bool ended = true;
    // std::ref matters: the messages have to land in this recorder and not in a copy of it.
    EXPECT_NO_THROW(ended = form::runHandled(
                        [&] {
                            ++stepsDone;
                            throw std::runtime_error("Cannot open file \"a.txt\"");
                        },
                        std::ref(shown)));
    EXPECT_FALSE(ended);
    EXPECT_EQ(stepsDone, 1);
    EXPECT_EQ(shown.messages, std::vector<std::string>{"Cannot open file \"a.txt\""});
}

// The handler must run exactly once here too, and the result true tells it apart from one that
// raised.
TEST(Handled, AHandlerThatEndsWellShowsNothing) {
    ShownErrors shown;
    int stepsDone = 0;
    EXPECT_TRUE(form::runHandled([&] { ++stepsDone; }, std::ref(shown)));
    EXPECT_EQ(stepsDone, 1);
    EXPECT_TRUE(shown.messages.empty());
}

} // namespace
