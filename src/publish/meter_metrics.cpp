// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/meter_metrics.h"

#include <prometheus/counter.h>
#include <prometheus/family.h>
#include <prometheus/gauge.h>
#include <prometheus/registry.h>
#include <prometheus/text_serializer.h>

#include <array>
#include <limits>
#include <sstream>

namespace pm48::publish {

using prometheus::Counter;
using prometheus::Family;
using prometheus::Gauge;

namespace {

// Family<T>& named and explained, in the registry.
Family<Gauge>& gauge(prometheus::Registry& r, const char* name, const char* help) {
    // The registry owns the family and hands out a reference, so what Families and Series refer to
    // is valid only while the registry lives.
    return prometheus::BuildGauge().Name(name).Help(help).Register(r);
}
Family<Counter>& counter(prometheus::Registry& r, const char* name, const char* help) {
    return prometheus::BuildCounter().Name(name).Help(help).Register(r);
}

// A value the meter did not give becomes NaN, so that it cannot be taken for a measured 0.
double orNaN(const std::optional<double>& v, double scale = 1) {
    return v ? *v * scale : std::numeric_limits<double>::quiet_NaN();
}

}  // namespace

// Filled by position in the constructor. Most members have the same type, so a changed order here
// without the same change there still compiles and puts values under the wrong metric name.
struct MeterMetrics::Families {
    Family<Gauge>& voltage;
    Family<Gauge>& current;
    Family<Gauge>& power;
    Family<Gauge>& fourth;
    Family<Gauge>& temperature;
    Family<Gauge>& charge;
    Family<Gauge>& energy;
    Family<Gauge>& setting;
    Family<Gauge>& clock;
    Family<Gauge>& output;
    Family<Gauge>& constantCurrent;
    Family<Gauge>& link;
    Family<Counter>& accepted;
    Family<Counter>& failed;
    Family<Gauge>& lastFrame;
    Family<Gauge>& queued;
    Family<Counter>& dropped;
};

// The one series of this meter in each family, kept so that a frame updates them without looking
// up labels. The setting family has two, told apart by a label. Like Families, it is filled by
// position, so its order must match the list in setMeter.
struct MeterMetrics::Series {
    Gauge& voltage;
    Gauge& current;
    Gauge& power;
    Gauge& fourth;
    Gauge& temperature;
    Gauge& charge;
    Gauge& energy;
    Gauge& setting1;
    Gauge& setting2;
    Gauge& clock;
    Gauge& output;
    Gauge& constantCurrent;
    Gauge& link;
    Counter& accepted;
    Counter& failed;
    Gauge& lastFrame;
    Gauge* queued;  // with a broker only
    Counter* dropped;
};

MeterMetrics::MeterMetrics() : registry_(std::make_shared<prometheus::Registry>()) {
    prometheus::Registry& r = *registry_;
    // Metric names are fixed here, before the meter's name is known; setMeter adds the labelled
    // series later.
    families_.reset(new Families{
        gauge(r, "pm48_voltage_volts", "Voltage the meter shows"),
        gauge(r, "pm48_current_amperes", "Current the meter shows"),
        gauge(r, "pm48_power_watts", "Power the meter shows"),
        gauge(r, "pm48_fourth_figure", "The meter's fourth figure, as shown beside its unit AH"),
        gauge(r, "pm48_temperature_celsius", "Temperature the meter shows"),
        gauge(r, "pm48_charge_coulombs", "Charge the meter has counted (its ampere-hours); the meter may reset it"),
        gauge(r, "pm48_energy_joules", "Energy the meter has counted (its watt-hours); the meter may reset it"),
        gauge(r, "pm48_setting", "The setting values the meter shows"),
        gauge(r, "pm48_clock", "The count behind the meter's running-time clock"),
        gauge(r, "pm48_output_on", "1 while the meter shows its output on, 0 while off"),
        gauge(r, "pm48_constant_current", "1 while the meter shows the mode CC, 0 while CV"),
        gauge(r, "pm48_link_up", "1 while data arrives from the meter, 0 after 3 s without"),
        counter(r, "pm48_frames_accepted_total", "Frames from the meter that passed the check"),
        counter(r, "pm48_frames_failed_check_total", "Whole frames on the line whose check byte did not match"),
        gauge(r, "pm48_last_frame_timestamp_seconds", "When the last frame was accepted, in Unix time"),
        gauge(r, "pm48_mqtt_queued_readings", "Readings waiting to go to the MQTT broker"),
        counter(r, "pm48_mqtt_dropped_readings_total", "Readings dropped while the MQTT broker was away, for room"),
    });
}

// Defined here, where Families and Series are complete types, because deleting them needs their
// definitions.
MeterMetrics::~MeterMetrics() = default;

void MeterMetrics::setMeter(const std::string& meter, bool withBroker) {
    // Only the first call counts; a later one with another name or broker choice changes nothing.
    if (series_) return;
    const prometheus::Labels l{{"meter", meter}};
    Families& f = *families_;
    // Adds a second label to a copy of the common ones, giving meter="bench", setting="1" for
    // example.
    auto setting = [&](const char* n) -> Gauge& {
        prometheus::Labels with = l;
        with["setting"] = n;
        return f.setting.Add(with);
    };
    const double unknown = std::numeric_limits<double>::quiet_NaN();
    // The broker's two series are added only with a broker, so without one no queue length is
    // shown that would read as an empty queue.
    series_.reset(new Series{
        f.voltage.Add(l),
        f.current.Add(l),
        f.power.Add(l),
        f.fourth.Add(l),
        f.temperature.Add(l),
        f.charge.Add(l),
        f.energy.Add(l),
        setting("1"),
        setting("2"),
        f.clock.Add(l),
        f.output.Add(l),
        f.constantCurrent.Add(l),
        f.link.Add(l),
        f.accepted.Add(l),
        f.failed.Add(l),
        f.lastFrame.Add(l),
        withBroker ? &f.queued.Add(l) : nullptr,
        withBroker ? &f.dropped.Add(l) : nullptr,
    });
    // A new gauge starts at 0, which would read as 0 V or output off before the first frame has
    // come. The link is not in the list: its 0 rightly says that nothing has arrived yet.
    for (Gauge* g : {&series_->voltage, &series_->current, &series_->power, &series_->fourth, &series_->temperature,
                     &series_->charge, &series_->energy, &series_->setting1, &series_->setting2, &series_->clock,
                     &series_->output, &series_->constantCurrent})
        g->Set(unknown);
    // Totals told before the series existed were only remembered; this hands them over. With 7
    // failed frames remembered and none told, the counter starts at 7.
    setFramesFailed(failedTotal_);
    // The same for the dropped readings. The queue length is not remembered, so it starts at 0
    // until the next setBrokerQueue.
    setBrokerQueue(0, droppedTotal_);
}

void MeterMetrics::frameAccepted(const record::Reading& r, std::int64_t wallMs) {
    // Until setMeter has run there is nowhere to put a reading, and such a frame is not added to
    // the accepted count later.
    if (!series_) return;
    Series& s = *series_;
    // Every reading gauge is set on each frame, so a value this reading lacks turns to NaN and
    // does not keep the figure of an earlier frame.
    s.voltage.Set(orNaN(r.voltage_V));
    s.current.Set(orNaN(r.current_A));
    s.power.Set(orNaN(r.power_W));
    s.fourth.Set(orNaN(r.fourth));
    s.temperature.Set(orNaN(r.temperature_C));
    // Converted to base units, as the metric names say: an ampere-hour is 3600 coulombs and a
    // watt-hour 3600 joules, so 1.5 Ah is exported as 5400.
    s.charge.Set(orNaN(r.charge_Ah, 3600));
    s.energy.Set(orNaN(r.energy_Wh, 3600));
    s.setting1.Set(orNaN(r.setting1));
    s.setting2.Set(orNaN(r.setting2));
    s.clock.Set(r.clock_count);
    // Three outcomes: 1 for "on", 0 for any other text, NaN when the reading has no output state.
    // The mode below works the same way with "CC".
    s.output.Set(r.output ? (*r.output == "on" ? 1 : 0) : std::numeric_limits<double>::quiet_NaN());
    s.constantCurrent.Set(r.mode ? (*r.mode == "CC" ? 1 : 0) : std::numeric_limits<double>::quiet_NaN());
    s.accepted.Increment();
    // Milliseconds to the seconds Prometheus uses, with the fraction kept: 1500 becomes 1.5.
    s.lastFrame.Set(static_cast<double>(wallMs) / 1000.0);
}

void MeterMetrics::setLink(bool up) {
    if (series_) series_->link.Set(up ? 1 : 0);
}

void MeterMetrics::setFramesFailed(std::uint64_t total) {
    // Stored before the early return, so that setMeter can pass on a total that came too soon.
    failedTotal_ = total;
    // The caller gives a running total, but a Prometheus counter can only be increased, so the
    // difference to what was already told is added: 5 and then 8 adds 3. A total that is not
    // higher adds nothing, which also keeps the unsigned subtraction from wrapping around.
    if (!series_ || total <= failedTold_) return;
    series_->failed.Increment(static_cast<double>(total - failedTold_));
    failedTold_ = total;
}

void MeterMetrics::setBrokerQueue(std::size_t queued, std::uint64_t dropped) {
    droppedTotal_ = dropped;
    // queued and dropped are set or null together, so this one test covers both pointers.
    if (!series_ || !series_->queued) return;
    series_->queued->Set(static_cast<double>(queued));
    // Told as a difference, like the failed frames in setFramesFailed.
    if (dropped > droppedTold_) {
        series_->dropped->Increment(static_cast<double>(dropped - droppedTold_));
        droppedTold_ = dropped;
    }
}

std::string MeterMetrics::text() const {
    // Collects the current values of the whole registry at each call, so the text is as fresh as
    // the last update.
    std::ostringstream out;
    prometheus::TextSerializer().Serialize(out, registry_->Collect());
    return out.str();
}

}  // namespace pm48::publish
