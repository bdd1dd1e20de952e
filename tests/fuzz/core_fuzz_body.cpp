// SPDX-License-Identifier: GPL-3.0-or-later
#include "core_fuzz_body.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <limits>
#include <span>

#include <nlohmann/json.hpp>

#include "fake/fake_serial.h"
#include "platform/scheduler.h"
#include "program/program.h"
#include "program/state_json.h"
#include "protocol/frame.h"

namespace pm48::fuzz {

namespace {

// A static inside a function is built on first use, so the label is ready whoever asks first.
std::string& inputLabel() {
    static std::string label;
    return label;
}

// A broken invariant: say which, then abort so that libFuzzer keeps the input.
#define REQUIRE(cond)                                                                                              \
    do {                                                                                                           \
        if (!(cond)) {                                                                                             \
            std::fprintf(stderr, "core fuzz: %s:%d: broken: %s (input %s, event %d)\n", __FILE__, __LINE__, #cond, \
                         inputLabel().c_str(), eventNo_);                                                          \
            std::abort();                                                                                          \
        }                                                                                                          \
    } while (0)

// Virtual time that one input may spend: long enough for the port search to
// pass every port and the watchdog to give up, short enough that a 1 ms
// periodic transmit stays cheap.
constexpr std::int64_t kMaxVirtualMs = 30000;
constexpr int kMaxEvents = 4096;
constexpr std::size_t kMaxChunk = 4096;

class Reader {
public:
    // Reads from the caller's memory without copying it, so that memory must outlive the Reader.
    // Running out is no error: byte gives 0 and take gives what is left, so an input of any length
    // can be played.
    Reader(const std::uint8_t* data, std::size_t size) : p_(data), n_(size) {}
    bool empty() const { return n_ == 0; }
    std::uint8_t byte() {
        if (n_ == 0) return 0;
        --n_;
        return *p_++;
    }
    std::uint16_t u16() {
        // The high byte is read in a statement of its own because the operands of | have no fixed
        // order of evaluation. The bytes 12 34 give 0x1234.
        std::uint16_t hi = byte();
        return static_cast<std::uint16_t>(hi << 8 | byte());
    }
    std::vector<std::uint8_t> take(std::size_t k) {
        k = std::min(k, n_);
        std::vector<std::uint8_t> out(p_, p_ + k);
        p_ += k;
        n_ -= k;
        return out;
    }

private:
    const std::uint8_t* p_;
    std::size_t n_;
};

// The synchroniser as the meter's line protocol defines it, kept apart from
// the program's: an 89-place header ring, 50 frame bytes collected behind
// FA FC, and a frame that reaches the buffer only when all 50 are in. A
// collection that fails the check puts its 50 bytes back in front of the
// line's next byte, to be hunted over again. Opening a port forgets the ring
// and a half-collected frame.
struct SyncModel {
    // Places run from 1 to 89, and slot 0 is never used. The arrays are one longer so that they
    // can be indexed by place.
    static constexpr int kRing = 89;
    int ringPos = 0;
    // 0 until the first notification, then the slot from 1 to 50 that the next frame byte goes to.
    int fill = 0;
    bool inFrame = false;
    std::array<int, kRing + 1> ring;  // -1: never filled
    std::array<int, 51> collecting{};
    std::array<int, 51> frame;                // slots 1 to 50, -1: never filled
    std::vector<protocol::FrameBody> passed;  // collections completed that passed, since cleared

