// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// pm48-log's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "options/option_table.h"
#include "record/row_format.h"

namespace pm48::log {

struct CommandLine {
    std::string output;                   // -o FILE; empty: standard output
    std::optional<record::Format> format; // --format; none: by the file's extension, else CSV
    std::int64_t everyMs = 0;             // --every S; 0: every frame
    std::optional<std::int64_t> durationMs;
    std::optional<std::int64_t> count;
    std::string port;                     // --port PATH; empty: the window's own port mapping
    std::int64_t waitMs = 30'000;         // --wait S; 0: for ever
    std::string raw;                      // --raw FILE
    bool summary = false;                 // --summary: the run's summary on standard error at the end
    std::string summaryJson;              // --summary-json FILE
    bool force = false;
    bool append = false;
    bool quiet = false;
    bool help = false;
    bool version = false;

    record::Format effectiveFormat() const;
};

struct ParsedCommandLine {
    CommandLine line;
    std::string error;  // not empty: the command line is wrong (exit status 2)
};

// pm48-log's options, taken into c, in the order the usage shows them.
std::vector<options::Option> commandLineOptions(CommandLine& c);

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);

}  // namespace pm48::log
