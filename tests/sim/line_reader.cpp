// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_reader.h"

#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace pm48::sim::test {

// Bytes left over from one call wait in pending_ for the next, so a frame may arrive in pieces of
// any size.
void FrameCollector::add(const std::vector<std::uint8_t>& bytes) {
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    std::size_t at = 0;
    while (true) {
        std::size_t h = at;
        while (h + 1 < pending_.size() && !(pending_[h] == protocol::kHeader1 && pending_[h + 1] == protocol::kHeader2))
            ++h;
        // Either no header was found or its frame is still incomplete. What precedes h is dropped.
        // With no header h rests on the last byte, which is kept because it may be the first half
        // of a header.
        if (h + 1 >= pending_.size() || h + protocol::kLineFrameLength > pending_.size()) {
            at = h;
            break;
        }
        protocol::LineFrame f{};
        std::copy_n(pending_.begin() + static_cast<std::ptrdiff_t>(h), protocol::kLineFrameLength, f.begin());
        frames.push_back(f);
        // The search resumes after the whole frame, so header bytes inside its data start no
        // second one. Frames that fail their check are collected too; goodCount tells them apart.
        at = h + protocol::kLineFrameLength;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at));
}

// Reads until the end of input or an error, which includes a non-blocking descriptor having
// nothing more to give.
void FrameCollector::readFrom(int fd) {
    std::uint8_t buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) add(std::vector<std::uint8_t>(buf, buf + n));
}

std::size_t FrameCollector::goodCount() const {
    return static_cast<std::size_t>(std::count_if(frames.begin(), frames.end(), checkPasses));
}

// A misspelt field name throws, so a test cannot mistake it for a value.
std::int64_t fieldOf(const protocol::LineFrame& frame, const std::string& name) {
    const protocol::Field* f = protocol::findField(name);
    if (!f) throw std::runtime_error("no field " + name);
    return protocol::read(*protocol::fromLine(frame), *f);
}

bool checkPasses(const protocol::LineFrame& frame) { return protocol::checkPasses(*protocol::fromLine(frame)); }

}  // namespace pm48::sim::test
