// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two formats of a recording, and the tab-separated text of the window's
// "Copy readings". CSV follows RFC 4180 (one header row, CRLF line ends,
// fields quoted only when they must be); JSON Lines is one object a line with
// the same keys, numbers as numbers. Unknown values are an empty cell or
// null. Numbers use "." whatever the locale, each figure with the digits
// behind its point that the meter shows (12.0, 1.500; Reading::places), so a
// column keeps one type and its resolution from its first row on.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "record/reading.h"

namespace pm48::record {

enum class Format { Csv, JsonLines };

// "csv" or "jsonl".
std::optional<Format> parseFormat(std::string_view name);
// By the file's extension, .csv or .jsonl (either case); nothing otherwise.
std::optional<Format> formatOfPath(std::string_view path);

// The first line of a file in this format (empty for JSON Lines), line end included.
std::string headerLine(Format format);
// One row, line end included, appended to out.
void appendRow(std::string& out, Format format, const Row& row);

// Unix milliseconds as ISO 8601 in UTC: 2026-12-22T06:03:51.123Z.
void appendIsoTime(std::string& out, std::int64_t unixMs);

// The header and one row, tab-separated, LF line ends: every column but
// elapsed_s, which means nothing outside a recording.
std::string tabSeparated(const Reading& reading, std::int64_t unixMs);

}  // namespace pm48::record
