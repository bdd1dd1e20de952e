#include "record/readings.h"

#include "record/reading_decoder.h"

namespace pm48::record {

Readings::Readings(Program& program) : program_(program) {
    frames_ = program_.frameAccepted.subscribe([this](const protocol::FrameBody& body) {
        ShownPrefixes shown{program_.form.Label25.visible(), program_.form.Label26.visible()};
        latest_ = decodeReading(body, shown);
        reading.notify(*latest_);
    });
    opened_ = program_.portOpened.subscribe([this](int port) { portOpened.notify(port); });
    gone_ = program_.deviceGone.subscribe([this](int port) { deviceGone.notify(port); });
}

}  // namespace pm48::record
