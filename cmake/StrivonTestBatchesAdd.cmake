# Run by CTest (see StrivonTestBatches.cmake): lists the executable's cases and
# writes STRIVON_TESTS_FILE, one add_test per batch of at most STRIVON_BATCH
# cases, taken in the executable's order.
#
# In: STRIVON_EXECUTABLE, STRIVON_WORKING_DIR, STRIVON_FILTER,
#     STRIVON_ENVIRONMENT (a CMake list), STRIVON_BATCH, STRIVON_TESTS_FILE.
execute_process(
    COMMAND "${STRIVON_EXECUTABLE}" --gtest_list_tests "--gtest_filter=${STRIVON_FILTER}"
    WORKING_DIRECTORY "${STRIVON_WORKING_DIR}"
    TIMEOUT 60
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE listing_errors
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(REMOVE "${STRIVON_TESTS_FILE}")
    message(FATAL_ERROR "Cannot list the tests of ${STRIVON_EXECUTABLE} (${result}):\n"
        "${listing}${listing_errors}")
endif()

# CMake list separators inside the output would split names: none of our names
# hold one, but a stray one must not produce a wrong filter.
string(REPLACE ";" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

set(script "")
set(suite "")
set(filters "")     # the batch's full case names, for --gtest_filter
set(name "")        # the batch's CTest name: "SuiteA.x+y SuiteB.z"
set(count 0)

# Adds the batch gathered so far.
macro(strivon_flush_batch)
    if(count GREATER 0)
        list(JOIN filters ":" filter)
        string(APPEND script
            "add_test([==[${name}]==] [==[${STRIVON_EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
            "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${STRIVON_WORKING_DIR}]==]"
            " ENVIRONMENT [==[${STRIVON_ENVIRONMENT}]==] TIMEOUT 300)\n")
        set(filters "")
        set(name "")
        set(count 0)
    endif()
endmacro()

foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*\\.)")
        set(suite "${CMAKE_MATCH_1}")
        set(new_suite TRUE)
    elseif(line MATCHES "^  ([^ ]+)")
        set(case "${CMAKE_MATCH_1}")
        if(count EQUAL 0)
            set(name "${suite}${case}")
        elseif(new_suite)
            string(APPEND name " ${suite}${case}")
        else()
            string(APPEND name "+${case}")
        endif()
        set(new_suite FALSE)
        list(APPEND filters "${suite}${case}")
        math(EXPR count "${count} + 1")
        if(count GREATER_EQUAL STRIVON_BATCH)
            strivon_flush_batch()
            set(new_suite TRUE)
        endif()
    endif()
endforeach()
strivon_flush_batch()

file(WRITE "${STRIVON_TESTS_FILE}" "${script}")
