# SPDX-License-Identifier: GPL-3.0-or-later
# Runs lintian on the one package in DEB_DIR: any error or warning fails,
# informational tags are printed for the record. Run with cmake -P.
cmake_minimum_required(VERSION 3.25)
file(GLOB debs ${DEB_DIR}/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "${count} .deb files in ${DEB_DIR}, not one")
endif()
execute_process(COMMAND ${LINTIAN} --fail-on error,warning --display-info ${debs}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message("${output}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lintian finds errors or warnings in ${debs} (${status}):\n${output}${errors}")
endif()
