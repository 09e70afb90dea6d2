# SPDX-FileCopyrightText: 2026 Pelloran developers
# SPDX-License-Identifier: GPL-3.0-or-later
# QScintilla for Qt 6, as Debian's libqscintilla2-qt6-dev installs it: the headers under
# include/<multiarch triplet>/qt6, the library in lib/<triplet>. CMake's own search adds the
# triplet (CMAKE_LIBRARY_ARCHITECTURE) to each prefix, so every architecture finds its own.
# Gives QSCINTILLA_INCLUDE_DIR, QSCINTILLA_LIBRARY and QScintilla_FOUND.
# A Qt installed apart (its prefix/lib/cmake/Qt6) may hold QScintilla too.
find_library(QSCINTILLA_LIBRARY NAMES qscintilla2_qt6 HINTS ${Qt6_DIR}/../..)
find_path(QSCINTILLA_INCLUDE_DIR Qsci/qsciscintilla.h
    HINTS ${Qt6_DIR}/../../../include
    PATH_SUFFIXES qt6)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(QScintilla
    REQUIRED_VARS QSCINTILLA_LIBRARY QSCINTILLA_INCLUDE_DIR)
mark_as_advanced(QSCINTILLA_LIBRARY QSCINTILLA_INCLUDE_DIR)
