// SPDX-License-Identifier: GPL-3.0-or-later
// The row formats: the CSV header and rows byte for byte, JSON Lines as
// objects with numbers as numbers and null for unknown, the ISO time, text
// quoting, the format chosen by extension, and the tab-separated copy.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "record/row_format.h"

namespace {

using namespace pm48::record;

// Checks formatted rows against literal text, and JSON Lines also by parsing them back. The sample
// row mixes fractions, whole numbers, a negative, text and two unknown values, and several tests
// change one or more fields of their own copy. The append functions add to the string they are
// given, so a string must be emptied before it is used for a second row.
Row sampleRow() {
    Reading r;
    r.voltage_V = 12.3;
    r.current_A = 0.0015;
    r.power_W = 150000;
    r.fourth = 0.761;
    r.temperature_C = -10.5;
    r.charge_Ah = 9.296;
    r.energy_Wh = std::nullopt;
    r.clock = "10:05";
    r.clock_count = 605;
    r.output = "on";
    r.mode = "CC";
    r.setting1 = 12.5;
    r.setting2 = std::nullopt;
    r.selection = 6;
    // The values go in by position: Unix milliseconds, elapsed seconds, reading. The last three
    // digits, 123, become the .123 of the printed time, and 61.5 prints as 61.500.
    return Row{1797919431123, 61.5, r};
}

TEST(RowFormat, csvHasOneHeaderAndRowsWithEmptyCellsForUnknown) {
    EXPECT_EQ(headerLine(Format::Csv),
              "time,elapsed_s,voltage_V,current_A,power_W,fourth,temperature_C,charge_Ah,energy_Wh,clock,"
              "clock_count,output,mode,setting1,setting2,selection\r\n");
    std::string row;
    appendRow(row, Format::Csv, sampleRow());
    // An unknown value keeps its place as an empty cell, so the later columns do not shift:
    // energy_Wh is the gap between 9.296 and 10:05.
    EXPECT_EQ(row, "2026-12-22T06:03:51.123Z,61.500,12.3,0.0015,150000,0.761,-10.5,9.296,,10:05,605,on,CC,12.5,,6\r\n");
}

TEST(RowFormat, jsonLinesAreObjectsInColumnOrderWithNumbersAndNulls) {
    EXPECT_EQ(headerLine(Format::JsonLines), "");
    std::string line;
    appendRow(line, Format::JsonLines, sampleRow());
    ASSERT_EQ(line.back(), '\n');
    // The first newline is also the last byte, so the object itself spans a single line.
    EXPECT_EQ(line.find('\n'), line.size() - 1);
    // ordered_json keeps the keys as they were written; plain json sorts them, which would hide a
    // wrong column order.
    auto row = nlohmann::ordered_json::parse(line);
    std::size_t i = 0;
    for (const auto& item : row.items()) EXPECT_EQ(item.key(), kColumns[i++]);
    // Catches a row that stops short, which the loop alone would accept.
    EXPECT_EQ(i, kColumns.size());
    EXPECT_EQ(row["time"], "2026-12-22T06:03:51.123Z");
    EXPECT_EQ(row["elapsed_s"], 61.5);
    EXPECT_EQ(row["current_A"], 0.0015);
    EXPECT_TRUE(row["power_W"].is_number());
    EXPECT_TRUE(row["energy_Wh"].is_null());
    EXPECT_TRUE(row["setting2"].is_null());
    EXPECT_EQ(row["clock"], "10:05");
    EXPECT_EQ(row["clock_count"], 605);
    EXPECT_EQ(row["selection"], 6);
}

TEST(RowFormat, numbersNeverTakeAnExponentOrALongTail) {
    Row r = sampleRow();
    r.reading.current_A = 1e-7;  // 1 digit at point 1 in mA
    r.reading.power_W = -32768000;
    // The sum is not the double nearest to 0.3, so printing 0.3 would fail the comparison after
    // parsing.
    r.reading.voltage_V = 0.1 + 0.2;  // a value with a long shortest form still prints exactly
    std::string line;
    appendRow(line, Format::JsonLines, r);
    auto row = nlohmann::json::parse(line);
    // Searches the raw text, because a parser would accept 1e-7 just as well. The comma in the
    // pattern proves that the number ends there.
    EXPECT_NE(line.find("\"current_A\":0.0000001,"), std::string::npos) << line;
    EXPECT_NE(line.find("\"power_W\":-32768000,"), std::string::npos) << line;
    EXPECT_EQ(row["voltage_V"].get<double>(), 0.1 + 0.2);
}

TEST(RowFormat, textIsQuotedOnlyWhereTheFormatNeedsIt) {
    Row r = sampleRow();
    r.reading.clock = "a,\"b\"";
    std::string csv, jsonl;
    appendRow(csv, Format::Csv, r);
    appendRow(jsonl, Format::JsonLines, r);
    // The comma forces quotes around the cell, and each quote inside it is doubled.
    EXPECT_NE(csv.find(",\"a,\"\"b\"\"\",605,"), std::string::npos) << csv;
    EXPECT_EQ(nlohmann::json::parse(jsonl)["clock"], "a,\"b\"");
    // JSON allows neither a raw control byte nor a lone backslash in a string, so the parse
    // succeeds only if both are escaped.
    r.reading.clock = std::string("\x01\\", 2);
    jsonl.clear();
    appendRow(jsonl, Format::JsonLines, r);
    EXPECT_EQ(nlohmann::json::parse(jsonl)["clock"], std::string("\x01\\", 2));
}

TEST(RowFormat, isoTimeInUtcWithMilliseconds) {
    // Two cases lie one millisecond apart across the end of a leap day. For -1 the division must
    // round down, to 23:59:59.999 of the day before 1970.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "1970-01-01T00:00:00.000Z"},
        {1797919431123, "2026-12-22T06:03:51.123Z"},
        {1709251199999, "2024-02-29T23:59:59.999Z"},
        {1709251200000, "2024-03-01T00:00:00.000Z"},
        {-1, "1969-12-31T23:59:59.999Z"},
        {253402300799000, "9999-12-31T23:59:59.000Z"},
    };
    for (auto [ms, want] : cases) {
        std::string s;
        appendIsoTime(s, ms);
        EXPECT_EQ(s, want) << ms;
    }
}

