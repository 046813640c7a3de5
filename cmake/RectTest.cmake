# rect_add_test(NAME name LABEL unit|e2e|fuzz SOURCES ... LIBS ... [ARGS ...])
# One helper registers every GoogleTest program with CTest under a label, so
# `ctest -L unit` runs exactly the tests that need no display.
#
# Every program gets the main of tests/support/gtest_skip_main.cpp: it ends
# with 77 when tests were skipped and none failed, and CTest reports the test
# as skipped, never as passed. A skip regular expression on GoogleTest's
# "[  SKIPPED ]" would not do: CTest lets a matching skip expression win over
# a failure.
set(RECT_SKIP_EXIT_CODE 77)

function(rect_add_test)
  cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS;ARGS" ${ARGN})
  if(NOT TARGET rect_gtest_skip_main)
    add_library(rect_gtest_skip_main STATIC
      ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../tests/support/gtest_skip_main.cpp)
    target_link_libraries(rect_gtest_skip_main PUBLIC GTest::gtest)
    rect_warnings(rect_gtest_skip_main)
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  rect_warnings(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest rect_gtest_skip_main)
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  rect_register_test(NAME ${T_NAME} LABEL ${T_LABEL} COMMAND ${T_NAME} ${T_ARGS})
endfunction()

# rect_register_test(NAME name LABEL label COMMAND program args...)
# A CTest test with the project's label, time bound and skip code, for test
# programs and scripts alike (a script that cannot run its checks here ends
# with 77 and says why).
function(rect_register_test)
  cmake_parse_arguments(T "" "NAME;LABEL" "COMMAND" ${ARGN})
  # Real-window tests drive the window key by key: on a busy machine a suite
  # has taken over four minutes, so their bound is wider.
  set(timeout 300)
  if(T_LABEL STREQUAL "e2e")
    set(timeout 900)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_COMMAND})
  set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABEL}" TIMEOUT ${timeout}
                                            SKIP_RETURN_CODE ${RECT_SKIP_EXIT_CODE})
endfunction()
