// SPDX-License-Identifier: GPL-3.0-or-later
// pm48-log as a program against pm48-sim over a pseudo-terminal, in real
// time: the rows are the frames the simulator logged, value for value; at
// most one row a second with --every 1, none past --duration; a kill -9
// leaves only whole rows but the last; /dev/full, an existing file, SIGINT,
// SIGTERM and SIGHUP; an unplugged meter (a link to the pseudo-terminal that
// goes and comes back) gives a gap and then rows again; --summary and
// --summary-json at the end of a run. Waits are for events, with generous
// limits; no duration is asserted.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "record/reading_decoder.h"
#include "record/row_format.h"
#include "sim_process.h"

namespace pm48::sim::test {
namespace {

namespace fs = std::filesystem;
const std::string kSim = PM48_SIM_PATH;
const std::string kLog = PM48_LOG_PATH;
const std::string kReplay = PM48_REPLAY_PATH;

std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out;
    std::stringstream s(line);
    for (std::string c; std::getline(s, c, ',');) out.push_back(c);
    if (!line.empty() && line.back() == ',') out.emplace_back();
    return out;
}

// The CSV file's complete rows (each ends in CRLF) after its header, and what
// follows the last one.
struct CsvFile {
    std::vector<std::string> rows;
    std::string tail;
    explicit CsvFile(const std::string& path) {
        std::string text = contentOf(path);
        std::size_t at = 0;
        for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
            rows.push_back(text.substr(at, end - at));
        tail = text.substr(at);
        if (!rows.empty()) rows.erase(rows.begin());  // the header
    }
};

// A row's cells after time and elapsed_s, as the recorder writes them.
std::string readingCells(const std::string& row) { return row.substr(row.find(',', row.find(',') + 1) + 1); }

// A frame's cells after time and elapsed_s, decoded as the window shows it
// after the frames before it; shown moves on past it.
std::string readingOf(const protocol::FrameBody& body, record::ShownPrefixes& shown) {
    const record::Reading r = record::decodeReading(body, shown);
    shown = record::prefixesAfter(body, shown);
    std::string row;
    record::appendRow(row, record::Format::Csv, record::Row{0, 0, r});
    return readingCells(row.substr(0, row.size() - 2));
}

// Every good frame the simulator logged, decoded as the window would show it.
std::vector<std::string> loggedReadings(const std::string& simLog) {
    std::vector<std::string> out;
    record::ShownPrefixes shown;
    for (const std::string& l : readLines(simLog)) {
        auto e = nlohmann::json::parse(l, nullptr, false);
        if (e.is_discarded() || !e.contains("frame") || !e["good"].get<bool>()) continue;
        std::map<std::string, std::int64_t, std::less<>> fields;
        for (const auto& [k, v] : e["fields"].items()) fields[k] = v.get<std::int64_t>();
        out.push_back(readingOf(protocol::buildBody(fields), shown));
    }
    return out;
}

// The good frames in a raw capture's receive events, found as the window
// finds them (a collection that fails the check is hunted over again) and
// decoded as it shows them; lastEventFrom is the first of those its last
// event completed.
struct CapturedFrames {
    std::vector<std::string> readings;
    std::size_t lastEventFrom = 0;
};

CapturedFrames capturedFrames(const std::string& raw) {
    CapturedFrames got;
    std::vector<std::uint8_t> line;
    std::size_t at = 0;
    record::ShownPrefixes shown;
    for (const std::string& l : readLines(raw)) {
        if (l.rfind("rx 1 ", 0) != 0) continue;
        std::istringstream hex(l.substr(5));
        for (std::string b; hex >> b;) line.push_back(*protocol::parseHexByte(b));
        got.lastEventFrom = got.readings.size();
        for (; at + protocol::kLineFrameLength <= line.size(); ++at) {
            const auto body = protocol::fromLine(std::span(line).subspan(at, protocol::kLineFrameLength));
            if (!body || !protocol::checkPasses(*body)) continue;
            got.readings.push_back(readingOf(*body, shown));
            at += protocol::kLineFrameLength - 1;
        }
    }
    return got;
}

class LogWithSim : public ::testing::Test {
protected:
    void TearDown() override {
        for (const std::string& f : {simLog_, out_, err_, link_}) std::remove(f.c_str());
    }
    // pm48-log with its standard error in err_.
    std::unique_ptr<ChildProcess> startLog(const std::vector<std::string>& args) {
        std::string line = "exec '" + kLog + "'";
        for (const std::string& a : args) line += " '" + a + "'";
        line += " 2>'" + err_ + "'";
        return std::make_unique<ChildProcess>(std::vector<std::string>{"/bin/sh", "-c", line});
    }
    bool rowsReach(std::size_t n) {
        return waitUntil([&] { return CsvFile(out_).rows.size() >= n; });
    }
    std::string simLog_ = temporaryPath("pm48-log-e2e-sim.jsonl");
    std::string out_ = temporaryPath("pm48-log-e2e.csv");
    std::string err_ = temporaryPath("pm48-log-e2e.err");
    std::string link_ = temporaryPath("pm48-log-e2e-meter");
    std::string summary_ = temporaryPath("pm48-log-e2e-summary.json");
};

std::vector<std::string> readingsOf(const CsvFile& file) {
    std::vector<std::string> out;
    for (const std::string& r : file.rows) out.push_back(readingCells(r));
    return out;
}

class Capture : public LogWithSim {
protected:
    void TearDown() override {
        LogWithSim::TearDown();
        for (const std::string& f : {raw_, again_, replayOut_}) std::remove(f.c_str());
    }
    // A live recording of the simulator with its raw capture beside it.
    void captureLive(const std::string& rows) {
        ChildProcess sim({kSim, "--rate", "36", "--seed", "12", "--split"});
        const std::string pty = sim.readLine();
        auto log = startLog({"--port", pty, "-o", out_, "--raw", raw_, "--count", rows, "--wait", "20"});
        ASSERT_EQ(log->waitForExit(), 0) << contentOf(err_);
    }
    std::string raw_ = temporaryPath("pm48-log-e2e-capture.scn");
    std::string again_ = temporaryPath("pm48-log-e2e-again.csv");
    std::string replayOut_ = temporaryPath("pm48-log-e2e-replay.jsonl");
};

// --count ends the recording inside the receive event that brought its last
// row, and the capture keeps that event whole: on a busy machine it may
// bring frames after that row too.
TEST_F(Capture, theRecordingIsTheCapturesFramesAndItsReplayEndsOnTheLastOne) {
    captureLive("60");
    const std::vector<std::string> rows = readingsOf(CsvFile(out_));
    ASSERT_EQ(rows.size(), 60u);
    const CapturedFrames captured = capturedFrames(raw_);
    ASSERT_FALSE(captured.readings.empty()) << contentOf(raw_).substr(0, 2000);
    // The rows are a run of the captured frames, and the last event brought the last row.
    bool found = false;
    for (auto at = captured.readings.begin(); !found; ++at) {
        at = std::search(at, captured.readings.end(), rows.begin(), rows.end());
        if (at == captured.readings.end()) break;
        const auto last = static_cast<std::size_t>(at - captured.readings.begin()) + rows.size() - 1;
        found = last >= captured.lastEventFrom;
    }
    EXPECT_TRUE(found) << "the rows are no run of the captured frames ending in its last event; first row "
                       << rows.front();

    ChildProcess replay({"/bin/sh", "-c", "exec '" + kReplay + "' '" + raw_ + "' >'" + replayOut_ + "'"});
    ASSERT_EQ(replay.waitForExit(), 0) << contentOf(raw_).substr(0, 2000);
    auto state = nlohmann::json::parse(contentOf(replayOut_), nullptr, false);
    ASSERT_TRUE(state.is_object()) << contentOf(replayOut_);
    EXPECT_TRUE(state["meterViewShown"].get<bool>());
    // The frame the replayed window holds last is the capture's last.
    protocol::FrameBody body{};
    for (int n = 1; n <= protocol::kFrameBytes; ++n)
        body[static_cast<std::size_t>(n - 1)] = *protocol::parseHexByte(state["frameHex"][n].get<std::string>());
    record::ShownPrefixes shown{state["Label25"]["visible"].get<bool>(), state["Label26"]["visible"].get<bool>()};
    EXPECT_EQ(readingOf(body, shown), captured.readings.back());
}

// --duration ends the run at a moment, not on a frame: the capture ends
// with the recording's last frame, and holds exactly its frames.
TEST_F(Capture, aCaptureWithADurationHoldsTheFramesOfTheRecording) {
    ChildProcess sim({kSim, "--rate", "36", "--seed", "17", "--split"});
    const std::string pty = sim.readLine();
    auto log = startLog({"--port", pty, "-o", out_, "--raw", raw_, "--duration", "2", "--wait", "20"});
    ASSERT_EQ(log->waitForExit(), 0) << contentOf(err_);
    const std::vector<std::string> rows = readingsOf(CsvFile(out_));
    ASSERT_GE(rows.size(), 20u);
    EXPECT_EQ(capturedFrames(raw_).readings, rows);
}

TEST_F(Capture, aCapturePlayedAgainIsRecordedAsTheSameReadings) {
    captureLive("100");
    const CapturedFrames captured = capturedFrames(raw_);
    ASSERT_FALSE(captured.readings.empty());
    // At half speed: the capture's lead-in (the live port search) outlasts
    // the new recorder's own, so it joins early whatever the machine's pace.
    ChildProcess player({kSim, "--play", raw_, "--speed", "0.5"});
    const std::string pty = player.readLine();
    ASSERT_FALSE(pty.empty());
    auto log = startLog({"--port", pty, "-o", again_, "--wait", "20"});
    // Until the last frame played has been recorded.
    ASSERT_TRUE(waitUntil(
        [&] {
            const CsvFile file(again_);
            return file.rows.size() >= 20 && readingCells(file.rows.back()) == captured.readings.back();
        },
        std::chrono::seconds(60)))
        << "the capture played again never reached its last frame; " << CsvFile(again_).rows.size() << " rows";
    log->signal(SIGINT);
    ASSERT_EQ(log->waitForExit(), 0) << contentOf(err_);
    player.signal(SIGTERM);
    EXPECT_EQ(player.waitForExit(), 0);

    const std::vector<std::string> again = readingsOf(CsvFile(again_));
    EXPECT_NE(std::search(captured.readings.begin(), captured.readings.end(), again.begin(), again.end()),
              captured.readings.end())
        << "the rows played again are no run of the frames captured; first " << again.front();
}

TEST_F(LogWithSim, theRowsAreTheFramesTheSimulatorSent) {
    ChildProcess sim({kSim, "--rate", "36", "--seed", "5", "--split", "--log", simLog_});
    const std::string pty = sim.readLine();
    ASSERT_FALSE(pty.empty());
    auto log = startLog({"--port", pty, "-o", out_, "--count", "80", "--wait", "20"});
    ASSERT_EQ(log->waitForExit(), 0) << contentOf(err_);
    sim.signal(SIGTERM);
    ASSERT_EQ(sim.waitForExit(), 0);

    CsvFile file(out_);
    ASSERT_EQ(file.rows.size(), 80u);
    EXPECT_EQ(file.tail, "");
    std::vector<std::string> got;
    for (const std::string& r : file.rows) got.push_back(readingCells(r));
    const std::vector<std::string> sent = loggedReadings(simLog_);
    // pm48-log joined the stream somewhere: from there on, frame for frame.
    EXPECT_NE(std::search(sent.begin(), sent.end(), got.begin(), got.end()), sent.end())
        << "the rows are no run of the frames sent; first row " << got.front();
}

// Which seconds get a row depends on when the frames happen to be read (a
// busy machine may read none in some second); that each second gets the
// last of its readings is log_session_test.cpp's, in virtual time. Here what
// holds however slow the machine: the run ends by itself, at most one row a
// second, none past the duration.
TEST_F(LogWithSim, everySecondAtMostOneRowASecondAndNoneAfterTheDuration) {
    ChildProcess sim({kSim, "--rate", "36", "--seed", "6"});
    const std::string pty = sim.readLine();
    auto log = startLog({"--port", pty, "-o", out_, "--every", "1", "--duration", "3.5", "--wait", "20"});
    ASSERT_EQ(log->waitForExit(), 0) << contentOf(err_);
    CsvFile file(out_);
    ASSERT_FALSE(file.rows.empty()) << "the second in progress is written at the end";
    EXPECT_EQ(file.tail, "");
    int lastSecond = -1;
    for (const std::string& r : file.rows) {
        const double elapsed = std::stod(cells(r).at(1));
        EXPECT_GE(elapsed, 0.0) << r;
        EXPECT_LT(elapsed, 3.5) << r;
        const int second = static_cast<int>(std::floor(elapsed));
        EXPECT_GT(second, lastSecond) << "two rows in one second: " << r;
        lastSecond = second;
    }
}

TEST_F(LogWithSim, killedMidRecordingEveryWholeRowParses) {
    ChildProcess sim({kSim, "--rate", "36", "--seed", "7"});
    const std::string pty = sim.readLine();
    auto log = startLog({"--port", pty, "-o", out_, "--wait", "20"});
    ASSERT_TRUE(rowsReach(40));
    log->signal(SIGKILL);
    log->waitForExit();
    CsvFile file(out_);
    ASSERT_GE(file.rows.size(), 40u);
    for (const std::string& r : file.rows) {
        auto c = cells(r);
        ASSERT_EQ(c.size(), record::kColumns.size()) << r;
        EXPECT_EQ(c[0].size(), 24u) << r;  // 2026-12-22T06:03:51.123Z
        std::size_t used = 0;
        std::stod(c[2], &used);
        EXPECT_EQ(used, c[2].size()) << r;
    }
    EXPECT_EQ(file.tail.find('\n'), std::string::npos);  // at most one row, cut short
}

TEST_F(LogWithSim, killedMidRecordingEveryWholeJsonLineParses) {
    const std::string jsonl = temporaryPath("pm48-log-e2e-killed");  // no extension: --format decides
    ChildProcess sim({kSim, "--rate", "36", "--seed", "13"});
    const std::string pty = sim.readLine();
    auto log = startLog({"--port", pty, "-o", jsonl, "--format", "jsonl", "--wait", "20"});
    ASSERT_TRUE(waitUntil([&] { return readLines(jsonl).size() >= 40; }));
    log->signal(SIGKILL);
    log->waitForExit();
    std::string text = contentOf(jsonl);
    std::remove(jsonl.c_str());
    std::istringstream in(text.substr(0, text.rfind('\n') + 1));
    int rows = 0;
    for (std::string l; std::getline(in, l); ++rows) {
        auto row = nlohmann::json::parse(l, nullptr, false);
        ASSERT_TRUE(row.is_object()) << l;
        EXPECT_EQ(row.size(), record::kColumns.size());
        EXPECT_TRUE(row["voltage_V"].is_number()) << l;
    }
    EXPECT_GE(rows, 40);
}

TEST_F(LogWithSim, aFullDiskIsAnErrorWithStatus1) {
    ChildProcess sim({kSim, "--rate", "36", "--seed", "8"});
    const std::string pty = sim.readLine();
    auto log = startLog({"--port", pty, "-o", "/dev/full", "--wait", "20"});
    EXPECT_EQ(log->waitForExit(), 1);
    EXPECT_NE(contentOf(err_).find("cannot write to /dev/full: No space left on device"), std::string::npos)
        << contentOf(err_);
}

TEST_F(LogWithSim, anExistingFileIsLeftAloneWithStatus2) {
    const std::string raw = temporaryPath("pm48-log-e2e-kept.scn");
    struct Case {
        std::vector<std::string> args;
        std::string file, said;
    } cases[] = {
        {{"-o", out_}, out_, out_ + " already exists; give --force to replace it or --append to add to it"},
        {{"-o", out_, "--append"}, out_, out_ + " holds other columns or another format: not appending to it"},
        {{"--raw", raw}, raw, raw + " already exists"},
    };
    for (const Case& c : cases) {
        std::ofstream(c.file) << "keep me\n";
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--port", "/dev/null"});
        auto log = startLog(args);
        EXPECT_EQ(log->waitForExit(), 2) << c.said;
        EXPECT_EQ(contentOf(c.file), "keep me\n");
        EXPECT_NE(contentOf(err_).find(c.said), std::string::npos) << contentOf(err_);
        std::remove(c.file.c_str());
    }
}

// A run that ends before its first row leaves no file of its own making, so
// a script that retries until the meter appears can: the same command again
// meets no "already exists". A file that was there before is never removed.
TEST_F(LogWithSim, aRunThatEndsBeforeItsFirstRowLeavesNoFileItMade) {
    const std::string raw = temporaryPath("pm48-log-e2e-none.scn");
    const std::string absent = temporaryPath("pm48-log-e2e-absent-port");
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        auto log = startLog({"--port", absent, "--wait", "1", "-o", out_, "--raw", raw});
        EXPECT_EQ(log->waitForExit(), 1) << contentOf(err_);
        EXPECT_FALSE(fs::exists(out_));
        EXPECT_FALSE(fs::exists(raw));
    }
    auto appending = startLog({"--port", absent, "--wait", "1", "-o", out_, "--append"});
    EXPECT_EQ(appending->waitForExit(), 1) << contentOf(err_);
    EXPECT_FALSE(fs::exists(out_));
    // Stopped before the meter was found: an empty file it made goes too.
    auto stopped = startLog({"--port", absent, "--wait", "0", "-o", out_});
    ASSERT_TRUE(waitUntil([&] { return fs::exists(out_); }));
    stopped->signal(SIGINT);
    EXPECT_EQ(stopped->waitForExit(), 0) << contentOf(err_);
    EXPECT_FALSE(fs::exists(out_));
    // Replaced with --force: the file was there, so it stays, whatever came of the run.
    std::ofstream(out_) << "old rows\n";
    auto forced = startLog({"--port", absent, "--wait", "1", "-o", out_, "--force"});
    EXPECT_EQ(forced->waitForExit(), 1) << contentOf(err_);
    EXPECT_TRUE(fs::exists(out_));
}

