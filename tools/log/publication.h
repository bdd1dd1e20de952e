// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The readings beyond the file, as the command line asks: every row to an
// MQTT broker, the latest frame to a Prometheus endpoint. Observes the
// session and the serial line, and never holds them up: publishing runs in
// the same event loop and never waits for the network.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "log_options.h"
#include "log_session.h"
#include "publish/credentials.h"
#include "publish/frame_tally.h"
#include "publish/meter_metrics.h"
#include "publish/metrics_server.h"
#include "publish/mosquitto_transport.h"
#include "publish/mqtt_publisher.h"
#include "record/observed_backend.h"

namespace pm48::log {

struct PublicationContext {
    std::function<std::int64_t()> monotonicMs;
    std::function<void(const std::string&)> say;     // always said
    std::function<void(const std::string&)> notice;  // not with --quiet
};

class Publication {
public:
    Publication(const CommandLine& cmd, PublicationContext context);
    Publication(const Publication&) = delete;
    Publication& operator=(const Publication&) = delete;

    // Reads the credentials and binds the endpoint, before anything is
    // recorded; 0, or the exit status after saying why not.
    int setUp();
    // Who says what from now on.
    void setVoice(std::function<void(const std::string&)> say, std::function<void(const std::string&)> notice) {
        context_.say = std::move(say);
        context_.notice = std::move(notice);
    }
    // Observes the session and the line from now on.
    void observe(LogSession& session, Program& program, record::ObservedBackend& serial);
    // The meter's first frame came from device.
    void meterFound(const std::string& device);
    // A few times a second.
    void tick();
    // The recording is over: what is queued goes out, then the broker is left.
    void finish();
    bool finished() const { return !publisher_ || publisher_->done(); }
    // Gives up on the rest: the number of readings the broker never took,
    // those still queued and those dropped for room.
    std::size_t abandon();

    // Only --mqtt-forget: removes the meter's retained topics; done() when it has.
    void forget();

private:
    std::unique_ptr<publish::MqttPublisher> makePublisher(const std::string& meter, bool forget);

    const CommandLine& cmd_;
    PublicationContext context_;
    std::optional<publish::BrokerAddress> broker_;
    std::optional<publish::Credentials> credentials_;
    std::unique_ptr<publish::MeterMetrics> metrics_;
    std::unique_ptr<publish::MetricsServer> server_;
    std::unique_ptr<publish::MosquittoTransport> transport_;
    std::unique_ptr<publish::MqttPublisher> publisher_;
    publish::FrameTally tally_;
    Program* program_ = nullptr;
    std::string meter_;
    Subscription rows_, readings_, bytes_;
};

}  // namespace pm48::log
