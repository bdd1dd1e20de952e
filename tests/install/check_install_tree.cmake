# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build tree BUILD_DIR into a fresh PREFIX and checks that every
# file a desktop user needs is there. Run with cmake -P.
cmake_minimum_required(VERSION 3.25)
include(${EXPECTED})
include(${CMAKE_CURRENT_LIST_DIR}/tree_checks.cmake)

# A fresh prefix, so that files left by an earlier run cannot pass for new ones.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${output}")
endif()

set(failures)
# Each file comes from one install rule: two rules for one program (its own
# CMake and this project's) would install it twice.
string(REGEX MATCHALL "-- (Installing|Up-to-date): [^\n]*" installed "${output}")
list(TRANSFORM installed REPLACE "^-- [^:]*: " "")
set(seen)
foreach(file ${installed})
  if(file IN_LIST seen)
    list(APPEND failures "installed twice: ${file}")
  endif()
  list(APPEND seen ${file})
endforeach()
set(root ${PREFIX})
check_tree(${root})
report_failures()
message(STATUS "Installed tree under ${PREFIX} is complete")
