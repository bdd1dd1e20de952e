// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/mosquitto_transport.h"

#include <mosquitto.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace pm48::publish {

namespace {

// Runs one MQTT client at a time over libmosquitto and turns its callbacks into calls on a
// listener. connect() builds a fresh Connection and leaves the blocking part to a thread;
// service() waits for that thread's flag, then drives the socket. The callbacks only note what
// happened in the Connection, and service() passes it on after the library has returned. A failure
// goes through fail(), which drops the Connection before the listener hears of it.
void initLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

// "OpenSSL Error[0]: error:0A000086:SSL routines::certificate verify failed"
// and "Error: host name verification failed." as a user reads them.
std::string cleanLogLine(std::string line) {
    // The first example becomes "certificate verify failed"; the second has no "::" and loses its
    // prefix of 7 characters and the full stop.
    if (auto at = line.rfind("::"); at != std::string::npos) line = line.substr(at + 2);
    if (line.starts_with("Error: ")) line = line.substr(7);
    while (!line.empty() && (line.back() == '.' || line.back() == ' ')) line.pop_back();
    return line;
}

}  // namespace

// One client for one connection. The connect thread has it to itself until
// it sets `resolved`; after that only the caller's thread touches it.
struct MosquittoTransport::Connection {
    // Destroyed by the destructor below; the callbacks get this Connection's address, which stays
    // the same when its unique_ptr is moved.
    mosquitto* client = nullptr;
    std::thread connecting;
    std::atomic<bool> resolved{false};
    int connectRc = MOSQ_ERR_SUCCESS;
    int connectErrno = 0;
    bool accepted = false;
    // What the library's callbacks said during the last calls into it.
    std::optional<int> connack;
    // Filled by the publish callback, emptied by service().
    std::vector<int> deliveredMids;
    std::optional<int> disconnectRc;
    int disconnectErrno = 0;
    std::vector<std::string> errors;
    std::unordered_map<int, std::uint64_t> ids;  // message id → the publisher's id

    ~Connection() {
        // The thread still uses the client and writes its result here, so it must end before
        // either goes. Dropping a Connection therefore waits for a lookup in progress.
        if (connecting.joinable()) connecting.join();
        if (client) mosquitto_destroy(client);
    }
};

MosquittoTransport::MosquittoTransport(MosquittoSettings settings) : settings_(std::move(settings)) { initLibrary(); }

MosquittoTransport::~MosquittoTransport() = default;

