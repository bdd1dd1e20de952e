// SPDX-License-Identifier: GPL-3.0-or-later
// The queue for the broker on its own: a row comes back as it went in, ids
// stay with their readings when the oldest are dropped, and acknowledgements
// out of order leave the queue only from its front. Its use by the publisher
// is mqtt_publisher_test.cpp's.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "publish/reading_queue.h"
#include "record/reading_decoder.h"

namespace pm48::publish::test {
namespace {

record::Row fullRow(int n) {
    record::Row row{1'700'000'000'000 + n, n * 0.25, {}};
    record::Reading& r = row.reading;
    r.voltage_V = 12.345 + n;
    r.current_A = 0.001;
    r.power_W = 1234.5;
    r.fourth = 0.5;
    r.temperature_C = -10.5;
    r.charge_Ah = 99999;
    r.energy_Wh = 0.0001;
    r.setting1 = 999.9;
    r.setting2 = -99.9;
    r.clock_count = -5 + n;
    r.clock = record::clockText(r.clock_count);
    r.output = n % 2 ? "on" : "off";
    r.mode = n % 2 ? "CC" : "CV";
    r.selection = 22;
    r.places = {3, 6, 1, 3, 1, 0, 4, 1, 1};
    return row;
}

bool sameRow(const record::Row& a, const record::Row& b) {
    const record::Reading &x = a.reading, &y = b.reading;
    return a.unixMs == b.unixMs && a.elapsed_s == b.elapsed_s && x.voltage_V == y.voltage_V &&
           x.current_A == y.current_A && x.power_W == y.power_W && x.fourth == y.fourth &&
           x.temperature_C == y.temperature_C && x.charge_Ah == y.charge_Ah && x.energy_Wh == y.energy_Wh &&
           x.clock == y.clock && x.clock_count == y.clock_count && x.output == y.output && x.mode == y.mode &&
           x.setting1 == y.setting1 && x.setting2 == y.setting2 && x.selection == y.selection &&
           std::memcmp(&x.places, &y.places, sizeof x.places) == 0;
}

TEST(ReadingQueue, aRowComesBackAsItWentInKnownOrNot) {
    ReadingQueue q(10);
    record::Row unknown{5, 1.5, {}};
    unknown.reading.clock = record::clockText(0);
    for (const record::Row& row : {fullRow(1), fullRow(2), unknown}) {
        q.push(row);
        auto back = q.takeNext();
        ASSERT_TRUE(back);
        EXPECT_TRUE(sameRow(back->second, row)) << row.unixMs;
    }
}

TEST(ReadingQueue, droppingTheOldestKeepsEachIdWithItsReading) {
    ReadingQueue q(3);
    for (int i = 1; i <= 2; ++i) q.push(fullRow(i));
    auto first = q.takeNext();  // id 1, in flight
    ASSERT_TRUE(first);
    EXPECT_EQ(first->first, 1u);
    for (int i = 3; i <= 5; ++i) q.push(fullRow(i));  // drops 1 (in flight) and 2
    EXPECT_EQ(q.dropped(), 2u);
    EXPECT_EQ(q.inFlight(), 0u);
    q.delivered(1);  // dropped meanwhile: ignored
    EXPECT_EQ(q.size(), 3u);
    auto next = q.takeNext();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->first, 3u);
    EXPECT_EQ(next->second.unixMs, fullRow(3).unixMs);
}

TEST(ReadingQueue, aReadingLeavesOnlyWhenAllBeforeItHave) {
    ReadingQueue q(10);
    for (int i = 1; i <= 3; ++i) q.push(fullRow(i));
    for (int i = 0; i < 3; ++i) q.takeNext();
    q.delivered(2);
    q.delivered(3);
    EXPECT_EQ(q.size(), 3u);
    EXPECT_EQ(q.inFlight(), 1u);
    q.resendInFlight();
    auto again = q.takeNext();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->first, 1u) << "only the one not delivered goes again";
    EXPECT_FALSE(q.takeNext());
    q.delivered(1);
    EXPECT_EQ(q.size(), 0u);
}

}  // namespace
}  // namespace pm48::publish::test
