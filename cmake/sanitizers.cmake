# SPDX-License-Identifier: GPL-3.0-or-later
# PM48_SANITIZE builds every target with AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer. Undefined behaviour aborts like a memory error,
# so any report ends the program with a failure and fails its test. The
# standard library's own checks (an index past a vector's end, front() of an
# empty string) abort too, also where ASan sees no bad address.
option(PM48_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(PM48_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
    -D_GLIBCXX_ASSERTIONS)
  add_link_options(-fsanitize=address,undefined)
endif()
