# SPDX-FileCopyrightText: 2026 Pelloran developers
# SPDX-License-Identifier: GPL-3.0-or-later

# pelloran_set_test_environment(<test> [OFFSCREEN] [RELIABILITY_LOG])
# Adds to a test's environment:
#   always          the leak checker's suppressions for the caches Qt's libraries keep, and the
#                   program's name and version (PELLORAN_SOFT_NAME, PELLORAN_VERSION)
#   OFFSCREEN       Qt draws into memory, so the test needs no display
#   RELIABILITY_LOG the test writes its rows of the reliability record to
#                   build/reliability/<test>.tsv (scripts/reliability-report reads them)
function(pelloran_set_test_environment test)
    cmake_parse_arguments(arg "OFFSCREEN;RELIABILITY_LOG" "" "" ${ARGN})
    set(environment "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_FUNCTION_LIST_DIR}/lsan.supp"
        PELLORAN_SOFT_NAME=${PROJECT_NAME} PELLORAN_VERSION=${PROJECT_VERSION})
    if(arg_OFFSCREEN)
        list(APPEND environment QT_QPA_PLATFORM=offscreen)
    endif()
    if(arg_RELIABILITY_LOG)
        list(APPEND environment
            "PELLORAN_RELIABILITY_LOG=${CMAKE_BINARY_DIR}/reliability/${test}.tsv")
    endif()
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT ${environment})
endfunction()

# pelloran_add_unprivileged_gtest(<target> <Suite.Case>...)
# A case about what a user without root's rights meets skips itself as root, as root reads and
# writes whatever the permission bits say. Each such case gets an entry of its own,
# <Suite.Case>.unprivileged, that runs it as the user nobody when ctest runs as root, and is
# skipped for other users, whose ordinary entries run it.
function(pelloran_add_unprivileged_gtest target)
    foreach(case IN LISTS ARGN)
        add_test(NAME ${case}.unprivileged
            COMMAND ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/run-unprivileged
                    $<TARGET_FILE:${target}> --gtest_filter=${case})
        # Here a case that skips itself, or a name that matches no case, proves nothing.
        set_tests_properties(${case}.unprivileged PROPERTIES
            SKIP_RETURN_CODE 77
            FAIL_REGULAR_EXPRESSION "\\[  SKIPPED \\]|\\[  PASSED  \\] 0 tests")
    endforeach()
endfunction()
