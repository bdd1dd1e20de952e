// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer entry: every input is one run of the window (core_fuzz_body.h).
#include <cstddef>
#include <cstdint>

#include "core_fuzz_body.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pm48::fuzz::runInput(data, size);
    return 0;
}
