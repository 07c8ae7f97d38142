# strivon_test_batches(<target> FILTER <gtest filter> ENVIRONMENT <env list>)
#
# Registers the GoogleTest cases of <target> with CTest a few at a time: one
# process runs up to STRIVON_TEST_BATCH cases, in the executable's order.
# Starting a test process (loading Qt, the fonts, the offscreen platform)
# costs about as much processor time as most cases themselves, so batches
# save a good part of the suite's processor time, while the slow, mostly
# waiting suites stay spread over several processes that run side by side.
#
# Each CTest name holds every case it runs ("SuiteA.x+y SuiteB.z"), so
# `ctest -R y` still finds case y. The list is made when CTest runs, from the executable's
# own --gtest_list_tests, and made again only when the executable changed.
set(STRIVON_TEST_BATCH 8 CACHE STRING "GoogleTest cases run by one test process (1: one each)")

set(_STRIVON_TEST_BATCHES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/StrivonTestBatchesAdd.cmake")

function(strivon_test_batches target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "FILTER;NAME" "ENVIRONMENT")
    set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}_${arg_NAME}")
    set(tests_file "${base}_tests.cmake")
    set(include_file "${base}_include.cmake")
    string(CONCAT content
        "if(EXISTS \"$<TARGET_FILE:${target}>\")\n"
        "  if(NOT EXISTS \"${tests_file}\" OR\n"
        "     NOT \"${tests_file}\" IS_NEWER_THAN \"$<TARGET_FILE:${target}>\" OR\n"
        "     NOT \"${tests_file}\" IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")\n"
        "    set(STRIVON_EXECUTABLE [==[$<TARGET_FILE:${target}>]==])\n"
        "    set(STRIVON_WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])\n"
        "    set(STRIVON_FILTER [==[${arg_FILTER}]==])\n"
        "    set(STRIVON_ENVIRONMENT [==[${arg_ENVIRONMENT}]==])\n"
        "    set(STRIVON_BATCH ${STRIVON_TEST_BATCH})\n"
        "    set(STRIVON_TESTS_FILE [==[${tests_file}]==])\n"
        "    include([==[${_STRIVON_TEST_BATCHES_SCRIPT}]==])\n"
        "  endif()\n"
        "  include(\"${tests_file}\")\n"
        "else()\n"
        "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
        "endif()\n")
    file(GENERATE OUTPUT "${include_file}" CONTENT "${content}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
