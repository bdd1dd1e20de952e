# SPDX-License-Identifier: GPL-3.0-or-later
# Warnings for every target of the project. Warnings as errors is the standard
# switch CMAKE_COMPILE_WARNING_AS_ERROR, set by the presets and by CI.
add_compile_options(-Wall -Wextra)
# GCC 12 warns wrongly about assigning a short literal to a std::string (its bug 105329).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-Wno-restrict)
endif()