    SyncModel() {
        ring.fill(-1);
        frame.fill(-1);
    }
    // The ring's contents are forgotten but ringPos stays, so the next byte lands one place on
    // from the last. The last complete frame stays too, and a fill that was never started remains
    // 0.
    void opened() {
        inFrame = false;
        if (fill != 0) fill = 1;
        ring.fill(-1);
    }
    // Must come before the bytes of a delivery are stepped: with fill still 0, the first frame
    // byte would go to the unused slot 0.
    void notification() {
        if (fill == 0) fill = 1;
    }
    void step(std::uint8_t lineByte) {
        // Bytes put back by a failed collection are handled before the next line byte. A header
        // found among those 50 leaves at most 49 behind it, so a replay cannot complete another
        // collection on its own and the loop ends.
        std::deque<std::uint8_t> pending = {lineByte};
        while (!pending.empty()) {
            std::uint8_t b = pending.front();
            pending.pop_front();
            // The place moves on for frame bytes as well, though these are not stored in the ring.
            // The places passed over keep their older contents, which a later header test can
            // meet.
            if (++ringPos > kRing) ringPos = 1;
            if (inFrame) {
                collecting[static_cast<std::size_t>(fill)] = b;
                if (++fill > 50) {
                    // Copied before the check is tried, so frame holds the last complete
                    // collection whether it passed or not.
                    std::copy(collecting.begin(), collecting.end(), frame.begin());
                    inFrame = false;
                    fill = 1;
                    if (passes()) {
                        protocol::FrameBody body{};
                        // Slots 1 to 50 become body bytes 0 to 49.
                        std::copy(collecting.begin() + 1, collecting.end(), body.begin());
                        passed.push_back(body);
                    } else {
                        pending.insert(pending.begin(), collecting.begin() + 1, collecting.end());
                    }
                }
                continue;
            }
            ring[static_cast<std::size_t>(ringPos)] = b;
            // The place before 1 is 89, so a header split across the wrap is still found. An
            // unfilled place holds -1, which equals no byte.
            int before = ringPos == 1 ? kRing : ringPos - 1;
            if (ring[static_cast<std::size_t>(before)] == protocol::kHeader1 && b == protocol::kHeader2) inFrame = true;
        }
    }
    std::uint8_t computedCheck() const {
        protocol::FrameBody body{};
        // Unfilled slots count as 0, so there is a computed check to compare even before the first
        // frame.
        for (int n = 1; n <= 50; ++n)
            body[static_cast<std::size_t>(n - 1)] =
                static_cast<std::uint8_t>(std::max(frame[static_cast<std::size_t>(n)], 0));
        return protocol::checkByte(body);
    }
    std::string receivedCheck() const {
        // Before any complete collection the program shows a plain 0, not the two digits 00.
        return frame[50] < 0 ? "0" : protocol::hexByte(static_cast<std::uint8_t>(frame[50]));
    }
    // Slot 50 must be filled: otherwise the check over an empty frame could be taken for a match.
    bool passes() const { return frame[50] >= 0 && computedCheck() == frame[50]; }
};

// Indexes start at 0 and names at 1, so index 0 is ttyF1.
std::string pathOf(int index) { return "/dev/fuzz/ttyF" + std::to_string(index + 1); }

class Harness {
public:
    // The top four bits of setup choose the number of ports, and two bits for each port, from the
    // lowest up, choose its kind. Port index 1 reads bits 2 and 3, so 0x0008 gives it kind 2. The
    // program is built from ports_, which is therefore declared before it.
    Harness(std::uint16_t setup)
        : serial_([this] { return sched_.now(); }),
          ports_(1 + (setup >> 12) % kMaxPorts),
          program_(sched_, serial_, PortMap(paths(ports_))) {
        for (int i = 0; i < ports_; ++i) {
            switch (static_cast<PortKind>((setup >> (2 * i)) & 3)) {
            case PortKind::Free:
                serial_.addDevice(pathOf(i));
                break;
            case PortKind::Busy:
                serial_.addDevice(pathOf(i), FakeSerial::Device::Busy);
                break;
            case PortKind::Denied:
                serial_.addDevice(pathOf(i), FakeSerial::Device::Denied);
                break;
            case PortKind::Absent:
                break;
            }
        }
        // Subscribed before load, so that a port opened or a frame accepted during loading already
        // reaches the model.
        watchOpened_ = program_.portOpened.subscribe([this](int) { model_.opened(); });
        watchAccepted_ = program_.frameAccepted.subscribe([this](const protocol::FrameBody& b) { acceptedFrame(b); });
        program_.load();
        Form1& f = program_.form;
        // These become the expected values, and checkAlways compares against them until a receive
        // event changes them.
        text2_ = f.Text2.text();
        text3_ = f.Text3.text();
        searching_ = f.Timer22.enabled();
        checkAlways();
    }

