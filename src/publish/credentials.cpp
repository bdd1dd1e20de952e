// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/credentials.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace pm48::publish {

namespace {

std::string modeText(mode_t mode) {
    char buf[8];
    // The mask drops the file type bits: st_mode 0100644 gives "0644".
    std::snprintf(buf, sizeof buf, "%04o", static_cast<unsigned>(mode & 07777));
    return buf;
}

// The whole file, read through one descriptor: what was checked is what is read.
std::optional<std::string> readAll(int fd) {
    std::string text;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal that interrupts the read is no failure; the same read is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) return text;
        text.append(buf, static_cast<std::size_t>(n));
        // Bounds the memory a wrongly named large file can take. The test follows each append, so
        // exactly 65536 bytes still pass.
        if (text.size() > 65536) return std::nullopt;
    }
}

}  // namespace

CredentialsRead readCredentialsFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {std::nullopt, "cannot read " + path + ": " + std::strerror(errno)};
    struct stat st {};
    std::optional<std::string> text;
    std::string error;
    // Each failing step only sets the error, so that every way through reaches the one close
    // below. The error text is built before that close, which could change errno. When error stays
    // empty, the last condition has filled text, and the parsing relies on that.
    if (::fstat(fd, &st) != 0) {
        error = "cannot read " + path + ": " + std::strerror(errno);
    } else if (!S_ISREG(st.st_mode)) {
        error = path + " is not a regular file";
    } else if (st.st_mode & (S_IRGRP | S_IROTH)) {
        // One read bit for group or others is enough to be refused: 0640 and 0604 fail, 0600 and
        // 0400 pass.
        error = path + " may be read by others (mode " + modeText(st.st_mode) +
                "); let only its owner read it: chmod 600 " + path;
    } else if (!(text = readAll(fd))) {
        error = "cannot read " + path + ": " + (errno ? std::strerror(errno) : "it is too long");
    }
    ::close(fd);
    if (!error.empty()) return {std::nullopt, error};

    Credentials c;
    bool user = false;
    std::size_t at = 0;
    // Blank and comment lines are counted too, so the number in a message matches what an editor
    // shows.
    for (int number = 1; at < text->size(); ++number) {
        std::size_t end = text->find('\n', at);
        // The last line may lack its newline; at then ends up one past the size, which ends the
        // loop.
        if (end == std::string::npos) end = text->size();
        std::string line = text->substr(at, end - at);
        at = end + 1;
        // Takes files with CRLF line ends; the '\r' would otherwise become part of the password.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        // Only the first space separates: "password a b" gives "a b", and further spaces at either
        // end are kept. A line without a space has an empty value.
        const std::string value = space == std::string::npos ? std::string() : line.substr(space + 1);
        const std::string where = path + ", line " + std::to_string(number);
        // When a key is repeated, the last line wins.
        if (key == "username") {
            c.username = value;
            user = true;
        } else if (key == "password") {
            c.password = value;
        } else {
            // Not even the key is shown: a line without one may be a password.
            return {std::nullopt, where + ": neither a username nor a password line"};
        }
    }
    // A password alone is not enough in the file, while the missing password of a lone user name
    // is accepted and stays unset.
    if (!user) return {std::nullopt, path + " has no username line"};
    return {c, {}};
}

std::optional<Credentials> credentialsFromEnvironment(const std::function<const char*(const char*)>& getenv) {
    const char* user = getenv("PM48_MQTT_USERNAME");
    const char* password = getenv("PM48_MQTT_PASSWORD");
    if (!user && !password) return std::nullopt;
    // Either variable is enough here: a password alone comes with an empty user name. The null
    // tests matter because a std::string must not be built from a null pointer.
    Credentials c{user ? user : "", std::nullopt};
    if (password) c.password = password;
    return c;
}

}  // namespace pm48::publish
