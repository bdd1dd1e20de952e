# SPDX-License-Identifier: GPL-3.0-or-later
# Every C++ file git tracks under SOURCE_DIR is laid out as .clang-format
# says. Layouts differ between clang-format's major versions, so another
# version than the one the tree is kept with skips the check (status 77)
# rather than fail on lines nobody wrote wrong. Run with cmake -P.
cmake_minimum_required(VERSION 3.25)
set(kept_with 14)
execute_process(COMMAND ${CLANG_FORMAT} --version OUTPUT_VARIABLE version RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CLANG_FORMAT} --version failed (${status})")
endif()
if(NOT version MATCHES "version ${kept_with}\\.")
  message("The tree is kept with clang-format ${kept_with}, not ${version}: not checked")
  cmake_language(EXIT 77)
endif()
execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} ls-files -- "*.cpp" "*.h"
  RESULT_VARIABLE status OUTPUT_VARIABLE tracked ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "git ls-files in ${SOURCE_DIR} failed (${status}): ${errors}")
endif()
string(REGEX REPLACE "\n$" "" tracked "${tracked}")
string(REPLACE "\n" ";" tracked "${tracked}")
list(LENGTH tracked count)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${tracked}
  WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE status ERROR_VARIABLE report)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Files not laid out as .clang-format says (clang-format -i FILE mends them):\n${report}")
endif()
message("${count} C++ files laid out as .clang-format says")