    void run(Reader& in) {
        // Event 0 is the state after loading, so a failure report that names event 0 points at the
        // constructor.
        for (eventNo_ = 1; !in.empty() && eventNo_ <= kMaxEvents; ++eventNo_) {
            event(in);
            checkAlways();
        }
    }

private:
    static std::vector<std::string> paths(int n) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) out.push_back(pathOf(i));
        return out;
    }
    // Mostly short chunks, now and then up to 4 KiB.
    static std::size_t chunkLength(Reader& in) {
        // Below 192 one byte is enough: 70 gives a length of 6. From 192 up, two more bytes follow
        // and are reduced to 0 to 4096, so FF 10 00 gives 4096.
        std::uint8_t b = in.byte();
        return b < 192 ? b % 64 : in.u16() % (kMaxChunk + 1);
    }
    // Aims at the open port so that most bytes count. With no port open it names a closed one, and
    // receive then checks that nothing happened.
    std::string openPathOr(int index) const { return serial_.isOpen() ? serial_.openPath() : pathOf(index); }

    void event(Reader& in) {
        Form1& f = program_.form;
        // The remainder makes every byte a valid operation, and Count itself is never reached.
        auto op = static_cast<Op>(in.byte() % static_cast<std::uint8_t>(Op::Count));
        switch (op) {
        case Op::RxOpen: {
            auto bytes = in.take(chunkLength(in));
            receive(openPathOr(0), bytes);
            break;
        }
        case Op::RxPort: {
            int index = in.byte() % ports_;
            auto bytes = in.take(chunkLength(in));
            receive(pathOf(index), bytes);
            break;
        }
        case Op::Frames:
            frames(in);
            break;
        case Op::Notify:
            notify(in.u16());
            break;
        case Op::Wait:
            wait(in);
            break;
        case Op::Press:
            f.Image2.onMouseDown();
            break;
        case Op::Release:
            f.Image2.onMouseUp();
            break;
        case Op::Click:
            f.Image2.onClick();
            break;
        case Op::DblClick:
            f.Image2.onDblClick();
            break;
        case Op::Check: {
            CheckBox* boxes[] = {&f.chkAutoSend, &f.chkHexSend, &f.chkHexReceive};
            CheckBox& box = *boxes[in.byte() % 3];
            box.setValue(box.value() ? 0 : 1);
            break;
        }
        case Op::SendText: {
            // Arbitrary bytes, so the text may hold zeros or invalid UTF-8, which the dump must
            // still be able to write.
            auto t = in.take(in.byte());
            f.txtSend.setText({t.begin(), t.end()});
            break;
        }
        case Op::IntervalText: {
            // At most 32 bytes, which keeps interval texts short.
            auto t = in.take(in.byte() % 33);
            f.txtInterval.setText({t.begin(), t.end()});
            break;
        }
        case Op::Send:
            f.cmdSend.click();
            break;
        case Op::Button:
            button(in.byte());
            break;
        case Op::Unplug:
            serial_.unplug(pathOf(in.byte() % ports_));
            break;
        case Op::Plug:
            serial_.plug(pathOf(in.byte() % ports_));
            break;
        case Op::Window: {
            Window& w = f.window;
            switch (in.byte() % 4) {
            case 0:
                w.setState(WindowState::Maximized);
                break;
            case 1:
                w.setState(WindowState::Minimized);
                break;
            case 2:
                w.setState(WindowState::Normal);
                break;
            default: {
                // Read as signed, so FF FF asks for a size of -1 and negative sizes are tried too.
                auto wd = static_cast<std::int16_t>(in.u16());
                auto ht = static_cast<std::int16_t>(in.u16());
                w.userResize(wd, ht);
            }
            }
            break;
        }
        case Op::Buffer: {
            int index = in.byte() % ports_;
            serial_.leaveInBuffer(pathOf(index), in.take(in.byte()));
            break;
        }
        case Op::Dump:
            // Once an input: the dump is slow beside every other event.
            if (!dumped_) dump();
            dumped_ = true;
            break;
        case Op::RefuseWrites:
            serial_.refuseWrites(in.byte() & 1);
            break;
        case Op::Count:
            break;
        }
    }

