# SPDX-License-Identifier: GPL-3.0-or-later
# Every scenario command that PROGRAM --help lists has its entry in the
# manual page PAGE, so the page cannot fall behind the language.
# Run with cmake -P.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE usage COMMAND_ERROR_IS_FATAL ANY)
string(FIND "${usage}" "\nCommands" at)
if(at LESS 0)
  message(FATAL_ERROR "${PROGRAM} --help lists no commands:\n${usage}")
endif()
string(SUBSTRING "${usage}" ${at} -1 commands)
string(REGEX MATCHALL "\n  [a-z]+" names "${commands}")
list(TRANSFORM names REPLACE "^\n  " "")
list(LENGTH names count)
if(count LESS 10)
  message(FATAL_ERROR "only ${count} commands found in ${PROGRAM} --help:\n${usage}")
endif()
file(READ ${PAGE} page)
set(missing)
foreach(name ${names})
  # A bold word on a macro line: .B name, .BI name ..., .BR a " | " name ...
  if(NOT page MATCHES "\n\\.B[IR]?( |[^\n]*[ \"])${name}( |\"|\n)")
    list(APPEND missing ${name})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "${PAGE} does not describe: ${missing}")
endif()
message(STATUS "${PAGE} describes all ${count} commands: ${names}")
