// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder in virtual time: a row for each fresh reading or the last one
// of each period, time and elapsed_s from the clocks it is given, syncs every
// few seconds and at the end, and a write error that stops it for good (a sink
// that fails after N bytes, and /dev/full).
#include <gtest/gtest.h>

#include <sstream>

#include "memory_sink.h"
#include "record/file_sink.h"
#include "record/recorder.h"

namespace {

using namespace pm48::record;
using test::MemorySink;

// 2026-12-22T06:03:51.000Z when the virtual clock reads 0.
constexpr std::int64_t kWallAtZero = 1797919431000;

struct Clock {
    std::int64_t now = 0;
    RecorderClocks clocks() {
        return {[this] { return kWallAtZero + now; }, [this] { return now; }};
    }
};

Reading volts(double v) {
    Reading r;
    r.voltage_V = v;
    return r;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

// The time, elapsed_s and voltage_V cells of each CSV row after the header.
std::vector<std::string> timesAndVolts(const std::string& text) {
    std::vector<std::string> out;
    auto all = lines(text);
    for (std::size_t i = 1; i < all.size(); ++i) {
        std::string l = all[i];
        std::size_t third = l.find(',', l.find(',', l.find(',') + 1) + 1);
        out.push_back(l.substr(0, third));
    }
    return out;
}

TEST(Recorder, aRowForEveryFreshReadingWithWallTimeAndElapsedSeconds) {
    Clock clock;
    clock.now = 5000;  // the recording's own elapsed_s starts at 0 all the same
    MemorySink sink;
    Recorder rec(sink, clock.clocks(), {});
    ASSERT_TRUE(rec.start());
    for (auto [t, v] : {std::pair{5000, 1.0}, {5028, 2.0}, {6999, 3.5}}) {
        clock.now = t;
        rec.add(volts(v));
    }
    rec.finish();
    EXPECT_EQ(lines(sink.text).at(0).rfind("time,elapsed_s,voltage_V,", 0), 0u);
    EXPECT_EQ(timesAndVolts(sink.text), (std::vector<std::string>{
                                            "2026-12-22T06:03:56.000Z,0.000,1",
                                            "2026-12-22T06:03:56.028Z,0.028,2",
                                            "2026-12-22T06:03:57.999Z,1.999,3.5",
                                        }));
    EXPECT_EQ(sink.writes, 4);  // the header, then one write a row
    EXPECT_EQ(rec.rows(), 3);
    rec.add(volts(9));  // after the end: nothing
    EXPECT_EQ(rec.rows(), 3);
}

TEST(Recorder, withAPeriodTheLastFreshReadingOfEachPeriodAndNoRowForAnEmptyOne) {
    Clock clock;
    MemorySink sink;
    Recorder rec(sink, clock.clocks(), {.everyMs = 1000});
    ASSERT_TRUE(rec.start());
    std::vector<std::int64_t> rowCounts;
    auto sub = rec.rowWritten.subscribe([&](std::int64_t n) { rowCounts.push_back(n); });
    // Those who pass the rows on (to a broker) get the rows the file gets.
    std::vector<double> passedOn;
    auto rows = rec.written.subscribe([&](const Row& r) { passedOn.push_back(*r.reading.voltage_V); });
    // Period 0: three readings; period 1: none (the meter was away); period 2: one;
    // period 3: one at its very start; period 4 is cut short by the end.
    const std::pair<std::int64_t, double> arrivals[] = {{100, 1}, {400, 2}, {999, 3}, {2500, 4}, {3000, 5}, {4200, 6}};
    std::size_t next = 0;
    for (clock.now = 0; clock.now <= 4500; clock.now += 50) {
        while (next < std::size(arrivals) && arrivals[next].first <= clock.now) {
            std::int64_t was = clock.now;
            clock.now = arrivals[next].first;
            rec.add(volts(arrivals[next++].second));
            clock.now = was;
        }
        rec.poll();
        if (clock.now == 1000) { EXPECT_EQ(rec.rows(), 1) << "the period's row is written as it ends"; }
    }
    rec.finish();
    EXPECT_EQ(timesAndVolts(sink.text), (std::vector<std::string>{
                                            "2026-12-22T06:03:51.999Z,0.999,3",
                                            "2026-12-22T06:03:53.500Z,2.500,4",
                                            "2026-12-22T06:03:54.000Z,3.000,5",
                                            "2026-12-22T06:03:55.200Z,4.200,6",
                                        }));
    EXPECT_EQ(rowCounts, (std::vector<std::int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(passedOn, (std::vector<double>{3, 4, 5, 6}));
}

TEST(Recorder, syncsEveryFewSecondsWhileRowsComeAndAtTheEnd) {
    Clock clock;
    MemorySink sink;
    Recorder rec(sink, clock.clocks(), {.syncEveryMs = 5000});
    ASSERT_TRUE(rec.start());
    for (clock.now = 0; clock.now < 12000; clock.now += 100) {
        rec.add(volts(1));
        rec.poll();
    }
    EXPECT_EQ(sink.syncs, 2);  // at 5000 and at 10000
    // Nothing written since the last sync: quiet seconds cost no sync.
    clock.now = 11900;
    rec.poll();
    clock.now = 30000;
    rec.poll();
    EXPECT_EQ(sink.syncs, 3);  // the rows of 10000 to 11900
    rec.poll();
    EXPECT_EQ(sink.syncs, 3);
    rec.finish();
    EXPECT_EQ(sink.syncs, 4);
}

TEST(Recorder, aWriteErrorStopsTheRecordingAndSaysWhy) {
    std::string header = headerLine(Format::Csv), row;
    appendRow(row, Format::Csv, Row{kWallAtZero, 0, volts(12.3456)});
    // Fails in the header, in the first row, and in the third row.
    for (std::size_t failAfter : {header.size() - 1, header.size() + 10, header.size() + 2 * row.size() + 5}) {
        Clock clock;
        MemorySink sink(failAfter);
        Recorder rec(sink, clock.clocks(), {});
        std::vector<std::string> errors;
        auto sub = rec.failed.subscribe([&](const std::string& e) { errors.push_back(e); });
        bool started = rec.start();
        for (int i = 0; i < 10; ++i, clock.now += 1000) rec.add(volts(12.3456));
        rec.finish();
        ASSERT_EQ(errors.size(), 1u) << failAfter;
        EXPECT_NE(errors[0].find("No space left on device"), std::string::npos);
        EXPECT_EQ(rec.error(), errors[0]);
        EXPECT_FALSE(rec.recording());
        EXPECT_EQ(started, failAfter >= header.size());
        // Every row counted is in the sink whole; nothing was tried after the error.
        EXPECT_EQ(static_cast<std::int64_t>(lines(sink.text.substr(0, sink.text.rfind('\n') + 1)).size()),
                  started ? rec.rows() + 1 : 0);
        EXPECT_EQ(sink.writes, 1 + static_cast<int>(rec.rows()) + (started ? 1 : 0));
        EXPECT_EQ(sink.syncs, 0);
    }
}

TEST(Recorder, aFullDeviceIsAnErrorNamingTheFile) {
    auto opened = FileSink::open("/dev/full", OpenMode::New, Format::Csv);
    ASSERT_EQ(opened.status, FileSink::Opened::Status::Ok) << opened.error;  // a device, not a file to keep
    Clock clock;
    Recorder rec(*opened.sink, clock.clocks(), {});
    EXPECT_FALSE(rec.start());
    ASSERT_TRUE(rec.error());
    EXPECT_EQ(*rec.error(), "cannot write to /dev/full: No space left on device");
}

}  // namespace