// The meter's device reached by two names (a link, and the pseudo-terminal
// itself): the second pm48-log says at once who holds it, and waits; when
// the first lets go, it records. The frames are never split between them.
TEST_F(LogWithSim, aPortHeldByAnotherProgramIsNamedAtOnceAndWaitedFor) {
    ChildProcess sim({kSim, "--rate", "36", "--seed", "16"});
    const std::string pty = sim.readLine();
    fs::create_symlink(pty, link_);
    const std::string firstOut = temporaryPath("pm48-log-e2e-first.csv");
    const std::string firstErr = temporaryPath("pm48-log-e2e-first.err");
    ChildProcess first(
        {"/bin/sh", "-c", "exec '" + kLog + "' --port '" + pty + "' -o '" + firstOut + "' 2>'" + firstErr + "'"});
    ASSERT_TRUE(waitUntil([&] { return CsvFile(firstOut).rows.size() >= 5; })) << contentOf(firstErr);
    auto second = startLog({"--port", link_, "-o", out_, "--wait", "0"});
    const std::string said = link_ + " is in use by pm48-log (process " + std::to_string(first.pid()) + ")";
    ASSERT_TRUE(waitUntil([&] { return contentOf(err_).find(said) != std::string::npos; })) << contentOf(err_);
    EXPECT_TRUE(CsvFile(out_).rows.empty());
    first.signal(SIGINT);
    EXPECT_EQ(first.waitForExit(), 0) << contentOf(firstErr);
    EXPECT_TRUE(rowsReach(5)) << contentOf(err_);
    second->signal(SIGINT);
    EXPECT_EQ(second->waitForExit(), 0);
    EXPECT_EQ(contentOf(firstErr).find("is gone"), std::string::npos) << contentOf(firstErr);
    for (const std::string& f : {firstOut, firstErr}) std::remove(f.c_str());
}

