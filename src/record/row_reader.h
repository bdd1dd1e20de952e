// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads a recording back, CSV or JSON Lines, row by row; called again, it
// reads what was appended since, so a recording still being written can be
// followed. A last line without its line end is left for the next call (the
// writer may be in the middle of it); a line that is not a row is skipped and
// counted. A CSV's columns are found by its header, so a file with columns in
// another order or with some left out still reads.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "record/reading.h"
#include "record/row_format.h"

namespace pm48::record {

class RowReader {
public:
    // The format follows the file's extension; a file with neither extension
    // is JSON Lines when it starts with '{', else CSV.
    explicit RowReader(std::string path, std::optional<Format> format = std::nullopt);
    ~RowReader();
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;

    // Calls onRow for each complete row now in the file after the last call.
    // false: the file cannot be read, or is not a recording (error() says
    // why); rows read before the error have been delivered.
    bool readMore(const std::function<void(const Row&)>& onRow);

    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }
    std::uint64_t rows() const { return rows_; }
    std::uint64_t badLines() const { return badLines_; }

private:
    bool open();
    bool takeLine(std::string_view line, const std::function<void(const Row&)>& onRow);
    bool takeHeader(std::string_view line);
    bool csvRow(std::string_view line, Row& row);
    bool jsonRow(const char* line, std::size_t size, std::size_t capacity, Row& row);

    std::string path_;
    std::optional<Format> format_;
    int fd_ = -1;
    std::uint64_t offset_ = 0;
    std::vector<char> buffer_;
    std::size_t pending_ = 0;  // bytes of a line not yet ended, at the front of buffer_
    bool headerSeen_ = false;
    std::vector<int> csvColumns_;  // for each CSV cell, its column in kColumns (-1: not ours)
    std::vector<std::string_view> cells_;
    std::string unquoted_;
    std::uint64_t rows_ = 0;
    std::uint64_t badLines_ = 0;
    std::string error_;
    struct Json;
    Json* json_ = nullptr;
};

// ISO 8601 in UTC as the recordings write it, 2026-12-22T06:03:51.123Z (the
// fraction may have fewer or more digits, or be left out): Unix milliseconds.
std::optional<std::int64_t> parseIsoTime(std::string_view text);

}  // namespace pm48::record
