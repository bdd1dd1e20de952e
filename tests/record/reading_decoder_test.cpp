// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding a frame into a reading: every field, each point position with the
// ones the window leaves alone, both prefixes with their other flag values,
// negatives, and the temperature and setting limits. Each case is a frame in
// the replay's field syntax and the columns it must give; columns a case
// does not name are not looked at. How a reading gets its prefixes from the
// window is left to readings_test.cpp.
#include <gtest/gtest.h>

#include <sstream>

#include "reading_json.h"
#include "record/reading_decoder.h"

namespace {

using nlohmann::json;
using pm48::record::ShownPrefixes;

struct Case {
    const char* frame;     // FIELD=VALUE ..., the other fields 0
    ShownPrefixes shown;   // what the window showed before this frame
    const char* expected;  // a JSON object: the columns this case checks
};

constexpr ShownPrefixes kBoth{true, true}, kNeither{false, false};

const Case kCases[] = {
    // Figures: digits / 10^(4 - point), point positions 1 to 4 only.
    {"volt=123 voltPoint=1", kBoth, R"({"voltage_V":0.123})"},
    {"volt=123 voltPoint=2", kBoth, R"({"voltage_V":1.23})"},
    {"volt=123 voltPoint=3", kBoth, R"({"voltage_V":12.3})"},
    {"volt=123 voltPoint=4", kBoth, R"({"voltage_V":123})"},
    {"volt=123 voltPoint=0", kBoth, R"({"voltage_V":null})"},
    {"volt=123 voltPoint=5", kBoth, R"({"voltage_V":null})"},
    {"volt=123 voltPoint=-1", kBoth, R"({"voltage_V":null})"},
    {"volt=-123 voltPoint=3", kBoth, R"({"voltage_V":-12.3})"},
    {"volt=-32768 voltPoint=4", kBoth, R"({"voltage_V":-32768})"},
    // Five digits: the caption drops the middle ones, the reading keeps them.
    {"volt=12345 voltPoint=1", kBoth, R"({"voltage_V":12.345})"},
    {"fourth=5 fourthPoint=3 fourthBlink=1", kBoth, R"({"fourth":0.5})"},
    {"fourth=5 fourthPoint=3 fourthBlink=0", kBoth, R"({"fourth":0.5})"},
    {"fourth=761 fourthPoint=1 fourthBlink=7", kBoth, R"({"fourth":0.761})"},
    {"fourth=5 fourthPoint=0", kBoth, R"({"fourth":null})"},
    // Current: flag 0 shows "M", the figure is in mA; 1 hides it.
    {"amp=5000 ampPoint=1 ampPrefix=1", kBoth, R"({"current_A":5})"},
    {"amp=1500 ampPoint=1 ampPrefix=0", kNeither, R"({"current_A":0.0015})"},
    {"amp=1 ampPoint=1 ampPrefix=0", kNeither, R"({"current_A":1e-6})"},
    {"amp=1 ampPoint=4 ampPrefix=0", kNeither, R"({"current_A":0.001})"},
    {"amp=-250 ampPoint=2 ampPrefix=1", kBoth, R"({"current_A":-2.5})"},
    // Any other flag keeps the prefix the window showed.
    {"amp=1500 ampPoint=1 ampPrefix=2", kBoth, R"({"current_A":0.0015})"},
    {"amp=1500 ampPoint=1 ampPrefix=2", kNeither, R"({"current_A":1.5})"},
    {"amp=1500 ampPoint=1 ampPrefix=-1", kBoth, R"({"current_A":0.0015})"},
    {"amp=1500 ampPoint=1 ampPrefix=256", kNeither, R"({"current_A":1.5})"},
    {"amp=1500 ampPoint=0 ampPrefix=0", kBoth, R"({"current_A":null})"},
    // Power: the senses are the other way round, flag 1 shows "K".
    {"watt=1500 wattPoint=3 wattPrefix=0", kBoth, R"({"power_W":150})"},
    {"watt=1500 wattPoint=3 wattPrefix=1", kNeither, R"({"power_W":150000})"},
    {"watt=1234 wattPoint=1 wattPrefix=1", kNeither, R"({"power_W":1234})"},
    {"watt=1500 wattPoint=3 wattPrefix=2", kBoth, R"({"power_W":150000})"},
    {"watt=1500 wattPoint=3 wattPrefix=2", kNeither, R"({"power_W":150})"},
    {"watt=-32768 wattPoint=4 wattPrefix=1", kNeither, R"({"power_W":-32768000})"},
    {"watt=1500 wattPoint=6 wattPrefix=1", kNeither, R"({"power_W":null})"},
    // Temperature in tenths: negatives always shown, 10000 and more never.
    {"temp=252", kBoth, R"({"temperature_C":25.2})"},
    {"temp=5", kBoth, R"({"temperature_C":0.5})"},
    {"temp=0", kBoth, R"({"temperature_C":0})"},
    {"temp=9999", kBoth, R"({"temperature_C":999.9})"},
    {"temp=10000", kBoth, R"({"temperature_C":null})"},
    {"temp=32767", kBoth, R"({"temperature_C":null})"},
    {"temp=-5", kBoth, R"({"temperature_C":-0.5})"},
    {"temp=-100", kBoth, R"({"temperature_C":-10})"},
    {"temp=-105", kBoth, R"({"temperature_C":-10.5})"},
    {"temp=-32768", kBoth, R"({"temperature_C":-3276.8})"},
    // Counts: digits / 10^(5 - point), point positions 1 to 5, 32-bit.
    {"ah=9296 ahPoint=1", kBoth, R"({"charge_Ah":0.9296})"},
    {"ah=9296 ahPoint=2", kBoth, R"({"charge_Ah":9.296})"},
    {"ah=9296 ahPoint=4", kBoth, R"({"charge_Ah":929.6})"},
    {"ah=9296 ahPoint=5", kBoth, R"({"charge_Ah":9296})"},
    {"ah=9296 ahPoint=0", kBoth, R"({"charge_Ah":null})"},
    {"ah=9296 ahPoint=6", kBoth, R"({"charge_Ah":null})"},
    {"ah=65536 ahPoint=5", kBoth, R"({"charge_Ah":65536})"},
    {"ah=-1 ahPoint=5", kBoth, R"({"charge_Ah":-1})"},
    {"ah=2147483647 ahPoint=1", kBoth, R"({"charge_Ah":214748.3647})"},
    {"wh=29412 whPoint=3", kBoth, R"({"energy_Wh":294.12})"},
    {"wh=29412 whPoint=7", kBoth, R"({"energy_Wh":null})"},
    // Clock: whole sixties and the rest, as the window shows them.
    {"time=0", kBoth, R"({"clock":"00:00","clock_count":0})"},
    {"time=59", kBoth, R"({"clock":"00:59","clock_count":59})"},
    {"time=60", kBoth, R"({"clock":"01:00","clock_count":60})"},
    {"time=605", kBoth, R"({"clock":"10:05","clock_count":605})"},
    {"time=6000", kBoth, R"({"clock":"100:00","clock_count":6000})"},
    {"time=-5", kBoth, R"({"clock":"00:-5","clock_count":-5})"},
    {"time=-61", kBoth, R"({"clock":"00:-61","clock_count":-61})"},
    // One-byte states: only zero or nonzero counts.
    {"onOff=0 mode=0", kBoth, R"({"output":"off","mode":"CV"})"},
    {"onOff=1 mode=1", kBoth, R"({"output":"on","mode":"CC"})"},
    {"onOff=2 mode=255", kBoth, R"({"output":"on","mode":"CC"})"},
    // Settings in tenths, shown in four places with a minus sign counted.
    {"set1=0 set2=5", kBoth, R"({"setting1":0,"setting2":0.5})"},
    {"set1=125 set2=1234", kBoth, R"({"setting1":12.5,"setting2":123.4})"},
    {"set1=9999 set2=10000", kBoth, R"({"setting1":999.9,"setting2":null})"},
    {"set1=-5 set2=-999", kBoth, R"({"setting1":-0.5,"setting2":-99.9})"},
    {"set1=-1000 set2=32767", kBoth, R"({"setting1":null,"setting2":null})"},
    {"select=6", kBoth, R"({"selection":6})"},
    {"select=-2", kBoth, R"({"selection":-2})"},
    // A frame of zeros: point positions 0 are unknown, the rest is known.
    {"", kBoth,
     R"({"voltage_V":null,"current_A":null,"power_W":null,"fourth":null,"temperature_C":0,
         "charge_Ah":null,"energy_Wh":null,"clock":"00:00","clock_count":0,"output":"off",
         "mode":"CV","setting1":0,"setting2":0,"selection":0})"},
};

pm48::protocol::FrameBody frameOf(const std::string& fields) {
    std::map<std::string, std::int64_t, std::less<>> values;
    std::istringstream words(fields);
    for (std::string w; words >> w;) {
        auto eq = w.find('=');
        values[w.substr(0, eq)] = std::stoll(w.substr(eq + 1));
    }
    return pm48::protocol::buildBody(values);
}

TEST(ReadingDecoder, everyCaseOfTheTable) {
    for (const Case& c : kCases) {
        json got = pm48::record::test::toJson(pm48::record::decodeReading(frameOf(c.frame), c.shown));
        json want = json::parse(c.expected);
        for (const auto& [key, value] : want.items())
            EXPECT_EQ(got.at(key), value)
                << c.frame << " (shown M=" << c.shown.milli << " K=" << c.shown.kilo << "): " << key;
    }
}

}  // namespace