// A recording cut inside its last row (a full disk, a power cut) that is
// appended to: the partial row is cut away first, and said, so that every
// line is a whole row that pandas, DuckDB and jq read.
TEST_F(LogWithSim, appendingCutsAPartialLastRowAwayFirst) {
    ChildProcess sim({kSim, "--rate", "36", "--seed", "15"});
    const std::string pty = sim.readLine();
    const std::string jsonl = temporaryPath("pm48-log-e2e-append");
    for (const std::string& file : {out_, jsonl}) {
        SCOPED_TRACE(file);
        const std::string format = file == out_ ? "csv" : "jsonl";
        auto first = startLog({"--port", pty, "-o", file, "--format", format, "--count", "5", "--wait", "20"});
        ASSERT_EQ(first->waitForExit(), 0) << contentOf(err_);
        const std::string whole = contentOf(file);
        const std::string partial = whole.substr(whole.size() - 40, 25);
        std::ofstream(file, std::ios::app | std::ios::binary) << partial;
        auto more = startLog(
            {"--port", pty, "-o", file, "--format", format, "--append", "--count", "5", "--wait", "20", "--quiet"});
        ASSERT_EQ(more->waitForExit(), 0) << contentOf(err_);
        const std::string said = " ended inside a row; the 25 bytes of that row were cut away before appending\n";
        EXPECT_EQ(contentOf(err_), "pm48-log: " + file + said);
        const std::string after = contentOf(file);
        ASSERT_EQ(after.substr(0, whole.size()), whole);
        const std::vector<std::string> lines = readLines(file);
        ASSERT_EQ(lines.size(), file == out_ ? 11u : 10u) << after;
        for (const std::string& l : lines) {
            if (file == out_)
                EXPECT_EQ(cells(l).size(), record::kColumns.size()) << l;
            else
                EXPECT_TRUE(nlohmann::json::parse(l, nullptr, false).is_object()) << l;
        }
    }
    std::remove(jsonl.c_str());
}

