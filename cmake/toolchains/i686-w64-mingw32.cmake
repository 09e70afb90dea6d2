# SPDX-FileCopyrightText: 2026 Pelloran developers
# SPDX-License-Identifier: GPL-3.0-or-later
# 32-bit Windows (PE32). Built, not run: a machine without 32-bit execution cannot test it.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(PELLORAN_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
