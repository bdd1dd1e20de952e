/*
 * Cuts a byte stream into meter frames for the tests and reads values out of them. Bytes gather in
 * pending_ until a whole frame follows the FA FC header; frames with a bad check byte are kept
 * too, and goodCount() leaves them out.
 */
#include "line_reader.h"

#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace pm48::sim::test {

void FrameCollector::add(const std::vector<std::uint8_t>& bytes) {
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
    std::size_t at = 0;
    while (true) {
        std::size_t h = at;
        while (h + 1 < pending_.size() && !(pending_[h] == 0xFA && pending_[h + 1] == 0xFC)) ++h;
        // The tail from h stays for the next call: an unfinished frame, or a last byte that may be
        // the FA of a split header.
        if (h + 1 >= pending_.size() || h + kFrameLength > pending_.size()) {
            at = h;
            break;
        }
        FrameBytes f{};
        std::copy_n(pending_.begin() + static_cast<std::ptrdiff_t>(h), kFrameLength, f.begin());
        frames.push_back(f);
        at = h + kFrameLength;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at));
}

void FrameCollector::readFrom(int fd) {
    std::uint8_t buf[4096];
    // Ends on the first empty or failed read, so a blocking fd would wait here.
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0) add(std::vector<std::uint8_t>(buf, buf + n));
}

std::size_t FrameCollector::goodCount() const {
    return static_cast<std::size_t>(std::count_if(frames.begin(), frames.end(), checkPasses));
}

std::int64_t fieldOf(const FrameBytes& frame, const std::string& name) {
    const FrameField* f = findFrameField(name);
    if (!f) throw std::runtime_error("no field " + name);
    std::uint64_t v = 0;
    for (int i = 0; i < f->width; ++i) v = (v << 8) | frame[static_cast<std::size_t>(f->firstByte + 1 + i)];
    // The bytes come high one first; the cast restores the sign, so FF FE gives -2, not 65534.
    if (f->width == 2) return static_cast<std::int16_t>(v);
    if (f->width == 4) return static_cast<std::int32_t>(v);
    return static_cast<std::int64_t>(v);
}

bool checkPasses(const FrameBytes& frame) { return frame[51] == frameCheck(frame); }

}  // namespace pm48::sim::test
