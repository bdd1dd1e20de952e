// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// pm48-log's command line.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "options/option_table.h"
#include "record/row_format.h"

namespace pm48::log {

struct CommandLine {
    std::string output;                    // -o FILE; empty: standard output
    bool outputGiven = false;              // -o given (with --mqtt or --metrics, no -o: no rows written)
    std::optional<record::Format> format;  // --format; none: by the file's extension, else CSV
    std::int64_t everyMs = 0;              // --every S; 0: every frame
    std::optional<std::int64_t> durationMs;
    std::optional<std::int64_t> count;
    std::string port;              // --port PATH; empty: the window's own port mapping
    std::int64_t waitMs = 30'000;  // --wait S; 0: for ever
    std::string raw;               // --raw FILE
    bool summary = false;          // --summary: the run's summary on standard error at the end
    std::string summaryJson;       // --summary-json FILE
    bool force = false;
    bool append = false;
    bool quiet = false;
    bool help = false;
    bool version = false;
    std::string config;  // --config FILE, read before the rest of the command line

    // Beyond the file: the meter's name, an MQTT broker, a metrics endpoint.
    std::string name;  // --name; empty: from the device
    std::string mqtt;  // --mqtt URL
    std::string mqttPrefix = "pm48";
    int mqttQos = 1;
    std::string mqttCredentials;  // --mqtt-credentials FILE
    std::string mqttCa;           // --mqtt-ca FILE
    bool discovery = true;        // --no-discovery turns it off
    bool mqttForget = false;
    std::string metrics;   // --metrics [ADDRESS:]PORT
    std::string mqttOnly;  // the first option given that needs --mqtt

    record::Format effectiveFormat() const;
    // Rows are written: to -o's file or standard output, which is the
    // default unless the readings go to a broker or an endpoint.
    bool writesRows() const { return outputGiven || (mqtt.empty() && metrics.empty()); }
};

struct ParsedCommandLine {
    CommandLine line;
    std::string error;  // not empty: the command line is wrong (exit status 2)
};

// pm48-log's options, taken into c, in the order the usage shows them.
std::vector<options::Option> commandLineOptions(CommandLine& c);

// readFile gives a --config file's text, or nothing and why it cannot.
using ReadFile = std::function<std::optional<std::string>(const std::string& path, std::string& error)>;
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args, const ReadFile& readFile = nullptr);

}  // namespace pm48::log
