// SPDX-License-Identifier: GPL-3.0-or-later
#include "servers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>

namespace pm48::publish::test {

namespace fs = std::filesystem;
using sim::test::contentOf;
using sim::test::readLines;
using sim::test::temporaryPath;
using sim::test::waitUntil;

namespace {

// Port 0 lets the kernel pick a free port at bind(). Port and address are stored in network byte
// order.
sockaddr_in loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// Runs a shell command; its standard output.
std::string run(const std::string& command) {
    // The exit status is not passed on: a command that fails gives whatever it printed, often
    // nothing, and callers judge by the text.
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

std::string shellQuoted(const std::string& s) { return "'" + s + "'"; }

int counter = 0;  // servers started by this process, for their folders' names

}  // namespace

// Binds to port 0, reads back the port the kernel chose and lets it go again. Nothing reserves it
// after that, so the servers below try again with another port if theirs does not come up.
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = loopback(0);
    socklen_t len = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        throw std::runtime_error("no free port");
    ::close(fd);
    return ntohs(a.sin_port);
}

// Only opens a TCP connection and closes it; no MQTT is spoken.
bool accepting(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = loopback(port);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

// With -f an HTTP error prints no body, so an empty string stands for a failed request as well as
// for an empty page.
std::string httpGet(const std::string& url) { return run("curl -sf --max-time 10 " + shellQuoted(url)); }

// Made at the first call and shared by the whole process. If making it throws, call_once does not
// count as done and the next call tries again.
const TestCa& testCa() {
    static TestCa ca;
    static std::once_flag once;
    std::call_once(once, [] {
        ca.dir = temporaryPath("pm48-test-ca");
        fs::create_directories(ca.dir);
        const std::string d = ca.dir + "/";
        ca.caCert = d + "ca.crt";
        ca.goodCert = d + "good.crt", ca.goodKey = d + "good.key";
        ca.wrongCert = d + "wrong.crt", ca.wrongKey = d + "wrong.key";
        std::ofstream script(d + "make.sh");
        // set -e ends the script at the first command that fails, which is how std::system() below
        // learns of it. After the cd all file names are relative to the CA's folder.
        script << "set -e\ncd " << shellQuoted(ca.dir) << "\n"
               << "openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.crt -days 2"
               << " -subj '/CN=pm48 test CA'\n";
        // Both certificates are signed by the same CA and differ in their names. A client that
        // trusts the CA accepts the chain of "wrong" too and can refuse it only by comparing the
        // host name.
        for (const auto& [name, cn, san] : {std::tuple{"good", "localhost", "IP:127.0.0.1,DNS:localhost"},
                                            std::tuple{"wrong", "wrong.example", "DNS:wrong.example"}}) {
            script << "printf 'subjectAltName=" << san
                   << "\\nbasicConstraints=CA:FALSE\\nextendedKeyUsage=serverAuth\\n' >" << name << ".ext\n"
                   << "openssl req -newkey rsa:2048 -nodes -keyout " << name << ".key -out " << name
                   << ".csr -subj '/CN=" << cn << "'\n"
                   << "openssl x509 -req -in " << name << ".csr -CA ca.crt -CAkey ca.key -CAcreateserial -out " << name
                   << ".crt -days 2 -extfile " << name << ".ext\n";
        }
        // Closed so that the whole script is on disk before the shell reads it.
        script.close();
        // The wrong certificate is the last file the script makes, so its presence shows that the
        // script got to its end.
        if (std::system(("/bin/sh " + shellQuoted(d + "make.sh") + " >/dev/null 2>&1").c_str()) != 0 ||
            !fs::exists(ca.wrongCert))
            throw std::runtime_error("openssl could not make the test CA");
    });
    return ca;
}

Mosquitto::Mosquitto(BrokerConfig config) : config_(std::move(config)) {
    dir_ = temporaryPath("pm48-mosquitto-" + std::to_string(++counter));
    fs::create_directories(dir_);
    // Each attempt takes a new port, in case another program took the last one. The log is
    // appended to, so the error below shows all attempts.
    for (int attempt = 0; attempt < 5; ++attempt) {
        port_ = freePort();
        if (launch()) return;
    }
    throw std::runtime_error("mosquitto did not start: " + log());
}

// The process goes before its folder, so that the broker is not left working in a removed one. The
// error code keeps remove_all() from throwing out of a destructor.
Mosquitto::~Mosquitto() {
    process_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

// Writes the configuration anew for the current port_ and starts the broker. The constructor picks
// the port before each call; start() leaves it as it was.
bool Mosquitto::launch() {
    std::ofstream conf(dir_ + "/mosquitto.conf");
    conf << "listener " << port_ << " 127.0.0.1\n"
         << "log_dest stderr\n"
         // As root it would become the user mosquitto, which may not read
         // the test's files; as anyone else this changes nothing.
         << "user root\n";
    // The store lies in the broker's own folder, which stays until the destructor, so it is still
    // there after stop() and start().
    if (config_.persistence)
        conf << "persistence true\npersistence_location " << dir_ << "/\n";
    else
        conf << "persistence false\n";
    // An empty user means no login; otherwise only the user in the password file may connect.
    if (config_.user.empty()) {
        conf << "allow_anonymous true\n";
    } else {
        std::system(("mosquitto_passwd -b -c " + shellQuoted(dir_ + "/passwd") + " " + shellQuoted(config_.user) + " " +
                     shellQuoted(config_.password) + " >/dev/null 2>&1")
                        .c_str());
        conf << "allow_anonymous false\npassword_file " << dir_ << "/passwd\n";
    }
    // Empty means plain TCP. "good" picks the certificate for localhost and any other text the
    // wrong one. The CA is made only when a broker needs it.
    if (!config_.certificate.empty()) {
        const TestCa& ca = testCa();
        const bool good = config_.certificate == "good";
        conf << "cafile " << ca.caCert << "\ncertfile " << (good ? ca.goodCert : ca.wrongCert) << "\nkeyfile "
             << (good ? ca.goodKey : ca.wrongKey) << "\n";
    }
    conf.close();
    // exec puts the broker in the shell's place, so a signal sent to the child reaches the broker
    // itself.
    process_ = std::make_unique<ChildProcess>(std::vector<std::string>{
        "/bin/sh", "-c",
        "exec /usr/sbin/mosquitto -c " + shellQuoted(dir_ + "/mosquitto.conf") + " 2>>" + shellQuoted(dir_ + "/log")});
    // The wait also ends when the process dies, so a bad start does not use up the whole time. The
    // second check tells the two ends apart.
    return waitUntil([&] { return accepting(port_) || !process_->running(); }) && process_->running();
}

// SIGTERM lets the broker shut down in order and save what it keeps. A second call does nothing.
// Port and folder stay for start().
void Mosquitto::stop() {
    if (!process_) return;
    process_->signal(SIGTERM);
    process_->waitForExit();
    process_.reset();
}

// No other port is tried here: clients of the stopped broker come back to the old one.
void Mosquitto::start() {
    if (!launch()) throw std::runtime_error("mosquitto did not start again: " + log());
}

std::string Mosquitto::log() const { return contentOf(dir_ + "/log"); }

Subscriber::Subscriber(const Mosquitto& broker, std::vector<std::string> topics, bool persistent,
                       std::vector<std::string> extra) {
    file_ = temporaryPath("pm48-subscriber-" + std::to_string(++counter));
    // The probe's topic is subscribed along with the test's own, so its lines also show up in
    // lines().
    topics.push_back("pm48-test/ready");
    std::string line = "exec mosquitto_sub -h 127.0.0.1 -p " + std::to_string(broker.port()) + " -v -q 1";
    // -c asks the broker to keep the session, which needs a fixed client id. A later persistent
    // subscriber of this process has the same id and gets what came in between.
    if (persistent) line += " -c -i pm48-test-subscriber-" + std::to_string(::getpid());
    for (const std::string& t : topics) line += " -t " + shellQuoted(t);
    for (const std::string& e : extra) line += " " + shellQuoted(e);
    line += " >" + shellQuoted(file_);
    process_ = std::make_unique<ChildProcess>(std::vector<std::string>{"/bin/sh", "-c", line});
    // Subscribed once its own probe comes back.
    const bool ready = waitUntil([&] {
        run("mosquitto_pub -h 127.0.0.1 -p " + std::to_string(broker.port()) + " -t pm48-test/ready -m ready");
        return contentOf(file_).find("pm48-test/ready ready") != std::string::npos;
    });
    if (!ready) throw std::runtime_error("the subscriber did not subscribe");
}

Subscriber::~Subscriber() {
    process_.reset();
    std::remove(file_.c_str());
}

std::vector<std::string> Subscriber::lines() const { return readLines(file_); }

// With -v each line is the topic, a space and the payload: "pm48/bench/link up" gives "up". The
// space in the prefix keeps longer topics out, and a line of the topic alone counts as an empty
// payload.
std::vector<std::string> Subscriber::payloads(const std::string& topic) const {
    std::vector<std::string> out;
    for (const std::string& l : lines())
        if (l.rfind(topic + " ", 0) == 0)
            out.push_back(l.substr(topic.size() + 1));
        else if (l == topic)
            out.emplace_back();
    return out;
}

// The socket listens before the thread starts, so a client may connect as soon as the constructor
// returns.
FakePeer::FakePeer(Kind kind) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = loopback(0);
    socklen_t len = sizeof a;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(listener_, 8) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        throw std::runtime_error("no listening socket");
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this, kind] {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            // The 50 ms limit brings the loop back to stop_ even when no client comes.
            if (::poll(&p, 1, 50) <= 0) continue;
            const int c = ::accept(listener_, nullptr, nullptr);
            if (c < 0) continue;
            // The other kind closes the connection at once without a word.
            if (kind == Kind::Garbage) {
                // Whole packets' worth of it, so the client reads it as MQTT
                // and finds it is not.
                std::string text = "HTTP/1.1 400 Bad Request\r\nContent-Type: text/plain\r\n\r\n";
                text += std::string(512, 'x');
                (void)!::write(c, text.data(), text.size());
                ::usleep(200'000);
            }
            ::close(c);
        }
    });
}

