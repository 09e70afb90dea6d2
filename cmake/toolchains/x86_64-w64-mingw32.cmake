# SPDX-FileCopyrightText: 2026 Pelloran developers
# SPDX-License-Identifier: GPL-3.0-or-later
# 64-bit Windows (PE32+): the program that is tested under Wine.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(PELLORAN_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
