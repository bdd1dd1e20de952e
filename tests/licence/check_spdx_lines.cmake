# SPDX-License-Identifier: GPL-3.0-or-later
# Every file git tracks under SOURCE_DIR either opens with its SPDX licence
# line in its own comment form (after a #! line or an XML declaration) or is
# of a kind known to be data. A file of any other kind fails too, so a new
# kind of source is decided on rather than let through. Run with cmake -P.
cmake_minimum_required(VERSION 3.25)
set(id GPL-3.0-or-later)
execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} ls-files
  RESULT_VARIABLE status OUTPUT_VARIABLE tracked ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "git ls-files in ${SOURCE_DIR} failed (${status}): ${errors}")
endif()
string(REGEX REPLACE "\n$" "" tracked "${tracked}")
string(REPLACE "\n" ";" tracked "${tracked}")

set(failures)
set(checked 0)
foreach(path ${tracked})
  get_filename_component(name ${path} NAME)
  # Data: the scenario tables, pictures, presets, documents, fuzz corpus and
  # dictionary, the licence, Debian's changelog and copyright (which states
  # these files' licence). The .ts translations are rewritten whole by
  # lupdate, which drops any comment, so the copyright file covers them too.
  if(path MATCHES "\\.(scn|svg|png|json|md|bin|dict|ts)$"
      OR path MATCHES "^(LICENSE|\\.gitignore|packaging/(changelog|copyright))$")
    continue()
  endif()
  file(READ ${SOURCE_DIR}/${path} head LIMIT 512)
  set(first_line "")
  if(path MATCHES "\\.(c|cc|cpp|cxx|h|hpp)$")
    set(line "// SPDX-License-Identifier: ${id}")
  elseif(name STREQUAL "CMakeLists.txt" OR name STREQUAL ".clang-format" OR path MATCHES "\\.(cmake|sh|py|desktop|service)$"
      OR path MATCHES "^packaging/completions/" OR head MATCHES "^#!")
    set(line "# SPDX-License-Identifier: ${id}")
    set(first_line "#![^\n]*\n")
  elseif(path MATCHES "\\.[1-8]$")
    set(line ".\\\" SPDX-License-Identifier: ${id}")
  elseif(path MATCHES "\\.(xml|qrc)$")
    # AppStream metadata is under the permissive licence its
    # metadata_license names, as software centres require.
    if(path MATCHES "\\.metainfo\\.xml$")
      set(line "<!-- SPDX-License-Identifier: FSFAP -->")
    else()
      set(line "<!-- SPDX-License-Identifier: ${id} -->")
    endif()
    set(first_line "<\\?xml[^\n]*\\?>\n")
  else()
    list(APPEND failures "${path}: neither a source kind with a licence line nor a data kind")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  string(REGEX REPLACE "([][.*+?^$()\\|])" "\\\\\\1" line_pattern "${line}")
  if(NOT head MATCHES "^(${first_line})?${line_pattern}\n")
    list(APPEND failures "${path}: does not open with \"${line}\"")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n  " failures)
  message(FATAL_ERROR "Files without their licence line:\n  ${failures}")
endif()
message("${checked} source files carry their licence line")
