# SPDX-License-Identifier: GPL-3.0-or-later
# Every long option that PROGRAM --help names is described in the manual
# page PAGE: a new option needs its line in docs/man too.
# Run with cmake -P.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C --unset=LANGUAGE ${PROGRAM} --help
  OUTPUT_VARIABLE usage COMMAND_ERROR_IS_FATAL ANY)
# Square brackets would keep CMake from splitting the list.
string(REGEX REPLACE "[][]" " " usage "${usage}")
string(REGEX MATCHALL "(^|[ (,])--[a-z][a-z-]*" options "${usage}")
list(TRANSFORM options REPLACE "^[ (,]?--" "")
list(REMOVE_DUPLICATES options)
if(NOT "help" IN_LIST options)
  message(FATAL_ERROR "${PROGRAM} --help names no --help:\n${usage}")
endif()
file(READ ${PAGE} page)
set(missing)
foreach(option ${options})
  string(REPLACE "-" "\\\\-" escaped "${option}")
  # An entry of its own: .TP, then .B --x, .BI "--x " arg or .BR --x ", " -h.
  if(NOT page MATCHES "\n\\.TP\n\\.B[IR]? \"?\\\\-\\\\-${escaped}( |\"|\n)")
    list(APPEND missing --${option})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "${PAGE} does not describe ${missing}, which ${PROGRAM} --help names")
endif()
message(STATUS "${PAGE} describes ${options}")