// The thread still uses the listening socket, so it is joined before the socket is closed.
FakePeer::~FakePeer() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

Prometheus::Prometheus(int targetPort) {
    dir_ = temporaryPath("pm48-prometheus-" + std::to_string(++counter));
    fs::create_directories(dir_);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the server reads it. Scraping each second keeps the tests' waits short.
    std::ofstream(dir_ + "/prometheus.yml") << "global:\n  scrape_interval: 1s\n  evaluation_interval: 1s\n"
                                            << "scrape_configs:\n  - job_name: pm48\n    static_configs:\n"
                                            << "      - targets: ['127.0.0.1:" << targetPort << "']\n";
    for (int attempt = 0; attempt < 5; ++attempt) {
        port_ = freePort();
        process_ = std::make_unique<ChildProcess>(std::vector<std::string>{
            "/bin/sh", "-c",
            "exec /usr/bin/prometheus --config.file=" + shellQuoted(dir_ + "/prometheus.yml") +
                " --storage.tsdb.path=" + shellQuoted(dir_ + "/data") +
                " --web.listen-address=127.0.0.1:" + std::to_string(port_) + " 2>>" + shellQuoted(dir_ + "/log")});
        const std::string ready = "http://127.0.0.1:" + std::to_string(port_) + "/-/ready";
        // A server that answers but has no living process of ours behind it does not count.
        if (waitUntil([&] { return !httpGet(ready).empty() || !process_->running(); }) && process_->running()) return;
    }
    throw std::runtime_error("prometheus did not start: " + log());
}

// Waits for the exit, since the server may write to its data folder until then.
Prometheus::~Prometheus() {
    if (process_) {
        process_->signal(SIGTERM);
        process_->waitForExit();
    }
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

std::string Prometheus::query(const std::string& expression) const {
    // -G with --data-urlencode puts the expression encoded into the URL, as its braces, quotes and
    // spaces could not stand there plainly.
    const std::string body = run("curl -sf --max-time 10 -G --data-urlencode " + shellQuoted("query=" + expression) +
                                 " http://127.0.0.1:" + std::to_string(port_) + "/api/v1/query");
    // Parsing without exceptions: an empty body from a failed request is discarded and gives an
    // empty string below.
    auto j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded() || j["status"] != "success" || j["data"]["result"].empty()) return {};
    // Only the first series is read. Its value is a pair of time and text, so [1766383432, "7"]
    // gives "7".
    return j["data"]["result"][0]["value"][1].get<std::string>();
}

std::string Prometheus::log() const { return contentOf(dir_ + "/log"); }

}  // namespace pm48::publish::test