TEST(RowFormat, theFormatFollowsTheExtensionOrTheName) {
    // An extension matches in either case, but a format name only in lower case. A dot in a
    // directory name does not count, and ".csv" is a name without an extension.
    EXPECT_EQ(formatOfPath("run.csv"), Format::Csv);
    EXPECT_EQ(formatOfPath("/tmp/RUN.CSV"), Format::Csv);
    EXPECT_EQ(formatOfPath("a.b/run.jsonl"), Format::JsonLines);
    EXPECT_EQ(formatOfPath("run.json"), std::nullopt);
    EXPECT_EQ(formatOfPath(".csv"), std::nullopt);
    EXPECT_EQ(formatOfPath("run"), std::nullopt);
    EXPECT_EQ(parseFormat("csv"), Format::Csv);
    EXPECT_EQ(parseFormat("jsonl"), Format::JsonLines);
    EXPECT_EQ(parseFormat("CSV"), std::nullopt);
}

TEST(RowFormat, theCopyIsTabSeparatedWithItsHeader) {
    Row r = sampleRow();
    // Unlike the CSV row, the copy has no elapsed_s column and its lines end in a bare newline.
    EXPECT_EQ(tabSeparated(r.reading, r.unixMs),
              "time\tvoltage_V\tcurrent_A\tpower_W\tfourth\ttemperature_C\tcharge_Ah\tenergy_Wh\tclock\t"
              "clock_count\toutput\tmode\tsetting1\tsetting2\tselection\n"
              "2026-12-22T06:03:51.123Z\t12.3\t0.0015\t150000\t0.761\t-10.5\t9.296\t\t10:05\t605\ton\tCC\t12.5\t\t6\n");
}

}  // namespace