void MosquittoTransport::connect() {
    // The old client is gone before the new one exists, along with its message ids and its unsent
    // messages.
    connection_.reset();
    auto c = std::make_unique<Connection>();
    // A clean session: the broker keeps nothing of an earlier connection. The last argument comes
    // back to the callbacks as self.
    c->client = mosquitto_new(settings_.clientId.c_str(), true, c.get());
    if (!c->client) {
        connection_ = std::move(c);
        connection_->connectRc = MOSQ_ERR_NOMEM;
        connection_->resolved = true;
        return;
    }
    mosquitto* m = c->client;
    mosquitto_int_option(m, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    // The publisher keeps its own count of messages in flight.
    mosquitto_max_inflight_messages_set(m, 0);
    mosquitto_connect_callback_set(
        m, [](mosquitto*, void* self, int rc) { static_cast<Connection*>(self)->connack = rc; });
    mosquitto_disconnect_callback_set(m, [](mosquitto*, void* self, int rc) {
        auto* c = static_cast<Connection*>(self);
        // Only the first report is kept, with errno copied at once, before later calls can change
        // it.
        if (!c->disconnectRc) c->disconnectRc = rc, c->disconnectErrno = errno;
    });
    mosquitto_publish_callback_set(
        m, [](mosquitto*, void* self, int mid) { static_cast<Connection*>(self)->deliveredMids.push_back(mid); });
    mosquitto_log_callback_set(m, [](mosquitto*, void* self, int level, const char* text) {
        if (level & MOSQ_LOG_ERR) static_cast<Connection*>(self)->errors.push_back(cleanLogLine(text));
    });
    const Credentials* cred = settings_.credentials ? &*settings_.credentials : nullptr;
    if (cred) mosquitto_username_pw_set(m, cred->username.c_str(), cred->password ? cred->password->c_str() : nullptr);
    // The will travels in the CONNECT packet, so like the login and the TLS options it has to be
    // set before the thread starts.
    if (settings_.will) {
        const MqttMessage& w = *settings_.will;
        mosquitto_will_set(m, w.topic.c_str(), static_cast<int>(w.payload.size()), w.payload.data(), 1, w.retained);
    }
    if (settings_.broker.tls) {
        // The broker's certificate is checked against the CAs and its name
        // against the host; there is no way around either.
        if (!settings_.caFile.empty())
            mosquitto_tls_set(m, settings_.caFile.c_str(), nullptr, nullptr, nullptr, nullptr);
        else
            mosquitto_int_option(m, MOSQ_OPT_TLS_USE_OS_CERTS, 1);
        mosquitto_tls_opts_set(m, 1 /* SSL_VERIFY_PEER */, nullptr, nullptr);
        mosquitto_tls_insecure_set(m, false);
    }
    // The thread gets a plain pointer and its own copies of host, port and keep-alive, so it reads
    // nothing of settings_; the join in the destructor keeps the pointer valid.
    Connection* raw = c.get();
    c->connecting = std::thread(
        [raw, host = settings_.broker.host, port = settings_.broker.port, keepAlive = settings_.keepAliveS] {
            raw->connectRc = mosquitto_connect_async(raw->client, host.c_str(), port, keepAlive);
            // errno belongs to the thread that made the call, so it has to be copied here.
            raw->connectErrno = errno;
            // The release pairs with the acquire in service(): whoever sees true also sees
            // connectRc, connectErrno and the errors logged.
            raw->resolved.store(true, std::memory_order_release);
        });
    connection_ = std::move(c);
}

bool MosquittoTransport::publish(const MqttMessage& message, int qos, std::uint64_t id) {
    Connection* c = connection_.get();
    // A started connection is not enough: messages are taken only after the broker's CONNACK.
    if (!c || !c->accepted) return false;
    int mid = 0;
    const int rc = mosquitto_publish(c->client, &mid, message.topic.c_str(), static_cast<int>(message.payload.size()),
                                     message.payload.data(), qos, message.retained);
    if (rc != MOSQ_ERR_SUCCESS) return false;
    // A QoS 0 message may be reported as sent from inside mosquitto_publish, before this line. The
    // callback only notes the mid, so the id is in place when service() looks it up.
    c->ids[mid] = id;
    return true;
}

void MosquittoTransport::disconnect() {
    // Before the broker has accepted there is no session to end, so the attempt is just dropped.
    if (connection_ && connection_->accepted) mosquitto_disconnect(connection_->client);
    connection_.reset();
}

void MosquittoTransport::abort() { connection_.reset(); }

namespace {

ConnectFailure failureOf(int rc, int err) {
    switch (rc) {
    case MOSQ_ERR_TLS:
    case MOSQ_ERR_TLS_HANDSHAKE:
        return ConnectFailure::Tls;
    case MOSQ_ERR_PROTOCOL:
    case MOSQ_ERR_MALFORMED_PACKET:
    case MOSQ_ERR_MALFORMED_UTF8:
    case MOSQ_ERR_DUPLICATE_PROPERTY:
    case MOSQ_ERR_PAYLOAD_SIZE:
        return ConnectFailure::Protocol;
    case MOSQ_ERR_CONN_LOST:
    case MOSQ_ERR_NO_CONN:
        return ConnectFailure::Closed;
    case MOSQ_ERR_KEEPALIVE:
        return ConnectFailure::TimedOut;
    case MOSQ_ERR_ERRNO:
        // For example, ECONNRESET counts as closed by the other end, while ECONNREFUSED means
        // unreachable.
        return err == ECONNRESET || err == EPIPE ? ConnectFailure::Closed : ConnectFailure::Unreachable;
    default:
        return ConnectFailure::Unreachable;
    }
}

std::string detailOf(int rc, int err, const std::vector<std::string>& errors) {
    std::string detail;
    for (const std::string& e : errors) detail += (detail.empty() ? "" : "; ") + e;
    // The library's own error lines say more than the code, so the code is put into words only
    // when none were logged.
    if (!detail.empty()) return detail;
    if (rc == MOSQ_ERR_ERRNO) return err ? std::strerror(err) : "the connection failed";
    if (rc == MOSQ_ERR_EAI) return "no such host";
    if (rc == MOSQ_ERR_CONN_LOST || rc == MOSQ_ERR_NO_CONN) return "the broker closed the connection";
    if (failureOf(rc, err) == ConnectFailure::Protocol) return std::string("not MQTT: ") + mosquitto_strerror(rc);
    return mosquitto_strerror(rc);
}

}  // namespace

void MosquittoTransport::fail(ConnectFailure why, const std::string& detail) {
    // Read before the reset, since it decides which of the two the listener is told. The
    // connection is dropped first so that the listener may start another; detail must therefore
    // not point into the old one.
    const bool wasAccepted = connection_ && connection_->accepted;
    connection_.reset();
    if (!listener_) return;
    if (wasAccepted)
        listener_->connectionLost(why, detail);
    else
        listener_->connectFailed(why, detail);
}

void MosquittoTransport::service() {
    Connection* c = connection_.get();
    if (!c) return;
    if (c->connecting.joinable()) {
        // Still looking up or connecting: the caller comes back at its next tick.
        if (!c->resolved.load(std::memory_order_acquire)) return;
        // The thread has set its flag, so this hardly waits. Afterwards it is no longer joinable,
        // and later calls skip the block.
        c->connecting.join();
        if (c->connectRc != MOSQ_ERR_SUCCESS)
            return fail(failureOf(c->connectRc, c->connectErrno), detailOf(c->connectRc, c->connectErrno, c->errors));
    }
    mosquitto* m = c->client;
    int rc = mosquitto_loop_read(m, 1);
    // Saved after each step, as the next call may overwrite it; a step runs only if those before
    // it succeeded.
    int err = errno;
    if (rc == MOSQ_ERR_SUCCESS && mosquitto_want_write(m)) rc = mosquitto_loop_write(m, 1), err = errno;
    if (rc == MOSQ_ERR_SUCCESS) rc = mosquitto_loop_misc(m), err = errno;

    // Told after the library's calls have returned; the listener may publish
    // or drop the connection from inside what it is told.
    if (c->connack && !c->accepted) {
        const int code = *c->connack;
        if (code != 0) {
            // In MQTT 3.1.1, 4 is a bad user name or password, 5 not authorized and 1 a protocol
            // version the broker does not accept.
            const ConnectFailure why = code == 4 || code == 5 ? ConnectFailure::LoginRefused
                                       : code == 1            ? ConnectFailure::Protocol
                                                              : ConnectFailure::Unreachable;
            return fail(why, mosquitto_connack_string(code));
        }
        c->accepted = true;
        if (listener_) listener_->connected();
        // The listener may have dropped the connection, and c with it; the pointer is only
        // compared here, not followed.
        if (connection_.get() != c) return;
    }
    // Confirmations come before the failure check below, so a message confirmed just before a
    // break is not sent again. The list is moved out because a publish from inside delivered() may
    // add to it; those wait for the next call.
    std::vector<int> mids = std::move(c->deliveredMids);
    c->deliveredMids.clear();
    for (int mid : mids) {
        auto it = c->ids.find(mid);
        if (it == c->ids.end()) continue;
        const std::uint64_t id = it->second;
        // Removed before the listener is told, since the library uses its mids again.
        c->ids.erase(it);
        if (listener_) listener_->delivered(id);
        if (connection_.get() != c) return;
    }
    // A reason given to the disconnect callback goes before the loop's own result. A disconnect
    // without an error, with the loop calls successful too, still counts as a lost connection.
    if (c->disconnectRc && *c->disconnectRc != MOSQ_ERR_SUCCESS)
        rc = *c->disconnectRc, err = c->disconnectErrno;
    else if (c->disconnectRc && rc == MOSQ_ERR_SUCCESS)
        rc = MOSQ_ERR_CONN_LOST;
    if (rc != MOSQ_ERR_SUCCESS) fail(failureOf(rc, err), detailOf(rc, err, c->errors));
}

}  // namespace pm48::publish
