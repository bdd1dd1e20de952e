# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack on the staged tree before it is packed: takes the compilers'
# .comment sections out of the programs and pm48's modules, as Debian's own
# packaging does, since cpack's strip leaves them in.
file(GLOB programs ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/* ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/bin/*)
file(GLOB_RECURSE modules ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.so)
list(APPEND programs ${modules})
foreach(program ${programs})
  execute_process(COMMAND ${CPACK_PM48_STRIP} --remove-section=.comment ${program} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
