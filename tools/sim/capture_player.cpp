// SPDX-License-Identifier: GPL-3.0-or-later
#include "capture_player.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "protocol/frame.h"

namespace pm48::sim {

// Turns a text capture into byte blocks stamped with their times, then hands the blocks back as
// the caller's clock passes those times. loadCapture adds the waits to a running total and gives
// each rx line the total so far, so events come out in time order. The player relies on that
// order: it walks them with one index that moves only forward. It reads no clock itself; the
// caller passes the time in.
LoadedCapture loadCapture(std::istream& in) {
    LoadedCapture c;
    std::int64_t t = 0;
    int n = 0;
    for (std::string text; std::getline(in, text);) {
        ++n;
        std::istringstream words(text.substr(0, text.find('#')));
        std::string cmd;
        if (!(words >> cmd)) continue;
        // The result still holds the events read before the bad line, so a caller has to look at
        // error before using them.
        auto fail = [&](const std::string& why) {
            c.error = "line " + std::to_string(n) + ": " + why;
            return c;
        };
        if (cmd == "wait") {
            std::string ms;
            words >> ms;
            std::int64_t v = -1;
            auto [p, ec] = std::from_chars(ms.data(), ms.data() + ms.size(), v);
            // The whole word has to be a number: "10ms" stops at the m and fails, and a missing
            // word fails as empty.
            if (ec != std::errc{} || p != ms.data() + ms.size() || v < 0) return fail("bad wait '" + ms + "'");
            t += v;
        } else if (cmd == "rx") {
            std::string port, hex;
            words >> port;
            CapturedEvent e{t, {}};
            while (words >> hex) {
                auto b = protocol::parseHexByte(hex);
                if (!b) return fail("'" + hex + "' is not a hex byte (a capture holds bytes, not frame fields)");
                e.bytes.push_back(*b);
            }
            c.events.push_back(std::move(e));
        } else if (cmd != "ports" && cmd != "busy" && cmd != "denied" && cmd != "start" && cmd != "plug" &&
                   cmd != "unplug" && cmd != "comm" && cmd != "dump") {
            return fail("'" + cmd + "' has no place in a raw capture");
        }
    }
    return c;
}

CapturePlayer::CapturePlayer(std::vector<CapturedEvent> events, double speed, std::int64_t startUs)
    : events_(std::move(events)), speed_(speed), startUs_(startUs) {}

std::int64_t CapturePlayer::dueUs(const CapturedEvent& e) const {
    // Each time is worked out from the start, so rounding does not add up: 1500 ms at speed 2 is
    // due 750000 us after it.
    return startUs_ + static_cast<std::int64_t>(std::llround(static_cast<double>(e.atMs) * 1000.0 / speed_));
}

std::vector<std::vector<std::uint8_t>> CapturePlayer::writesDue(std::int64_t nowUs) {
    std::vector<std::vector<std::uint8_t>> out;
    // An rx line without bytes is stepped over when its time comes and gives no empty write.
    for (; next_ < events_.size() && dueUs(events_[next_]) <= nowUs; ++next_)
        if (!events_[next_].bytes.empty()) out.push_back(events_[next_].bytes);
    return out;
}

std::int64_t CapturePlayer::nextWakeUs(std::int64_t nowUs) const {
    return done() ? nowUs + 1'000'000 : dueUs(events_[next_]);
}

}  // namespace pm48::sim
