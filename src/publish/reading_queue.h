// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The readings on their way to the broker, oldest first: each stays until
// the broker has taken it (for QoS 0, until it was handed to the socket), so
// what was in flight when the connection broke goes again after the
// reconnect. Bounded: when full, the oldest reading goes, and the queue
// counts how many went that way.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>

#include "publish/packed_row.h"
#include "record/reading.h"

namespace pm48::publish {

class ReadingQueue {
public:
    // 100,000 readings: a day at one a minute many times over, and about
    // 12 MB at most (112 bytes a reading).
    static constexpr std::size_t kDefaultCapacity = 100'000;

    explicit ReadingQueue(std::size_t capacity = kDefaultCapacity);

    void push(const record::Row& row);
    // The oldest reading not handed over yet, now counted as in flight, with
    // its id; none when every reading is in flight.
    std::optional<std::pair<std::uint64_t, record::Row>> takeNext();
    // The broker has it: it leaves the queue (an id no longer here, dropped
    // meanwhile, is ignored).
    void delivered(std::uint64_t id);
    // The connection is gone: what was in flight is to be handed over again.
    void resendInFlight();

    std::size_t size() const { return entries_.size(); }
    std::size_t inFlight() const { return inFlight_; }
    std::size_t capacity() const { return capacity_; }
    // Readings dropped for room since the start.
    std::uint64_t dropped() const { return dropped_; }

private:
    struct Entry {
        PackedRow row;
        bool sent = false;
        bool delivered = false;
    };
    Entry* find(std::uint64_t id);

    std::size_t capacity_;
    std::deque<Entry> entries_;
    std::uint64_t frontId_ = 1;   // the id of entries_.front()
    std::size_t nextUnsent_ = 0;  // entries before it are in flight or delivered
    std::size_t inFlight_ = 0;
    std::uint64_t dropped_ = 0;
};

}  // namespace pm48::publish
