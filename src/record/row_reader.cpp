// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/row_reader.h"

#include <fcntl.h>
#include <simdjson.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>

namespace pm48::record {

namespace {

// Turns the bytes of a recording into Row values. readMore reads chunks into buffer_, cuts them at
// line feeds and hands each line to takeLine, which sends it to takeHeader, csvRow or jsonRow.
// Both row parsers fill a fresh Row through the same helpers, figure, setText and placesOf, so a
// value means the same in either format. The open descriptor, offset_, pending_ and csvColumns_
// carry over between calls, which is how a later call goes on where the last one stopped. Once
// error_ is set, reading is over for good.
constexpr std::size_t kChunk = 4 << 20;
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Indexes into kColumns: columnOf returns a position there and the switches below compare it with
// these names, so the two must keep the same order.
enum Col {
    kTime,
    kElapsed,
    kVoltage,
    kCurrent,
    kPower,
    kFourth,
    kTemperature,
    kCharge,
    kEnergy,
    kClock,
    kClockCount,
    kOutput,
    kMode,
    kSetting1,
    kSetting2,
    kSelection,
};

int columnOf(std::string_view name) {
    for (std::size_t i = 0; i < kColumns.size(); ++i)
        if (kColumns[i] == name) return static_cast<int>(i);
    return -1;
}

// The whole text must be a number: "12.0" gives 12, while "12.0V" and an empty cell give nothing.
// from_chars ignores the locale, so the point is "." everywhere.
std::optional<double> number(std::string_view s) {
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// Empty text leaves out as it was; setText relies on this to accept an empty cell and keep the
// field's default.
bool integer(std::string_view s, std::int32_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// A figure's column: its value and its digits behind the point.
struct FigureOf {
    std::optional<double>* value;
    std::int8_t* places;
};

// Pairs each figure with its places field, so that both formats store the two together. A null
// value pointer tells the caller that the column is no figure and needs its own handling.
FigureOf figure(Reading& r, int column) {
    Places& p = r.places;
    switch (column) {
    case kVoltage:
        return {&r.voltage_V, &p.voltage_V};
    case kCurrent:
        return {&r.current_A, &p.current_A};
    case kPower:
        return {&r.power_W, &p.power_W};
    case kFourth:
        return {&r.fourth, &p.fourth};
    case kTemperature:
        return {&r.temperature_C, &p.temperature_C};
    case kCharge:
        return {&r.charge_Ah, &p.charge_Ah};
    case kEnergy:
        return {&r.energy_Wh, &p.energy_Wh};
    case kSetting1:
        return {&r.setting1, &p.setting1};
    case kSetting2:
        return {&r.setting2, &p.setting2};
    default:
        return {nullptr, nullptr};
    }
}

// The digits behind the point of a number as written: "12.0" has one, "12"
// (as recordings wrote whole figures before) none; -1 for an exponent form.
std::int8_t placesOf(std::string_view text) {
    const std::size_t point = text.find('.');
    std::size_t end = point == std::string_view::npos ? text.size() : point + 1;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) return -1;
    // For "1.500" the point is at 1 and end stops at 5, so 5 - 1 - 1 = 3 places. The cap of 20
    // keeps a very long fraction within int8_t.
    return point == std::string_view::npos ? 0 : static_cast<std::int8_t>(std::min<std::size_t>(end - point - 1, 20));
}

// One cell's text into its column; false: the row is not one (no time).
bool setText(Row& row, int column, std::string_view text) {
    Reading& r = row.reading;
    if (auto f = figure(r, column); f.value) {
        *f.value = number(text);
        // A figure that does not parse becomes unknown and does not cost the row; its places then
        // keep their default.
        if (*f.value) *f.places = placesOf(text);
        return true;
    }
    switch (column) {
    case kTime: {
        auto t = parseIsoTime(text);
        if (!t) return false;
        row.unixMs = *t;
        return true;
    }
    case kElapsed:
        row.elapsed_s = number(text).value_or(0);
        return true;
    case kClock:
        r.clock.assign(text);
        return true;
    case kClockCount:
        // Unlike a figure, a count that is neither empty nor a whole number makes the row a bad
        // line.
        return integer(text, r.clock_count) || text.empty();
    case kSelection:
        return integer(text, r.selection) || text.empty();
    case kOutput:
        r.output = text.empty() ? std::nullopt : std::optional<std::string>(text);
        return true;
    case kMode:
        r.mode = text.empty() ? std::nullopt : std::optional<std::string>(text);
        return true;
    default:
        return true;  // a column of someone else's
    }
}

// Reads exactly n digits from at; -1 for a non-digit or when the text ends too soon, which the
// callers' range checks then refuse.
int digits(std::string_view s, std::size_t at, std::size_t n) {
    int v = 0;
    for (std::size_t i = at; i < at + n; ++i) {
        if (i >= s.size() || s[i] < '0' || s[i] > '9') return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

}  // namespace

// The length test comes first because the fixed positions after it are read unchecked; 20
// characters is the form without a fraction, ending in 'Z' at index 19.
std::optional<std::int64_t> parseIsoTime(std::string_view s) {
    // 2026-12-22T06:03:51.123Z
    if (s.size() < 20 || s[4] != '-' || s[7] != '-' || (s[10] != 'T' && s[10] != ' ') || s[13] != ':' || s[16] != ':' ||
        s.back() != 'Z')
        return std::nullopt;
    const int y = digits(s, 0, 4), mo = digits(s, 5, 2), d = digits(s, 8, 2);
    const int h = digits(s, 11, 2), mi = digits(s, 14, 2), sec = digits(s, 17, 2);
    // Second 60 is let through for leap seconds and runs over into the next minute: 23:59:60 gives
    // the same value as 00:00:00 of the next day.
    if (y < 0 || mo < 1 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || sec < 0 || sec > 60) return std::nullopt;
    int ms = 0;
    std::size_t i = 19;
    if (s[i] == '.') {
        int scale = 100;
        for (++i; i + 1 < s.size(); ++i) {
            if (s[i] < '0' || s[i] > '9') return std::nullopt;
            // The scale goes 100, 10, 1 and then 0, so ".5" adds 500 and ".1239" adds 123: digits
            // after the third are checked but cut off, not rounded.
            ms += (s[i] - '0') * scale;
            scale /= 10;
        }
    }
    // Only the final 'Z' may be left here; this refuses other text between the seconds and the
    // 'Z'.
    if (i != s.size() - 1) return std::nullopt;
    using namespace std::chrono;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // The upper limits of month and day are left to the calendar, which also refuses February 30.
    if (!ymd.ok()) return std::nullopt;
    const std::int64_t days = sys_days{ymd}.time_since_epoch().count();
    // For 1970-01-02T00:00:01.5Z, days is 1: 24 hours make 86,400,000 ms, plus 1000 and 500 gives
    // 86,401,500.
    return ((days * 24 + h) * 60 + mi) * 60'000LL + sec * 1000LL + ms;
}

// Defined here so that the header needs no simdjson. The parser is kept from line to line to reuse
// its memory.
struct RowReader::Json {
    simdjson::ondemand::parser parser;
};

// path_ must stay declared before format_ in the class: members are initialised in that order, and
// formatOfPath reads path_, not the moved-from argument.
RowReader::RowReader(std::string path, std::optional<Format> format)
    : path_(std::move(path)), format_(format ? format : formatOfPath(path_)) {}

RowReader::~RowReader() {
    if (fd_ >= 0) ::close(fd_);
    delete json_;
}

bool RowReader::open() {
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = path_ + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool RowReader::readMore(const std::function<void(const Row&)>& onRow) {
    // Errors stick: after a failure pending_ and buffer_ may no longer agree, so no later call
    // goes on from them.
    if (!error_.empty()) return false;
    if (fd_ < 0 && !open()) return false;
    struct stat st {};
    // offset_ counts the bytes read so far. With 5000 read and a size of 3000, the descriptor
    // stands past the end and would read nothing more, so this is reported instead of looking like
    // a quiet file.
    if (::fstat(fd_, &st) == 0 && static_cast<std::uint64_t>(st.st_size) < offset_) {
        error_ = path_ + ": the file got shorter while it was read";
        return false;
    }
    for (;;) {
        // The line not yet ended stays at the front; the chunk goes behind it,
        // with room for the JSON parser's padding after the last byte.
        buffer_.resize(pending_ + kChunk + simdjson::SIMDJSON_PADDING);
        const ssize_t n = ::read(fd_, buffer_.data() + pending_, kChunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            error_ = path_ + ": " + std::strerror(errno);
            return false;
        }
        if (n == 0) return true;
        offset_ += static_cast<std::uint64_t>(n);
        const std::size_t filled = pending_ + static_cast<std::size_t>(n);
        // The buffer may hold bytes of an earlier chunk behind the new ones; blanks replace them
        // in the padding.
        std::memset(buffer_.data() + filled, ' ', simdjson::SIMDJSON_PADDING);
        const char* base = buffer_.data();
        std::size_t start = 0;
        // Decided once, on the file's first byte, and only when neither the caller nor the
        // extension gave a format.
        if (!format_) format_ = (filled > 0 && base[0] == '{') ? Format::JsonLines : Format::Csv;
        for (;;) {
            const void* nl = std::memchr(base + start, '\n', filled - start);
            if (!nl) break;
            const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(nl) - base);
            if (!takeLine(std::string_view(base + start, end - start), onRow)) return false;
            start = end + 1;
        }
        pending_ = filled - start;
        // With 100 bytes filled and the last line feed at 89, start is 90 and 10 bytes move to the
        // front. The ranges may overlap, hence memmove. Without a line feed everything stays and
        // the buffer grows by another chunk.
        std::memmove(buffer_.data(), base + start, pending_);
    }
}

bool RowReader::takeLine(std::string_view line, const std::function<void(const Row&)>& onRow) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!headerSeen_ && line.starts_with(kBom)) line.remove_prefix(kBom.size());
    // Blank lines are neither rows nor bad lines.
    if (line.find_first_not_of(" \t") == std::string_view::npos) return true;
    if (*format_ == Format::Csv && !headerSeen_) return takeHeader(line);
    // takeHeader overwrites csvColumns_, so the old columns are copied first for the comparison.
    if (*format_ == Format::Csv && line.starts_with("time")) {
        // A header again (files joined end to end): it must name the same columns.
        const std::vector<int> before = csvColumns_;
        if (!takeHeader(line)) return false;
        if (csvColumns_ == before) return true;
        error_ = path_ + ": a second header with other columns";
        return false;
    }
    // JSON Lines has no header; setting the flag here ends the search for a byte order mark after
    // the first line that counts.
    headerSeen_ = true;
    Row row;
    const bool ok = *format_ == Format::Csv
                        ? csvRow(line, row)
                        : jsonRow(line.data(), line.size(),
                                  static_cast<std::size_t>(buffer_.data() + buffer_.size() - line.data()), row);
    if (!ok) {
        ++badLines_;
        return true;
    }
    ++rows_;
    // The row lives only for this call; a callback that wants to keep it must copy it.
    onRow(row);
    return true;
}

namespace {

// Splits one CSV line into cells (RFC 4180 quotes; a quoted cell's text
// goes into scratch, so its views stay valid until the next line).
bool splitCsv(std::string_view line, std::vector<std::string_view>& cells, std::string& scratch) {
    cells.clear();
    scratch.clear();
    scratch.reserve(line.size());  // no reallocation: views into it stay valid
    std::size_t i = 0;
    for (;;) {
        if (i < line.size() && line[i] == '"') {
            const std::size_t from = scratch.size();
            for (++i;; ++i) {
                if (i >= line.size()) return false;  // an unclosed quote
                if (line[i] == '"') {
                    // Two quotes inside a quoted cell stand for one: "a ""b""" in quotes becomes a
                    // "b".
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        scratch.push_back('"');
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                scratch.push_back(line[i]);
            }
            cells.emplace_back(scratch.data() + from, scratch.size() - from);
            // After the closing quote only a comma or the end of the line may follow.
            if (i < line.size() && line[i] != ',') return false;
        } else {
            const std::size_t comma = line.find(',', i);
            const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
            cells.push_back(line.substr(i, end - i));
            i = end;
        }
        // A comma at the very end leads to one more round with an empty cell, so "a,b," has three
        // cells.
        if (i >= line.size()) return true;
        ++i;  // the comma
    }
}

}  // namespace

bool RowReader::takeHeader(std::string_view line) {
    if (!splitCsv(line, cells_, unquoted_)) {
        error_ = path_ + ": not a recording (its first line is no header)";
        return false;
    }
    csvColumns_.clear();
    bool hasTime = false;
    for (std::string_view c : cells_) {
        // Unknown names are stored as -1 and not dropped, so that cell i of a row still matches
        // entry i: elapsed, a foreign name, time gives 1, -1, 0.
        csvColumns_.push_back(columnOf(c));
        hasTime |= csvColumns_.back() == kTime;
    }
    if (!hasTime) {
        error_ = path_ + ": not a recording (its header has no time column)";
        return false;
    }
    headerSeen_ = true;
    return true;
}

bool RowReader::csvRow(std::string_view line, Row& row) {
    // A differing cell count means a damaged line; filling it in could put values under the wrong
    // columns.
    if (!splitCsv(line, cells_, unquoted_) || cells_.size() != csvColumns_.size()) return false;
    for (std::size_t i = 0; i < cells_.size(); ++i)
        if (!setText(row, csvColumns_[i], cells_[i])) return false;
    return true;
}

bool RowReader::jsonRow(const char* line, std::size_t size, std::size_t capacity, Row& row) {
    if (!json_) json_ = new Json;
    using namespace simdjson;
    std::string_view text(line, size);
    const auto last = text.find_last_not_of(" \t");
    if (last == std::string_view::npos || text[last] != '}') return false;  // cut short, or more after it
    ondemand::document doc;
    // The on-demand parser checks a value only when it is reached, so errors can still come up in
    // the loop and every step tests for them.
    if (json_->parser.iterate(line, size, capacity).get(doc)) return false;
    ondemand::object obj;
    if (doc.get_object().get(obj)) return false;
    bool hasTime = false;
    std::size_t expected = 0;  // the recorder writes the keys in column order: try the next one first
    for (auto field : obj) {
        std::string_view key;
        if (field.unescaped_key().get(key)) return false;
        const int column =
            expected < kColumns.size() && kColumns[expected] == key ? static_cast<int>(expected) : columnOf(key);
        // After column 4 the next guess is 5; after an unknown key (-1) it is 0 again, and
        // columnOf finds the key if the guess is wrong.
        expected = static_cast<std::size_t>(column + 1);
        ondemand::value value;
        if (field.value().get(value)) return false;
        ondemand::json_type type;
        if (value.type().get(type)) return false;
        if (column < 0) continue;
        if (type == ondemand::json_type::null) continue;  // unknown: stays so
        if (type == ondemand::json_type::number) {
            // The digits are counted in the token as written, since 12.0 and 12 are the same
            // double.
            const std::string_view token = value.raw_json_token();
            double v = 0;
            if (value.get_double().get(v)) return false;
            if (auto f = figure(row.reading, column); f.value) {
                *f.value = v;
                *f.places = placesOf(token);
            } else if (column == kElapsed)
                row.elapsed_s = v;
            else if (column == kClockCount)
                row.reading.clock_count = static_cast<std::int32_t>(v);
            else if (column == kSelection)
                row.reading.selection = static_cast<std::int32_t>(v);
        } else if (type == ondemand::json_type::string) {
            std::string_view s;
            if (value.get_string().get(s)) return false;
            if (!setText(row, column, s)) return false;
            // Only a time given as a string counts; a number under that key is passed over, and
            // the row is refused at the end.
            hasTime |= column == kTime;
        }
    }
    return hasTime;
}

}  // namespace pm48::record