    void frames(Reader& in) {
        int count = 1 + in.byte() % 4;
        std::size_t piece = in.byte() % 64;
        std::vector<std::uint8_t> stream;
        for (int k = 0; k < count; ++k) {
            protocol::FrameBody body{};
            // A short input leaves the rest of the body at zero, so a complete frame is still
            // built.
            auto given = in.take(49);
            std::copy(given.begin(), given.end(), body.begin());
            std::uint8_t check = protocol::checkByte(body);
            std::uint8_t flags = in.byte();
            // An odd flag byte spoils the check. The mask runs from 1 (flags 1) to 128 (flags 255)
            // and is never 0, so the spoiled check always differs from the right one.
            if (flags & 1) check = static_cast<std::uint8_t>(check ^ (1 + (flags >> 1)));
            protocol::write(body, protocol::field::check, check);
            const protocol::LineFrame line = protocol::toLine(body);
            stream.insert(stream.end(), line.begin(), line.end());
        }
        std::string path = openPathOr(0);
        // A piece size of 0 delivers all frames in one receive event. Sizes from 1 to 63 cut the
        // stream without regard to frame limits, so headers and bodies are split across events.
        if (piece == 0) return receive(path, stream);
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            std::size_t end = std::min(stream.size(), at + piece);
            receive(path, {stream.begin() + static_cast<long>(at), stream.begin() + static_cast<long>(end)});
        }
    }

    void wait(Reader& in) {
        // The edges of the timers: blink 100/500, key 200/1000, watchdog 1000,
        // search and reconnect 2000, each just before, at and just after.
        static const std::uint16_t edges[16] = {1,   99,  100, 101,  199,  200,  201,  499,
                                                500, 501, 999, 1000, 1001, 1999, 2000, 2001};
        std::uint8_t b = in.byte();
        std::int64_t ms = b < 160 ? edges[b % 16] : in.u16() % 10001;
        // Cuts the wait to what is left of the time budget: at 29500 a wait of 1000 becomes 500.
        // Once the budget is spent, waits do nothing, but other events still run.
        ms = std::min(ms, kMaxVirtualMs - sched_.now());
        if (ms <= 0) return;
        std::int64_t before = sched_.now();
        sched_.advance(ms);
        REQUIRE(sched_.now() == before + ms);
    }

    void button(std::uint8_t which) {
        Form1& f = program_.form;
        Button* buttons[] = {&f.cmdClearCount,    &f.cmdClearReceivetext,
                             &f.cmdClearSendtext, &f.Command2,
                             &f.Command3,         &f.Command4,
                             &f.Command5,         &f.Command6,
                             &f.cmdOpencom,       &f.cmdXor,
                             &f.Command1};
        Button& b = *buttons[which % std::size(buttons)];
        // Kept from before the click, because only the button that clears the received text may
        // change it.
        std::string echo = f.txtReceive.text();
        b.click();
        if (&b == &f.cmdClearCount) {
            REQUIRE(f.state.sentCount == 0);
            // Restarts the harness's own count at the present end of the write list, so that
            // checkAlways adds up only the writes made after the clear.
            countedFrom_ = serial_.writes().size();
            countedBytes_ = 0;
        }
        if (&b == &f.cmdClearReceivetext)
            REQUIRE(f.txtReceive.text().empty());
        else
            REQUIRE(f.txtReceive.text() == echo);
    }

    // Bytes from one device: a receive event when it is the open port, and no
    // trace at all otherwise.
    void receive(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        Form1& f = program_.form;
        // Taken before the delivery, because it decides which outcome to expect from it.
        bool open = serial_.isOpen() && serial_.openPath() == path;
        std::int32_t idle = f.state.idleTicks;
        std::string echo = f.txtReceive.text();
        // Both lists must start empty, since received compares them as the result of this one
        // event.
        told_.clear();
        model_.passed.clear();
        serial_.deliver(path, bytes);
        if (!open) {
            REQUIRE(told_.empty());
            REQUIRE(f.state.idleTicks == idle);
            REQUIRE(f.txtReceive.text() == echo);
            return;
        }
        // The model gets the same bytes after the program has handled them, first the notification
        // and then each byte. An empty chunk still counts as a receive event, with an empty echo.
        model_.notification();
        for (std::uint8_t b : bytes) model_.step(b);
        received(protocol::hexOf(bytes));
    }

    void notify(std::uint16_t code) {
        Form1& f = program_.form;
        bool open = serial_.isOpen();
        std::int32_t idle = f.state.idleTicks;
        std::string echo = f.txtReceive.text();
        told_.clear();
        model_.passed.clear();
        serial_.notify(code);
        // While a port is open any code starts the model's fill at 1, even one that is otherwise
        // ignored.
        if (open) model_.notification();
        // A receive notification without new bytes must still reset the idle count and empty the
        // shown text.
        if (open && code == kCommEventReceive) return received("");
        // Any other notification is ignored: nothing reset, read or shown.
        REQUIRE(told_.empty());
        REQUIRE(f.state.idleTicks == idle);
        REQUIRE(f.txtReceive.text() == echo);
    }

    // After a receive event of the open port.
    void received(const std::string& echo) {
        Form1& f = program_.form;
        REQUIRE(f.state.idleTicks == 0);
        // The text box holds the bytes of this event alone; earlier ones are replaced, not added
        // to.
        REQUIRE(f.txtReceive.text() == echo);
        // Kept in members, so that checkAlways can also show that no other kind of event changes
        // the two boxes.
        text2_ = protocol::hexByte(model_.computedCheck());
        text3_ = model_.receivedCheck();
        REQUIRE(f.Text2.text() == text2_);
        REQUIRE(f.Text3.text() == text3_);
        // Observers hear of each new frame that passed, once, whether or not
        // the buffer passes at the end of the event.
        REQUIRE(told_ == model_.passed);
        // This looks at the buffer and not at the event: an earlier good frame still in it makes
        // the checks below apply, even when this event brought no new one.
        if (!model_.passes()) return;
        REQUIRE(!f.Timer22.enabled());
        REQUIRE(f.state.meterViewShown);
        REQUIRE(f.Frame5.visible());
        const ByteSlots& fh = f.state.frameHex;
        const protocol::FrameBody body = fh.body();
        REQUIRE(f.Label21.caption() == (protocol::read(body, protocol::field::onOff) ? "ON" : "OF"));
        REQUIRE(f.Label22.caption() == (protocol::read(body, protocol::field::mode) ? "C.CU" : "C.VO"));
    }

    // A new frame, told at the end of its receive event.
    void acceptedFrame(const protocol::FrameBody& body) {
        // Runs inside the delivery. The body is only recorded here, and received later compares
        // the list, order included, with the model's.
        REQUIRE(protocol::checkPasses(body));
        told_.push_back(body);
    }

    void dump() {
        auto state = dumpState(program_, &serial_.writes());
        REQUIRE(state["frameHex"].size() == ByteSlots::kSize);
        REQUIRE(state["tx"].size() == serial_.writes().size());
        // Every state must be writable, text boxes with stray bytes included.
        bool written = true;
        // The exception is turned into a flag, so that a state that cannot be written ends in
        // REQUIRE, with the input and event named.
        try {
            (void)jsonLine(state);
        } catch (const nlohmann::json::exception&) { written = false; }
        REQUIRE(written);
    }

    // After every event.
    void checkAlways() {
        // Compares the program with the model and with what it must keep at all times. It runs
        // once after loading and then after each event, so the event number in a failure is that
        // of the first event to break a rule.
        const Form1& f = program_.form;
        const FormState& s = f.state;
        REQUIRE(s.idleTicks >= 0);
        REQUIRE(s.sentCount >= 0);
        REQUIRE(s.pressTicks >= 0);
        REQUIRE(s.ccc >= 0);
        REQUIRE(s.pointGlyph == "." || s.pointGlyph == " ");

        // The window keeps its size; a maximize comes straight back.
        REQUIRE(f.window.state() != WindowState::Maximized);
        if (f.window.state() != WindowState::Minimized) {
            REQUIRE(f.window.width() == s.aaa);
            REQUIRE(f.window.height() == s.bbb);
        }
        if (s.meterViewShown) REQUIRE(s.aaa == kMeterViewWidth && s.bbb == kMeterViewHeight);

        // The buffers hold exactly what the line protocol put there.
        for (int i = 1; i <= 50; ++i) {
            // -1 in the model means the slot was never filled, and the program must agree on that
            // as well as on the value.
            int want = model_.frame[static_cast<std::size_t>(i)];
            REQUIRE(s.frameHex.filled(i) == (want >= 0));
            if (want >= 0) REQUIRE(s.frameHex.value(i) == want);
        }
        for (int i = 53; i < ByteSlots::kSize; ++i) REQUIRE(!s.frameHex.filled(i));
        // An open that fails forgets the synchroniser's state as well, and no
        // observer hears of it; while the port is closed nothing reaches the
        // synchroniser, and the next open forgets it again.
        if (serial_.isOpen()) {
            for (int i = 1; i <= SyncModel::kRing; ++i) {
                int want = model_.ring[static_cast<std::size_t>(i)];
                REQUIRE(s.ringHex.filled(i) == (want >= 0));
                if (want >= 0) REQUIRE(s.ringHex.value(i) == want);
            }
            for (int i = SyncModel::kRing + 1; i < ByteSlots::kSize; ++i) REQUIRE(!s.ringHex.filled(i));
            const ReceivePath& rp = program_.receivePath;
            REQUIRE(rp.ringPos() == model_.ringPos);
            REQUIRE(rp.frameFill() == model_.fill);
            REQUIRE(rp.inFrame() == model_.inFrame);
        }
        REQUIRE(!s.ringHex.filled(0));
        REQUIRE(f.Text2.text() == text2_);
        REQUIRE(f.Text3.text() == text3_);

        // Once the search has stopped it never starts again.
        if (!f.Timer22.enabled()) searching_ = false;
        REQUIRE(f.Timer22.enabled() == searching_);

        // At most one field's blink timer runs.
        int blinking = 0;
        // Lists the timers by number; a blink timer added to the form has to be added here to be
        // counted.
        for (int t : {7, 8, 9, 10, 11, 12, 13, 14, 23}) blinking += program_.form.timer(t)->enabled() ? 1 : 0;
        REQUIRE(blinking <= 1);
        // Exactly one of the link pictures.
        REQUIRE(f.Image3.visible() != f.Image4.visible());
        // The key is at rest or pressed in.
        bool atRest = f.Image2.top() == s.keyRestTop && f.Image2.left() == s.keyRestLeft;
        // Pressed means moved by 20 in both directions; a key moved in only one fits neither state
        // and fails.
        bool pressed = f.Image2.top() == s.keyRestTop + 20 && f.Image2.left() == s.keyRestLeft + 20;
        REQUIRE(atRest || pressed);

        // The serial control and its device agree.
        REQUIRE(program_.MSComm1.portOpen() == serial_.isOpen());
        if (serial_.isOpen()) REQUIRE(serial_.openPath() == program_.MSComm1.devicePath(program_.MSComm1.commPort()));

        // sentCount counts every byte written since the count was cleared.
        const auto& writes = serial_.writes();
        // countedFrom_ remembers how far the list has been added up, so each write is counted once
        // and this check stays cheap as the list grows.
        for (; countedFrom_ < writes.size(); ++countedFrom_) countedBytes_ += writes[countedFrom_].bytes.size();
        // The expected count stops at 2147483647, the largest 32-bit value, and must not wrap to a
        // negative number.
        std::int64_t want = std::min<std::int64_t>(countedBytes_, std::numeric_limits<std::int32_t>::max());
        REQUIRE(s.sentCount == want);
    }

    // The order of these members matters. The serial fake reads the clock and the program uses
    // both, so they are built in this order and destroyed in reverse, with the subscriptions
    // dropped before the program.
    Scheduler sched_;
    FakeSerial serial_;
    int ports_;
    Program program_;
    SyncModel model_;
    Subscription watchOpened_, watchAccepted_;
    int eventNo_ = 0;
    std::vector<protocol::FrameBody> told_;  // by frameAccepted, in the event being handled
    std::string text2_, text3_;
    bool searching_ = true;
    bool dumped_ = false;
    std::size_t countedFrom_ = 0;
    std::int64_t countedBytes_ = 0;
};

}  // namespace

