// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a recording's bytes go: a file, standard output, or a test's fixture.
// Each call hands over whole rows; an error is a plain text for the user.
#include <optional>
#include <string>
#include <string_view>

namespace pm48::record {

class RowSink {
public:
    virtual ~RowSink() = default;
    // Writes all of bytes; the error when it could not.
    virtual std::optional<std::string> write(std::string_view bytes) = 0;
    // Makes what was written survive a power cut.
    virtual std::optional<std::string> sync() = 0;
    // Whether the last error was the reader of a pipe going away: the end of
    // a filter's run (pm48-log | head), not a failure.
    virtual bool readerGone() const { return false; }
};

}  // namespace pm48::record
