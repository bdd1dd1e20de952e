// SPDX-License-Identifier: GPL-3.0-or-later
// The window's state as one JSON line: a text box holding bytes that are not
// UTF-8 is still written, with the stray bytes as U+FFFD.
#include <gtest/gtest.h>

#include "fake/fake_serial.h"
#include "program/program.h"
#include "program/state_json.h"

namespace {

TEST(StateJson, textThatIsNotUtf8IsWrittenWithReplacementCharacters) {
    pm48::Scheduler scheduler;
    pm48::FakeSerial serial;
    pm48::Program program(scheduler, serial, pm48::PortMap({"/dev/fake/com1"}));
    program.load();
    program.form.txtSend.setText("7E\xff\xfe");
    std::string line = pm48::jsonLine(pm48::dumpState(program, &serial.writes()));
    EXPECT_NE(line.find("\"txtSend\":{\"text\":\"7E\xEF\xBF\xBD\xEF\xBF\xBD\"}"), std::string::npos);
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

}  // namespace
