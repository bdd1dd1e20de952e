// SPDX-License-Identifier: GPL-3.0-or-later
// The reader of recordings: rows written by the recorder's formats read back
// the same (a table of rows, both formats), a file that grows line by line
// and half a line at a time, lines that are no rows, a CSV's columns found by
// its header, a header again, and the ISO time. Writing is left to
// tests/record/.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "record/row_format.h"
#include "record/row_reader.h"

namespace {

using namespace pm48::record;

// Gives every column a known value, with differing figures, so that a column lost or swapped on
// the way through a file shows up. Other rows are made by changing a copy. The time is
// 2026-12-22T06:03:51.123Z.
Row fullRow() {
    Reading r;
    r.voltage_V = 12.3;
    r.current_A = 0.0015;
    r.power_W = 150000;
    r.fourth = 0.761;
    r.temperature_C = -10.5;
    r.charge_Ah = 9.296;
    r.energy_Wh = 29.412;
    r.clock = "10:05";
    r.clock_count = 605;
    r.output = "on";
    r.mode = "CC";
    r.setting1 = 12.5;
    r.setting2 = 0.1;
    r.selection = 6;
    return Row{1797919431123, 61.5, r};
}

std::vector<Row> tableOfRows() {
    std::vector<Row> rows;
    rows.push_back(fullRow());
    Row unknown;  // every figure unknown
    unknown.unixMs = 1797919431999;
    unknown.elapsed_s = 0.001;
    unknown.reading.clock = "00:-5";
    unknown.reading.clock_count = -5;
    rows.push_back(unknown);
    Row negative = fullRow();
    negative.reading.voltage_V = -3276.8;
    negative.reading.charge_Ah = -0.00001;
    negative.reading.selection = -1;
    negative.reading.output = "off";
    negative.reading.mode = "CV";
    // Zero is the first millisecond of 1970, a valid time that must not be taken for a missing
    // one.
    negative.unixMs = 0;
    rows.push_back(negative);
    Row quoted = fullRow();  // texts a CSV must quote
    quoted.reading.clock = "1,2\"3";
    quoted.reading.mode = "\"";
    rows.push_back(quoted);
    return rows;
}

// A parameterized test's name holds a slash, as in readsBackWhatTheRecorderWrote/csv, which would
// point into a directory that does not exist. With an underscore in its place the file lies
// directly in the temporary directory.
std::string tempPath(std::string name) {
    std::replace(name.begin(), name.end(), '/', '_');
    return testing::TempDir() + "row_reader_" + name;
}

// Replaces the file unless append is set. Binary mode keeps line ends as given, and the stream
// closes on return, so a reader that comes next finds all the bytes.
void write(const std::string& path, const std::string& text, bool append = false) {
    std::ofstream out(path, append ? std::ios::binary | std::ios::app : std::ios::binary | std::ios::trunc);
    out << text;
}

// Makes one readMore call and turns the rows it hands over back into text, so tests can compare
// them with the lines they wrote. A second call on the same reader gives just what is new since
// the first. A failed read fails the test with the reader's own error.
std::vector<std::string> readAll(RowReader& reader, Format f) {
    std::vector<std::string> lines;
    EXPECT_TRUE(reader.readMore([&](const Row& r) {
        std::string line;
        appendRow(line, f, r);
        lines.push_back(line);
    })) << reader.error();
    return lines;
}

class RowReaderFormats : public testing::TestWithParam<Format> {
protected:
    // Must stay above path, whose initializer uses it to pick the extension: members are
    // initialized in the order they are declared.
    Format f = GetParam();
    // One file a test: ctest runs them side by side.
    std::string path = tempPath(std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
                                (f == Format::Csv ? ".csv" : ".jsonl"));
    void TearDown() override { std::remove(path.c_str()); }
};

TEST_P(RowReaderFormats, readsBackWhatTheRecorderWrote) {
    std::string text = headerLine(f);
    std::vector<std::string> written;
    for (const Row& r : tableOfRows()) {
        std::string line;
        appendRow(line, f, r);
        written.push_back(line);
        text += line;
    }
    write(path, text);
    RowReader reader(path);
    EXPECT_EQ(readAll(reader, f), written);
    // The header is neither a row nor a bad line.
    EXPECT_EQ(reader.badLines(), 0u);
}

TEST_P(RowReaderFormats, followsAGrowingFileAndWaitsForAHalfWrittenLine) {
    std::vector<std::string> lines;
    for (int i = 0; i < 3; ++i) {
        Row r = fullRow();
        r.unixMs += i * 1000;
        r.elapsed_s += i;
        lines.emplace_back();
        appendRow(lines.back(), f, r);
    }
    // The second line stops after 20 bytes. The reader must hold back that piece without counting
    // it as bad, then join it to the rest appended below. That takes the same reader throughout,
    // and its rows() adds up over the calls to 3.
    write(path, headerLine(f) + lines[0] + lines[1].substr(0, 20));
    RowReader reader(path);
    EXPECT_EQ(readAll(reader, f), std::vector<std::string>{lines[0]});
    EXPECT_TRUE(readAll(reader, f).empty()) << "nothing new yet";
    write(path, lines[1].substr(20) + lines[2], true);
    EXPECT_EQ(readAll(reader, f), (std::vector<std::string>{lines[1], lines[2]}));
    EXPECT_EQ(reader.rows(), 3u);
}

TEST_P(RowReaderFormats, skipsAndCountsLinesThatAreNoRows) {
    std::string a, b;
    appendRow(a, f, fullRow());
    Row later = fullRow();
    later.unixMs += 5000;
    appendRow(b, f, later);
    // Three bad lines for CSV: too few cells, plain text, and empty cells with no time. Four for
    // JSON: an object cut short, an array, an object without a time, and an empty object. The
    // empty line added after them is skipped uncounted, so the totals stay 3 and 4.
    std::string bad = f == Format::Csv
                          ? "2026-12-22T06:03:51.123Z,1,2\r\nnot a row at all\r\n,,,,,,,,,,,,,,,\r\n"
                          : "{\"time\":\"2026-12-22T06:03:51.123Z\",\"voltage_V\":\n[1,2]\n{\"voltage_V\":1}\n{}\n";
    write(path, headerLine(f) + a + bad + "\n" + b);
    RowReader reader(path);
    EXPECT_EQ(readAll(reader, f), (std::vector<std::string>{a, b}));
    EXPECT_EQ(reader.badLines(), f == Format::Csv ? 3u : 4u);
}

// The names returned here become part of each test's name and so of its file's path.
INSTANTIATE_TEST_SUITE_P(Both, RowReaderFormats, testing::Values(Format::Csv, Format::JsonLines),
                         [](const auto& info) { return info.param == Format::Csv ? "csv" : "jsonl"; });

TEST(RowReader, findsCsvColumnsByTheHeaderInAnyOrder) {
    const std::string path = tempPath("order.csv");
    // The comma inside the quotes must not split the unknown comment column, or the time would be
    // looked for one cell too early. Columns the header lacks, such as current_A, stay unknown.
    write(path, "voltage_V,comment,time,output\n12.5,\"a, b\",2026-12-22T06:03:51Z,on\n");
    RowReader reader(path);
    std::vector<Row> rows;
    ASSERT_TRUE(reader.readMore([&](const Row& r) { rows.push_back(r); }));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].reading.voltage_V, 12.5);
    EXPECT_EQ(rows[0].unixMs, 1797919431000);
    EXPECT_EQ(rows[0].reading.output, "on");
    EXPECT_FALSE(rows[0].reading.current_A);
    std::remove(path.c_str());
}

