// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/reading_queue.h"

namespace pm48::publish {

// Keeps packed readings in a deque with consecutive ids, so an entry's index is its id minus
// frontId_; whatever removes the front must raise frontId_ and lower nextUnsent_ to match. Entries
// pass from push through takeNext to delivered, and resendInFlight rewinds them. Capacity is at
// least 1, so a full queue has a front to drop.
ReadingQueue::ReadingQueue(std::size_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {}

void ReadingQueue::push(const record::Row& row) {
    if (entries_.size() >= capacity_) {
        const Entry& oldest = entries_.front();
        if (oldest.sent && !oldest.delivered) --inFlight_;
        entries_.pop_front();
        ++frontId_;
        if (nextUnsent_ > 0) --nextUnsent_;
        ++dropped_;
    }
    entries_.push_back({pack(row)});
}

std::optional<std::pair<std::uint64_t, record::Row>> ReadingQueue::takeNext() {
    while (nextUnsent_ < entries_.size() && entries_[nextUnsent_].sent) ++nextUnsent_;
    if (nextUnsent_ >= entries_.size()) return std::nullopt;
    Entry& e = entries_[nextUnsent_];
    e.sent = true;
    ++inFlight_;
    return std::pair{frontId_ + nextUnsent_++, unpack(e.row)};
}

ReadingQueue::Entry* ReadingQueue::find(std::uint64_t id) {
    if (id < frontId_ || id - frontId_ >= entries_.size()) return nullptr;
    return &entries_[static_cast<std::size_t>(id - frontId_)];
}

void ReadingQueue::delivered(std::uint64_t id) {
    Entry* e = find(id);
    if (!e || e->delivered) return;
    if (e->sent) --inFlight_;
    e->sent = e->delivered = true;
    // Confirmations may come out of order: with ids 1 to 3, delivered(2) only marks its entry,
    // then delivered(1) removes both and frontId_ becomes 3.
    while (!entries_.empty() && entries_.front().delivered) {
        entries_.pop_front();
        ++frontId_;
        if (nextUnsent_ > 0) --nextUnsent_;
    }
}

void ReadingQueue::resendInFlight() {
    for (Entry& e : entries_)
        if (!e.delivered) e.sent = false;
    inFlight_ = 0;
    nextUnsent_ = 0;
}

}  // namespace pm48::publish