// A raw capture's file that exists is refused before the rows' file is
// made, and the advice is what --raw takes: --force, never --append.
TEST_F(LogWithSim, anExistingRawCaptureIsRefusedBeforeAnyFileIsMade) {
    const std::string raw = temporaryPath("pm48-log-e2e-old.scn");
    std::ofstream(raw) << "# an old capture\n";
    auto log = startLog({"--port", "/dev/null", "-o", out_, "--raw", raw});
    EXPECT_EQ(log->waitForExit(), 2);
    EXPECT_FALSE(fs::exists(out_));
    EXPECT_EQ(contentOf(raw), "# an old capture\n");
    EXPECT_EQ(contentOf(err_), "pm48-log: " + raw + " already exists; give --force to replace it\n");
    std::remove(raw.c_str());
}

// pm48-log | head -2: the reader has all it wanted and goes; the recording
// ends there quietly with status 0, as any filter does.
TEST_F(LogWithSim, aReaderThatGoesAwayEndsTheRunQuietly) {
    ChildProcess sim({kSim, "--rate", "36", "--seed", "14"});
    const std::string pty = sim.readLine();
    for (const char* quiet : {"--quiet", "--wait"}) {
        SCOPED_TRACE(quiet);
        const std::string args = std::string(quiet) == "--quiet" ? " --quiet" : "";
        ChildProcess pipeline({"/bin/bash", "-c",
                               "'" + kLog + "' --port '" + pty + "'" + args + " 2>'" + err_ + "' | head -2 >'" + out_ +
                                   "'; exit ${PIPESTATUS[0]}"});
        EXPECT_EQ(pipeline.waitForExit(), 0) << contentOf(err_);
        EXPECT_EQ(readLines(out_).size(), 2u);
        const std::string said = contentOf(err_);
        EXPECT_EQ(said.find("Broken pipe"), std::string::npos) << said;
        EXPECT_EQ(said.find("stopped"), std::string::npos) << said;
    }
}