TEST(RowReader, aHeaderAgainMustNameTheSameColumns) {
    const std::string path = tempPath("twice.csv");
    std::string row;
    appendRow(row, Format::Csv, fullRow());
    write(path, headerLine(Format::Csv) + row + headerLine(Format::Csv) + row);
    RowReader same(path);
    EXPECT_EQ(readAll(same, Format::Csv).size(), 2u);
    // The row after this header still has all the columns, so reading it under the two new names
    // would put figures in the wrong place. The reader has to fail rather than skip the header as
    // a bad line.
    write(path, headerLine(Format::Csv) + row + "time,voltage_V\n" + row);
    RowReader other(path);
    EXPECT_FALSE(other.readMore([](const Row&) {}));
    EXPECT_NE(other.error().find("second header"), std::string::npos);
    std::remove(path.c_str());
}

TEST(RowReader, saysWhyAFileIsNoRecording) {
    const std::string path = tempPath("none.csv");
    write(path, "a,b,c\n1,2,3\n");
    RowReader noTime(path);
    EXPECT_FALSE(noTime.readMore([](const Row&) {}));
    EXPECT_NE(noTime.error().find("no time column"), std::string::npos);
    // Removing the file makes the same path serve for the missing one. Constructing a reader on it
    // is allowed; the failure comes from readMore.
    std::remove(path.c_str());
    RowReader missing(path);
    EXPECT_FALSE(missing.readMore([](const Row&) {}));
    EXPECT_NE(missing.error().find("No such file"), std::string::npos);
}

TEST(RowReader, aFileWithoutExtensionIsReadByItsFirstCharacter) {
    const std::string path = tempPath("noext");
    std::string line;
    appendRow(line, Format::JsonLines, fullRow());
    // No header goes before the row, so the first character is the brace of a JSON object.
    write(path, line);
    RowReader reader(path);
    EXPECT_EQ(readAll(reader, Format::JsonLines), std::vector<std::string>{line});
    std::remove(path.c_str());
}

TEST(IsoTime, parsesTheRecordingsTimes) {
    EXPECT_EQ(parseIsoTime("2026-12-22T06:03:51.123Z"), 1797919431123);
    EXPECT_EQ(parseIsoTime("2026-12-22T06:03:51Z"), 1797919431000);
    // The fraction is a decimal part, not a count of milliseconds: .1 is 100 ms. Six digits are
    // accepted as well, and .123456 gives 123.
    EXPECT_EQ(parseIsoTime("2026-12-22T06:03:51.1Z"), 1797919431100);
    EXPECT_EQ(parseIsoTime("2026-12-22T06:03:51.123456Z"), 1797919431123);
    EXPECT_EQ(parseIsoTime("1970-01-01T00:00:00.000Z"), 0);
    // Refused are an empty text, a date alone, a missing Z, a day and an hour that do not exist,
    // and a letter within the fraction.
    for (const char* bad : {"", "2026-12-22", "2026-12-22T06:03:51.123", "2026-02-30T00:00:00Z", "2026-12-22T25:00:00Z",
                            "2026-12-22T06:03:51.12xZ"})
        EXPECT_FALSE(parseIsoTime(bad)) << bad;
}

}  // namespace
