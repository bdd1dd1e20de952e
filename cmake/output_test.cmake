# SPDX-License-Identifier: GPL-3.0-or-later
# pm48_output_test(NAME PROGRAM target STATUS n [STDOUT regex] [STDERR regex]
#                  [INPUT_FILE path] [ENV NAME=VALUE...] [ARGS arg...] [TIMEOUT s])
# A test that runs a program of this build and checks its exit status and
# what it prints, both: ctest's PASS_REGULAR_EXPRESSION alone would pass any
# status. Left out, STDOUT and STDERR match anything.
function(pm48_output_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "PROGRAM;STATUS;STDOUT;STDERR;INPUT_FILE;TIMEOUT" "ENV;ARGS")
  if(NOT arg_PROGRAM OR arg_STATUS STREQUAL "")
    message(FATAL_ERROR "pm48_output_test(${name}) needs PROGRAM and STATUS")
  endif()
  string(JOIN "|" args ${arg_ARGS})
  string(JOIN "|" env ${arg_ENV})
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${arg_PROGRAM}> "-DARGS=${args}" "-DENV=${env}"
      -DSTATUS=${arg_STATUS} "-DSTDOUT=${arg_STDOUT}" "-DSTDERR=${arg_STDERR}" "-DINPUT_FILE=${arg_INPUT_FILE}"
      -P ${PROJECT_SOURCE_DIR}/tests/check_output.cmake)
  if(arg_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  endif()
endfunction()
