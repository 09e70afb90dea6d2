// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form/PageKeys.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

using form::KeyPress;
using form::PageKey;

// An expected page means the key is taken, even when it equals current and nothing moves. An empty
// one means the key is no page key and is left to whatever has the focus. Pages count from 0.
struct PageKeyCase {
    std::string name;
    KeyPress press;
    int current;
    int pageCount;
    std::optional<int> expected;
};

void PrintTo(const PageKeyCase& c, std::ostream* os) {
    *os << c.name;
}

class PageKeys : public testing::TestWithParam<PageKeyCase> {};

TEST_P(PageKeys, LeadToThePageAWindowsPageControlShows) {
    const PageKeyCase& c = GetParam();
    EXPECT_EQ(form::pageAfterKey(c.press, c.current, c.pageCount), c.expected);
}

// The flags after the key are Ctrl, Shift, Alt and whether the focus is on the tab strip. They are
// bare bools, so a swapped pair still compiles.
constexpr KeyPress onStrip(PageKey key) {
    return KeyPress{key, false, false, false, true};
}
// Focus inside a page, where plain arrows, Tab and PgDn belong to the control.
constexpr KeyPress inBox(PageKey key, bool ctrl, bool shift = false) {
    return KeyPress{key, ctrl, shift, false, false};
}

// Arrows stop at the ends: Right on page 1 of 2 answers 1. Ctrl+Tab and Ctrl+PgUp/PgDn go round:
// forward from 1 of 2 gives 0, back from 0 of 3 gives 2. Shift reverses Ctrl+Tab but disqualifies
// arrows and Ctrl+PgDn. With no pages there is nothing to go round, so the answer must be empty
// and not a page number.
INSTANTIATE_TEST_SUITE_P(
    Table, PageKeys,
    testing::Values(
        PageKeyCase{"RightOnStripOpensNext", onStrip(PageKey::Right), 0, 2, 1},
        PageKeyCase{"LeftOnStripGoesBack", onStrip(PageKey::Left), 1, 2, 0},
        PageKeyCase{"RightOnLastPageStaysButIsTaken", onStrip(PageKey::Right), 1, 2, 1},
        PageKeyCase{"LeftOnFirstPageStaysButIsTaken", onStrip(PageKey::Left), 0, 2, 0},
        PageKeyCase{"RightStepsOneOfThree", onStrip(PageKey::Right), 1, 3, 2},
        PageKeyCase{"ArrowsInABoxAreTheBoxs", inBox(PageKey::Right, false), 0, 2, std::nullopt},
        PageKeyCase{"CtrlArrowOnStripIsNotAPageKey",
                    KeyPress{PageKey::Right, true, false, false, true}, 0, 2, std::nullopt},
        PageKeyCase{"ShiftArrowOnStripIsNotAPageKey",
                    KeyPress{PageKey::Left, false, true, false, true}, 1, 2, std::nullopt},
        PageKeyCase{"CtrlTabOpensNext", inBox(PageKey::Tab, true), 0, 2, 1},
        PageKeyCase{"CtrlTabWrapsToFirst", inBox(PageKey::Tab, true), 1, 2, 0},
        PageKeyCase{"CtrlShiftTabGoesBack", inBox(PageKey::Tab, true, true), 2, 3, 1},
        PageKeyCase{"CtrlShiftTabWrapsToLast", inBox(PageKey::Tab, true, true), 0, 3, 2},
        PageKeyCase{"CtrlTabOnStripToo", KeyPress{PageKey::Tab, true, false, false, true}, 0, 2, 1},
        PageKeyCase{"PlainTabMovesTheFocusOnly", inBox(PageKey::Tab, false), 0, 2, std::nullopt},
        PageKeyCase{"CtrlPgDnOpensNext", inBox(PageKey::PageDown, true), 0, 3, 1},
        PageKeyCase{"CtrlPgDnWrapsToFirst", inBox(PageKey::PageDown, true), 2, 3, 0},
        PageKeyCase{"CtrlPgUpGoesBack", inBox(PageKey::PageUp, true), 2, 3, 1},
        PageKeyCase{"CtrlPgUpWrapsToLast", inBox(PageKey::PageUp, true), 0, 3, 2},
        PageKeyCase{"PlainPgDnScrollsTheBox", inBox(PageKey::PageDown, false), 0, 2, std::nullopt},
        PageKeyCase{"CtrlShiftPgDnIsNotAPageKey", inBox(PageKey::PageDown, true, true), 0, 2,
                    std::nullopt},
        PageKeyCase{"AltLeavesEveryKeyAlone", KeyPress{PageKey::Tab, true, false, true, false}, 0,
                    2, std::nullopt},
        PageKeyCase{"OnePageGoesRoundToItself", inBox(PageKey::Tab, true), 0, 1, 0},
        PageKeyCase{"NoPagesNoAnswer", inBox(PageKey::Tab, true), 0, 0, std::nullopt}),
    [](const testing::TestParamInfo<PageKeyCase>& info) { return info.param.name; });

} // namespace
