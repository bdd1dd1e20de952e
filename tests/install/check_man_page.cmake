# SPDX-License-Identifier: GPL-3.0-or-later
# Checks one manual page PAGE with mandoc -T lint and groff -ww: any message
# from either fails. Run with cmake -P.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${MANDOC} -T lint -W all ${PAGE}
  RESULT_VARIABLE mandoc_status OUTPUT_VARIABLE mandoc_out ERROR_VARIABLE mandoc_out)
execute_process(COMMAND ${GROFF} -ww -z -man -Tutf8 ${PAGE}
  RESULT_VARIABLE groff_status OUTPUT_VARIABLE groff_out ERROR_VARIABLE groff_out)
if(NOT mandoc_status EQUAL 0 OR NOT mandoc_out STREQUAL "" OR NOT groff_status EQUAL 0 OR NOT groff_out STREQUAL "")
  message(FATAL_ERROR "${PAGE} is not clean:\nmandoc (${mandoc_status}):\n${mandoc_out}\ngroff (${groff_status}):\n${groff_out}")
endif()
