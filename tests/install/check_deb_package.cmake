# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of BUILD_DIR into OUT_DIR with cpack and checks
# its control fields and the tree it unpacks to. Run with cmake -P.
cmake_minimum_required(VERSION 3.25)
include(${EXPECTED})
include(${CMAKE_CURRENT_LIST_DIR}/tree_checks.cmake)

file(REMOVE_RECURSE ${OUT_DIR})
execute_process(COMMAND ${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${OUT_DIR}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cpack failed (${status}):\n${output}")
endif()
file(GLOB debs ${OUT_DIR}/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "cpack made ${count} .deb files in ${OUT_DIR}, not one:\n${output}")
endif()

function(deb_field field out)
  execute_process(COMMAND dpkg-deb --field ${debs} ${field}
    OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

set(failures)
foreach(field_value
    "Package=pm48"
    "Version=${VERSION}"
    "Section=electronics"
    "Maintainer=${MAINTAINER}")
  string(REGEX MATCH "^([^=]+)=(.*)$" _ "${field_value}")
  set(field ${CMAKE_MATCH_1})
  set(want ${CMAKE_MATCH_2})
  deb_field(${field} got)
  if(NOT got STREQUAL want)
    list(APPEND failures "${field} is '${got}', not '${want}'")
  endif()
endforeach()

deb_field(Description description)
if(NOT description MATCHES "PM-48" OR NOT description MATCHES "\n ")
  list(APPEND failures "Description lacks a summary naming the PM-48 and a long text:\n${description}")
endif()

# Every runtime dependency of the window program stands in Depends once, as
# a package of its own.
deb_field(Depends depends)
string(REGEX REPLACE " *\\([^)]*\\)" "" names "${depends}")
string(REGEX REPLACE " *[,|] *" ";" names "${names}")
# pm48-log publishes with libmosquitto and prometheus-cpp and tells systemd with libsystemd.
set(needed libc6 libstdc++6 libmosquitto1 libprometheus-cpp-core1.0 libprometheus-cpp-pull1.0 libsystemd0)
if("pm48" IN_LIST programs)
  list(APPEND needed libqt6core6 libqt6gui6 libqt6widgets6 libqt6serialport6 libqt6svg6 libqt6charts6
    qt6-qpa-plugins fonts-noto-cjk qt6-translations-l10n)
endif()
foreach(package ${needed})
  set(copies 0)
  foreach(name ${names})
    if(name STREQUAL package)
      math(EXPR copies "${copies} + 1")
    endif()
  endforeach()
  if(NOT copies EQUAL 1)
    list(APPEND failures "Depends names ${package} ${copies} times, not once: ${depends}")
  endif()
endforeach()

set(unpacked ${OUT_DIR}/unpacked)
execute_process(COMMAND dpkg-deb -x ${debs} ${unpacked} COMMAND_ERROR_IS_FATAL ANY)
set(root ${unpacked}/usr)
check_tree(${root})

# Every program runs from the unpacked tree, with no display at hand.
foreach(program ${programs})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM LC_ALL=C
      ${root}/${bindir}/${program} --help
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT out MATCHES "^Usage: ${program} ")
    list(APPEND failures "${bindir}/${program} --help from the package: status ${status}\n${out}${err}")
  endif()
endforeach()

# The history is signed by the same maintainers the package names.
if(EXISTS ${root}/${docdir}/changelog.gz)
  execute_process(COMMAND gzip -dc ${root}/${docdir}/changelog.gz
    OUTPUT_VARIABLE changelog COMMAND_ERROR_IS_FATAL ANY)
  if(NOT changelog MATCHES "^pm48 \\(${VERSION}\\) ")
    list(APPEND failures "the changelog's newest entry is not pm48 (${VERSION}):\n${changelog}")
  endif()
  string(REGEX MATCH "\n -- ([^\n]*>)  " _ "${changelog}")
  if(NOT CMAKE_MATCH_1 STREQUAL MAINTAINER)
    list(APPEND failures "the changelog is signed by '${CMAKE_MATCH_1}', not by the maintainer '${MAINTAINER}'")
  endif()
endif()
report_failures()
message(STATUS "${debs} is complete")
