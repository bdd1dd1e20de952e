// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/state_payload.h"

#include "record/row_format.h"

namespace pm48::publish {

std::string statePayload(const record::Row& row) {
    std::string out;
    record::appendRow(out, record::Format::JsonLines, row);
    out.pop_back();  // the line end
    return out;
}

}  // namespace pm48::publish
