// SPDX-FileCopyrightText: 2026 Pelloran developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <string>
#include <vector>

namespace testing_support {

// A drop as the shell sends it: a DROPFILES block in global memory, for WM_DROPFILES, naming
// the files in their order.
inline HDROP dropOf(const std::vector<std::wstring>& paths) {
    std::size_t characters = 1; // the empty name that ends the list
    for (const std::wstring& path : paths) {
        characters += path.size() + 1;
    }
    const HGLOBAL memory = ::GlobalAlloc(GHND, sizeof(DROPFILES) + characters * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(::GlobalLock(memory));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    auto* names = reinterpret_cast<wchar_t*>(drop + 1);
    for (const std::wstring& path : paths) {
        names += path.copy(names, path.size()) + 1;
    }
    ::GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

inline HDROP dropOf(const std::wstring& path) {
    return dropOf(std::vector<std::wstring>{path});
}

} // namespace testing_support
