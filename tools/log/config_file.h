// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// pm48-log's config file: the same options as the command line, one a line,
// by their long names without the dashes, the value after a space:
//   # the bench supply
//   port /dev/serial/by-id/usb-1a86_USB_Serial-if00-port0
//   output bench.csv
//   every 60
//   mqtt mqtt://homeassistant.local
// Blank lines and lines that start with '#' are left alone. Every mistake
// names the file and the line.
#include <string>
#include <vector>

#include "options/option_table.h"

namespace pm48::log {

// Takes every line of text into the options of table; what is wrong, or "".
std::string applyConfigFile(const std::vector<options::Option>& table, const std::string& path,
                            const std::string& text);

}  // namespace pm48::log
