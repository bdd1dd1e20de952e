# Installs the build tree BUILD_DIR into a fresh PREFIX and checks that every
# file a desktop user needs is there. Run with cmake -P.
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
set(root ${PREFIX})
check_tree(${root})
report_failures()
message(STATUS "Installed tree under ${PREFIX} is complete")
