// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Everything pm48-log says to the user, in the user's language.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "log_session.h"
#include "platform/serial_backend.h"
#include "publish/mqtt_transport.h"
#include "record/file_sink.h"
#include "serial_lock/port_holder.h"

namespace pm48::log {

std::string usageText();
// appendable: the file is one --append takes (the rows', not the raw capture's).
std::string openFailureText(record::FileSink::Opened::Status status, const std::string& error, bool appendable);
// --append found the file's last row cut short (a full disk, a power cut) and cut it away.
std::string cutRowText(const std::string& file, std::size_t bytes);
std::string deniedText(const std::vector<std::string>& devices);
std::string foundText(const std::string& device);
std::string goneText(const std::string& device);
std::string backText(const std::string& device);
std::string writeErrorText(const std::string& error);
// What came of a port's last try, and who held it when it was in use.
struct PortTry {
    OpenStatus status = OpenStatus::Failed;
    std::optional<PortHolder> holder;
};
// A port another program holds, said the moment it is found so.
std::string inUseText(const std::string& device, const std::optional<PortHolder>& holder);
// With what came of the last try of each port.
std::string noMeterText(std::int64_t waitMs, const std::map<std::string, PortTry>& tried);
// The broker and the endpoint; url as mqtt://HOST:PORT.
std::string brokerConnectedText(const std::string& url, const std::string& stateTopic);
std::string brokerBackText(const std::string& url, std::size_t kept, std::uint64_t dropped);
std::string brokerFailedText(publish::ConnectFailure why, const std::string& url, const std::string& detail,
                             std::int64_t retryMs);
std::string brokerLostText(const std::string& url, const std::string& detail, std::int64_t retryMs);
std::string brokerFullText(std::size_t capacity);
std::string undeliveredText(std::size_t readings, const std::string& url);
std::string forgottenText(const std::string& meter, const std::string& url);
std::string forgetFailedText(const std::string& url, std::int64_t waitMs);
std::string metricsServingText(const std::string& address);

// Port, rows, time since the first frame, the last V, A and W.
std::string statusText(const LogSession& session);
// The run's summary, a heading and its lines; originMs: Unix ms at its time 0.
std::vector<std::string> summaryLines(const summary::RunSummary& s, std::int64_t originMs);
std::string summaryErrorText(const std::string& path, const std::string& error);

}  // namespace pm48::log
