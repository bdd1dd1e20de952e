# SPDX-License-Identifier: GPL-3.0-or-later
# systemd-analyze verify on the service unit, as an instance, with ExecStart
# pointing at the program built here: a clean verify says nothing at all
# (an unknown key only warns, with status 0). Run with cmake -P.
cmake_minimum_required(VERSION 3.25)
file(READ ${UNIT} text)
string(REPLACE "ExecStart=pm48-log " "ExecStart=${PROGRAM} " text "${text}")
if(NOT text MATCHES "ExecStart=${PROGRAM} ")
  message(FATAL_ERROR "${UNIT} has no ExecStart=pm48-log line")
endif()
file(REMOVE_RECURSE ${DIR})
file(WRITE ${DIR}/pm48-log@bench.service "${text}")
execute_process(COMMAND ${SYSTEMD_ANALYZE} verify --man=no ${DIR}/pm48-log@bench.service
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
  message(FATAL_ERROR "systemd-analyze verify (${status}):\n${out}${err}")
endif()
