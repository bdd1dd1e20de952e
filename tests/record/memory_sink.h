// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A sink in memory that can fail: after failAfter bytes it takes no more
// (what it took of the last write stays, as on a disk that fills up), and it
// counts its syncs.
#include <cstddef>
#include <limits>
#include <string>

#include "record/row_sink.h"

namespace pm48::record::test {

class MemorySink : public RowSink {
public:
    explicit MemorySink(std::size_t failAfter = std::numeric_limits<std::size_t>::max()) : failAfter_(failAfter) {}
    std::optional<std::string> write(std::string_view bytes) override {
        ++writes;
        std::size_t room = failAfter_ - std::min(failAfter_, text.size());
        text.append(bytes.substr(0, room));
        if (bytes.size() > room) {
            full_ = true;
            return pipe ? "cannot write to memory: Broken pipe" : "cannot write to memory: No space left on device";
        }
        return std::nullopt;
    }
    bool readerGone() const override { return pipe && full_; }
    std::optional<std::string> sync() override {
        ++syncs;
        return std::nullopt;
    }
    std::string text;
    int writes = 0;
    int syncs = 0;
    bool pipe = false;  // full: its reader has gone, as a pipe's does

private:
    std::size_t failAfter_;
    bool full_ = false;
};

}  // namespace pm48::record::test
