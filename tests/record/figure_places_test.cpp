// SPDX-License-Identifier: GPL-3.0-or-later
// Each figure is written with the digits behind its point that the meter
// shows (12.0, 1.500), in CSV and JSON Lines, so a tool that types a column
// by its first rows sees decimals from the first row on. A table of frames,
// each column's text checked as written, as this program's reader reads it
// back, and as Python's csv and json modules read it; old recordings that
// wrote 12 for 12.0 still read.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "protocol/frame.h"
#include "record/reading_decoder.h"
#include "record/row_format.h"
#include "record/row_reader.h"

namespace {

using namespace pm48;
using namespace pm48::record;

// The figures' columns, in order, and their texts for one frame.
const std::vector<std::string> kFigures = {"voltage_V", "current_A", "power_W",  "fourth",  "temperature_C",
                                           "charge_Ah", "energy_Wh", "setting1", "setting2"};

struct Case {
    protocol::FieldValues fields;
    std::vector<std::string> texts;  // one for each of kFigures
};

const Case kCases[] = {
    // A supply at 12.00 V and 1.500 A, set to 12.0 V and 1.5 A.
    {{{"volt", 1200},
      {"voltPoint", 2},
      {"amp", 1500},
      {"ampPoint", 1},
      {"ampPrefix", 1},
      {"watt", 1800},
      {"wattPoint", 3},
      {"wattPrefix", 0},
      {"fourth", 0},
      {"fourthPoint", 1},
      {"temp", 250},
      {"ah", 12345},
      {"ahPoint", 1},
      {"wh", 100},
      {"whPoint", 5},
      {"set1", 120},
      {"set2", 15}},
     {"12.00", "1.500", "180.0", "0.000", "25.0", "1.2345", "100", "12.0", "1.5"}},
    // Milliamperes and kilowatts in SI units: 1.500 mA is 0.001500 A, 1.234 kW is 1234 W.
    {{{"volt", 5},
      {"voltPoint", 4},
      {"amp", 1500},
      {"ampPoint", 1},
      {"ampPrefix", 0},
      {"watt", 1234},
      {"wattPoint", 1},
      {"wattPrefix", 1},
      {"fourth", 9999},
      {"fourthPoint", 4},
      {"temp", -5},
      {"ah", 0},
      {"ahPoint", 5},
      {"wh", -12},
      {"whPoint", 2},
      {"set1", 0},
      {"set2", -999}},
     {"5", "0.001500", "1234", "9999", "-0.5", "0", "-0.012", "0.0", "-99.9"}},
    // Unknown figures stay empty.
    {{{"volt", 1}, {"voltPoint", 0}, {"amp", 1}, {"ampPoint", 5}, {"temp", 10000}, {"set1", 10000}},
     {"", "", "", "", "", "", "", "", "0.0"}},
};

std::string temporaryFile(const std::string& stem) {
    return ::testing::TempDir() + "pm48-places-" + std::to_string(::getpid()) + "-" + stem;
}

std::vector<Row> rowsOfCases() {
    std::vector<Row> rows;
    ShownPrefixes shown;
    for (const Case& c : kCases) {
        const protocol::FrameBody body = protocol::buildBody(c.fields);
        const auto n = static_cast<std::int64_t>(rows.size());
        rows.push_back(Row{1797919431123 + n, 0.5 * static_cast<double>(n), decodeReading(body, shown)});
        shown = prefixesAfter(body, shown);
    }
    return rows;
}

std::string written(Format format, const std::vector<Row>& rows) {
    std::string out = headerLine(format);
    for (const Row& r : rows) appendRow(out, format, r);
    return out;
}

std::string fileWith(const std::string& stem, const std::string& text) {
    const std::string path = temporaryFile(stem);
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// What a Python script prints for a file.
std::string python(const std::string& script, const std::string& path) {
    const std::string scriptPath = fileWith("script.py", script);
    const std::string command = std::string(PM48_PYTHON3) + " '" + scriptPath + "' '" + path + "'";
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        EXPECT_EQ(::pclose(p), 0) << command;
    } else {
        ADD_FAILURE() << "cannot run " << command;
    }
    std::remove(scriptPath.c_str());
    return out;
}

// Each case's figure texts, one line of tab-separated cells a row.
std::string expectedTexts() {
    std::string out;
    for (const Case& c : kCases) {
        for (std::size_t i = 0; i < c.texts.size(); ++i) out += (i ? "\t" : "") + c.texts[i];
        out += "\n";
    }
    return out;
}

TEST(FigurePlaces, csvCellsHaveTheMetersDecimalsForPythonsCsvAndOurReader) {
    const std::vector<Row> rows = rowsOfCases();
    const std::string path = fileWith("rows.csv", written(Format::Csv, rows));
    // Python's csv module, the figures' cells by the header's names.
    std::string figures;
    for (const std::string& f : kFigures) figures += (figures.empty() ? "'" : ", '") + f + "'";
    EXPECT_EQ(python("import csv, sys\n"
                     "for row in csv.DictReader(open(sys.argv[1], newline='')):\n"
                     "    print('\\t'.join(row[k] for k in [" +
                         figures + "]))\n",
                     path),
              expectedTexts());

    RowReader reader(path);
    std::vector<Row> back;
    ASSERT_TRUE(reader.readMore([&back](const Row& r) { back.push_back(r); })) << reader.error();
    ASSERT_EQ(back.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::string again;
        appendRow(again, Format::Csv, back[i]);
        std::string first;
        appendRow(first, Format::Csv, rows[i]);
        EXPECT_EQ(again, first) << "read back and written again, the row is the same text";
        EXPECT_EQ(back[i].reading.setting1, rows[i].reading.setting1);
        EXPECT_EQ(back[i].reading.current_A, rows[i].reading.current_A);
    }
    std::remove(path.c_str());
}

TEST(FigurePlaces, jsonLinesNumbersHaveTheMetersDecimalsForPythonsJsonAndOurReader) {
    const std::vector<Row> rows = rowsOfCases();
    const std::string path = fileWith("rows.jsonl", written(Format::JsonLines, rows));
    // json keeps 12.0 a float; its text as written, from the line itself.
    std::string figures;
    for (const std::string& f : kFigures) figures += (figures.empty() ? "'" : ", '") + f + "'";
    EXPECT_EQ(python("import json, re, sys\n"
                     "for line in open(sys.argv[1]):\n"
                     "    row = json.loads(line)\n"
                     "    cells = []\n"
                     "    for k in [" +
                         figures +
                         "]:\n"
                         "        if row[k] is None:\n"
                         "            cells.append('')\n"
                         "            continue\n"
                         "        text = re.search('\"' + k + '\":([^,}]*)', line).group(1)\n"
                         "        assert float(text) == row[k]\n"
                         "        assert isinstance(row[k], float) == ('.' in text), (k, text)\n"
                         "        cells.append(text)\n"
                         "    print('\\t'.join(cells))\n",
                     path),
              expectedTexts());

    RowReader reader(path);
    std::vector<Row> back;
    ASSERT_TRUE(reader.readMore([&back](const Row& r) { back.push_back(r); })) << reader.error();
    ASSERT_EQ(back.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::string again, first;
        appendRow(again, Format::JsonLines, back[i]);
        appendRow(first, Format::JsonLines, rows[i]);
        EXPECT_EQ(again, first);
    }
    std::remove(path.c_str());
}

// Recordings made before wrote whole figures without their decimals (12 for
// 12.0): they read as the same values.
TEST(FigurePlaces, theOldFormWithoutDecimalsStillReads) {
    const std::string csv = fileWith("old.csv", headerLine(Format::Csv) +
                                                    "2026-12-22T06:03:51.123Z,0.000,12,1.5,18,0,25,0,0,00:01,1,on,CV,"
                                                    "12,1.5,0\r\n");
    const std::string jsonl = fileWith("old.jsonl",
                                       "{\"time\":\"2026-12-22T06:03:51.123Z\",\"elapsed_s\":0.000,\"voltage_V\":12,"
                                       "\"current_A\":1.5,\"power_W\":18,\"fourth\":0,\"temperature_C\":25,"
                                       "\"charge_Ah\":0,\"energy_Wh\":0,\"clock\":\"00:01\",\"clock_count\":1,"
                                       "\"output\":\"on\",\"mode\":\"CV\",\"setting1\":12,\"setting2\":1.5,"
                                       "\"selection\":0}\n");
    for (const std::string& path : {csv, jsonl}) {
        SCOPED_TRACE(path);
        RowReader reader(path);
        std::vector<Row> back;
        ASSERT_TRUE(reader.readMore([&back](const Row& r) { back.push_back(r); })) << reader.error();
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].reading.voltage_V, 12.0);
        EXPECT_EQ(back[0].reading.setting1, 12.0);
        EXPECT_EQ(back[0].reading.setting2, 1.5);
        EXPECT_EQ(back[0].reading.power_W, 18.0);
        std::remove(path.c_str());
    }
}

}  // namespace
