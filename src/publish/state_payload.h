// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A reading as it goes to PREFIX/METER/state: the row's JSON Lines object,
// the same keys and numbers as a recording, without the line end.
#include <string>

#include "record/reading.h"

namespace pm48::publish {

std::string statePayload(const record::Row& row);

}  // namespace pm48::publish
