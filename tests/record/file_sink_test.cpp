// SPDX-License-Identifier: GPL-3.0-or-later
// A recording's file: an existing file is never overwritten unless asked,
// appending checks the header and writes none of its own, a file cut inside
// a row by a crash gets the next row on a line of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "record/file_sink.h"

namespace {

namespace fs = std::filesystem;
using namespace pm48::record;
using Status = FileSink::Opened::Status;

// Each test works on real files in a directory of its own: it opens one through FileSink::open,
// checks the status, writes through the sink that came back, and compares the file's bytes on
// disk. The header and JSON row used as content come from the record library's own formatting
// functions, so the cases follow the format. A refused open gives no sink; write() and sync()
// report an error as a true value, so EXPECT_FALSE means success.
struct TempDir {
    // The process id keeps test processes running at once apart, the test's name keeps tests of
    // one process apart. current_test_info() is null outside a running test, so make a TempDir
    // inside a test body.
    fs::path path = fs::temp_directory_path() / ("pm48-sink-" + std::to_string(::getpid()) + "-" +
                                                 testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() {
        fs::remove_all(path);  // left by an earlier process of this id, ended before its clean-up
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    // Without create nothing is written and content is ignored. The temporary stream closes at the
    // end of its statement, so the file is complete before a sink opens it.
    std::string file(const std::string& name, const std::string& content = {}, bool create = false) {
        fs::path p = path / name;
        if (create) std::ofstream(p, std::ios::binary) << content;
        return p.string();
    }
};

// A missing file and an empty one both read as an empty string.
std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string kCsvHeader = headerLine(Format::Csv);
const std::string kJsonRow = [] {
    std::string s;
    appendRow(s, Format::JsonLines, Row{});
    return s;
}();

TEST(FileSink, anExistingFileIsRefusedUnlessReplacing) {
    TempDir dir;
    std::string path = dir.file("kept.csv", "precious\n", true);
    auto refused = FileSink::open(path, OpenMode::New, Format::Csv);
    EXPECT_EQ(refused.status, Status::Exists);
    EXPECT_EQ(refused.error, path + " already exists");
    EXPECT_EQ(contentOf(path), "precious\n");

    auto replaced = FileSink::open(path, OpenMode::Replace, Format::Csv);
    ASSERT_EQ(replaced.status, Status::Ok);
    EXPECT_TRUE(replaced.sink->needsHeader());
    // Replacing empties the file at the open, before any write.
    EXPECT_EQ(contentOf(path), "");

    auto fresh = FileSink::open(dir.file("new.csv"), OpenMode::New, Format::Csv);
    ASSERT_EQ(fresh.status, Status::Ok);
    EXPECT_FALSE(fresh.sink->write("a\r\n"));
    EXPECT_FALSE(fresh.sink->sync());
    EXPECT_EQ(contentOf(dir.file("new.csv")), "a\r\n");
}

TEST(FileSink, appendingChecksTheHeaderAndAddsNone) {
    struct Case {
        const char* name;
        Format format;
        std::string content;
        Status status;
        bool needsHeader;
    };
    // lf.csv has a bare LF in place of the header's last two characters and must still match.
    // needsHeader goes unchecked where the open is refused, as there is no sink to ask.
    const Case cases[] = {
        {"same.csv", Format::Csv, kCsvHeader + "row\r\n", Status::Ok, false},
        {"lf.csv", Format::Csv, kCsvHeader.substr(0, kCsvHeader.size() - 2) + "\n", Status::Ok, false},
        {"empty.csv", Format::Csv, "", Status::Ok, true},
        {"other.csv", Format::Csv, "time,voltage_V\r\n", Status::HeaderDiffers, false},
        {"jsonl-in.csv", Format::Csv, kJsonRow, Status::HeaderDiffers, false},
        {"same.jsonl", Format::JsonLines, kJsonRow + kJsonRow, Status::Ok, false},
        {"csv-in.jsonl", Format::JsonLines, kCsvHeader, Status::HeaderDiffers, false},
        {"keys.jsonl", Format::JsonLines, "{\"time\":\"x\"}\n", Status::HeaderDiffers, false},
    };
    TempDir dir;
    for (const Case& c : cases) {
        std::string path = dir.file(c.name, c.content, true);
        auto opened = FileSink::open(path, OpenMode::Append, c.format);
        EXPECT_EQ(opened.status, c.status) << c.name;
        if (opened.sink) {
            EXPECT_EQ(opened.sink->needsHeader(), c.needsHeader) << c.name;
            EXPECT_FALSE(opened.sink->write("next\r\n"));
        }
        // Read while the sink is still open, so write() must not hold bytes back. A refused file
        // keeps its content unchanged.
        EXPECT_EQ(contentOf(path), c.content + (opened.sink ? "next\r\n" : "")) << c.name;
    }
    auto missing = FileSink::open(dir.file("missing.csv"), OpenMode::Append, Format::Csv);
    ASSERT_EQ(missing.status, Status::Ok);
    EXPECT_TRUE(missing.sink->needsHeader());
}

// A full disk or a power cut can leave the last row cut short; appending
// cuts it away first (and says how much), so every line of the file is a
// whole row again, for CSV and JSON Lines alike.
TEST(FileSink, appendingCutsARowLeftPartialAwayFirst) {
    struct Case {
        const char* name;
        Format format;
        std::string whole, partial;
    };
    const Case cases[] = {
        {"cut.csv", Format::Csv, kCsvHeader + "whole\r\n", "hal"},
        {"cut-at-cr.csv", Format::Csv, kCsvHeader + "whole\r\n", "half,0\r"},
        {"cut.jsonl", Format::JsonLines, kJsonRow, kJsonRow.substr(0, 30)},
        {"whole.csv", Format::Csv, kCsvHeader + "whole\r\n", ""},
        {"whole.jsonl", Format::JsonLines, kJsonRow + kJsonRow, ""},
        // Only the header, cut at its line end: written again.
        {"header.csv", Format::Csv, "", kCsvHeader.substr(0, kCsvHeader.size() - 2)},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.file(c.name, c.whole + c.partial, true);
        auto opened = FileSink::open(path, OpenMode::Append, c.format);
        ASSERT_EQ(opened.status, Status::Ok);
        EXPECT_EQ(opened.cutBytes, c.partial.size());
        EXPECT_EQ(opened.sink->needsHeader(), c.whole.empty());
        EXPECT_FALSE(opened.sink->write("next\r\n"));
        EXPECT_FALSE(opened.sink->write("last\r\n"));
        EXPECT_EQ(contentOf(path), c.whole + "next\r\nlast\r\n");
    }
}

// A run that ends with nothing to show removes the file it made, and only that.
TEST(FileSink, onlyAFileItMadeIsRemovedAndOnlyWhileItsNameLeadsToIt) {
    TempDir dir;
    auto made = FileSink::open(dir.file("made.csv"), OpenMode::New, Format::Csv);
    ASSERT_EQ(made.status, Status::Ok);
    EXPECT_TRUE(made.sink->created());
    EXPECT_TRUE(made.sink->removeIfCreated());
    EXPECT_FALSE(fs::exists(dir.file("made.csv")));

    auto appended = FileSink::open(dir.file("appended.csv"), OpenMode::Append, Format::Csv);
    ASSERT_EQ(appended.status, Status::Ok);
    EXPECT_TRUE(appended.sink->removeIfCreated());
    EXPECT_FALSE(fs::exists(dir.file("appended.csv")));

    for (OpenMode mode : {OpenMode::Replace, OpenMode::Append}) {
        const std::string path = dir.file("there.csv", kCsvHeader, true);
        auto opened = FileSink::open(path, mode, Format::Csv);
        ASSERT_EQ(opened.status, Status::Ok);
        EXPECT_FALSE(opened.sink->created());
        EXPECT_FALSE(opened.sink->removeIfCreated());
        EXPECT_TRUE(fs::exists(path));
    }

    // Another file put in its place meanwhile is not this one.
    auto moved = FileSink::open(dir.file("moved.csv"), OpenMode::New, Format::Csv);
    ASSERT_EQ(moved.status, Status::Ok);
    fs::rename(dir.file("other.csv", "someone else's\n", true), dir.file("moved.csv"));
    EXPECT_FALSE(moved.sink->removeIfCreated());
    EXPECT_EQ(contentOf(dir.file("moved.csv")), "someone else's\n");
}

TEST(FileSink, aFileThatCannotBeMadeSaysWhy) {
    // The parent directory is missing, and the open must fail instead of creating it.
    auto opened = FileSink::open("/nonexistent-dir/run.csv", OpenMode::New, Format::Csv);
    EXPECT_EQ(opened.status, Status::Failed);
    EXPECT_EQ(opened.error, "cannot open /nonexistent-dir/run.csv: No such file or directory");
}

}  // namespace
