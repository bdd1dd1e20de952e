# SPDX-License-Identifier: GPL-3.0-or-later
# Runs PROGRAM with ARGS (separated by "|") as a user without a display
# would, in the C locale unless ENV (NAME=VALUE, separated by "|") says
# otherwise, with INPUT_FILE (if given) as its standard input, and checks its
# exit status STATUS and that its standard output and standard error match
# the regular expressions STDOUT and STDERR. Both the status and the output
# count: a sanitizer's report or a crash fails the check even when the output
# looks right. Run with cmake -P; pm48_output_test() adds such a test.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" args "${ARGS}")
string(REPLACE "|" ";" env "${ENV}")
set(input)
if(INPUT_FILE)
  set(input INPUT_FILE ${INPUT_FILE})
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
    --unset=LANGUAGE --unset=LANG LC_ALL=C ${env} ${PROGRAM} ${args}
  ${input}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(failures)
if(NOT status STREQUAL STATUS)
  list(APPEND failures "exit status ${status}, not ${STATUS}")
endif()
if(NOT out MATCHES "${STDOUT}")
  list(APPEND failures "standard output does not match '${STDOUT}'")
endif()
if(NOT err MATCHES "${STDERR}")
  list(APPEND failures "standard error does not match '${STDERR}'")
endif()
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "${PROGRAM} ${args}:\n  ${text}\n--- standard output:\n${out}--- standard error:\n${err}")
endif()
