# SPDX-FileCopyrightText: 2026 Pelloran developers
# SPDX-License-Identifier: GPL-3.0-or-later
# QScintilla is found where Debian puts it on any architecture, not only on amd64: a fake root
# holds the headers and library under another multiarch triplet, and the lookup, run with that
# triplet, must find exactly those.
#   cmake -DPELLORAN_SOURCE_DIR=... -DWORK_DIR=... -P QScintillaLookupTest.cmake
foreach(triplet aarch64-linux-gnu riscv64-linux-gnu)
    set(root ${WORK_DIR}/${triplet}/root)
    set(build ${WORK_DIR}/${triplet}/build)
    file(REMOVE_RECURSE ${WORK_DIR}/${triplet})
    file(WRITE ${root}/usr/include/${triplet}/qt6/Qsci/qsciscintilla.h "")
    file(WRITE ${root}/usr/lib/${triplet}/libqscintilla2_qt6.so "")
    # The other triplet's tree sits beside it and must not be taken.
    file(WRITE ${root}/usr/include/x86_64-linux-gnu/qt6/Qsci/qsciscintilla.h "")
    file(WRITE ${root}/usr/lib/x86_64-linux-gnu/libqscintilla2_qt6.so "")
    execute_process(
        COMMAND ${CMAKE_COMMAND}
            -S ${PELLORAN_SOURCE_DIR}/tests/cmake/QScintillaLookup -B ${build}
            -DPELLORAN_CMAKE_DIR=${PELLORAN_SOURCE_DIR}/cmake
            -DCMAKE_LIBRARY_ARCHITECTURE=${triplet}
            -DCMAKE_FIND_ROOT_PATH=${root}
            -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY
            -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${triplet}: the lookup failed:\n${output}")
    endif()
    file(READ ${build}/found.txt found)
    set(expected "include=${root}/usr/include/${triplet}/qt6\n"
                 "library=${root}/usr/lib/${triplet}/libqscintilla2_qt6.so\n")
    string(JOIN "" expected ${expected})
    if(NOT found STREQUAL expected)
        message(FATAL_ERROR "${triplet}: found\n${found}expected\n${expected}")
    endif()
    message(STATUS "${triplet}: ${found}")
endforeach()
