# SPDX-License-Identifier: GPL-3.0-or-later
# Installs pm48 like a desktop program (programs, desktop entry, hicolor icons)
# and describes its Debian package. Included after the program and the
# simulator, so their targets can be asked for here.

# The program; pm48-replay and pm48-sim are installed by their own CMake.
if(PM48_BUILD_APP)
  install(TARGETS pm48 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # A module of pm48's own, out of the linker's sight (no ldconfig for it).
  install(TARGETS pm48_chart_module LIBRARY DESTINATION ${PM48_MODULE_DIR})
endif()

# The desktop program's entry, description and icon, with the window program
# only: a build without it installs the command-line tools alone.
set(PM48_APP_ID io.github.pm48_companion.pm48)
set(PM48_ICON_SIZES 16 24 32 48 64 128 256)
if(PM48_BUILD_APP)
  # The desktop entry and the software centres' description carry one id, in
  # reverse-DNS form after the project's home.
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/${PM48_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/${PM48_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  # The type of the JSON Lines recordings the entry opens, which the
  # desktop's own database lacks; shared-mime-info's trigger takes it in.
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/${PM48_APP_ID}.mime.xml RENAME ${PM48_APP_ID}.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

  # The icon: the scalable drawing plus the fixed sizes that menus and task bars
  # ask for, rendered from it at build time.
  set(PM48_ICON_SVG ${PROJECT_SOURCE_DIR}/src/app/view/pictures/icon.svg
    CACHE FILEPATH "The program's icon drawing, installed into the hicolor theme")
  if(NOT EXISTS ${PM48_ICON_SVG})
    message(FATAL_ERROR "No icon drawing at PM48_ICON_SVG=${PM48_ICON_SVG}")
  endif()
  find_program(RSVG_CONVERT rsvg-convert)
  if(NOT RSVG_CONVERT)
    message(FATAL_ERROR "rsvg-convert (Debian librsvg2-bin) is needed to render the icon")
  endif()
  set(icon_pngs)
  foreach(size ${PM48_ICON_SIZES})
    set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/pm48.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${PM48_ICON_SVG}
      DEPENDS ${PM48_ICON_SVG}
      COMMENT "Rendering the ${size}x${size} icon"
      VERBATIM)
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    list(APPEND icon_pngs ${png})
  endforeach()
  add_custom_target(pm48_icons ALL DEPENDS ${icon_pngs})
  install(FILES ${PM48_ICON_SVG} RENAME pm48.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

# Installs SOURCE compressed as NAME.gz into DESTINATION. gzip -n leaves out
# the name and time, so the same tree always makes the same package.
find_program(GZIP gzip)
if(NOT GZIP)
  message(FATAL_ERROR "gzip is needed to compress the manual pages and the changelog")
endif()
set(pm48_gzipped_files)
function(pm48_install_gzipped source name destination)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/gzipped/${destination})
  add_custom_command(OUTPUT ${dir}/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${dir}/${name}
    COMMAND ${GZIP} -9nf ${dir}/${name}
    DEPENDS ${source}
    COMMENT "Compressing ${name}"
    VERBATIM)
  install(FILES ${dir}/${name}.gz DESTINATION ${destination})
  set(pm48_gzipped_files ${pm48_gzipped_files} ${dir}/${name}.gz PARENT_SCOPE)
endfunction()

# The licence and the history, where Debian tools look for them.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
pm48_install_gzipped(${PROJECT_SOURCE_DIR}/packaging/changelog changelog ${CMAKE_INSTALL_DOCDIR})

# The programs this build installs, each with its manual page.
set(PM48_PROGRAMS pm48-replay pm48-sim pm48-log)
if(PM48_BUILD_APP)
  list(APPEND PM48_PROGRAMS pm48)
endif()
foreach(program ${PM48_PROGRAMS})
  pm48_install_gzipped(${PROJECT_SOURCE_DIR}/docs/man/${program}.1 ${program}.1 ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

add_custom_target(pm48_gzipped ALL DEPENDS ${pm48_gzipped_files})

# bash completion for the command-line tools, where bash-completion loads it
# the first time the command is completed.
set(PM48_COMPLETIONS ${PM48_PROGRAMS})
list(FILTER PM48_COMPLETIONS INCLUDE REGEX "^pm48-(log|sim)$")
foreach(program ${PM48_COMPLETIONS})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/completions/${program}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
endforeach()

# pm48-log as a systemd service, one instance a meter, where systemd looks
# for the units of packages (/usr/lib/systemd/system, or under /usr/local).
install(FILES "${PROJECT_SOURCE_DIR}/packaging/pm48-log@.service" DESTINATION lib/systemd/system)

# The Debian package. The menu and the icon caches are refreshed by the dpkg
# triggers of desktop-file-utils and the icon theme, so no maintainer scripts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pm48)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The program is ours, not the meter maker's: its maintainers are named here.
set(PM48_MAINTAINER "PM-48 companion developers <devel@pm48-companion.org>")
set(CPACK_PACKAGE_VENDOR "PM-48 companion developers")
set(CPACK_PACKAGE_CONTACT "${PM48_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PM48_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "companion program of the KAVRO PM-48 DC parameter meter")
# Lines of the long description, kept short as Debian tools show them as they are.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "pm48 finds the serial port that a KAVRO PM-48 meter is on, checks every"
  "frame the meter sends and mirrors the meter's front in one window: voltage,"
  "current, power, the fourth figure, the ampere-hour and watt-hour counts, the"
  "temperature, the running time and the settings being edited. An on-screen"
  "key works the meter from the computer."
  "."
  "The package also holds pm48-log, which records the readings as CSV or"
  "JSON Lines without a window, publishes them to an MQTT broker (with Home"
  "Assistant discovery) and to Prometheus, and runs as a systemd service;"
  "pm48-sim, a meter simulator on a"
  "pseudo-terminal, and pm48-replay, which replays a script or a recorded"
  "stream without a window.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# dpkg-shlibdeps finds the libraries the programs link, with their versions;
# the platform plugin, the fonts and Qt's translations of its own dialogs
# are loaded at run time, out of its sight.
if(PM48_BUILD_APP)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-noto-cjk, qt6-translations-l10n")
endif()
# It asks dpkg's database which package holds each library, so it is of use
# only where dpkg installed the system (Debian, Ubuntu), not on Fedora or Arch.
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
execute_process(COMMAND dpkg-query --search libc.so.6
  RESULT_VARIABLE dpkg_owns_libc OUTPUT_QUIET ERROR_QUIET)
if(DPKG_SHLIBDEPS AND dpkg_owns_libc EQUAL 0)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  message(STATUS "No dpkg-shlibdeps with a Debian package database: the package names its libraries unversioned")
  set(libraries "libc6, libstdc++6, libmosquitto1, libprometheus-cpp-core1.0, libprometheus-cpp-pull1.0, libsystemd0")
  if(PM48_BUILD_APP)
    string(APPEND libraries ", libqt6core6, libqt6gui6, libqt6widgets6, libqt6serialport6, libqt6svg6, libqt6charts6, libqt6opengl6, libsimdjson14, libfreetype6, libfontconfig1")
  endif()
  string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS ${libraries} ${CPACK_DEBIAN_PACKAGE_DEPENDS})
endif()
set(CPACK_STRIP_FILES ON)
if(CMAKE_STRIP)
  set(CPACK_PM48_STRIP ${CMAKE_STRIP})
  set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/remove_comment_sections.cmake)
endif()
include(CPack)

if(PM48_BUILD_TESTS)
  # What the install tree must hold, fixed when configuring.
  set(expected_icon_sizes)
  if(PM48_BUILD_APP)
    set(expected_icon_sizes ${PM48_ICON_SIZES})
  endif()
  set(install_test_dir ${CMAKE_CURRENT_BINARY_DIR}/install_test)
  file(WRITE ${install_test_dir}/expected.cmake
    "set(programs ${PM48_PROGRAMS})\nset(icon_sizes ${expected_icon_sizes})\nset(man_pages ${PM48_PROGRAMS})\n"
    "set(app_id ${PM48_APP_ID})\nset(completions ${PM48_COMPLETIONS})\n"
    "set(bindir ${CMAKE_INSTALL_BINDIR})\nset(datadir ${CMAKE_INSTALL_DATADIR})\n"
    "set(docdir ${CMAKE_INSTALL_DOCDIR})\nset(mandir ${CMAKE_INSTALL_MANDIR})\n"
    "set(chart_module_from_bin ${chart_module_from_bin})\n")

  # Every page reads cleanly in both formatters that man(1) may use.
  find_program(MANDOC mandoc)
  find_program(GROFF groff)
  if(NOT MANDOC OR NOT GROFF)
    message(FATAL_ERROR "mandoc (Debian mandoc) and groff (Debian groff-base) are needed by the tests")
  endif()
  foreach(page pm48 pm48-log pm48-sim pm48-replay)
    add_test(NAME man_page.${page}
      COMMAND ${CMAKE_COMMAND} -DPAGE=${PROJECT_SOURCE_DIR}/docs/man/${page}.1
        -DMANDOC=${MANDOC} -DGROFF=${GROFF}
        -P ${PROJECT_SOURCE_DIR}/tests/install/check_man_page.cmake)
  endforeach()
  # The pages keep up with the programs: every option --help names, and
  # every command of the scenario language.
  foreach(program ${PM48_PROGRAMS})
    add_test(NAME man_page.${program}_options
      COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DPAGE=${PROJECT_SOURCE_DIR}/docs/man/${program}.1
        -P ${PROJECT_SOURCE_DIR}/tests/install/check_man_options.cmake)
  endforeach()
  # The completions offer what the programs built here take.
  set(completion_path)
  foreach(program ${PM48_COMPLETIONS})
    list(APPEND completion_path $<TARGET_FILE_DIR:${program}>)
  endforeach()
  list(JOIN completion_path ":" completion_path)
  add_test(NAME bash_completion
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install/check_completion.sh
      ${PROJECT_SOURCE_DIR}/packaging/completions "${completion_path}")

  # The service unit as systemd reads it, where the machine has systemd.
  find_program(SYSTEMD_ANALYZE systemd-analyze)
  if(SYSTEMD_ANALYZE)
    add_test(NAME systemd_unit_verifies
      COMMAND ${CMAKE_COMMAND} -DUNIT=${PROJECT_SOURCE_DIR}/packaging/pm48-log@.service
        -DPROGRAM=$<TARGET_FILE:pm48-log> -DDIR=${CMAKE_CURRENT_BINARY_DIR}/unit_test
        -DSYSTEMD_ANALYZE=${SYSTEMD_ANALYZE} -P ${PROJECT_SOURCE_DIR}/tests/install/check_unit.cmake)
  else()
    message(STATUS "No systemd-analyze here: the service unit is not verified")
  endif()

  add_test(NAME man_page.pm48-replay_commands
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:pm48-replay> -DPAGE=${PROJECT_SOURCE_DIR}/docs/man/pm48-replay.1
      -P ${PROJECT_SOURCE_DIR}/tests/install/check_man_commands.cmake)

  add_test(NAME install_tree
    COMMAND ${CMAKE_COMMAND}
      -DBUILD_DIR=${CMAKE_BINARY_DIR}
      -DPREFIX=${install_test_dir}/prefix
      -DEXPECTED=${install_test_dir}/expected.cmake
      -P ${PROJECT_SOURCE_DIR}/tests/install/check_install_tree.cmake)
  # install_tree and deb_package run the same install rules, into the build tree.
  set_tests_properties(install_tree PROPERTIES
    FIXTURES_SETUP pm48_installed
    RESOURCE_LOCK pm48_install)

  if(PM48_BUILD_APP)
    find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
    if(NOT DESKTOP_FILE_VALIDATE)
      message(FATAL_ERROR "desktop-file-validate (Debian desktop-file-utils) is needed by the tests")
    endif()
    # Hints and warnings count as failures too: the validator exits 0 on them.
    add_test(NAME desktop_entry_valid
      COMMAND ${DESKTOP_FILE_VALIDATE} ${install_test_dir}/prefix/${CMAKE_INSTALL_DATADIR}/applications/${PM48_APP_ID}.desktop)
    set_tests_properties(desktop_entry_valid PROPERTIES
      FIXTURES_REQUIRED pm48_installed
      FAIL_REGULAR_EXPRESSION ".")
  endif()

  # The package built from this tree carries the right name, version,
  # section, dependencies and files.
  add_test(NAME deb_package
    COMMAND ${CMAKE_COMMAND}
      -DBUILD_DIR=${CMAKE_BINARY_DIR}
      -DOUT_DIR=${CMAKE_CURRENT_BINARY_DIR}/package_test
      -DEXPECTED=${install_test_dir}/expected.cmake
      -DVERSION=${PROJECT_VERSION}
      "-DMAINTAINER=${PM48_MAINTAINER}"
      -DCPACK=${CMAKE_CPACK_COMMAND}
      -P ${PROJECT_SOURCE_DIR}/tests/install/check_deb_package.cmake)
  set_tests_properties(deb_package PROPERTIES
    RESOURCE_LOCK pm48_install
    FIXTURES_SETUP pm48_deb)

  find_program(APPSTREAMCLI appstreamcli)
  if(NOT APPSTREAMCLI)
    message(FATAL_ERROR "appstreamcli (Debian appstream) is needed by the tests")
  endif()
  # --strict: informational hints fail too. --no-net: the screenshot's
  # address is not fetched, so the test runs offline.
  add_test(NAME metainfo_valid
    COMMAND ${APPSTREAMCLI} validate --strict --pedantic --explain --no-net
      ${PROJECT_SOURCE_DIR}/packaging/${PM48_APP_ID}.metainfo.xml)
  set_tests_properties(metainfo_valid PROPERTIES FAIL_REGULAR_EXPRESSION "(^|\n) *[EWI]:")
  if(PM48_BUILD_APP)
    # The metadata as installed, with the desktop entry it names.
    add_test(NAME metainfo_tree_valid
      COMMAND ${APPSTREAMCLI} validate-tree --strict --pedantic --explain --no-net
        ${CMAKE_CURRENT_BINARY_DIR}/package_test/unpacked)
    set_tests_properties(metainfo_tree_valid PROPERTIES
      FIXTURES_REQUIRED pm48_deb
      RESOURCE_LOCK pm48_install
      FAIL_REGULAR_EXPRESSION "(^|\n) *[EWI]:")
  endif()

  # lintian is packaged for Debian and Ubuntu only: needed there, and
  # said to be left out elsewhere.
  find_program(LINTIAN lintian)
  if(NOT LINTIAN AND dpkg_owns_libc EQUAL 0)
    message(FATAL_ERROR "lintian (Debian lintian) is needed by the tests")
  elseif(NOT LINTIAN)
    message(STATUS "No lintian on this system, which is not Debian's: the package is not linted")
  else()
    # What a Debian maintainer would be told about the package.
    add_test(NAME deb_lintian
      COMMAND ${CMAKE_COMMAND}
        -DDEB_DIR=${CMAKE_CURRENT_BINARY_DIR}/package_test
        -DLINTIAN=${LINTIAN}
        -P ${PROJECT_SOURCE_DIR}/tests/install/check_lintian.cmake)
    set_tests_properties(deb_lintian PROPERTIES
      FIXTURES_REQUIRED pm48_deb
      RESOURCE_LOCK pm48_install
      TIMEOUT 300)
  endif()
endif()
