// SPDX-License-Identifier: GPL-3.0-or-later
#include "record/row_format.h"

#include <charconv>
#include <chrono>

namespace pm48::record {

// Formats rows as CSV, tab-separated text or JSON Lines, and picks a file format from a name or
// path. eachValue() walks a row in column order and hands each value to a writer, which decides on
// separators, quoting and how an unknown value looks. The append functions add to the caller's
// string without clearing it, so one buffer can collect a whole row.
std::optional<Format> parseFormat(std::string_view name) {
    if (name == "csv") return Format::Csv;
    if (name == "jsonl") return Format::JsonLines;
    return std::nullopt;
}

std::optional<Format> formatOfPath(std::string_view path) {
    auto endsWith = [path](std::string_view ext) {
        // A path that is nothing but the extension, such as ".csv", has no format.
        if (path.size() <= ext.size()) return false;
        std::string_view tail = path.substr(path.size() - ext.size());
        // Setting bit 0x20 turns ASCII capitals into small letters and leaves '.' as it is, so
        // "RUN.CSV" matches. The extension passed in must be in lower case.
        for (std::size_t i = 0; i < ext.size(); ++i)
            if ((tail[i] | 0x20) != ext[i]) return false;
        return true;
    };
    if (endsWith(".csv")) return Format::Csv;
    if (endsWith(".jsonl")) return Format::JsonLines;
    return std::nullopt;
}

namespace {

constexpr std::string_view kCsvEnd = "\r\n";

// With places digits behind the point, or in the shortest exact form.
void appendNumber(std::string& out, double v, int places) {
    char buf[64];
    // With three places 1.5 becomes 1.500; with -1 it stays 1.5. std::to_chars ignores the locale,
    // so the point is never a comma that would split a CSV cell.
    auto res = places >= 0 ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, places)
                           : std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    out.append(buf, res.ptr);
}

void appendInt(std::string& out, std::int64_t v) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, res.ptr);
}

void appendDigits(std::string& out, unsigned v, int width) {
    char buf[8];
    // Fills from the right, so 7 at width 3 gives 007. Digits beyond the width are dropped, and
    // the width must not exceed the 8 characters of buf.
    for (int i = width - 1; i >= 0; --i, v /= 10) buf[i] = static_cast<char>('0' + v % 10);
    out.append(buf, static_cast<std::size_t>(width));
}

void appendElapsed(std::string& out, double seconds) {
    char buf[64];
    // Three digits keep the full millisecond resolution of the recorder's clock: 1.25 is written
    // as 1.250.
    auto res = std::to_chars(buf, buf + sizeof buf, seconds, std::chars_format::fixed, 3);
    out.append(buf, res.ptr);
}