void setInputLabel(std::string label) { inputLabel() = std::move(label); }

void runInput(const std::uint8_t* data, std::size_t size) {
    // The first two bytes are the setup and the rest are events. An empty input reads as setup 0,
    // which gives one port of kind 0 and no events.
    Reader in(data, size);
    Harness h(in.u16());
    h.run(in);
}

// Writes the setup word that Harness takes apart: the number of ports less one from bit 12 up,
// then two bits for each port. It needs at least one port, and the twelve lower bits have room for
// six.
InputWriter::InputWriter(const std::vector<PortKind>& ports) {
    std::uint16_t setup = static_cast<std::uint16_t>((ports.size() - 1) << 12);
    for (std::size_t i = 0; i < ports.size(); ++i)
        setup |= static_cast<std::uint16_t>(static_cast<unsigned>(ports[i]) << (2 * i));
    u16(setup);
}

InputWriter& InputWriter::op(Op o) { return byte(static_cast<std::uint8_t>(o)); }
InputWriter& InputWriter::byte(std::uint8_t b) {
    data_.push_back(b);
    return *this;
}
InputWriter& InputWriter::u16(std::uint16_t v) {
    // High byte first, as Reader::u16 expects it.
    return byte(static_cast<std::uint8_t>(v >> 8)).byte(static_cast<std::uint8_t>(v));
}
InputWriter& InputWriter::bytes(const std::vector<std::uint8_t>& b) {
    data_.insert(data_.end(), b.begin(), b.end());
    return *this;
}

