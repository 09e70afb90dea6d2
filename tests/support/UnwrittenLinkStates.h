// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The states of Memo1 in which nothing would be lost by replacing it or closing the window, as
// the window-behaviour suite and the Win32 window's own closings go through them.

#include <ostream>
#include <string>

namespace testing_support {

// The user who imports one list after another to look at them, or quits after a run.
enum class NothingUnwrittenState {
    Empty,
    TheListItImported,
    EveryLineWritten,
    ImportedWrittenAndMoreWritten,
};

inline constexpr NothingUnwrittenState kNothingUnwrittenStates[] = {
    NothingUnwrittenState::Empty, NothingUnwrittenState::TheListItImported,
    NothingUnwrittenState::EveryLineWritten, NothingUnwrittenState::ImportedWrittenAndMoreWritten};

inline std::string stateName(NothingUnwrittenState state) {
    switch (state) {
    case NothingUnwrittenState::Empty:
        return "EmptyBox";
    case NothingUnwrittenState::TheListItImported:
        return "TheListItImported";
    case NothingUnwrittenState::EveryLineWritten:
        return "EveryLineWritten";
    case NothingUnwrittenState::ImportedWrittenAndMoreWritten:
        break;
    }
    return "AnImportedListWrittenThenMoreWritten";
}

inline void PrintTo(NothingUnwrittenState state, std::ostream* os) {
    *os << stateName(state);
}

// Brings the window to the state: importList(n) imports a list of n links, setLinks(n) puts n
// links in Memo1 as one edit, generate() clicks 按组(999条)生成下载列表.
template <typename ImportList, typename SetLinks, typename Generate>
void reach(NothingUnwrittenState state, ImportList importList, SetLinks setLinks,
           Generate generate) {
    switch (state) {
    case NothingUnwrittenState::Empty:
        break;
    case NothingUnwrittenState::TheListItImported:
        importList(2500);
        break;
    case NothingUnwrittenState::EveryLineWritten:
        setLinks(2500);
        generate();
        break;
    case NothingUnwrittenState::ImportedWrittenAndMoreWritten:
        importList(1200);
        generate();
        setLinks(1300);
        generate();
        break;
    }
}

} // namespace testing_support