void appendCsvText(std::string& out, std::string_view s) {
    // Text is quoted only if it holds a separator comma, a quote or a line break. A quote inside
    // is doubled, so a"b becomes "a""b".
    if (s.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.append(s);
        return;
    }
    out.push_back('"');
    for (char c : s) {
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

void appendJsonText(std::string& out, std::string_view s) {
    out.push_back('"');
    for (char c : s) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            out.append("\\u00");
            out.push_back(kHex[(c >> 4) & 15]);
            out.push_back(kHex[c & 15]);
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
}

// Walks a row's values in column order; the writer decides how each looks.
template <class Writer>
void eachValue(const Row& row, bool withElapsed, Writer&& w) {
    const Reading& r = row.reading;
    // The calls below must keep the order of kColumns. Header names and JSON keys are matched to
    // values by position alone, so a swap here would put figures under the wrong name without any
    // error.
    w.time(row.unixMs);
    // Leaving this out suits only a writer that doesn't count columns; JsonWriter would give the
    // following values the wrong keys.
    if (withElapsed) w.elapsed(row.elapsed_s);
    const Places& p = r.places;
    w.number(r.voltage_V, p.voltage_V);
    w.number(r.current_A, p.current_A);
    w.number(r.power_W, p.power_W);
    w.number(r.fourth, p.fourth);
    w.number(r.temperature_C, p.temperature_C);
    w.number(r.charge_Ah, p.charge_Ah);
    w.number(r.energy_Wh, p.energy_Wh);
    // The explicit view selects the overload: a std::string converts equally well to
    // std::optional<std::string>, which would make the call ambiguous.
    w.text(std::string_view(r.clock));
    w.integer(r.clock_count);
    w.text(r.output);
    w.text(r.mode);
    w.number(r.setting1, p.setting1);
    w.number(r.setting2, p.setting2);
    w.integer(r.selection);
}

// CSV and TSV: cells between separators, empty for unknown.
struct DelimitedWriter {
    std::string& out;
    char sep;
    bool first = true;
    void next() {
        if (!first) out.push_back(sep);
        first = false;
    }
    void time(std::int64_t ms) {
        next();
        appendIsoTime(out, ms);
    }
    void elapsed(double s) {
        next();
        appendElapsed(out, s);
    }
    void number(const std::optional<double>& v, int places) {
        // The separator goes out even when the value is unknown, so later cells stay under their
        // own headings.
        next();
        if (v) appendNumber(out, *v, places);
    }
    void integer(std::int64_t v) {
        next();
        appendInt(out, v);
    }
    void text(std::string_view s) {
        next();
        appendCsvText(out, s);
    }
    void text(const std::optional<std::string>& s) {
        next();
        if (s) appendCsvText(out, *s);
    }
};

struct JsonWriter {
    std::string& out;
    std::size_t column = 0;
    void key() {
        // The first key also opens the object; appendRow() closes it after the last value. A
        // writer therefore serves one row only, and column must not run past the end of kColumns.
        out.append(column == 0 ? "{\"" : ",\"");
        out.append(kColumns[column++]);
        out.append("\":");
    }
    void time(std::int64_t ms) {
        key();
        out.push_back('"');
        appendIsoTime(out, ms);
        out.push_back('"');
    }
    void elapsed(double s) {
        key();
        appendElapsed(out, s);
    }
    void number(const std::optional<double>& v, int places) {
        key();
        if (v)
            appendNumber(out, *v, places);
        else
            out.append("null");
    }
    void integer(std::int64_t v) {
        key();
        appendInt(out, v);
    }
    void text(std::string_view s) {
        key();
        appendJsonText(out, s);
    }
    void text(const std::optional<std::string>& s) {
        key();
        if (s)
            appendJsonText(out, *s);
        else
            out.append("null");
    }
};

}  // namespace

std::string headerLine(Format format) {
    // Each JSON line carries its own keys. Recorder::start() skips the write when the header is
    // empty.
    if (format == Format::JsonLines) return {};
    std::string out;
    for (std::string_view c : kColumns) {
        if (!out.empty()) out.push_back(',');
        out.append(c);
    }
    out.append(kCsvEnd);
    return out;
}

void appendRow(std::string& out, Format format, const Row& row) {
    if (format == Format::Csv) {
        eachValue(row, true, DelimitedWriter{out, ','});
        out.append(kCsvEnd);
    } else {
        eachValue(row, true, JsonWriter{out});
        out.append("}\n");
    }
}

void appendIsoTime(std::string& out, std::int64_t unixMs) {
    using namespace std::chrono;
    const sys_time<milliseconds> t{milliseconds{unixMs}};
    // floor rounds towards the earlier day, so the time of day is not negative even before 1970:
    // -1 ms gives 1969-12-31T23:59:59.999Z.
    const sys_days day = floor<days>(t);
    const year_month_day ymd{day};
    const auto ms = static_cast<unsigned>((t - day).count());
    appendDigits(out, static_cast<unsigned>(static_cast<int>(ymd.year())), 4);
    out.push_back('-');
    appendDigits(out, static_cast<unsigned>(ymd.month()), 2);
    out.push_back('-');
    appendDigits(out, static_cast<unsigned>(ymd.day()), 2);
    out.push_back('T');
    // For example, 3,723,004 ms into the day gives 01:02:03.004.
    appendDigits(out, ms / 3'600'000, 2);
    out.push_back(':');
    appendDigits(out, ms / 60'000 % 60, 2);
    out.push_back(':');
    appendDigits(out, ms / 1000 % 60, 2);
    out.push_back('.');
    appendDigits(out, ms % 1000, 3);
    out.push_back('Z');
}

std::string tabSeparated(const Reading& reading, std::int64_t unixMs) {
    std::string out;
    for (std::string_view c : kColumns) {
        // Has to agree with the false passed to eachValue() below, or headings and cells would be
        // one column apart.
        if (c == "elapsed_s") continue;
        if (!out.empty()) out.push_back('\t');
        out.append(c);
    }
    out.push_back('\n');
    eachValue(Row{unixMs, 0, reading}, false, DelimitedWriter{out, '\t'});
    out.push_back('\n');
    return out;
}

}  // namespace pm48::record