TEST_F(LogWithSim, aStopSignalEndsWithStatus0AndACompleteFile) {
    // Ctrl-C, kill or a logout, and the terminal closing under it.
    for (int stop : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(stop));
        std::remove(out_.c_str());
        ChildProcess sim({kSim, "--rate", "36", "--seed", "9"});
        const std::string pty = sim.readLine();
        auto log = startLog({"--port", pty, "-o", out_, "--wait", "20"});
        ASSERT_TRUE(rowsReach(20));
        log->signal(stop);
        EXPECT_EQ(log->waitForExit(), 0) << contentOf(err_);
        CsvFile file(out_);
        EXPECT_GE(file.rows.size(), 20u);
        EXPECT_EQ(file.tail, "");
    }
}

TEST_F(LogWithSim, theSummaryOfTheRunOnStandardErrorAndAsJson) {
    ChildProcess sim({kSim, "--rate", "36", "--seed", "13", "--profile", "discharge"});
    const std::string pty = sim.readLine();
    ASSERT_FALSE(pty.empty());
    auto log = startLog({"--port", pty, "-o", out_, "--count", "72", "--wait", "20", "--quiet", "--summary",
                         "--summary-json", summary_});
    ASSERT_EQ(log->waitForExit(), 0) << contentOf(err_);
    sim.signal(SIGTERM);
    sim.waitForExit();
    const std::string err = contentOf(err_);
    EXPECT_NE(err.find("pm48-log: summary of the run:\n  start: "), std::string::npos) << err;
    EXPECT_NE(err.find("\n  mean current: 1.500 A\n"), std::string::npos) << "the discharge's constant current\n"
                                                                          << err;
    const auto j = nlohmann::json::parse(contentOf(summary_));
    EXPECT_EQ(j["readings"], 72);
    const CsvFile file(out_);
    ASSERT_EQ(file.rows.size(), 72u);
    EXPECT_NEAR(j["duration_s"].get<double>(), std::stod(cells(file.rows.back()).at(1)), 0.002)
        << "from the first row to the last";
    EXPECT_NEAR(j["mean_current_A"].get<double>(), 1.5, 0.002);
    EXPECT_EQ(j["start"], cells(file.rows.front()).at(0)) << "the first row's time";
    EXPECT_GT(j["voltage_V"]["first"].get<double>(), 9.0);
    std::remove(summary_.c_str());
}