InputWriter& InputWriter::chunk(const std::vector<std::uint8_t>& b) {
    // The counterpart of chunkLength. Up to 63 bytes the length is a single byte; 64 bytes are
    // announced as FF 00 40. More than 4096 would be reduced by the reader and the rest taken for
    // events.
    if (b.size() < 64)
        byte(static_cast<std::uint8_t>(b.size()));
    else
        byte(0xFF).u16(static_cast<std::uint16_t>(b.size()));
    return bytes(b);
}

InputWriter& InputWriter::frames(const std::vector<std::vector<std::uint8_t>>& frameBytes, std::uint8_t pieceSize) {
    // The reader adds one to the count and keeps only its remainder by 4, so pass one to four
    // frames. A piece size has to stay below 64 for the same reason.
    op(Op::Frames).byte(static_cast<std::uint8_t>(frameBytes.size() - 1)).byte(pieceSize);
    for (const auto& body : frameBytes) {
        std::vector<std::uint8_t> b = body;
        // Exactly 49 bytes are written, padded with zeros or cut, because the reader works out the
        // check byte itself. The 0 after them is the flag byte that leaves that check right.
        b.resize(49);
        bytes(b).byte(0);
    }
    return *this;
}

InputWriter& InputWriter::text(Op box, const std::string& t) {
    // The length is one byte, so a text may have up to 255 bytes. For IntervalText the reader
    // takes the remainder by 33, which limits it to 32.
    op(box).byte(static_cast<std::uint8_t>(t.size()));
    return bytes({t.begin(), t.end()});
}

}  // namespace pm48::fuzz
