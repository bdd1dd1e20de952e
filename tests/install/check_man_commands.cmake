# SPDX-License-Identifier: GPL-3.0-or-later
# Every scenario command and every frame field that PROGRAM --help lists
# has its entry in the manual page PAGE, so the page cannot fall behind the
# language. Run with cmake -P.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE usage COMMAND_ERROR_IS_FATAL ANY)

# The help's part from the line starting with FROM up to the one starting
# with TO (or the end).
function(part from to out)
  string(FIND "${usage}" "\n${from}" begin)
  if(begin LESS 0)
    message(FATAL_ERROR "${PROGRAM} --help has no part '${from}':\n${usage}")
  endif()
  string(SUBSTRING "${usage}" ${begin} -1 rest)
  if(to)
    string(FIND "${rest}" "\n${to}" stop)
    if(stop GREATER 0)
      string(SUBSTRING "${rest}" 0 ${stop} rest)
    endif()
  endif()
  set(${out} "${rest}" PARENT_SCOPE)
endfunction()

# A command stands first on a line indented by two blanks.
part("Commands" "Frame fields" commands)
string(REGEX MATCHALL "\n  [a-z]+" names "${commands}")
list(TRANSFORM names REPLACE "^\n  " "")
# The fields fill the indented lines below their heading.
part("Frame fields" "" fields_text)
string(SUBSTRING "${fields_text}" 1 -1 fields_text)
string(FIND "${fields_text}" "\n" heading_end)
string(SUBSTRING "${fields_text}" ${heading_end} -1 fields_text)
string(REGEX MATCHALL "[a-zA-Z0-9]+" fields "${fields_text}")

list(LENGTH names command_count)
list(LENGTH fields field_count)
if(command_count LESS 10 OR field_count LESS 20)
  message(FATAL_ERROR "only ${command_count} commands and ${field_count} fields found in ${PROGRAM} --help:\n${usage}")
endif()

file(READ ${PAGE} page)
set(missing)
foreach(name ${names} ${fields})
  # A bold word on a macro line: .B name, .BI name ..., .BR a " | " name ...
  if(NOT page MATCHES "\n\\.B[IR]?( |[^\n]*[ \"])${name}( |\"|\n)")
    list(APPEND missing ${name})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "${PAGE} does not describe: ${missing}")
endif()
message(STATUS "${PAGE} describes all ${command_count} commands (${names}) and ${field_count} frame fields")