TEST_F(LogWithSim, anUnpluggedMeterGivesAGapThenRowsAgain) {
    auto sim = std::make_unique<ChildProcess>(std::vector<std::string>{kSim, "--rate", "36", "--seed", "10"});
    fs::create_symlink(sim->readLine(), link_);
    auto log = startLog({"--port", link_, "-o", out_, "--wait", "20"});
    ASSERT_TRUE(rowsReach(20));
    // Unplugged: the line hangs up and the device's name goes away.
    sim->signal(SIGTERM);
    sim->waitForExit();
    fs::remove(link_);
    ASSERT_TRUE(waitUntil([&] { return contentOf(err_).find("is gone") != std::string::npos; })) << contentOf(err_);
    const std::size_t before = CsvFile(out_).rows.size();
    // Plugged in again, under the same name.
    sim = std::make_unique<ChildProcess>(std::vector<std::string>{kSim, "--rate", "36", "--seed", "11"});
    fs::create_symlink(sim->readLine(), link_);
    ASSERT_TRUE(rowsReach(before + 20)) << contentOf(err_);
    log->signal(SIGINT);
    EXPECT_EQ(log->waitForExit(), 0);
    EXPECT_NE(contentOf(err_).find("the meter is back on " + link_), std::string::npos) << contentOf(err_);

    CsvFile file(out_);
    double widest = 0;
    for (std::size_t i = 1; i < file.rows.size(); ++i)
        widest = std::max(widest, std::stod(cells(file.rows[i]).at(1)) - std::stod(cells(file.rows[i - 1]).at(1)));
    EXPECT_GT(widest, 1.0) << "the gap: the port is tried again every 2 s";
}

}  // namespace
}  // namespace pm48::sim::test
